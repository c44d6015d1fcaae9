// Assignments with their time-phase chains and actual overtime work. Assignment objects keep
// their identity across reloads; the chains and the overtime records are rebuilt whole.

#include "engine/ModelLoader.h"
#include "engine/ScheduleState.h"
#include "engine/ScheduleEngine.h"

#include "model/Assignment.h"
#include "model/IResource.h"
#include "model/ITask.h"
#include "model/Project.h"

#include <QCoreApplication>
#include <QDebug>

#include <algorithm>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

using namespace kvt::load;

namespace {

const QString kAssignmentRow = QStringLiteral("SELECT * FROM Assignments WHERE ID = :ID;");

// The assignment's own reader takes the values as they stand: check them first.
void checkAssignmentRow(const CSqlQuery &row) {
    checkedCode(row, "Assignments", "Request_Demand", 0, 2);
    checkedAtLeast(row, row.columnIndex(QStringLiteral("Overtime_Work")), "Assignments", "Overtime_Work", 0);
    checkedUnits(row, "Assignments", "Units", 0.0, CAssignment::MaxUnits);
}

// The columns of a Time_Phased row by index, looked up by name once for all rows of a statement.
struct LoaderTimePhaseColumns {
    explicit LoaderTimePhaseColumns(const CSqlQuery &row) {
        const auto at = [&](const char *column) { return row.columnIndex(QString::fromLatin1(column)); };
        id = at("ID");
        assignment = at("Assignment_ID");
        timeType = at("Time_Type");
        duration = at("Duration");
        load = at("Load");
        loadUnits = at("Load_Units");
        overtime = at("Overtime_Flag");
        previous = at("Previous_ID");
    }
    int id, assignment, timeType, duration, load, loadUnits, overtime, previous;
};

TimePhasePtr readTimePhase(const CSqlQuery &row, const LoaderTimePhaseColumns &c) {
    auto phase = std::make_shared<TimePhase>();
    phase->id = DBOID(row.intAt(c.id));
    phase->assignmentId = DBOID(row.intAt(c.assignment));
    phase->timeType = fromStored<ETimePhaseType>(checkedCode(row, c.timeType, "Time_Phased", "Time_Type", 1, 3));
    // A phase of negative length or load would stretch or shrink its task's dates.
    phase->duration = Duration(checkedAtLeast(row, c.duration, "Time_Phased", "Duration", 0));
    phase->load = checkedAtLeast(row, c.load, "Time_Phased", "Load", 0);
    phase->loadUnits = checkedCode(row, c.loadUnits, "Time_Phased", "Load_Units", 1, 3);
    phase->overtime = checkedFlag(row, c.overtime, "Time_Phased", "Overtime_Flag");
    phase->previousId = DBOID(row.intAt(c.previous));
    return phase;
}

// Reads every row of a Time_Phased statement.
void loaderReadTimePhases(ISqlStorage *storage, const QString &sql, const QString &name, const QVariant &value,
                    std::vector<TimePhasePtr> &phases) {
    std::optional<LoaderTimePhaseColumns> columns;
    const auto read = [&](const CSqlQuery &row) {
        if (!columns)
            columns.emplace(row);
        phases.push_back(readTimePhase(row, *columns));
    };
    if (name.isEmpty())
        forEachRow(storage, sql, read);
    else
        forEachRow(storage, sql, name, value, read);
}

// Appends the chain that starts at the phase without a predecessor and follows Previous_ID.
// Phases off that chain (a second first phase, a phase whose predecessor is gone, the later of
// two phases with one predecessor) are left out with a warning.
void attachChain(IAssignment &assignment, std::vector<TimePhasePtr>::const_iterator begin,
                 std::vector<TimePhasePtr>::const_iterator end) {
    TimePhases &chain = assignment.GetTimePhases();
    // Most chains are one phase: they need no map.
    if (end - begin == 1 && (*begin)->previousId.value() == 0) {
        chain.push_back(*begin);
        return;
    }
    std::unordered_map<int, TimePhasePtr> byPrevious;
    byPrevious.reserve(std::size_t(end - begin));
    for (auto it = begin; it != end; ++it)
        byPrevious.emplace((*it)->previousId.value(), *it);
    chain.reserve(byPrevious.size());
    int key = 0;
    // Bounded by the number of phases: a cycle in a damaged file cannot loop forever.
    for (std::size_t i = 0; i < byPrevious.size(); ++i) {
        const auto found = byPrevious.find(key);
        if (found == byPrevious.end())
            break;
        chain.push_back(found->second);
        key = found->second->id.value();
    }
    if (chain.size() != std::size_t(end - begin))
        qWarning() << "Assignment" << assignment.GetID().value() << "has" << (end - begin) - qsizetype(chain.size())
                   << "time phases off its chain; they are not used";
}

// Overtime worked that ends before it starts, or a negative amount of it: no edit stores either.
// Counted as it stands it would take work off the task and its costs without a word.
void checkActualOvertime(const ActualOvertimeWork &record, const IAssignment &assignment) {
    const bool reversed = record.start.isValid() && record.finish.isValid() && record.finish < record.start;
    if (!reversed && record.load >= 0)
        return;
    const QString format = QStringLiteral("yyyy-MM-dd hh:mm");
    const ITask *task = assignment.GetTask();
    const IResource *resource = assignment.GetResource();
    QString words = task ? taskInWords(*task) : taskRowInWords(QString::number(assignment.GetTaskID().value()));
    words[0] = words[0].toUpper();
    const QString overtime =
        resource ? QCoreApplication::translate("CScheduleEngine", "the actual overtime of %1 from %2")
                       .arg(resourceInWords(*resource), record.start.toString(format))
                 : QCoreApplication::translate("CScheduleEngine", "its actual overtime from %1").arg(record.start.toString(format));
    const QString row = QStringLiteral("Actual_Overtime_Work row %1: ").arg(record.id.value());
    if (reversed)
        throw CModelLoadError(words + QStringLiteral(": ") +
                                  QCoreApplication::translate("CScheduleEngine", "%1 ends at %2, before it starts.")
                                      .arg(overtime, record.finish.toString(format)),
                              row + QStringLiteral("finish \"%1\" is before start \"%2\".")
                                        .arg(record.finish.toString(QStringLiteral("yyyy-MM-ddThh:mm:ss")),
                                             record.start.toString(QStringLiteral("yyyy-MM-ddThh:mm:ss"))));
    throw CModelLoadError(words + QStringLiteral(": ") +
                              QCoreApplication::translate("CScheduleEngine", "%1 holds a negative amount of work.").arg(overtime),
                          row + QStringLiteral("Load %1 is negative.").arg(record.load));
}

}  // namespace

