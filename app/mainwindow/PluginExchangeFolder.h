#pragma once
// CPluginExchangeFolder: the private folder in which a whole project passes between the main
// window and a plug-in as a project XML file. One folder per run, below "TempPlugins" of the
// system temporary folder, named by a new UUID; it and everything in it go when the object goes,
// also when an exception leaves the run.
//   CPluginExchangeFolder folder;
//   if (!folder.isValid()) return {};
//   const QString path = folder.filePath(projectName + ".xml");   // never outside the folder

#include <QString>
#include <QTemporaryDir>

#include <memory>

class CPluginExchangeFolder {
public:
    CPluginExchangeFolder();

    bool isValid() const { return m_dir && m_dir->isValid(); }
    QString path() const { return m_dir ? m_dir->path() : QString(); }
    // The path of a file in the folder whose name is fileName made a safe single file name
    // component (separators, ".." and characters no file system takes removed); fallback stands
    // for a name that keeps nothing.
    QString filePath(const QString &fileName, const QString &fallback = QStringLiteral("Plan")) const;

    // The name reduced to one safe file-name component; fallback when nothing is left.
    static QString safeFileName(const QString &name, const QString &fallback);

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};
