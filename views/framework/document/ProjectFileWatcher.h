#pragma once
// CKvtProjectFileWatcher: the main window's one watcher on the project files of all open
// documents; it tells when a project file changes on disk. The document windows add a file when
// it is opened, remove it when the window closes, and suspend watching a file while the program
// itself writes it:
//
//   {
//       CFileWatchSuspendGuard guard(watcher, path);   // path is not watched now
//       document->Save(path);
//   }                                                  // own notices delivered, path watched again

#include <QObject>
#include <QString>

class QFileSystemWatcher;

class CKvtProjectFileWatcher : public QObject {
    Q_OBJECT

public:
    explicit CKvtProjectFileWatcher(QObject *parent = nullptr);

    // The watcher the document windows add paths to and remove them from.
    QFileSystemWatcher *watcher() const { return m_watcher; }
    // Whether the path is watched now.
    bool isWatching(const QString &path) const;

signals:
    // The watched file at path changed, was replaced or removed.
    void fileChanged(QString path);

private:
    QFileSystemWatcher *m_watcher;  // child of this object
};

class CFileWatchSuspendGuard {
public:
    // Stops watching path (when watcher is not null and path not empty).
    CFileWatchSuspendGuard(CKvtProjectFileWatcher *watcher, const QString &path);
    // Delivers the pending notices (with user input excluded), then watches path again.
    ~CFileWatchSuspendGuard();
    CFileWatchSuspendGuard(const CFileWatchSuspendGuard &) = delete;
    CFileWatchSuspendGuard &operator=(const CFileWatchSuspendGuard &) = delete;

private:
    CKvtProjectFileWatcher *m_watcher;  // not owned; may be null
    QString m_path;                     // may be empty
};
