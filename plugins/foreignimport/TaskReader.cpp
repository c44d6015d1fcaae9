// The task tables of both formats: identity and outline, flags, dates, durations, work, costs,
// texts, hyperlink, recurrence, (format 12) ten baselines and the custom fields; blank rows take
// the parent of the next task; the files of inserted projects are opened for their tasks.

#include "plugins/foreignimport/MppReader.h"

#include "plugins/foreignimport/CompactRecords.h"
#include "plugins/foreignimport/CompoundEntry.h"
#include "plugins/foreignimport/CustomFieldTables.h"
#include "plugins/foreignimport/ExtProjManager.h"
#include "plugins/foreignimport/FieldDescriptors.h"
#include "plugins/foreignimport/FileDates.h"
#include "plugins/foreignimport/HyperlinkValue.h"
#include "plugins/foreignimport/MemoryStream.h"
#include "plugins/foreignimport/PropsMap.h"
#include "plugins/foreignimport/RecordsNotRead.h"
#include "plugins/foreignimport/Protection.h"
#include "plugins/foreignimport/TableIndexes.h"
#include "plugins/foreignimport/TableStorage.h"
#include "plugins/foreignimport/TaskCustomFields.h"
#include "plugins/foreignimport/ValueBytes.h"
#include "plugins/foreignimport/model/Application.h"
#include "plugins/foreignimport/model/Project.h"
#include "plugins/foreignimport/model/Tasks.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int FullTaskRecord = 240;

// Where the two formats keep a task's variable values; -1 where a format has none.
struct TaskLayout {
    int version;
    int name, notes, wbs, contact, oleObjects, actualOvertimeWork, remainingOvertimeWork, overtimeCost,
        actualOvertimeCost, remainingOvertimeCost, externalUid, externalId, recurrence, hyperlink, physicalComplete,
        physicalCompleteAt, originalUid, earnedValueMethod, budgetWork, budgetCost;
};
const TaskLayout TaskFormat9 = {9, 11, 144, 10, 12, 78, 3, 4, 5, 6, 7, 9, 79, 76, 133, 163, 16, -1, -1, -1, -1};
const TaskLayout TaskFormat12 = {12, 14, 15, 16, 112, 118, 164, 165, 168, 169, 170, 242, 255, 203, 215, 1119, 0,
                                 9, 1122, 1171, 1172};

FPM::TTime taskDate(const ValueBytes &v, int at) { return FileDateValue(v.s16(at), v.s16(at + 2)); }

FPM::CDuration taskDuration(FPM::CProject &project, const ValueBytes &v, int at, int unitCode) {
    return FPM::CDuration(int(v.s32(at)), FPM::CTimeUnit(unitCode), &project);
}

FPM::CDuration taskWork(double stored) {
    return FPM::CDuration(stored / 60000.0, FPM::CTimeUnit(15), nullptr);
}

// Field types of baseline n (0-based): start, finish, duration, its unit, work, cost.
struct BaselineFields {
    int start, finish, duration, unit, work, cost;
};
BaselineFields baselineFields(int n) {
    const int base = n < 5 ? 482 + 11 * n : 544 + 11 * (n - 5);
    return {base, base + 1, base + 5, base + 6, base + 3, base + 2};
}

class TaskRowReader {
public:
    TaskRowReader(const TaskLayout &layout, FPM::CProject &project, CTableStorage &table, CMppReader::Position &at)
        : m_layout(layout), m_project(project), m_table(table), m_at(at) {}

    std::unique_ptr<ValueBytes> value(int key, int field, const wchar_t *name) {
        // Rows hold few of the fields asked for: most are answered from the row's own list.
        if (field < 0 || !std::binary_search(m_present.begin(), m_present.end(), field))
            return nullptr;
        CVIStream *stream = m_table.Value(key, field);
        if (!stream->IsOpen())
            return nullptr;
        m_at.field = QString::fromWCharArray(name);
        return std::make_unique<ValueBytes>(*stream);
    }

