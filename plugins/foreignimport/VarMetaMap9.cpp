#include "plugins/foreignimport/VarMetaMap9.h"

#include "plugins/foreignimport/IoException.h"

#include <QByteArray>
#include <QtEndian>

bool CVVMetaMap9::Load(CVIStream *stream) {
    const int count = readHeader(stream, ItemSize);
    if (count < 0)
        return false;
    QByteArray bytes(qsizetype(count) * ItemSize, Qt::Uninitialized);
    if (stream->Read(bytes.data(), int(bytes.size())) != bytes.size())
        throw CVIOException(CVIOException::ReadError, "CVIStream>>int");
    std::vector<Item> items;
    items.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        const char *item = bytes.constData() + qsizetype(i) * ItemSize;
        const int low = qFromLittleEndian<quint16>(item);
        const int high = qint8(item[2]);
        const int type = quint8(item[3]);
        items.push_back({int(quint32(high) << 16) | low, type, qFromLittleEndian<qint32>(item + 4)});
    }
    index(std::move(items));
    return true;
}
