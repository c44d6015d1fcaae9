// Feeds arbitrary bytes to the table stream maps. The input is split into the four streams of a
// table: the first byte is the FixedMeta item size hint, three 16-bit lengths give VarMeta,
// Var2Data and FixedMeta, and FixedData takes the rest. Every item and value is then read whole.

#include "plugins/foreignimport/FileStream.h"
#include "plugins/foreignimport/FixedDataStreams.h"
#include "plugins/foreignimport/FixedMetaStreams.h"
#include "plugins/foreignimport/IoException.h"
#include "plugins/foreignimport/VarDataMap.h"
#include "plugins/foreignimport/VarMetaMapVista.h"

#include <QByteArray>
#include <QtEndian>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

void readWhole(CVIStream *stream, std::vector<char> &buffer) {
    if (!stream->IsOpen())
        return;
    buffer.resize(std::size_t(stream->Size()) + 1);
    stream->Seek(CVIStream::FromBegin, 0);
    if (stream->Read(buffer.data(), stream->Size() + 1) != stream->Size())
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size < 7)
        return 0;
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const int hint = static_cast<unsigned char>(input[0]);
    qsizetype at = 7;
    QByteArray parts[4];
    for (int k = 0; k < 3; ++k) {
        const qsizetype length = std::min<qsizetype>(qFromLittleEndian<quint16>(input.constData() + 1 + 2 * k), input.size() - at);
        parts[k] = input.mid(at, length);
        at += length;
    }
    parts[3] = input.mid(at);
    CVFileIOStream varMeta, varData, fixedMeta, fixedData;
    varMeta.OpenBytes(parts[0]);
    varData.OpenBytes(parts[1]);
    fixedMeta.OpenBytes(parts[2]);
    fixedData.OpenBytes(parts[3]);

    std::vector<char> buffer;
    try {
        CVVMetaMapVista meta;
        if (meta.Load(&varMeta)) {
            CVVDataMap values(&meta);
            if (values.Load(&varData, nullptr)) {
                for (int i = 0; i < meta.GetUniqueIdCount(); ++i)
                    readWhole(values.GetItem(meta.GetUniqueId(i), 0), buffer);
                for (int offset : meta.GetOffsets())
                    readWhole(values.GetItem(offset), buffer);
            }
        }
    } catch (const CVIOException &) {
    }
    try {
        CVFMetaStreams meta;
        if (!meta.Load(&fixedMeta, hint))
            return 0;
        for (int i = 0; i < meta.GetCount(); ++i)
            readWhole(meta.GetItem(i), buffer);
        CVFDataStreams rows;
        if (!rows.Load(&meta, &fixedData, nullptr))
            return 0;
        for (int i = 0; i < rows.GetCount(); ++i)
            readWhole(rows.GetItem(i), buffer);
        for (int i = 0; i < meta.GetCount(); ++i) {
            int unused = 0, offset = 0;
            *meta.GetItem(i) >> unused >> offset;
            const int row = rows.FindOffset(offset);
            if (row >= rows.GetCount())
                std::abort();
        }
    } catch (const CVIOException &) {
    }
    return 0;
}