    void read(FPM::CTask &t, int key, const ValueBytes &f) {
        m_table.Values().GetFieldTypes(key, m_present);
        FPM::CProject &p = m_project;
        const TaskLayout &l = m_layout;
        if (auto v = value(key, l.name, L"name"))
            t.GetName() = v->text(0);
        if (auto v = value(key, l.notes, L"notes"))
            t.GetNotes() = v->narrowText();
        m_at.field = QStringLiteral("fixed record");
        const int unit = f.u16(64);
        t.SetEarlyFinish(taskDate(f, 8));
        t.SetLateStart(taskDate(f, 12));
        t.SetStop(taskDate(f, 16));
        t.SetResume(taskDate(f, 20));
        *t.GetFreeSlack() = taskDuration(p, f, 24, unit);
        *t.GetStartSlack() = taskDuration(p, f, 28, unit);
        *t.GetFinishSlack() = taskDuration(p, f, 32, unit);
        *t.GetTotalSlack() = FPM::CDuration(std::max(f.s32(28), f.s32(32)), FPM::CTimeUnit(unit), &p);
        t.SetOutlineLevel(f.s16(40));
        t.SetDurationEstimated(unit & 0x20);
        *t.GetActualDuration() = taskDuration(p, f, 66, unit & 0xF);
        *t.GetRemainingDuration() = taskDuration(p, f, 70, unit);
        *t.GetDuration() = *t.GetRemainingDuration() + *t.GetActualDuration();
        *t.GetBaselineDuration() = taskDuration(p, f, 74, f.u16(78));
        t.SetConstraintType(f.s16(80));
        *t.GetLevelingDelay() = taskDuration(p, f, 82, f.u16(86));
        t.SetStart(taskDate(f, 88));
        t.SetFinish(taskDate(f, 92));
        t.SetActualStart(taskDate(f, 96));
        t.SetActualFinish(taskDate(f, 100));
        t.SetBaselineStart(taskDate(f, 104));
        t.SetBaselineFinish(taskDate(f, 108));
        t.SetConstraintDate(taskDate(f, 112));
        t.SetCompleteThrough(taskDate(f, 116));
        t.GetPriority()->SetPriority(f.s16(120));
        t.SetPercentageComplete(f.s16(122));
        t.SetPercentageWorkComplete(f.s16(124));
        t.SetType(f.s16(126));
        t.SetFixedCostAccrual(f.s16(128));
        t.SetCreated(taskDate(f, 130));
        t.SetPreleveledStart(taskDate(f, 136));
        t.SetPreleveledFinish(taskDate(f, 140));
        t.SetEarlyStart(taskDate(f, 148));
        t.SetLateFinish(taskDate(f, 152));
        t.SetCalendarUID(f.s32(160));
        t.SetDeadline(taskDate(f, 164));
        *t.GetBaselineWork() = taskWork(f.real(176));
        *t.GetActualWork() = taskWork(f.real(184));
        *t.GetRemainingWork() = taskWork(f.real(192));
        *t.GetWork() = *t.GetRemainingWork() + *t.GetActualWork();
        *t.GetWorkVariance() = *t.GetWork() - *t.GetBaselineWork();
        t.SetCost(f.real(200) / 100.0);
        t.SetFixedCost(f.real(208) / 100.0);
        t.SetActualCost(f.real(216) / 100.0);
        t.SetRemainingCost(f.real(224) / 100.0);
        t.SetBaselineCost(f.real(232) / 100.0);
        t.SetCostVariance(t.GetCost() - t.GetBaselineCost());

        if (auto v = value(key, l.originalUid, L"original unique id"))
            t.SetOriginalUID(v->s32(0));
        if (auto v = value(key, l.wbs, L"WBS"))
            t.GetWBS() = v->text(0);
        if (auto v = value(key, l.contact, L"contact"))
            t.GetContact() = v->text(0);
        if (auto v = value(key, l.oleObjects, L"OLE objects"))
            t.SetOLEObjectsCount(v->size() / 12.0);
        if (auto v = value(key, l.actualOvertimeWork, L"actual overtime work"))
            *t.GetActualOvertimeWork() = taskWork(v->real(0));
        if (auto v = value(key, l.remainingOvertimeWork, L"remaining overtime work"))
            *t.GetRemainingOvertimeWork() = taskWork(v->real(0));
        *t.GetOvertimeWork() = *t.GetActualOvertimeWork() + *t.GetRemainingOvertimeWork();
        if (auto v = value(key, l.overtimeCost, L"overtime cost"))
            t.SetOvertimeCost(v->real(0) / 100.0);
        if (auto v = value(key, l.actualOvertimeCost, L"actual overtime cost"))
            t.SetActualOvertimeCost(v->real(0) / 100.0);
        if (auto v = value(key, l.remainingOvertimeCost, L"remaining overtime cost"))
            t.SetRemainingOvertimeCost(v->real(0) / 100.0);
        if (auto v = value(key, l.externalUid, L"external task unique id"))
            t.SetExternalTaskUID(v->s32(0));
        if (auto v = value(key, l.externalId, L"external task id"))
            t.SetExternalTaskID(v->s32(0));
        // Format-9 writers from 2013 on keep an 8-byte value under this field that holds no
        // physical percent complete.
        if (auto v = value(key, l.physicalComplete, L"physical percent complete");
            v && (l.version != 9 || v->size() >= l.physicalCompleteAt + 2))
            t.SetPhysicalComplete(v->s16(l.physicalCompleteAt));
        if (l.version == 9)
            t.SetOriginalUID(t.GetExternalTaskUID());
        else
            t.SetEarnedValueMethod(0);
        if (auto v = value(key, l.earnedValueMethod, L"earned value method"))
            t.SetEarnedValueMethod(v->s16(0));
        if (auto v = value(key, l.budgetWork, L"budget work"))
            *t.GetBudgetWork() = taskWork(v->real(0));
        if (auto v = value(key, l.budgetCost, L"budget cost"))
            t.SetBudgetCost(v->real(0) / 100.0);

        // A deadline from 1984 on marks the task.
        t.SetTaskFlags(t.GetTaskFlags() & ~0x40u);
        if (t.GetDeadline() != FPM::UnsetTime() && t.GetDeadline() >= FileDateReference + 86400)
            t.SetTaskFlags(t.GetTaskFlags() | 0x40u);
        if (auto v = value(key, l.recurrence, L"recurrence")) {
            t.SetRecurring(1);
            t.SetRecurringStart(taskDate(*v, 4));
            t.SetRecurringEndBy(taskDate(*v, 8));
            t.SetOccurences(v->s16(18));
        }
        if (auto v = value(key, l.hyperlink, L"hyperlink"))
            readHyperlinkValue(t, *v);
        if (l.version == 12)
            readBaselines(t, key);
        m_at.field.clear();
    }

private:
    void readBaselines(FPM::CTask &t, int key) {
        for (int n = 0; n < 10; ++n) {
            const BaselineFields b = baselineFields(n);
            const auto kind = [](int field) {
                const CFieldDescriptor *d = GetFieldDescriptor(0x0B400000u + quint32(field));
                return d ? d->code : -1;
            };
            if (kind(b.start) == 3)
                if (auto v = value(key, b.start, L"baseline start"))
                    t.SetBaselineStart(n, taskDate(*v, 0));
            if (kind(b.finish) == 3)
                if (auto v = value(key, b.finish, L"baseline finish"))
                    t.SetBaselineFinish(n, taskDate(*v, 0));
            if (kind(b.duration) == 4) {
                auto v = value(key, b.duration, L"baseline duration");
                auto u = v ? value(key, b.unit, L"baseline duration unit") : nullptr;
                if (v && u && v->size() == 4 && u->size() == 2)
                    *t.GetBaselineDuration(n) = FPM::CDuration(int(v->s32(0)), FPM::CTimeUnit(u->u16(0)), &m_project);
            }
            if (kind(b.work) == 4)
                if (auto v = value(key, b.work, L"baseline work"))
                    *t.GetBaselineWork(n) = taskWork(v->real(0));
            // Costs keep double precision: 1234567.89 stays as it is.
            if (kind(b.cost) == 1)
                if (auto v = value(key, b.cost, L"baseline cost"))
                    t.SetBaselineCost(n, v->real(0) / 100.0);
        }
    }