CAssignment *CScheduleEngine::NewAssignmentFromRow(const CSqlQuery &row) {
    checkAssignmentRow(row);
    auto *assignment = new CAssignment(&m_project->assignments(), static_cast<IScheduleEngine *>(this));
    assignment->LoadFromRecord(row);
    return assignment;
}

void CScheduleEngine::LoadAssignments() {
    CAssignmentsContainer &assignments = m_project->assignments();
    const qsizetype rows = tableRowCount(m_storage, "Assignments");
    assignments.reserve(rows);
    std::vector<int> seen;
    seen.reserve(std::size_t(rows));
    std::optional<int> idColumn;
    forEachRow(m_storage, QStringLiteral("SELECT * FROM Assignments;"), [&](const CSqlQuery &row) {
        if (!idColumn)
            idColumn = row.columnIndex(QStringLiteral("ID"));
        const DBOID id(row.intAt(*idColumn));
        if (auto *held = isValid(id) ? static_cast<CAssignment *>(assignments.findById(id)) : nullptr) {
            checkAssignmentRow(row);
            held->LoadFromRecord(row);
        } else {
            assignments.add(NewAssignmentFromRow(row));
        }
        seen.push_back(id.value());
    });
    std::sort(seen.begin(), seen.end());
    std::vector<DBOID> gone;
    for (IAssignment *assignment : assignments.objects())
        if (assignment && !std::binary_search(seen.begin(), seen.end(), assignment->GetID().value()))
            gone.push_back(assignment->GetID());
    for (const DBOID &id : gone) {
        IAssignment *assignment = assignments.findById(id);
        assignments.Remove(id);
        detach(assignment, assignments);
    }
    assignments.Invalidate();
}

