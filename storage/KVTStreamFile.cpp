/*
 * Reads and writes the document container and looks up its streams by encoded name. Open refuses
 * anything but a regular file and hands the device to Read, which checks the header, then walks
 * the records and publishes the result only when all of them were read. Database streams take
 * their own path, because their declared size is compared with the SQLite header before memory is
 * allocated. SaveAs runs Write into a replacing file and commits it last. FindStream and
 * CreateStream both depend on the current document identifier, which is part of each encoded name.
 */
#include "storage/KVTStreamFile.h"

#include "platform/ReadOnlyMark.h"
#include "platform/ReplacingFile.h"
#include "storage/FileAccess.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <QtEndian>

#include <cstring>

// Exactly 20 bytes with no terminating zero, so it is compared and written by its size and never
// as a C string.
const char CKVTStreamFile::kMagic[20] = {'K', 'A', 'V', 'E', 'T', 'R', 'A', 'C', 'O', 'N',
                                         'T', 'A', 'I', 'N', 'E', 'R', 'H', 'D', 'R', '\x3F'};

namespace {

constexpr int kUuidTextSize = 38;
constexpr qint64 kCopyChunk = 1 << 20;

qint32 readInt32(const char *p) { return qFromLittleEndian<qint32>(p); }

bool writeInt32(QIODevice &device, qint32 value) {
    char bytes[4];
    qToLittleEndian<qint32>(value, bytes);
    return device.write(bytes, 4) == 4;
}

// A device may deliver fewer bytes than asked for, so reading goes on until n bytes are there. An
// end of data or an error before that returns false, with dest partly filled.
bool readExactly(QIODevice &device, char *dest, qint64 n) {
    qint64 done = 0;
    while (done < n) {
        const qint64 got = device.read(dest + done, n - done);
        if (got <= 0)
            return false;
        done += got;
    }
    return true;
}

// Null for an unknown kind: Read then skips the record, while CreateStream refuses the request.
std::unique_ptr<CKVTStream> makeStream(int kind, const char *storedName) {
    switch (kind) {
    case KVT_STREAM_SUMMARY: return std::make_unique<CKVTStreamSummary>(storedName);
    case KVT_STREAM_DATABASE: return std::make_unique<CKVTStreamDatabase>(storedName);
    case KVT_STREAM_BASELINE: return std::make_unique<CKVTStreamBaseline>(storedName);
    default: return nullptr;
    }
}

QString containerTr(const char *text) { return QCoreApplication::translate("CKVTStreamFile", text); }

// The size of the database an SQLite image holds, from its 100-byte header: the page size times the
// page count, when the header vouches for the count (the change counter at 24 equals the number at
// 92, as every SQLite since 2010 writes it). -1 when the header gives no size: no SQLite image, a
// page size SQLite never writes, or a count the header does not vouch for.
qint64 imageSizeInHeader(const char *header) {
    // 16 bytes are compared: the 15 characters and the zero that ends them, which is part of the
    // SQLite signature.
    if (std::memcmp(header, "SQLite format 3", 16) != 0)
        return -1;
    // The field has 16 bits and cannot hold 65536, so SQLite stores that page size as 1.
    const quint32 pageField = qFromBigEndian<quint16>(header + 16);
    const qint64 pageSize = pageField == 1 ? 65536 : pageField;
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0)
        return -1;
    // With a page size of 4096 and a count of 10 the image takes 40960 bytes.
    const quint32 pages = qFromBigEndian<quint32>(header + 28);
    if (pages == 0 || std::memcmp(header + 24, header + 92, 4) != 0)
        return -1;
    return pageSize * qint64(pages);
}

