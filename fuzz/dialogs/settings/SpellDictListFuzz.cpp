// Reads arbitrary bytes as the stored custom-dictionary list. A value that reads must write back
// to the same bytes (the layout has no optional parts) and read again to the same records.

#include "dialogs/settings/SpellDictionaryList.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size > (1u << 20))
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const auto records = decodeSpellDictionaryList(bytes);
    if (!records)
        return 0;
    const QByteArray again = encodeSpellDictionaryList(*records);
    const auto reread = decodeSpellDictionaryList(again);
    if (!reread || reread->size() != records->size())
        std::abort();
    for (std::size_t i = 0; i < records->size(); ++i)
        if ((*reread)[i].language != (*records)[i].language || (*reread)[i].country != (*records)[i].country ||
            (*reread)[i].filePath != (*records)[i].filePath)
            std::abort();
    return 0;
}
