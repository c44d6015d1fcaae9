/*
 * Decodes binary values of the imported tables into an id-to-row map, a list of assignment
 * intervals and custom field names. The three functions are independent of one another and write
 * only to what the caller passes in. They seek to fixed offsets themselves, so the stream position
 * on entry does not matter and is not restored. Counts and offsets come from the data and are
 * therefore checked against the value's size before they are followed.
 */
#include "plugins/foreignimport/TableIndexes.h"

#include "plugins/foreignimport/PropsMap.h"
#include "plugins/foreignimport/model/Project.h"

#include <algorithm>

void BuildUniqueIdIndex(CVFixStreams &records, std::map<int, int> &index, UniqueIdIndexKind kind) {
    if (kind == UniqueIdIndexKind::Tasks)
        index.clear();
    for (int i = 0; i < records.GetCount(); ++i) {
        CVIStream *record = records.GetItem(i);
        // Shorter records hold no id at all.
        if (!record->IsOpen() || record->Size() < 4)
            continue;
        record->Seek(CVIStream::FromBegin, 0);
        int id = 0;
        *record >> id;
        if (kind == UniqueIdIndexKind::Tasks && id < 0)
            continue;
        // With id 7 in records 2 and 5, assignment ends with 5 while emplace keeps 2. Emplace also
        // keeps an entry that was in the map before the call.
        if (kind == UniqueIdIndexKind::FiltersAndGroupings)
            index[id] = i;
        else
            index.emplace(id, i);
    }
}

bool ReadContourIntervals(FPM::CProject &project, CVIStream &value, FPM::CDuration &total, FPM::TSpan &start,
                          std::vector<FPM::CAssignInterval> &intervals, double &extra) {
    const qint64 size = value.Size();
    // The head is four shorts, two doubles and an int: 8 + 16 + 4 = 28 bytes.
    if (!value.IsOpen() || size < 28)
        return false;
    value.Seek(CVIStream::FromBegin, 0);
    short count = 0, stridePlus4 = 0, first = 0, unused = 0;
    double extraValue = 0, totalValue = 0;
    int startCount = 0;
    value >> count >> stridePlus4 >> first >> unused >> extraValue >> totalValue >> startCount;
    // A stored 24 means records 20 bytes apart, the least that holds two doubles and the closing
    // int.
    const qint64 stride = qint64(stridePlus4) - 4;
    // Each record holds two doubles and its start; all of them stay inside the value.
    if (count < 0 || (count > 0 && (stride < 20 || first < 0 || first + count * stride > size)))
        return false;
    const FPM::CTimeUnit workHours(FPM::CTimeUnit::eWorkHours);
    // Collected aside, so that a bad record halfway leaves the caller's list untouched.
    std::vector<FPM::CAssignInterval> read;
    read.reserve(std::size_t(count));
    int previousEnd = 0;
    for (qint64 i = 0; i < count; ++i) {
        double amount = 0, rate = 0;
        int recordStart = 0;
        value.Seek(CVIStream::FromBegin, int(first + i * stride));
        value >> amount >> rate;
        value.Seek(CVIStream::FromBegin, int(first + (i + 1) * stride - 4));
        value >> recordStart;
        // The ends count working time from the start of the set: they never go back.
        if (recordStart < 0 || (i > 0 && recordStart < previousEnd))
            return false;
        previousEnd = recordStart;
        // An amount of 480000 becomes 8 work hours, and a recordStart of 80 becomes a span of 60.
        read.emplace_back(FPM::TSpan(recordStart * 0.75), FPM::CDuration(amount / 60000, workHours, &project), rate);
    }
    extra = extraValue;
    total = FPM::CDuration(totalValue / 60000, workHours, &project);
    start = FPM::TSpan(startCount * 0.75);
    // Appends: intervals already in the caller's list stay in front.
    intervals.insert(intervals.end(), read.begin(), read.end());
    return true;
}

void ReadCustomFieldNames(FPM::CProject &project, CVPropsMap &properties) {
    CVIStream *value = properties.GetItem(0x04400001u, 0u);
    if (!value->IsOpen() || value->Size() < 12)
        return;
    const qint64 size = value->Size();
    value->Seek(CVIStream::FromBegin, 8);
    int count = 0;
    *value >> count;
    // Entries are 8 bytes from offset 12, so a 40-byte value yields at most 3 whatever its count
    // says; a negative count yields none.
    const qint64 fitting = std::clamp<qint64>(count, 0, (size - 12) / 8);
    for (qint64 k = 0; k < fitting; ++k) {
        unsigned int fieldId = 0;
        int nameAt = 0;
        value->Seek(CVIStream::FromBegin, int(12 + 8 * k));
        *value >> fieldId >> nameAt;
        // Widened before adding, because nameAt + 4 could overflow an int.
        if (nameAt < 0 || qint64(nameAt) + 4 > size)
            continue;
        value->Seek(CVIStream::FromBegin, nameAt + 4);
        QString name;
        value->ReadString(name);
        project.GetCustomFields()->Add(new FPM::CCustomField(fieldId, name.toStdWString()));
    }
}
