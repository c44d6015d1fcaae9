#pragma once
// CSharesLinks: the links between share names and resource pool files, kept in the file
// "shares.links" of the per-user shared-resources folder. A table lives for one engine call: it
// reads the file at its first question (again whenever it holds no link) and writes the file whole
// through add. Only pool paths inside the shared-resources folder are taken, so a crafted links
// file cannot make an engine write or delete a file elsewhere.
//
//   CSharesLinks links;
//   if (links.isShared(name)) openPool(links.poolOf(name));

#include <QMap>
#include <QString>
#include <QStringList>

// The folder home/Kavetra/SharedResources, with forward slashes.
QString sharedResourcesFolder();
// The links file in that folder.
QString sharesLinksFile();
// A fresh pool file name: a brace-enclosed lower-case GUID without extension.
QString newPoolFileName();
// Whether path names a file directly inside the shared-resources folder.
bool isPoolPathInFolder(const QString &path);

class CSharesLinks {
public:
    // Clears the table and reads the links file; false only when the file cannot be opened.
    bool load();
    // Writes the table as the links file atomically; an empty table deletes the file. False when
    // the file could not be written or deleted.
    bool save() const;
    // Links name to poolPath and writes the file: under a lock, the file is read afresh first so
    // that links another process added meanwhile stay. Creates the folder when missing. False when
    // the path lies outside the folder, the lock cannot be taken or the file cannot be written
    // (the file then stays as it was).
    bool add(const QString &name, const QString &poolPath);
    // Forgets name in this table (the file is not written) and deletes its pool file when no
    // other name points to it.
    void remove(const QString &name);
    bool isShared(const QString &name);
    // The pool path of name; empty when it has no link.
    QString poolOf(const QString &name);
    // Appends every name in order; true when names is not empty afterwards.
    bool list(QStringList &names);

    const QMap<QString, QString> &links() const { return m_links; }

private:
    bool loadWhenEmpty();

    QMap<QString, QString> m_links;  // share name -> pool file path
};
