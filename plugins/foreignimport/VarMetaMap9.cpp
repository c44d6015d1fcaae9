#include "plugins/foreignimport/VarMetaMap9.h"

#include <QtEndian>

bool CVVMetaMap9::Load(CVIStream *stream) {
    return loadItems(stream, ItemSize, [](const char *item) {
        const int low = qFromLittleEndian<quint16>(item);
        const int high = qint8(item[2]);
        const int type = quint8(item[3]);
        return Item{int(quint32(high) << 16) | low, type, qFromLittleEndian<qint32>(item + 4)};
    });
}