    const TaskLayout &m_layout;
    FPM::CProject &m_project;
    CTableStorage &m_table;
    CMppReader::Position &m_at;
    std::vector<int> m_present;  // the field types of the row being read, ascending
};

void reportTask(FPM::CProject &project, const std::wstring &kind) {
    if (FPM::CApplication *application = project.GetApplication())
        application->GetImportReport().Skip(kind);
}

// A row of the task table as read, in unique-id order: its task (an empty row for a blank one)
// and the key that places it among the rows (format 12; NaN where the row has none).
struct TaskRow {
    std::unique_ptr<FPM::CTask> task;
    double place = std::numeric_limits<double>::quiet_NaN();
    bool blank = false;
    bool keyedBlank = false;  // a blank row of the 16-byte kind, which only the keys place
};

// Format-12 writers keep a task's ID (its row number) in the record, but a writer that deletes
// rows leaves the records it did not touch with their old IDs: the rows' keys keep their order,
// so the rows that are not deleted are numbered 1, 2, ... in that order (the project's own row
// 0). Without a usable key for every row the stored IDs stay. True when the rows were numbered.
bool numberRowsByPlace(std::vector<TaskRow> &rows) {
    std::set<double> places;
    for (const TaskRow &row : rows)
        if (!std::isfinite(row.place) || row.place <= 0 || !places.insert(row.place).second)
            return false;
    std::vector<TaskRow *> order;
    for (TaskRow &row : rows)
        order.push_back(&row);
    std::sort(order.begin(), order.end(), [](const TaskRow *a, const TaskRow *b) { return a->place < b->place; });
    const bool projectRow = order.front()->task->GetUID() == 0;
    for (std::size_t i = 1; projectRow && i < order.size(); ++i)
        if (order[i]->task->GetUID() == 0)
            return false;
    if (!projectRow && std::any_of(rows.begin(), rows.end(), [](const TaskRow &row) { return row.task->GetUID() == 0; }))
        return false;
    int id = projectRow ? 0 : 1;
    for (TaskRow *row : order)
        row->task->SetTaskUID(id++);
    return true;
}

