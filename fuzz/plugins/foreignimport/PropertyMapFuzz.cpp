// Feeds arbitrary bytes to the property map, loaded without and with the optional tag, then reads
// every value by key and by id: nothing may read outside the stream.

#include "plugins/foreignimport/FileStream.h"
#include "plugins/foreignimport/PropsMap.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    CVFileIOStream source;
    source.OpenBytes(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    std::vector<char> buffer;
    for (bool expectTag : {false, true}) {
        CVPropsMap map(&source, nullptr);
        if (!map.Load(expectTag))
            continue;
        for (const CVPropsMap::Key &key : map.Keys()) {
            CVIStream *value = map.GetItem(key);
            if (!value->IsOpen() || value->Size() > map.Size())
                std::abort();
            buffer.resize(std::size_t(value->Size()) + 1);
            if (value->Read(buffer.data(), value->Size() + 1) != value->Size())
                std::abort();
        }
        for (int id : map.Ids()) {
            CVIStream *value = map.GetItem(id);
            if (!value->IsOpen())
                std::abort();
            QString text;
            value->ReadString(text);
        }
    }
    return 0;
}
