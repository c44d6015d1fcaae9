#include "plugins/foreignimport/VarMetaMapVista.h"

#include <QtEndian>

bool CVVMetaMapVista::Load(CVIStream *stream) {
    return loadItems(stream, ItemSize, [](const char *item) {
        return Item{qFromLittleEndian<qint32>(item), qFromLittleEndian<qint16>(item + 8),
                    qFromLittleEndian<qint32>(item + 4)};
    });
}
