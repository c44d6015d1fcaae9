// Reads arbitrary bytes as a document's page-setup blob and as one view's record. A blob that
// reads must write back to a blob that reads to the same hash; a record that reads keeps its
// scaling inside the bounds and survives a write and read unchanged.

#include "print/PageSetupStore.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size > (1u << 20))
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    const PageSetupHash hash = CPageSetupOptions::_settings::readHash(bytes);
    if (CPageSetupOptions::_settings::readHash(CPageSetupOptions::_settings::writeHash(hash)) != hash)
        std::abort();

    CPageSetupOptions options;
    if (options.fromByteArray(bytes)) {
        if (options.Scaling.percent < 10 || options.Scaling.percent > 500 || options.Scaling.pagesWide == 0 ||
            options.Scaling.pagesTall == 0)
            std::abort();
        CPageSetupOptions again;
        if (!again.fromByteArray(options.toByteArray()) || again.toByteArray() != options.toByteArray())
            std::abort();
    }
    return 0;
}
