#include "plugins/foreignimport/CompactRecords.h"

#include "plugins/foreignimport/FixStreams.h"
#include "plugins/foreignimport/InputStream.h"
#include "plugins/foreignimport/TableStorage.h"
#include "plugins/foreignimport/VarMetaMap.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <utility>

namespace {

// A run of bytes that the compact record keeps: its offset in the full record, its offset in
// the compact one and its length.
struct CompactRun {
    int full, compact, length;
};
// A field the compact record leaves out: the type of the variable value that holds it, its
// offset in the full record and its width.
struct CompactMoved {
    int fieldType, full, width;
};
// A run of the full record that a blank record holds as all ones (dates not set).
struct CompactUnset {
    int full, length;
};

constexpr CompactRun TaskRuns[] = {{0, 0, 42},     {60, 42, 14},   {80, 56, 24},  {112, 80, 22},
                            {144, 102, 32}, {184, 134, 48}, {240, 182, 24}};
constexpr CompactRun AssignmentRuns[] = {{0, 0, 36}, {44, 36, 50}, {102, 86, 24}};
constexpr CompactUnset TaskUnset[] = {{104, 8}, {136, 8}};
constexpr CompactUnset AssignmentUnset[] = {{36, 8}};

// Baseline duration, its unit, baseline start and finish, baseline work and cost.
constexpr CompactMoved TaskMoved9[] = {{7, 74, 4}, {8, 78, 2}, {9, 104, 4}, {10, 108, 4}, {14, 176, 8}, {15, 232, 8}};
constexpr CompactMoved TaskMoved12[] = {{27, 74, 4}, {179, 78, 2}, {43, 104, 4}, {44, 108, 4}, {1, 176, 8}, {6, 232, 8}};
// Two dates, baseline work, baseline cost and the value that follows it.
constexpr CompactMoved AssignmentMoved9[] = {{1, 36, 4}, {2, 40, 4}, {3, 94, 8}, {4, 126, 8}, {5, 134, 8}};
constexpr CompactMoved AssignmentMoved12[] = {{146, 36, 4}, {147, 40, 4}, {16, 94, 8}, {32, 126, 8}, {267, 134, 8}};

// Format 9: how far the field types of a compact table are raised, and where the moved fields'
// own types are kept after renumbering.
constexpr int TaskTypeShift = 15;
constexpr int AssignmentTypeShift = 5;
constexpr int MovedTypeBase = 1 << 24;

template <std::size_t N>
std::pair<const CompactMoved *, const CompactMoved *> movedFields(const CompactMoved (&moved)[N]) {
    return {moved, moved + N};
}

}  // namespace

int CompactRecordSize(RecordTable table) { return table == RecordTable::Tasks ? 206 : 110; }

int FullRecordSize(RecordTable table) { return table == RecordTable::Tasks ? 264 : 142; }

bool IsCompactTable(CVFixStreams &rows, RecordTable table) {
    // Blank task rows hold 8 bytes and the project's own row may be shorter: the size most full
    // records have decides. A record shorter than the compact layout (as is the last one of a
    // stream that ends early) decides nothing.
    std::map<qint64, int> sizes;
    for (int i = 0; i < rows.GetCount(); ++i) {
        CVIStream *row = rows.GetItem(i);
        if (row->IsOpen() && row->Size() >= CompactRecordSize(table))
            ++sizes[row->Size()];
    }
    const auto most = std::max_element(sizes.begin(), sizes.end(),
                                       [](const auto &a, const auto &b) { return a.second < b.second; });
    // A table that holds a record of the full size is not compact, whatever its other rows hold.
    const bool anyFull = sizes.lower_bound(FullRecordSize(table)) != sizes.end();
    return most != sizes.end() && most->first == CompactRecordSize(table) && !anyFull;
}

void RenumberCompactFields(CVVMetaMap &meta, RecordTable table, int version) {
    if (version != 9)
        return;
    const int shift = table == RecordTable::Tasks ? TaskTypeShift : AssignmentTypeShift;
    meta.RenumberFieldTypes([shift](int type) { return type > shift ? type - shift : MovedTypeBase + type; });
}

QByteArray ExpandCompactRecord(CVIStream &record, RecordTable table, int version, CTableStorage &storage,
                               int uniqueId) {
    record.Seek(CVIStream::FromBegin, 0);
    QByteArray compact(std::max(record.Size(), 0), '\0');
    compact.resize(std::max(record.Read(compact.data(), int(compact.size())), 0));
    if (compact.size() < CompactRecordSize(table))
        return compact;
    const bool tasks = table == RecordTable::Tasks;
    QByteArray full(FullRecordSize(table), '\0');
    const CompactUnset *unset = tasks ? std::begin(TaskUnset) : std::begin(AssignmentUnset);
    const CompactUnset *unsetEnd = tasks ? std::end(TaskUnset) : std::end(AssignmentUnset);
    for (; unset != unsetEnd; ++unset)
        full.replace(unset->full, unset->length, QByteArray(unset->length, char(0xFF)));
    const CompactRun *runs = tasks ? std::begin(TaskRuns) : std::begin(AssignmentRuns);
    const CompactRun *runsEnd = tasks ? std::end(TaskRuns) : std::end(AssignmentRuns);
    for (const CompactRun *run = runs; run != runsEnd; ++run)
        full.replace(run->full, run->length, compact.mid(run->compact, run->length));
    const auto [first, last] = tasks ? (version == 9 ? movedFields(TaskMoved9) : movedFields(TaskMoved12))
                                     : (version == 9 ? movedFields(AssignmentMoved9) : movedFields(AssignmentMoved12));
    for (const CompactMoved *moved = first; moved != last; ++moved) {
        const int type = version == 9 ? MovedTypeBase + moved->fieldType : moved->fieldType;
        CVIStream *value = storage.Value(uniqueId, type);
        if (!value->IsOpen() || value->Size() < moved->width)
            continue;
        QByteArray bytes(moved->width, '\0');
        value->Seek(CVIStream::FromBegin, 0);
        if (value->Read(bytes.data(), moved->width) == moved->width)
            full.replace(moved->full, moved->width, bytes);
    }
    return full;
}