// "4", "1 and 3", "1, 3 and 7".
std::wstring listNumbers(const std::vector<int> &numbers) {
    std::wstring text;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (i > 0)
            text += i + 1 == numbers.size() ? L" and " : L", ";
        text += std::to_wstring(numbers[i]);
    }
    return text;
}

}  // namespace

bool CMppReader::ReadTasksMPP9(FPM::CProject &project, CVMPProtection &protection, CompoundEntry &root,
                               CExtProjManager &node) {
    return readTasks(project, protection, root, node, 9);
}

bool CMppReader::ReadTasksMPP12(FPM::CProject &project, CVMPProtection &protection, CompoundEntry &root,
                                CExtProjManager &node) {
    return readTasks(project, protection, root, node, 12);
}

bool CMppReader::readTasks(FPM::CProject &project, CVMPProtection &protection, CompoundEntry &root,
                           CExtProjManager &node, int version) {
    if (!node.IsValid())
        return false;
    CExtProjManager *resolved = node.ResolveNode();
    if (!resolved || !resolved->IsValid())
        return false;
    const int uidOffset = resolved->GetUniqueIdOffset(CExtProjManager::Null());
    const QString tableName = QStringLiteral("TBkndTask");
    CTableStorage table;
    if (!table.Open(root, version == 9 ? QStringLiteral("   19") : QStringLiteral("   112"), tableName, version,
                    protection, 47)) {
        m_position = {tableName, -1, table.Error()};
        return false;
    }
    // Files re-saved by the 2010 writer keep their task records in the compact layout; the
    // assignments of such a file are compact too.
    const bool compact = IsCompactTable(table.Rows(), RecordTable::Tasks);
    m_compactLayout = compact;
    if (compact)
        RenumberCompactFields(table.MetaMap(), RecordTable::Tasks, version);
    if (version == 12) {
        CVIStream *props = table.Stream(QStringLiteral("Props"));
        if (!props)
            return false;
        CVMStream window(props, 0, props->Size(), protection.GetPropsDecrypter());
        CVPropsMap names(&window, nullptr);
        if (names.Load(true))
            ReadCustomFieldNames(project, names);
    }

    // Custom-field definitions with their indicator criteria and, in format 12, the value lists.
    CCustomFieldTables customFields;
    m_position = {QStringLiteral("Props"), -1, QString()};
    customFields.Load(root, version, protection, project, m_position.field);

    std::map<int, int> rows;
    BuildUniqueIdIndex(table.Rows(), rows, UniqueIdIndexKind::Tasks);
    // A damaged value stream: the values whose lengths reached into the next value or past the
    // stream were cut, and the report says how many.
    if (const int contradicting = table.Values().ContradictingLengths(); contradicting > 0) {
        if (FPM::CApplication *application = project.GetApplication())
            application->GetImportReport().Skip(
                L"the part of a task value whose length ran into the next value or past its stream", contradicting);
    }

    // What the index declares: its items less those it marks deleted (0x02) or as the table's
    // own blank rows (0x04), which hold no task.
    RecordTally tally;
    for (int i = 0; i < table.Meta().GetCount(); ++i) {
        CVIStream *m = table.Meta().GetItem(i);
        m->Seek(CVIStream::FromBegin, 0);
        quint8 first = 0;
        if (!m->IsOpen() || m->Size() < 1 || m->Read(&first, 1) != 1 || !(first & 0x06))
            ++tally.declared;
    }
    int accounted = 0;  // declared records met below, read or not
    // A last record cut short where its stream ends: the file ends early, the layout is known.
    CVIStream *recordStream = table.Stream(QStringLiteral("FixedData"));
    const int recordStreamSize = recordStream ? recordStream->Size() : -1;
    // The length of the table's records, of which a cut last record lacks the end: a compact
    // record comes back as it is when it is shorter than the compact layout. Unless its records
    // hold just the part the reader needs, a table of the full layout had records of its length
    // before its stream was cut, even when its only record (the project's own) is the cut one.
    int longestRecord = 0;
    for (int i = 0; i < table.Rows().GetCount(); ++i)
        longestRecord = std::max(longestRecord, table.Rows().GetItem(i)->Size());
    if (compact)
        longestRecord = std::max(longestRecord, CompactRecordSize(RecordTable::Tasks));
    else if (longestRecord != FullTaskRecord)
        longestRecord = std::max(longestRecord, FullRecordSize(RecordTable::Tasks));
    int cutShort = 0, bytesShort = 0;
    bool cutTask = false;  // the cut record is a task's, not the project's own row

    // The rows' keys of the second fixed table (format 12), which place the rows: it holds a record
    // for each record of the first, by the same index.
    const bool hasPlaces = version == 12 && uidOffset == 0 && table.Stream(QStringLiteral("Fixed2Meta")) &&
                           table.Stream(QStringLiteral("Fixed2Data"));
    const bool placed = hasPlaces && table.OpenSecondRows(protection.GetFixedDataDecrypter()) &&
                        table.SecondMeta().GetCount() == table.Meta().GetCount();
    std::vector<TaskRow> found;
    TaskRowReader reader(version == 9 ? TaskFormat9 : TaskFormat12, project, table, m_position);
    for (const auto &[key, index] : rows) {
        if (key < 0 || (uidOffset != 0 && key == 0)) {
            ++accounted;
            continue;
        }
        m_position = {tableName, key, QStringLiteral("fixed meta")};
        quint32 metaFlags = 0, metaFlags12 = 0;
        std::unique_ptr<ValueBytes> meta;
        if (CVIStream *m = table.Meta().GetItem(index); m->IsOpen() && m->Size() >= 47) {
            meta = std::make_unique<ValueBytes>(*m);
            if (meta->u8(0) & 0x02)
                continue;
            metaFlags = meta->u32(8);
            metaFlags12 = meta->u32(12);
        }
        if (!meta || !(meta->u8(0) & 0x04))
            ++accounted;
        CVIStream *record = table.Rows().GetItem(index);
        if (!record->IsOpen()) {
            ++tally.missing;
            continue;
        }
        m_position.field = QStringLiteral("fixed record");
        const ValueBytes fixed =
            compact ? ValueBytes(ExpandCompactRecord(*record, RecordTable::Tasks, version, table, key)) : ValueBytes(*record);
        auto task = std::make_unique<FPM::CTask>();
        task->SetUID(key + uidOffset);
        TaskRow row;
        if (fixed.size() == 8 && (metaFlags == 4 || metaFlags == 0)) {
            task->SetTaskUID(fixed.s32(4));
            task->SetType(FPM::CTask::eEmptyRow);
            task->SetOutlineLevel(-1);
            row.blank = true;
        } else if (placed && fixed.size() == 16 && metaFlags == 4) {
            // A blank row of a format-12 writer: ID and unique id, then its key.
            task->SetTaskUID(fixed.s32(4));
            task->SetType(FPM::CTask::eEmptyRow);
            task->SetOutlineLevel(-1);
            row.blank = row.keyedBlank = true;
            row.place = fixed.real(8);
        } else if (fixed.size() > 16 && metaFlags != 4) {
            task->SetTaskUID(fixed.s32(4));
            if (fixed.size() >= 40) {
                int parent = fixed.s32(36);
                if (uidOffset != 0)
                    parent = parent < 0 ? 0 : (parent != 0 ? parent + uidOffset : 0);
                task->SetParentTaskUID(parent);
            }
            if (metaFlags & 0x10)
                task->SetHasLinkedFields(true);
            task->SetLevelIndividualAssignments(metaFlags12 & 0x400);
            task->SetLevelingCanSplit(metaFlags12 & 0x200);
            unsigned flags = task->GetTaskFlags() | (metaFlags & 0x4000) | (metaFlags & 0x800) |
                             (metaFlags & 0x20000) | (metaFlags & 0x8000000) | (metaFlags12 & 0x40);
            if (metaFlags & 0x40)
                flags |= 0x1;
            task->SetTaskFlags(flags);
            // The last record of the stream was cut where the file ends early when it is shorter
            // than the part the reader needs, or shorter than the full layout and the table's
            // others: it is not read, even when it still holds that part, and the report says so.
            const auto *window = dynamic_cast<const CVMStream *>(record);
            const bool atStreamEnd = window && window->Offset() + window->Size() == recordStreamSize;
            const bool cut = atStreamEnd && (fixed.size() < FullTaskRecord ||
                                             (!compact && fixed.size() < FullRecordSize(RecordTable::Tasks) &&
                                              fixed.size() < longestRecord));
            if (cut) {
                ++cutShort;
                cutTask = cutTask || key != 0;
                bytesShort = longestRecord - int(fixed.size());
            } else if (fixed.size() < FullTaskRecord && key != 0) {
                ++tally.unknownLayout;
            }
            if (!cut && fixed.size() >= FullTaskRecord) {
                if (key != 0)
                    ++tally.read;
                reader.read(*task, key, fixed);
                if (meta) {
                    task->SetIsMilestone(meta->u8(8) & 0x20);
                    // The flag only shows the task as a milestone: a task that has a duration
                    // keeps it and its dates, and the report says the flag is not kept.
                    if (task->GetIsMilestone() && task->GetDuration()->getDuration() != 0)
                        reportTask(project, L"milestone flag of a task with a duration (the task keeps its duration "
                                            L"and dates)");
                    task->SetHideBar(meta->u8(10) & 0x80);
                    task->SetRollUp(meta->u8(10) & 0x08);
                    task->SetEffortDriven(meta->u8(11) & 0x10);
                    task->SetExpanded(!(meta->u8(12) & 0x02));
                    task->SetFlags((meta->u32(37) >> 5) & 0xFFFFF);
                }
                ReadTaskCustomFields(project, *task, key, version, table.Values(), customFields, m_position.field);
            }
        } else if (fixed.size() == 8 || metaFlags == 4) {
            // A blank row of another kind, or one whose record runs on to the next: nothing to read.
            continue;
        } else {
            ++tally.missing;
            continue;
        }
        if (placed && !row.keyedBlank) {
            // The second record of a row: a 16-byte identifier, then the row's key.
            if (CVIStream *second = table.SecondRows().GetItem(index); second->IsOpen() && second->Size() >= 24)
                row.place = ValueBytes(*second).real(16);
        }
        row.task = std::move(task);
        found.push_back(std::move(row));
    }
    const bool numbered = placed && !found.empty() && numberRowsByPlace(found);
    if (!numbered)
        std::erase_if(found, [](const TaskRow &row) { return row.keyedBlank; });
    // A damaged table of the rows' order leaves the IDs the records hold, which a writer that
    // deleted rows did not bring up to date: the report says why the IDs may differ.
    if (hasPlaces && !numbered && !found.empty())
        if (FPM::CApplication *application = project.GetApplication())
            application->GetImportReport().Note(
                L"The tasks keep the IDs stored with them: the file's table of the rows' order (stream \"" +
                (tableName + QStringLiteral("/Fixed2Data")).toStdWString() +
                L"\") is damaged or does not place every task, so where rows were deleted or left blank the "
                L"IDs may differ from those the file's writer shows.");
    // Tasks by ID; a later row of the same ID replaces the earlier one.
    std::map<int, std::unique_ptr<FPM::CTask>> byId;
    std::set<int> blankUids;
    for (TaskRow &row : found) {
        if (row.blank)
            blankUids.insert(row.task->GetUID());
        auto &slot = byId[row.task->GetTaskUID()];
        if (slot)
            reportTask(project, L"task with a repeated ID");
        slot = std::move(row.task);
    }
    // The file's blank rows hold no task: their IDs stay free, and the tasks keep theirs.
    std::vector<int> blankIds;
    for (const auto &[id, task] : byId)
        if (blankUids.count(task->GetUID()) && id > 0)
            blankIds.push_back(id);
    if (!blankIds.empty())
        if (FPM::CApplication *application = project.GetApplication())
            application->GetImportReport().Note(
                (blankIds.size() == 1 ? L"Row " + listNumbers(blankIds) + L" of the file is blank"
                                      : L"Rows " + listNumbers(blankIds) + L" of the file are blank") +
                L": no task has that ID, and the tasks keep the IDs the file gives them.");
    m_position = {};
    tally.missing += std::max(0, tally.declared - accounted);
    const std::wstring cutSentence =
        cutShort > 0 ? RecordsCutShortSentence(L"task records", cutShort, tally.declared,
                                               (tableName + QStringLiteral("/FixedData")).toStdWString(), bytesShort)
                     : std::wstring();
    // A table of which no task could be read refuses the file rather than open it empty.
    if (NoRecordRead(tally) || (tally.read == 0 && cutTask)) {
        m_position = {tableName, -1, QStringLiteral("fixed record")};
        throw CRecordsNotRead(cutShort > 0 ? cutSentence
                                           : RecordsNotReadSentence(L"task records", tally.unknownLayout + tally.missing,
                                                                    tally.declared, tally.unknownLayout > 0));
    }
    ReportRecordsNotRead(project, L"task records", tally);
    if (cutShort > 0)
        if (FPM::CApplication *application = project.GetApplication())
            application->GetImportReport().Note(cutSentence);

    // A blank row takes the parent of the next task that is not blank.
    int nextParent = 0;
    for (auto it = byId.rbegin(); it != byId.rend(); ++it) {
        FPM::CTask &task = *it->second;
        if (task.GetType() >= FPM::CTask::eEmptyRow) {
            task.SetOutlineLevel(-1);
            task.SetParentTaskUID(nextParent);
        } else {
            nextParent = task.GetParentTaskUID();
        }
    }
    FPM::CTasks &tasks = *project.GetTasks();
    std::vector<FPM::CTask *> subprojects;
    for (auto &[id, task] : byId) {
        if (task->GetIsSubproject())
            subprojects.push_back(task.get());
        tasks.Add(task.release());
    }
    for (FPM::CTask *task : subprojects)
        openSubproject(project, table, node, uidOffset, version, *task);
    if (uidOffset == 0)
        project.UpdateStructure();
    return true;
}

