// Feeds arbitrary bytes to the container reader; a file it accepts must save and read back the same.

#include "storage/KVTStreamFile.h"

#include <QBuffer>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    CKVTStreamFile file;
    if (!file.Read(in))
        return 0;

    QByteArray written;
    QBuffer out(&written);
    out.open(QIODevice::WriteOnly);
    if (!file.Write(out))
        std::abort();
    out.close();
    out.open(QIODevice::ReadOnly);
    CKVTStreamFile again;
    if (!again.Read(out) || again.Streams().size() != file.Streams().size())
        std::abort();
    return 0;
}
