#pragma once
// Open and save file dialogs that start in the folder used last (global setting "@last_dir",
// else the user's documents folder) and remember the folder of the chosen file. The dialogs go
// through a sink so that headless tests answer them.

#include <QFileDialog>
#include <QString>
#include <QStringList>

#include <memory>

class IFileDialogSink {
public:
    virtual ~IFileDialogSink() = default;
    virtual QString getSaveFileName(QWidget *parent, const QString &caption, const QString &startPath,
                                    const QString &filter, QString *selectedFilter,
                                    QFileDialog::Options options) = 0;
    virtual QString getOpenFileName(QWidget *parent, const QString &caption, const QString &folder,
                                    const QString &filter, QString *selectedFilter,
                                    QFileDialog::Options options) = 0;
    virtual QStringList getOpenFileNames(QWidget *parent, const QString &caption, const QString &folder,
                                         const QString &filter, QString *selectedFilter,
                                         QFileDialog::Options options) = 0;
};

// Installs a sink (null restores the QFileDialog sink) and returns the one it replaces.
std::shared_ptr<IFileDialogSink> setFileDialogSink(std::shared_ptr<IFileDialogSink> sink);

QString lastDirectory();
// An empty folder is ignored.
void setLastDirectory(const QString &folder);

QString getSaveFileNameInLastDir(QWidget *parent, const QString &caption, const QString &defaultName,
                                 const QString &filter, QString *selectedFilter = nullptr,
                                 QFileDialog::Options options = {});
// Without severalFiles the list holds the one answer, an empty string when the user cancelled.
QStringList getOpenFileNamesInLastDir(QWidget *parent, const QString &caption, const QString &folder,
                                      const QString &filter, bool severalFiles,
                                      QString *selectedFilter = nullptr, QFileDialog::Options options = {});
