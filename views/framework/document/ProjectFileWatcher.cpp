#include "views/framework/document/ProjectFileWatcher.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFileSystemWatcher>

CKvtProjectFileWatcher::CKvtProjectFileWatcher(QObject *parent)
    : QObject(parent), m_watcher(new QFileSystemWatcher(this)) {
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, &CKvtProjectFileWatcher::fileChanged);
}

bool CKvtProjectFileWatcher::isWatching(const QString &path) const {
    return !path.isEmpty() && m_watcher->files().contains(path);
}

CFileWatchSuspendGuard::CFileWatchSuspendGuard(CKvtProjectFileWatcher *watcher, const QString &path)
    : m_watcher(watcher), m_path(path) {
    if (m_watcher && !m_path.isEmpty())
        m_watcher->watcher()->removePath(m_path);
}

CFileWatchSuspendGuard::~CFileWatchSuspendGuard() {
    if (!m_watcher)
        return;
    // Notices of the program's own write arrive now, while the file is not watched. User input
    // waits: a click delivered here could close the very window that is saving.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // A write that failed before the file existed leaves nothing to watch.
    if (!m_path.isEmpty() && QFileInfo::exists(m_path))
        m_watcher->watcher()->addPath(m_path);
}