void CMppReader::openSubproject(FPM::CProject &project, CTableStorage &table, CExtProjManager &node, int uidOffset,
                                int version, FPM::CTask &task) {
    // The first unique id the inserted project's tasks had in the master: the offset table maps
    // between it and the node's range.
    m_position = {QStringLiteral("TBkndTask"), task.GetUID() - uidOffset, QStringLiteral("inserted project base")};
    CVIStream *base = table.Value(task.GetUID() - uidOffset, version == 9 ? 8 : 458);
    if (base->IsOpen() && base->Size() >= 4) {
        const int b = ValueBytes(*base).s32(0);
        std::map<int, int> &offsets = project.GetInsertedProjectUIDOffsets();
        offsets[b] = uidOffset - b;
        offsets[node.GetUniqueIdOffset(CExtProjManager::Null())] = b - uidOffset;
    }
    m_position = {};
    CExtProjManager &child = node.GetChildById(task.GetUID() & 0xFFFF);
    CExtProjManager *resolved = child.IsValid() ? child.ResolveNode() : nullptr;
    if (!resolved || !resolved->IsValid()) {
        reportTask(project, L"inserted project without a link entry");
        return;
    }
    task.GetSubprojectFilePath() = child.GetFilePath();
    // The stored Windows path is looked for beside the opened file, as linked files are.
    std::wstring path = child.GetFilePath();
    project.FixPath(path);
    auto application = std::make_unique<FPM::CApplication>();
    std::wstring error;
    try {
        if (!application->FileOpen(path))
            error = application->GetOpenError();
    } catch (const std::exception &failure) {
        error = QString::fromUtf8(failure.what()).toStdWString();
    }
    if (!error.empty() || !application->GetProjects()->GetCount()) {
        reportTask(project, L"inserted project \"" + child.GetFilePath() + L"\" not read: " + error);
        return;
    }
    task.SetApplicationExternal(application.release());
    if (FPM::CProject *subproject = task.GetSubproject())
        project.GetSubprojects()->Add(subproject);
}
