#pragma once
// A folder whose file system is full: a small one (64 KB) mounted over it and filled to the last
// byte, unmounted when the object goes. Mounting needs the right to mount (root in most places):
// where it is refused, failure says why and the folder stays as it was.
//   FullFolder full(dir.file("tmp"));
//   if (!full.failure.isEmpty()) GTEST_SKIP() << full.failure.toStdString();

#include <QByteArray>
#include <QFile>
#include <QString>

#include <sys/mount.h>

#include <cerrno>
#include <cstring>

namespace kvt::test {

class FullFolder {
public:
    explicit FullFolder(const QString &path) : m_path(QFile::encodeName(path)) {
        if (::mount("tmpfs", m_path.constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k") != 0) {
            failure = QString::fromLocal8Bit(std::strerror(errno));
            return;
        }
        m_mounted = true;
        QFile fill(path + QStringLiteral("/fill"));
        if (!fill.open(QIODevice::WriteOnly)) {
            failure = fill.errorString();
            return;
        }
        const QByteArray block(4096, 'x');
        while (fill.write(block) == block.size() && fill.flush()) {
        }
    }
    ~FullFolder() {
        if (m_mounted)
            ::umount2(m_path.constData(), MNT_DETACH);
    }
    FullFolder(const FullFolder &) = delete;
    FullFolder &operator=(const FullFolder &) = delete;

    QString failure;  // why the folder could not be made full; empty when it is

private:
    QByteArray m_path;
    bool m_mounted = false;
};

}  // namespace kvt::test
