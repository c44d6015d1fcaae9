// The assignment table ("TBkndAssn") of both formats: each row joined to its task and resource,
// with dates, work, units, costs, baselines, notes, hyperlink and the stored time-phased work;
// then, per task, the values that depend on all of its assignments.

#include "plugins/foreignimport/MppReader.h"

#include "plugins/foreignimport/CompactRecords.h"
#include "plugins/foreignimport/ExtProjManager.h"
#include "plugins/foreignimport/FileDates.h"
#include "plugins/foreignimport/HyperlinkValue.h"
#include "plugins/foreignimport/IoException.h"
#include "plugins/foreignimport/Protection.h"
#include "plugins/foreignimport/RecordsNotRead.h"
#include "plugins/foreignimport/TableIndexes.h"
#include "plugins/foreignimport/TableStorage.h"
#include "plugins/foreignimport/ValueBytes.h"
#include "plugins/foreignimport/model/Application.h"
#include "plugins/foreignimport/model/Assignments.h"
#include "plugins/foreignimport/model/Project.h"
#include "plugins/foreignimport/model/Resources.h"
#include "plugins/foreignimport/model/Tasks.h"

#include <algorithm>
#include <limits>
#include <map>
#include <memory>

namespace {

// Where the two formats keep an assignment's variable values.
struct AssignmentLayout {
    int version;
    int overtimeWork, actualOvertimeWork, remainingOvertimeWork, actualOvertimeCost, remainingOvertimeCost;
    int remainingSet, completedSet, actualOvertimeSet, notes, hyperlink;
    int created, budgetWork, budgetCost;
    // Baselines 1 to 10: field of baseline k (0-based) is first + step * k.
    int baselineStep, baselineStart, baselineFinish, baselineWork, baselineCost;
};
const AssignmentLayout AssignmentFormat9 = {9, 1, 2, 3, 4, 5, 7, 9, 10, 6, 127, -1, -1, -1, 8, 140, 141, 142, 143};
const AssignmentLayout AssignmentFormat12 = {12, 9, 13, 14, 30, 31, 49, 50, -1, 71, 150, 634, 669, 670, 9, 295, 296, 289, 290};

// The fixed record holds every value read from it in 134 bytes. Some writers end it after the
// cost (110 bytes): the fields that follow read as zero. Shorter records are refused.
constexpr int FixedRecordSize = 134;
constexpr int ShortestFixedRecord = 110;
constexpr int FixedMetaSize = 12;

// The resource range a resource has before its first assignment (format 12): a start past any
// plan and a finish before any, so that the first assignment sets both.
constexpr FPM::TTime NoStartYet = 32531457600;  // 3000-11-18 12:00:00
constexpr FPM::TTime NoFinishYet = 310273605;   // 1979-11-01 03:06:45

FPM::CDuration assignmentHours(double stored, FPM::CProject *project) {
    return FPM::CDuration(stored / 60000.0, FPM::CTimeUnit(FPM::CTimeUnit::eWorkHours), project);
}

FPM::TTime assignmentDate(const ValueBytes &v, int at) { return FileDateValue(v.s16(at), v.s16(at + 2)); }

// The hyperlink texts of an assignment under the names the shared hyperlink reader uses.
struct AssignmentHyperlink {
    FPM::CAssignment &a;
    std::wstring &GetHyperlink() { return a.GetHyperlinkDisplayText(); }
    std::wstring &GetHyperlinkAddress() { return a.GetHyperlinkAddress(); }
    std::wstring &GetHyperlinkSubAddress() { return a.GetHyperlinkSubAddress(); }
    std::wstring &GetHyperlinkScreenTip() { return a.GetHyperlinkTipText(); }
    std::wstring &GetHyperlinkHREF() { return a.GetHyperlinkHREF(); }
};

}  // namespace

bool CMppReader::ReadAssignmentsMPP9(FPM::CProject &project, CVMPProtection &protection, CompoundEntry &root,
                                     CExtProjManager &node) {
    return readAssignments(project, protection, root, node, 9);
}

bool CMppReader::ReadAssignmentsMPP12(FPM::CProject &project, CVMPProtection &protection, CompoundEntry &root,
                                      CExtProjManager &node) {
    return readAssignments(project, protection, root, node, 12);
}

