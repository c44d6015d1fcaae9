#include "app/dialogs/AutoSaveDlgModel.h"

#include "engine/AutoSaveCopy.h"
#include "engine/AutoSaveOwnership.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

CAutoSaveDlgModel::CAutoSaveDlgModel(const QString &folder, const QString &pattern, QObject *parent)
    : QAbstractTableModel(parent), m_folder(folder), m_pattern(pattern) {
    readFolder();
}

void CAutoSaveDlgModel::readFolder() {
    m_fileNames.clear();
    m_leftByAnAbnormalEnd = false;
    // Only copies the program writes (a plan the user saved here under another name is no copy),
    // and not those of a run that is still going.
    const QDir folder(m_folder);
    for (const QString &name : folder.entryList(QStringList{m_pattern}, QDir::Files | QDir::NoSymLinks, QDir::NoSort)) {
        if (!AutoSaveCopy::isCopyName(name))
            continue;
        const QString copy = folder.filePath(name);
        // A run keeps the lock of each of its copies until it deletes the copy at its normal end:
        // a lock still there whose run is gone tells of an end that was not normal. The look
        // below lets such a lock go, so a copy kept once offered has none at the next start.
        const bool locked = QFile::exists(AutoSaveOwnership::lockPath(copy));
        if (AutoSaveOwnership::isOwnedByALiveRun(copy))
            continue;
        m_fileNames.append(name);
        m_leftByAnAbnormalEnd = m_leftByAnAbnormalEnd || locked;
    }
}

void CAutoSaveDlgModel::refresh() {
    // The list is read anew: a row chosen before stands for no copy afterwards, so the table keeps
    // no current or selected row (the next Discard must not take the copy that moved into it).
    beginResetModel();
    readFolder();
    endResetModel();
}

QString CAutoSaveDlgModel::filePath(int row) const {
    return QDir(m_folder).filePath(m_fileNames.value(row));
}

int CAutoSaveDlgModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_fileNames.size());
}

int CAutoSaveDlgModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : 3;
}

QVariant CAutoSaveDlgModel::data(const QModelIndex &index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_fileNames.size())
        return QVariant();
    const QString &name = m_fileNames.at(index.row());
    switch (index.column()) {
    case 0:
        return name;
    case 1:
        return sizeText(QFileInfo(QDir(m_folder), name).size());
    case 2:
        return QFileInfo(QDir(m_folder), name).lastModified();
    default:
        return QVariant();
    }
}

QVariant CAutoSaveDlgModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Vertical)
        return section;
    switch (section) {
    case 0:
        return QCoreApplication::translate("QAbstractTableModel", "File name");
    case 1:
        return QCoreApplication::translate("QAbstractTableModel", "Size");
    case 2:
        return QCoreApplication::translate("QAbstractTableModel", "Modified");
    default:
        return QVariant();
    }
}

QString CAutoSaveDlgModel::sizeText(qint64 size) {
    if (size < 0)
        return QString::number(qint32(quint32(quint64(size) & 0xffffffffu))) + QStringLiteral("B");
    if (size > 1048576)
        return QString::number(float(double(size) / 1048576.0), 'f', 2) + QStringLiteral("MB");
    if (size > 1024)
        return QString::number(float(double(size) / 1024.0), 'f', 2) + QStringLiteral("kB");
    return QString::number(size) + QStringLiteral("B");
}