void CScheduleEngine::LoadTimePhases() {
    CProject &project = *m_project;
    for (IAssignment *assignment : project.GetAssignmentsList())
        if (assignment)
            assignment->GetTimePhases().clear();
    std::vector<TimePhasePtr> phases;
    phases.reserve(std::size_t(tableRowCount(m_storage, "Time_Phased")));
    loaderReadTimePhases(m_storage, QStringLiteral("SELECT * FROM Time_Phased;"), QString(), QVariant(), phases);
    std::stable_sort(phases.begin(), phases.end(), [](const TimePhasePtr &a, const TimePhasePtr &b) {
        return a->assignmentId.value() < b->assignmentId.value();
    });
    for (auto run = phases.cbegin(); run != phases.cend();) {
        const DBOID assignment = (*run)->assignmentId;
        const auto end = std::find_if(run, phases.cend(), [&](const TimePhasePtr &p) { return p->assignmentId != assignment; });
        // Throws "Invalid assignment ID!" for a phase of an assignment that is not loaded.
        attachChain(*project.GetAssignment(assignment), run, end);
        run = end;
    }
}

void CScheduleEngine::LoadActualOvertimeWork() {
    CProject &project = *m_project;
    for (IAssignment *assignment : project.GetAssignmentsList())
        if (assignment)
            assignment->GetActualOvertimeWorkData().clear();
    std::vector<ActualOvertimeWork> records;
    records.reserve(1024);
    forEachRow(m_storage, QStringLiteral("SELECT * FROM Actual_Overtime_Work;"), [&](const CSqlQuery &row) {
        ActualOvertimeWork record;
        record.id = DBOID(toInt(row.value(QStringLiteral("ID"))));
        record.assignmentId = DBOID(toInt(row.value(QStringLiteral("Assignment_ID"))));
        record.start = toDateTime(row.value(QStringLiteral("start")));
        record.finish = toDateTime(row.value(QStringLiteral("finish")));
        record.units = toDouble(row.value(QStringLiteral("Units")));
        record.load = toInt(row.value(QStringLiteral("Load")));
        records.push_back(record);
    });
    // By assignment, then by start: each list comes out sorted, equal starts in row order.
    std::stable_sort(records.begin(), records.end(), [](const ActualOvertimeWork &a, const ActualOvertimeWork &b) {
        if (a.assignmentId != b.assignmentId)
            return a.assignmentId.value() < b.assignmentId.value();
        return a.start < b.start;
    });
    IAssignment *current = nullptr;
    for (const ActualOvertimeWork &record : records) {
        if (!current || current->GetID() != record.assignmentId)
            current = project.GetAssignment(record.assignmentId);  // throws "Invalid assignment ID!"
        checkActualOvertime(record, *current);
        current->GetActualOvertimeWorkData().push_back(record);
    }
}

