#pragma once
// CSharedPoolFile: a handle on a resource pool file that the resource-pool plug-in holds open for
// one command. Made on the stack; the destructor closes the file, also when an exception leaves
// the command. The pool's engine belongs to the plug-in and is used only while the file is open.

#include <QString>

class IScheduleEngine;

class CSharedPoolFile {
public:
    CSharedPoolFile() = default;
    ~CSharedPoolFile();
    CSharedPoolFile(const CSharedPoolFile &) = delete;
    CSharedPoolFile &operator=(const CSharedPoolFile &) = delete;

    // Opens the pool file; true when it is open. The path already open answers true at once;
    // another open file is closed first.
    bool open(const QString &path);
    // The engine of the open pool; null when nothing is open or the plug-in gives none.
    IScheduleEngine *scheduleEngine();
    // Closes the pool; it stays marked open when the plug-in refuses. The path is kept.
    void close();

    const QString &path() const { return m_path; }
    bool isOpen() const { return m_opened; }

private:
    QString m_path;         // the pool file last opened
    bool m_opened = false;  // the plug-in holds it open
};