// Reads a database stream of size bytes. A size its image's header does not account for is
// refused before anything is allocated for it (a file padded with zeros, or a sparse one, may be
// as long as the size it declares); an image whose header gives no size is read a chunk at a
// time, so that memory follows what is read.
bool readDatabaseStream(QIODevice &device, CKVTStreamDatabase &stream, qint64 size, QString *problem) {
    constexpr qint64 kHead = 100;
    // Too short for a complete SQLite header, so there is no image size to check. A size of 0 does
    // not call resizeForLoad, whose null result would look like a failed allocation.
    if (size <= kHead) {
        char *dest = size > 0 ? stream.resizeForLoad(size) : nullptr;
        return size == 0 || (dest && readExactly(device, dest, size));
    }
    char head[kHead];
    if (!readExactly(device, head, kHead))
        return false;
    const qint64 imageSize = imageSizeInHeader(head);
    // Only a stream longer than its image is refused; a shorter one is loaded as it is.
    if (imageSize >= 0 && size > imageSize) {
        *problem = containerTr("its database stream declares %1 bytes, but the database in it takes %2 bytes.")
                       .arg(size)
                       .arg(imageSize);
        return false;
    }
    if (imageSize >= 0) {
        char *dest = stream.resizeForLoad(size);
        if (!dest)
            return false;
        // The first 100 bytes have already been consumed from the device, so they are copied from
        // head and reading resumes behind them.
        std::memcpy(dest, head, kHead);
        return readExactly(device, dest + kHead, size - kHead);
    }
    if (stream.write(head, kHead, 0) != kHead)
        return false;
    QByteArray chunk;
    for (qint64 offset = kHead; offset < size; offset += kCopyChunk) {
        const qint64 n = qMin(kCopyChunk, size - offset);
        chunk.resize(n);
        if (!readExactly(device, chunk.data(), n) || stream.write(chunk.constData(), n, offset) != n)
            return false;
    }
    return true;
}

}  // namespace

CKVTStreamFile::CKVTStreamFile() : m_documentUuid(QUuid::createUuid().toString()) {}

CKVTStreamFile::~CKVTStreamFile() = default;

// Drops the streams but keeps identifier, version and read-only mark. Pointers obtained from
// FindStream or CreateStream are invalid afterwards.
void CKVTStreamFile::Clear() { m_streams.clear(); }

// Identifier and name are joined before encoding. The 38 characters of an identifier and the 24 of
// "baseline_0_BaseLinesData" make 62 bytes, hence 84 characters of Base64.
QByteArray CKVTStreamFile::EncodeStreamName(const QString &documentUuid, const QString &logicalName) {
    return (documentUuid.toLatin1() + logicalName.toLatin1()).toBase64();
}

bool CKVTStreamFile::Open(const QString &path) {
    Clear();
    m_openError.clear();
    QFile file(path);
    if (!openRegularFile(file, &m_openError, QIODevice::Unbuffered))
        return false;
    // Set before the content is read, so the mark describes this file even when Read refuses it.
    m_readOnly = isMarkedReadOnly(path);
    return Read(file);
}

bool CKVTStreamFile::Read(QIODevice &device) {
    Clear();
    m_openError.clear();
    const qint64 fileSize = device.size();
    char header[kHeaderSize];
    if (fileSize < kHeaderSize || !readExactly(device, header, kHeaderSize))
        return false;
    if (std::memcmp(header, kMagic, sizeof(kMagic)) != 0)
        return false;

    const qint32 version = readInt32(header + 20);
    const QString uuidText = QString::fromLatin1(header + 24, kUuidTextSize);
    const qint32 streamCount = readInt32(header + 62);
    const qint32 dataOffset = readInt32(header + 66);
    // These bounds also keep the subtraction below from going negative. A data offset above 70 is
    // accepted, and the bytes between are skipped by the seek.
    if (streamCount < 0 || dataOffset < kHeaderSize || dataOffset > fileSize)
        return false;
    // Every record needs at least its own header: a count beyond that is a damaged file.
    if (streamCount > (fileSize - dataOffset) / kRecordHeaderSize)
        return false;
    if (!device.seek(dataOffset))
        return false;

    // Filled aside and moved into m_streams at the end, so that a return on damage leaves no
    // half-read container. Version and identifier are also taken over only then.
    std::vector<std::unique_ptr<CKVTStream>> streams;
    qint64 position = dataOffset;
    for (qint32 i = 0; i < streamCount; ++i) {
        char recordHeader[kRecordHeaderSize];
        if (fileSize - position < kRecordHeaderSize ||
            !readExactly(device, recordHeader, kRecordHeaderSize))
            return false;
        position += kRecordHeaderSize;
        const qint32 kind = readInt32(recordHeader);
        const char *name = recordHeader + 4;
        // FindStream compares stored names as C strings, which needs a terminator inside the
        // field.
        if (!std::memchr(name, 0, KVT_STREAM_NAME_SIZE))
            return false;  // the stored name must end inside its 256 bytes
        const qint32 size = readInt32(recordHeader + 4 + KVT_STREAM_NAME_SIZE);
        if (size < 0 || size > fileSize - position)
            return false;

        std::unique_ptr<CKVTStream> stream = makeStream(kind, name);
        // The seek keeps the device in step with position. The skipped stream is not kept, so a
        // later Write does not contain it.
        if (!stream) {  // an unknown kind is skipped
            if (!device.seek(position + size))
                return false;
            position += size;
            continue;
        }
        if (kind == KVT_STREAM_DATABASE) {
            auto *db = static_cast<CKVTStreamDatabase *>(stream.get());
            if (!readDatabaseStream(device, *db, size, &m_openError))
                return false;
        } else {
            QByteArray data(size, Qt::Uninitialized);
            if (!readExactly(device, data.data(), size) || stream->write(data.constData(), size, 0) != size)
                return false;
        }
        position += size;
        streams.push_back(std::move(stream));
    }

    m_streams = std::move(streams);
    m_version = version;
    m_documentUuid = uuidText;
    return true;
}