void CScheduleEngine::ReloadAssignmentRows(const std::map<int, int> &rows) {
    CAssignmentsContainer &assignments = m_project->assignments();
    CScheduleState &state = *m_scheduleState;
    forEachChangedRow(m_storage, rows, kAssignmentRow, [&](int id, const CSqlQuery *row) {
        auto *held = static_cast<CAssignment *>(assignments.findById(DBOID(id)));
        if (held)
            state.seedTask(held->GetTaskID().value());  // the task it belonged to
        if (row && held) {
            checkAssignmentRow(*row);
            // A held one that moved to another task, resource or rate group moves between the
            // container's per-key lists as it reads its row.
            held->LoadFromRecord(*row);
            state.seedTask(held->GetTaskID().value());
        } else if (row) {
            CAssignment *added = NewAssignmentFromRow(*row);
            state.seedTask(added->GetTaskID().value());
            assignments.add(added);
        } else if (held) {
            assignments.Remove(DBOID(id));
            detach(static_cast<IAssignment *>(held), assignments);
        }
    });
}

// Only the chains that the changed rows belong to are read back: the assignment a row names now
// and, for a row deleted or moved to another assignment, the assignment whose chain held it. Each
// such chain is rebuilt whole, in the same row order as the full load, so the result equals it.
void CScheduleEngine::ReloadTimePhaseRows(const std::map<int, int> &rows) {
    // Without row identifiers, or when most of the table changed, the full read is cheaper.
    constexpr std::size_t kRowWiseLimit = 256;
    if (rows.empty() || rows.size() > kRowWiseLimit) {
        m_scheduleState->seedAll();
        LoadTimePhases();
        return;
    }
    CProject &project = *m_project;
    std::set<int> owners;
    // A row deleted, or one that may have left another assignment, was last held by an
    // assignment only the model knows: then every chain is searched for it.
    bool searchHolders = false;
    const auto holds = [&](int assignment, int phase) {
        const IAssignment *held = project.assignments().findById(DBOID(assignment));
        if (!held)
            return false;
        for (const TimePhasePtr &p : held->GetTimePhases())
            if (p->id.value() == phase)
                return true;
        return false;
    };
    forEachChangedRow(m_storage, rows, QStringLiteral("SELECT Assignment_ID FROM Time_Phased WHERE ID = :ID;"),
                      [&](int id, const CSqlQuery *row) {
                          if (!row) {
                              searchHolders = true;
                              return;
                          }
                          const int owner = toInt(row->value(QStringLiteral("Assignment_ID")));
                          owners.insert(owner);
                          const bool insertedOnly = rows.at(id) == 1;
                          if (!insertedOnly && !holds(owner, id))
                              searchHolders = true;
                      });
    for (IAssignment *assignment : searchHolders ? project.GetAssignmentsList() : QList<IAssignment *>()) {
        if (!assignment || owners.count(assignment->GetID().value()))
            continue;
        for (const TimePhasePtr &phase : assignment->GetTimePhases())
            if (rows.count(phase->id.value())) {
                owners.insert(assignment->GetID().value());
                break;
            }
    }
    if (owners.empty())
        return;
    // One read of the table for all the chains: the identifiers go in as one bound JSON array.
    QStringList ids;
    for (int owner : owners)
        ids << QString::number(owner);
    std::vector<TimePhasePtr> phases;
    loaderReadTimePhases(m_storage,
                   QStringLiteral("SELECT * FROM Time_Phased WHERE Assignment_ID IN (SELECT value FROM json_each(:ids)) "
                                  "ORDER BY Assignment_ID, ID;"),
                   QStringLiteral(":ids"), QLatin1Char('[') + ids.join(QLatin1Char(',')) + QLatin1Char(']'), phases);
    auto run = phases.cbegin();
    for (int owner : owners) {
        // Throws "Invalid assignment ID!" for a phase of an assignment that is not loaded.
        IAssignment &assignment = *project.GetAssignment(DBOID(owner));
        m_scheduleState->seedTask(assignment.GetTaskID().value());
        const auto end =
            std::find_if(run, phases.cend(), [&](const TimePhasePtr &p) { return p->assignmentId.value() != owner; });
        assignment.GetTimePhases().clear();
        attachChain(assignment, run, end);
        run = end;
    }
}
