#pragma once
// CAutoSaveDlgModel: the recovery copies in the auto-save folder, one row each, in the file
// system's order: file name, size text and last modification time. Only files named as the
// program names its copies count, and only those no running program holds. It reads the folder
// when it is made and on refresh().

#include <QAbstractTableModel>
#include <QStringList>

class CAutoSaveDlgModel : public QAbstractTableModel {
    Q_OBJECT

public:
    // folder: the folder text, ending with a separator; pattern: the file-name filter.
    CAutoSaveDlgModel(const QString &folder, const QString &pattern, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Reads the folder again: a model reset, which leaves the table no current or selected row.
    void refresh();
    // The full path of a row's file.
    QString filePath(int row) const;
    const QStringList &fileNames() const { return m_fileNames; }
    // Whether, at the last read, a listed copy was left by a run that did not end normally (it
    // still had its lock); false when every copy was offered before and kept.
    bool leftByAnAbnormalEnd() const { return m_leftByAnAbnormalEnd; }

    // The size text of a size in bytes: "1024B", "1.00kB", "1.00mB".
    static QString sizeText(qint64 size);

private:
    void readFolder();

    QString m_folder;         // as passed in
    QString m_pattern;        // as passed in
    QStringList m_fileNames;  // matching files, without folder
    bool m_leftByAnAbnormalEnd = false;  // see leftByAnAbnormalEnd()
};
