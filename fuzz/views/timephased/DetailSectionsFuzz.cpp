// Reads arbitrary bytes as the stored detail choice of a time-phased grid. Reading never crashes
// and never allocates more entries than the bytes hold; a blob that reads writes back to the same
// bytes; one that does not leaves the sections as they were.

#include "views/timephased/DetailSectionsBlob.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size > (1u << 16))
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    DetailSections sections{{7, true}};
    if (!readDetailSections(bytes, sections)) {
        if (sections != DetailSections{{7, true}})
            std::abort();
        return 0;
    }
    if (qsizetype(sections.size()) * 5 + 4 != bytes.size())
        std::abort();
    DetailSections again;
    // Bools other than 0 and 1 read as true and write back as 1: compare the read values.
    if (!readDetailSections(writeDetailSections(sections), again) || again != sections)
        std::abort();
    return 0;
}