bool CMppReader::readAssignments(FPM::CProject &project, CVMPProtection &protection, CompoundEntry &root,
                                 CExtProjManager &node, int version) {
    if (!node.IsValid())
        return false;
    CExtProjManager *resolved = node.ResolveNode();
    if (!resolved || !resolved->IsValid())
        return false;
    const AssignmentLayout &l = version == 9 ? AssignmentFormat9 : AssignmentFormat12;
    const QString tableName = QStringLiteral("TBkndAssn");
    CTableStorage table;
    if (!table.Open(root, version == 9 ? QStringLiteral("   19") : QStringLiteral("   112"), tableName, version,
                    protection, 34)) {
        m_position = {tableName, -1, table.Error()};
        return false;
    }
    // The compact layout of a file re-saved by the 2010 writer, as its task table showed.
    const bool compact = m_compactLayout && IsCompactTable(table.Rows(), RecordTable::Assignments);
    if (compact)
        RenumberCompactFields(table.MetaMap(), RecordTable::Assignments, version);
    std::map<int, int> rows;
    BuildUniqueIdIndex(table.Rows(), rows, UniqueIdIndexKind::Rows);
    // Records the index names that the record stream does not hold are reported.
    RecordTally tally;
    tally.declared = table.Meta().GetCount();
    tally.missing = std::max(0, tally.declared - int(rows.size()));
    tally.read = int(rows.size());

    const int uidOffset = resolved->GetUniqueIdOffset(CExtProjManager::Null());
    FPM::CTasks &tasks = *project.GetTasks();
    FPM::CResources &resources = *project.GetResources();
    FPM::CProject *p = &project;
    int badSets = 0;

    CVVMetaMap &ids = table.MetaMap();
    for (int d = 0; d < ids.GetUniqueIdCount(); ++d) {
        const int key = ids.GetUniqueId(d);
        const auto row = rows.find(key);
        if (row == rows.end())
            continue;
        CVIStream *record = table.Rows().GetItem(row->second);
        if (!record->IsOpen())
            continue;
        m_position = {tableName, key, QStringLiteral("fixed record")};
        ValueBytes f = compact ? ValueBytes(ExpandCompactRecord(*record, RecordTable::Assignments, version, table, key))
                               : ValueBytes(*record);
        if (f.size() < ShortestFixedRecord)
            throw CVIOException(CVIOException::ReadError, "CVIStream>>value");
        f.padTo(FixedRecordSize);
        // Ids are shifted into the range of the project they belong to; one that leaves the range
        // names no task.
        const qint64 taskUid = qint64(uidOffset) + f.s32(4), uid = qint64(uidOffset) + f.s32(0);
        if (taskUid > std::numeric_limits<int>::max() || uid > std::numeric_limits<int>::max())
            continue;
        const int resourceId = int(f.s16(8)) + int(f.s16(10));
        FPM::CTask *task = tasks.GetItem(int(taskUid));
        FPM::CResource *resource = resources.GetItem(node.MapResourceUid(resourceId));
        // Budget resources are assigned to the project's own summary row, which the converted
        // project has no task for: the user learns that these assignments are left out.
        if (task && resource && task->GetUID() == uidOffset && resource->GetUID() != 0) {
            if (FPM::CApplication *application = project.GetApplication())
                application->GetImportReport().Skip(L"assignment to the project summary task");
            continue;
        }
        if (!task || !resource || task->IsEmptyRow() || resource->IsEmptyRow())
            continue;

        auto assignment = std::make_unique<FPM::CAssignment>();
        FPM::CAssignment &a = *assignment;
        a.SetTask(task);
        a.SetResource(resource);
        a.SetUID(int(uid));
        a.SetStart(assignmentDate(f, 12));
        a.SetFinish(assignmentDate(f, 16));
        a.SetRemainStart(assignmentDate(f, 20));
        a.SetCostRateTable(f.s16(34));
        a.CalculatePeriodLists();

        quint32 flags = 0;
        CVIStream *meta = table.Meta().GetItem(row->second);
        if (meta->IsOpen()) {
            m_position.field = QStringLiteral("fixed meta");
            const ValueBytes m(*meta);
            if (m.size() < FixedMetaSize)
                throw CVIOException(CVIOException::ReadError, "CVIStream>>value");
            flags = m.u32(8);
            a.SetConfirmed(flags & 0x80);
            a.SetResponsePending(flags & 0x100);
            if (flags & 0x08)
                a.SetHasLinkedFields(true);
            m_position.field = QStringLiteral("fixed record");
        }
        if (!a.GetConfirmed()) {
            task->SetConfirmed(false);
            resource->SetConfirmed(false);
        }
        if (a.GetResponsePending()) {
            resource->SetResponsePending(true);
            task->SetResponsePending(resource->GetUID() != 0);
        }

        a.SetCompleteThrough(assignmentDate(f, 44));
        const double units = f.real(54);
        a.SetPercent(units / 10000.0);
        const double storedWork = f.real(62);
        if (version == 12)
            a.SetAssignWasModifiedInUsageView(f.u32(48) != 0);
        // The actual start and finish are known by the flags; both formats keep the same word.
        if (flags & 0x20)
            a.SetActualStart(assignmentDate(f, 12));
        if (version == 12 && (flags & 0x40))
            a.SetActualFinish(assignmentDate(f, 16));
        // The stored work counts when the row is a resource's own (byte 10, the high half of the
        // resource id, is 0) or was edited; the placeholder row of a task takes the task's work.
        if (f.u8(10) == 0 || (f.u8(48) & 0x2A))
            *a.GetWork() = assignmentHours(storedWork, p);
        else
            *a.GetWork() = *task->GetWork();
        if (version == 9) {
            *a.GetActualWork() = assignmentHours(f.real(70), p);
        } else {
            const bool started = a.GetActualStart() != FPM::UnsetTime();
            if (started && a.GetWork()->getDuration() != 0)
                *a.GetActualWork() =
                    a.GetActualFinish() != FPM::UnsetTime() ? *a.GetWork() : assignmentHours(f.real(70), p);
            else
                *a.GetActualWork() = FPM::CDuration(0.0, FPM::CTimeUnit(project.GetDefaultWorkUnits()), p);
        }
        *a.StoredRegularWork() = assignmentHours(f.real(78), p);
        *a.StoredRemainingWork() = assignmentHours(f.real(86), p);
        if (resource->GetUID() == 0) {
            *resource->GetWork() += a.GetWork()->getDuration();
            *resource->GetActualWork() += a.GetActualWork()->getDuration();
            *resource->GetRemainingWork() += a.StoredRemainingWork()->getDuration();
        }

        const auto value = [&](int field, const wchar_t *name) -> std::unique_ptr<ValueBytes> {
            if (field < 0)
                return nullptr;
            CVIStream *stream = table.Value(key, field);
            if (!stream->IsOpen())
                return nullptr;
            m_position.field = QString::fromWCharArray(name);
            return std::make_unique<ValueBytes>(*stream);
        };
        const auto readWork = [&](int field, const wchar_t *name, FPM::CDuration &target) {
            if (auto v = value(field, name))
                target = assignmentHours(v->real(0), p);
        };
        const auto readMoney = [&](int field, const wchar_t *name, void (FPM::CAssignment::*set)(double)) {
            if (auto v = value(field, name))
                (a.*set)(v->real(0) / 100.0);
        };
        if (version == 9) {
            a.SetCreated(a.GetRemainStart());
        } else {
            a.SetRemainingCost(f.real(118) / 100.0);
            readWork(l.budgetWork, L"budget work", *a.GetBudgetWork());
            readMoney(l.budgetCost, L"budget cost", &FPM::CAssignment::SetBudgetCost);
            if (auto v = value(l.created, L"created")) {
                const int at = v->size() == 62 ? 56 : v->size() == 302 ? 296 : 0;
                a.SetCreated(assignmentDate(*v, at));
            }
        }
        if (auto v = value(l.notes, L"notes"))
            a.GetNotes() = v->narrowText();
        m_position.field = QStringLiteral("fixed record");
        // Costs are hundredths of the currency, as everywhere else in the file.
        a.SetCost(f.real(102) / 100.0);
        readWork(l.overtimeWork, L"overtime work", *a.GetOverTimeWork());
        readWork(l.actualOvertimeWork, L"actual overtime work", *a.GetActualOvertimeWork());
        readWork(l.remainingOvertimeWork, L"remaining overtime work", *a.GetRemainingOverTimeWork());
        readMoney(l.actualOvertimeCost, L"actual overtime cost", &FPM::CAssignment::SetActualOvertimeCost);
        readMoney(l.remainingOvertimeCost, L"remaining overtime cost", &FPM::CAssignment::SetRemainingOverTimeCost);
        m_position.field = QStringLiteral("fixed record");
        a.SetUnits(units / 100.0);
        a.SetBaseLineCost(f.real(126) / 100.0);
        *a.GetBaseLineWork() = assignmentHours(f.real(94), p);
        a.SetBaselineStart(assignmentDate(f, 36));
        a.SetBaselineFinish(assignmentDate(f, 40));
        for (int k = 0; k < 10; ++k)
            if (auto v = value(l.baselineStart + l.baselineStep * k, L"baseline start"))
                a.SetBaselineStart(k, assignmentDate(*v, 0));
        for (int k = 0; k < 10; ++k)
            if (auto v = value(l.baselineFinish + l.baselineStep * k, L"baseline finish"))
                a.SetBaselineFinish(k, assignmentDate(*v, 0));
        for (int k = 0; k < 10; ++k)
            if (auto v = value(l.baselineCost + l.baselineStep * k, L"baseline cost"))
                a.SetBaseLineCost(k, v->real(0) / 100.0);
        for (int k = 0; k < 10; ++k) {
            // An absent baseline work is still bound to the project, for its unit conversions.
            if (version == 12)
                *a.GetBaseLineWork(k) = assignmentHours(0.0, p);
            readWork(l.baselineWork + l.baselineStep * k, L"baseline work", *a.GetBaseLineWork(k));
        }
        if (auto v = value(l.hyperlink, L"hyperlink")) {
            AssignmentHyperlink link{a};
            readHyperlinkValue(link, *v);
        }

        // The stored time-phased work. A set whose records leave the value or whose ends go back
        // is left empty and reported.
        FPM::CAssignSplit &splits = *a.GetAssignSplits();
        const auto readSet = [&](int field, const wchar_t *name, FPM::CDuration &total, FPM::TSpan &span,
                                 std::vector<FPM::CAssignInterval> &intervals, double &peak) {
            if (field < 0)
                return;
            CVIStream *stream = table.Value(key, field);
            if (!stream->IsOpen())
                return;
            m_position.field = QString::fromWCharArray(name);
            if (!ReadContourIntervals(project, *stream, total, span, intervals, peak) && stream->Size() >= 28)
                ++badSets;
        };
        {
            FPM::CDuration total = *splits.GetWorkCompleted1();
            FPM::TSpan span = splits.GetWorkCompleted2();
            double peak = splits.GetCompletedPeak();
            readSet(l.completedSet, L"completed work", total, span, *splits.GetCompletedIntervals(), peak);
            *splits.GetWorkCompleted1() = total;
            splits.SetWorkCompleted2(span);
            splits.SetCompletedPeak(peak);
        }
        if (auto v = value(l.remainingSet, L"remaining work")) {
            a.SetWorkContour(v->s32(28));
            FPM::CDuration total = *splits.GetWorkRemaining1();
            FPM::TSpan span = splits.GetWorkRemaining2();
            double peak = splits.GetRemainingPeak();
            readSet(l.remainingSet, L"remaining work", total, span, *splits.GetRemainingIntervals(), peak);
            *splits.GetWorkRemaining1() = total;
            splits.SetWorkRemaining2(span);
            splits.SetRemainingPeak(peak);
        }
        {
            FPM::CDuration total = *a.GetActualOvertimeTotal();
            FPM::TSpan span = a.GetActualOvertimeWorkingTime();
            double peak = a.GetActualOvertimePeak();
            readSet(l.actualOvertimeSet, L"actual overtime work", total, span, *a.GetActualOvertimeIntervals(), peak);
            *a.GetActualOvertimeTotal() = total;
            a.SetActualOvertimeWorkingTime(span);
            a.SetActualOvertimePeak(peak);
        }
        m_position.field = QStringLiteral("assignment");

        task->GetAssignments()->Add(&a);
        if (version == 12) {
            if (resource->GetStart() == 0) {
                resource->SetStart(NoStartYet);
                resource->SetFinish(NoFinishYet);
            }
            if (a.GetStart() < resource->GetStart())
                resource->SetStart(a.GetStart());
            if (a.GetFinish() > resource->GetFinish())
                resource->SetFinish(a.GetFinish());
        }
        resource->GetAssignments()->Add(assignment.release());
    }

    // The values that depend on all of a task's assignments; the project's own row is left as read.
    m_position = {tableName, -1, QStringLiteral("task totals")};
    for (int i = 1; i < tasks.GetCount(); ++i) {
        FPM::CTask *task = tasks.GetAt(i);
        task->ProcessFinalSplits();
        if (task->GetPercentageComplete() == 0)
            task->SetCompleteThrough(task->GetStart());
        else if (task->GetPercentageComplete() == 100)
            task->SetCompleteThrough(task->GetFinish());
        else
            task->CalculateCompleteThrough();
        FPM::CDuration actual(0.0, FPM::CTimeUnit(FPM::CTimeUnit::eWorkHours), p);
        FPM::CDuration remaining(0.0, FPM::CTimeUnit(FPM::CTimeUnit::eWorkHours), p);
        for (FPM::CAssignment *a : task->GetAssignments()->GetVector()) {
            actual += a->GetActualOvertimeWork()->getDuration();
            remaining += a->GetRemainingOverTimeWork()->getDuration();
        }
        if (actual > *task->GetActualOvertimeWork())
            *task->GetActualOvertimeWork() = actual;
        if (remaining > *task->GetRemainingOvertimeWork())
            *task->GetRemainingOvertimeWork() = remaining;
    }
    m_position = {};
    ReportRecordsNotRead(project, L"assignment records", tally);
    if (badSets > 0)
        if (FPM::CApplication *application = project.GetApplication())
            application->GetImportReport().Skip(L"time-phased work with bad intervals", badSets);
    return true;
}
