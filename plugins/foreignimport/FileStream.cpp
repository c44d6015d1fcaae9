#include "plugins/foreignimport/FileStream.h"

#include "sdk/RegularFileOpen.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <cstring>
#include <limits>

#include <unistd.h>

namespace {

QString refusalText(RegularFileRefusal refusal, int error, const QFile &file) {
    switch (refusal) {
    case RegularFileRefusal::None: return file.errorString();
    case RegularFileRefusal::Missing: return QCoreApplication::translate("CVFileIOStream", "The file does not exist.");
    case RegularFileRefusal::Folder: return QCoreApplication::translate("CVFileIOStream", "The path names a folder, not a file.");
    case RegularFileRefusal::NotRegular:
        return QCoreApplication::translate("CVFileIOStream", "The path does not name a regular file.");
    case RegularFileRefusal::NoPermission:
        return QCoreApplication::translate("CVFileIOStream", "There is no permission to read the file.");
    case RegularFileRefusal::Unreadable: break;
    }
    return QString::fromLocal8Bit(std::strerror(error));
}

}  // namespace

bool CVFileIOStream::Open(const QString &path) {
    Close();
    m_error.clear();
    QFile file(path);
    // Opened as the program opens every file it reads: a named pipe or a device is refused at once.
    RegularFileRefusal refusal = RegularFileRefusal::None;
    int error = 0;
    const int fd = openRegularFileForReading(QFile::encodeName(path).constData(), &refusal, &error);
    if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        if (fd >= 0)
            ::close(fd);
        m_error = QCoreApplication::translate("CVFileIOStream", "The file %1 cannot be opened: %2").arg(path, refusalText(refusal, error, file));
        return false;
    }
    const qint64 size = file.size();
    if (size >= qint64(std::numeric_limits<qint32>::max())) {
        m_error = QCoreApplication::translate("CVFileIOStream", "The file %1 is too large (2 GiB or more).").arg(path);
        return false;
    }
    // Sized exactly: growing an empty array would round its block up to a power of two.
    m_data = QByteArray(size, Qt::Uninitialized);
    const qint64 read = file.read(m_data.data(), size);
    if (read < 0) {
        m_data.clear();
        m_error = QCoreApplication::translate("CVFileIOStream", "The file %1 cannot be read: %2")
                      .arg(path, file.errorString());
        return false;
    }
    // A file that shrank since its size was taken is read as far as it goes.
    m_data.truncate(read);
    m_position = 0;
    m_open = true;
    return true;
}

void CVFileIOStream::OpenBytes(const QByteArray &bytes) {
    Close();
    m_error.clear();
    m_data = bytes.size() < qsizetype(std::numeric_limits<qint32>::max()) ? bytes : QByteArray();
    m_open = true;
}

void CVFileIOStream::Close() {
    m_data = QByteArray();
    m_position = 0;
    m_open = false;
}

int CVFileIOStream::Read(void *buffer, int length) {
    if (!m_open)
        return -1;
    length = std::min(length, Size() - m_position);
    if (length <= 0)
        return 0;
    std::memcpy(buffer, m_data.constData() + m_position, size_t(length));
    m_position += length;
    return length;
}

int CVFileIOStream::Seek(int origin, int offset) {
    qint64 base = 0;
    if (origin == FromCurrent)
        base = m_position;
    else if (origin == FromEnd)
        base = Size();
    m_position = int(std::clamp<qint64>(base + offset, 0, Size()));
    return m_position;
}

int CVFileIOStream::Write(const void *, int) { return -1; }

void CVFileIOStream::CopyTo(CVOStream &sink) {
    Seek(FromBegin, 0);
    if (m_open && Size() > 0)
        sink.Write(m_data.constData(), Size());
}