bool CKVTStreamFile::Write(QIODevice &device) const {
    // Cut or zero-padded to exactly 38 bytes, because the stream count must follow at offset 62.
    QByteArray uuid = m_documentUuid.toLatin1().left(kUuidTextSize);
    uuid.append(QByteArray(kUuidTextSize - uuid.size(), '\0'));
    // The version written is the current one, whatever version was read.
    if (device.write(kMagic, sizeof(kMagic)) != sizeof(kMagic) || !writeInt32(device, kCurrentVersion) ||
        device.write(uuid) != kUuidTextSize ||
        !writeInt32(device, static_cast<qint32>(m_streams.size())) || !writeInt32(device, kHeaderSize))
        return false;

    QByteArray chunk;
    for (const auto &stream : m_streams) {
        // Checked before the size is narrowed to the 32-bit field of the record. Bytes already
        // written stay on the device, so the caller has to discard them, as SaveAs does.
        const qint64 size = stream->size();
        if (size > KVT_STREAM_MAX_SIZE)
            return false;
        if (!writeInt32(device, stream->kind()) ||
            device.write(stream->storedName(), KVT_STREAM_NAME_SIZE) != KVT_STREAM_NAME_SIZE ||
            !writeInt32(device, static_cast<qint32>(size)))
            return false;
        for (qint64 offset = 0; offset < size; offset += kCopyChunk) {
            const qint64 n = qMin(kCopyChunk, size - offset);
            chunk.resize(n);
            if (stream->read(chunk.data(), n, offset) != n || device.write(chunk.constData(), n) != n)
                return false;
        }
    }
    return true;
}

bool CKVTStreamFile::SaveAs(const QString &path) {
    m_saveError.clear();
    ReplacingFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        m_saveError = fileWriteProblem(path, file);
        return false;
    }
    if (!Write(file)) {
        // The reason is taken before the write is cancelled, so that it describes the write that
        // failed.
        m_saveError = fileWriteProblem(path, file);
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        m_saveError = fileWriteProblem(path, file);
        return false;
    }
    m_readOnly = false;
    return true;
}

// Searches in file order, so the first of several streams with the same name wins. The container
// keeps ownership of the result.
CKVTStream *CKVTStreamFile::FindStream(const QString &logicalName) const {
    const QByteArray stored = EncodeStreamName(m_documentUuid, logicalName);
    for (const auto &stream : m_streams) {
        if (stored == stream->storedName())
            return stream.get();
    }
    return nullptr;
}

CKVTStream *CKVTStreamFile::CreateStream(const QString &logicalName, int kind) {
    const QByteArray stored = EncodeStreamName(m_documentUuid, logicalName);
    // Refused here because the stream constructor would cut a longer name, and FindStream could
    // then never match it. With a 38-character identifier, a logical name of 151 characters
    // encodes to 252 and fits; one of 152 gives 256 and does not.
    if (stored.size() >= KVT_STREAM_NAME_SIZE)
        return nullptr;
    std::unique_ptr<CKVTStream> stream = makeStream(kind, stored.constData());
    if (!stream)
        return nullptr;
    m_streams.push_back(std::move(stream));
    return m_streams.back().get();
}

void CKVTStreamFile::SetBaseLinesData(const QByteArray &blob) {
    CKVTStream *stream = FindStream(QStringLiteral("baseline_0_BaseLinesData"));
    if (!stream)
        stream = CreateStream(QStringLiteral("baseline_0_BaseLinesData"), KVT_STREAM_BASELINE);
    // A baseline stream replaces its whole content on write, so a shorter blob leaves no tail of
    // the previous one.
    if (stream)
        stream->write(blob.constData(), blob.size(), 0);
}
