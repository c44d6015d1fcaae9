#include "engine/AutoSaveCopy.h"

#include "engine/AutoSaveOwnership.h"
#include "engine/Document.h"
#include "platform/ReplacingFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <stdexcept>

namespace {

const QString kMark = QStringLiteral("_autotmp.");
const QString kProjectSuffix = QStringLiteral(".kvt");
// A record holds one path; anything longer is no record of this program's.
constexpr qint64 kMaxRecordSize = 64 * 1024;

QString cannotSave(const QString &cause) {
    return QCoreApplication::translate("CSqlStorage", "Cannot save the file. %1").arg(cause);
}

}  // namespace

namespace AutoSaveCopy {

bool isCopyName(const QString &fileName) {
    static const QRegularExpression form(QStringLiteral("_autotmp\\.\\d{4}-\\d\\d-\\d\\d-\\d\\d-\\d\\d-\\d\\d$"));
    return form.match(fileName).hasMatch();
}

QString recordPath(const QString &copy) {
    const QFileInfo file(copy);
    return file.dir().filePath(QStringLiteral(".documents/") + file.fileName());
}

void writeRecord(const QString &copy, const QString &documentPath) {
    const QString record = recordPath(copy);
    // A folder that cannot be made shows as the failure to open the file in it.
    QDir().mkpath(QFileInfo(record).path());
    ReplacingFile file(record);
    const QByteArray text = documentPath.toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        throw std::runtime_error(cannotSave(file.errorString()).toStdString());
}

QString documentPath(const QString &copy) {
    QFile record(recordPath(copy));
    if (!record.open(QIODevice::ReadOnly) || record.size() > kMaxRecordSize)
        return QString();
    const QString path = QString::fromUtf8(record.readAll());
    // Only an absolute path names a plan; anything else is not a record this program wrote.
    return QFileInfo(path).isAbsolute() ? path : QString();
}

QString documentName(const QString &copy) {
    const QString recorded = documentPath(copy);
    if (!recorded.isEmpty())
        return QFileInfo(recorded).fileName();
    const QString fileName = QFileInfo(copy).fileName();
    const qsizetype mark = fileName.indexOf(kMark);
    QString name = mark >= 0 ? fileName.left(mark) : QFileInfo(copy).completeBaseName();
    if (name.isEmpty())
        name = CBaseDocument::NameFromPath(QString());
    if (!name.endsWith(kProjectSuffix, Qt::CaseInsensitive))
        name += kProjectSuffix;
    return name;
}

void remove(const QString &copy) {
    if (copy.isEmpty())
        return;
    QFile::remove(copy);
    QFile::remove(recordPath(copy));
    AutoSaveOwnership::release(copy);
}

bool removeLeftover(const QString &copy) {
    if (!AutoSaveOwnership::removeLeftover(copy))
        return false;
    QFile::remove(recordPath(copy));
    return true;
}

}  // namespace AutoSaveCopy
