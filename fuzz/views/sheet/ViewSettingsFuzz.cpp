// Reads arbitrary bytes as the view state blob of a sheet (hidden objects, find settings, cell
// formats, column formats, proxy state) into a task sheet model and its proxy without a document.
// Reading never crashes; the key set never holds more keys than the data could carry; a blob
// written from what was read reads back to the same key set and find settings.

#include "fuzz/OffscreenGuiApp.h"
#include "ui/FindReplaceSettings.h"
#include "views/sheet/models/TaskSheetModel.h"
#include "views/sheet/models/TaskSheetProxyModel.h"
#include "views/sheet/table/ViewStateStream.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

// Blobs may ask for huge QString or QFont allocations; every request over 64 MiB fails quickly.
extern "C" const char *__asan_default_options() { return "allocator_may_return_null=1:max_allocation_size_mb=64"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    ensureOffscreenGuiApp();
    if (size > (1u << 16))
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    CTaskSheetModel model(nullptr, nullptr);
    model.initCustomColumns();
    CTaskSheetProxyModel proxy;
    proxy.setSourceModel(&model);
    QSet<qint32> keys{42};
    CFindReplaceSettings find;
    readViewState(bytes, {&keys, &find, &model, &proxy});
    if (qsizetype(keys.size()) * 4 > bytes.size())
        std::abort();

    const QByteArray again = writeViewState({&keys, &find, &model, &proxy});
    QSet<qint32> keys2;
    CFindReplaceSettings find2;
    find2.whereColumn = 99;
    readViewState(again, {&keys2, &find2, nullptr, nullptr});
    if (keys2 != keys || !(find2 == find))
        std::abort();
    return 0;
}
