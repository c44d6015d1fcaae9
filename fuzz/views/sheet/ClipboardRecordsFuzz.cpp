// Reads arbitrary bytes as the clipboard's task records, its resource records and the copied
// tasks' links and assignments. Reading
// never crashes; what reads holds no more records than the bytes could frame, and written again
// reads back to the same records.

#include "views/sheet/clipboard/ClipboardRecords.h"
#include "views/sheet/clipboard/TaskRelations.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size > (1u << 20))
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    if (const auto tasks = readTaskRecords(bytes)) {
        // The smallest framed task record: tags, five null texts and the fixed fields.
        if (tasks->size() * (4 + 5 + 12 + 20 + 8 + 9 + 4 + 4 + 8 + 8 + 4) > bytes.size())
            std::abort();
        const auto again = readTaskRecords(taskRecordsBytes(*tasks));
        if (!again || *again != *tasks)
            std::abort();
    }
    if (const auto resources = readResourceRecords(bytes)) {
        if (resources->size() * (8 + 9 + 13 * 4 + 8 + 32) > bytes.size())
            std::abort();
        const auto again = readResourceRecords(resourceRecordsBytes(*resources));
        if (!again || *again != *resources)
            std::abort();
    }
    if (const auto relations = readTaskRelations(bytes)) {
        // A link takes 16 bytes, an assignment at least 28.
        if (relations->links.size() * 16 + relations->assignments.size() * 28 > bytes.size())
            std::abort();
        const auto again = readTaskRelations(taskRelationsBytes(*relations));
        if (!again || *again != *relations)
            std::abort();
    }
    return 0;
}
