#pragma once
// Small helpers of the compound-document tests.

#include "plugins/foreignimport/CompoundFile.h"
#include "plugins/foreignimport/FileStream.h"

#include <QByteArray>

#include <memory>

namespace kvt::test {

// A container opened over bytes in memory; the source lives as long as the container.
struct OpenedCompound {
    explicit OpenedCompound(const QByteArray &bytes) : file(&source) {
        source.OpenBytes(bytes);
        opened = file.Open();
    }
    CVFileIOStream source;
    CompoundFile file;
    bool opened = false;
};

// Bytes that tell their own position: byte i is (i * 31 + seed) mod 251.
inline QByteArray patterned(int size, int seed = 0) {
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 31 + seed) % 251);
    return bytes;
}

// The whole stream of the entry at path, or a null array when it is missing or refused.
inline QByteArray readPath(CompoundFile &file, const QString &path) {
    CompoundEntry *entry = file.GetRoot() ? file.GetRoot()->Find(path) : nullptr;
    if (!entry)
        return QByteArray();
    CVIStream *stream = entry->GetStream();
    if (!stream->IsOpen())
        return QByteArray();
    QByteArray bytes(stream->Size(), '\0');
    stream->Seek(CVIStream::FromBegin, 0);
    bytes.truncate(std::max(stream->Read(bytes.data(), int(bytes.size())), 0));
    return bytes.isNull() ? QByteArray("") : bytes;
}

}  // namespace kvt::test
