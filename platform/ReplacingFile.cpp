#include "platform/ReplacingFile.h"

#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <unistd.h>

namespace {

QString systemError(int code) { return QString::fromLocal8Bit(std::strerror(code)); }

// The file a path ends at: a symbolic link is followed to the file it names.
QString resolvedTarget(const QString &path) {
    const QFileInfo info(path);
    if (!info.isSymLink())
        return info.absoluteFilePath();
    const QString linked = info.symLinkTarget();
    return linked.isEmpty() ? info.absoluteFilePath() : linked;
}

}  // namespace

ReplacingFile::ReplacingFile(const QString &target) : m_target(resolvedTarget(target)) {}

ReplacingFile::~ReplacingFile() { discardTemporary(); }

bool ReplacingFile::open(OpenMode mode) {
    if (isOpen() || !(mode & WriteOnly) || (mode & (ReadOnly | Append | ExistingOnly))) {
        setErrorString(QStringLiteral("A replacing file opens for writing only, once."));
        return false;
    }
    const QFileInfo target(m_target);
    if (target.isDir()) {
        setErrorString(systemError(EISDIR));
        return false;
    }
    const QString folder = target.absolutePath();
    // A fresh name each try; another file of that name (left by an earlier crash) is never touched.
    for (int attempt = 0; attempt < 64; ++attempt) {
        const QString name = QStringLiteral("%1/.kvt-%2.tmp").arg(folder).arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        setFileName(name);
        if (QFile::open(WriteOnly | NewOnly | (mode & (Text | Unbuffered)))) {
            m_temporary = name;
            if (target.exists())
                setPermissions(target.permissions());
            return true;
        }
        if (!QFile::exists(name))
            return false;  // the folder refuses the file: errorString() says why
    }
    return false;
}

bool ReplacingFile::commit() {
    if (!isOpen() || m_temporary.isEmpty()) {
        setErrorString(QStringLiteral("The file was not open for writing."));
        return false;
    }
    // A write that failed earlier leaves the error set; closing would clear it.
    bool written = flush() && error() == NoError;
    QString failure = errorString();
    if (written && ::fsync(handle()) != 0) {
        written = false;
        failure = systemError(errno);
    }
    QFile::close();
    if (written && error() != NoError) {
        written = false;
        failure = errorString();
    }
    if (written && std::rename(QFile::encodeName(m_temporary).constData(), QFile::encodeName(m_target).constData()) != 0) {
        written = false;
        failure = systemError(errno);
    }
    if (!written) {
        discardTemporary();
        setErrorString(failure);
        return false;
    }
    m_temporary.clear();
    return true;
}

void ReplacingFile::cancelWriting() { discardTemporary(); }

void ReplacingFile::discardTemporary() {
    if (m_temporary.isEmpty())
        return;
    if (isOpen())
        QFile::close();
    QFile::remove(m_temporary);
    m_temporary.clear();
}
