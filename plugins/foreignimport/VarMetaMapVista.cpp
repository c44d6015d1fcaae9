#include "plugins/foreignimport/VarMetaMapVista.h"

#include "plugins/foreignimport/IoException.h"

#include <QByteArray>
#include <QtEndian>

bool CVVMetaMapVista::Load(CVIStream *stream) {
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
        items.push_back({qFromLittleEndian<qint32>(item), qFromLittleEndian<qint16>(item + 8),
                         qFromLittleEndian<qint32>(item + 4)});
    }
    index(std::move(items));
    return true;
}
