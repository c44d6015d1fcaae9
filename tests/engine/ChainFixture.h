#pragma once
// A document whose tasks and assignments are written as rows before the engine loads them, so
// every edit runs the real road: named storage transaction, undo step, reload and rescheduling.
// The Standard calendar works weekdays 09:00-13:00 and 14:00-18:00 (8 hours a day); tasks start
// no earlier than Monday 2027-01-04 09:00 unless told otherwise.
//
//   ChainFixture f;
//   const int task = f.addTask(2);
//   const int a = f.addAssignment(task, {{Remaining, 8 * H}, {Gap, 8 * H}});
//   f.start();
//   f.engine->splitAssignment(DBOID(a), f.at("2027-01-04 10:00"), DurationType(EDurationType::Day));
//   f.settle();
//   EXPECT_EQ(f.chain(a), ...);

#include "../storage/SqlTestSupport.h"

#include "engine/ScheduleEngine.h"
#include "engine/TimePhase.h"
#include "model/IAssignment.h"
#include "model/ITask.h"
#include "model/Project.h"
#include "storage/ComObject.h"
#include "storage/Config.h"
#include "storage/KvtUndoStack.h"
#include "EngineTestUnits.h"

#include <QCoreApplication>
#include <QStringList>

#include <map>
#include <memory>
#include <vector>

namespace kvt::test {

constexpr auto Actual = ETimePhaseType::ActualWork;
constexpr auto Remaining = ETimePhaseType::RemainingWork;
constexpr auto Gap = ETimePhaseType::Gap;

struct ChainRow {
    ETimePhaseType type;
    std::int64_t seconds;
    std::int64_t load = -1;  // -1: the row's duration at the assignment's units
};

struct ChainFixture {
    CKvtUndoStack undoStack;
    const bool withUndoStack;
    std::shared_ptr<CSqlStorage> storage;
    std::shared_ptr<CConfig> config = CHeapComObject<CConfig>::Create();
    std::shared_ptr<CScheduleEngine> engine;
    int nextAssignment = 10;
    int nextResource = 2;

    // Torn down in the document's order: the commands on the stack refer to the engine.
    ~ChainFixture() { undoStack.clear(); }

    // Without an undo stack every edit runs once and cannot be undone.
    explicit ChainFixture(bool undo = true)
        : withUndoStack(undo), storage(newDocument(undo ? &undoStack : nullptr)) {}

    static QDateTime at(const char *text) {
        const QDateTime m = QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd hh:mm"));
        return QDateTime(m.date(), m.time(), Qt::UTC);
    }

    void sql(const QString &script) { storage->ExecuteScript(script); }

    // A plain task: type (4 fixed units, effort-driven), constraint (3 start no earlier than).
    int addTask(int id, int type = 4, int constraint = 3, const char *date = "2027-01-04T09:00:00") {
        sql(QStringLiteral("INSERT INTO Tasks (ID, Parent_ID, Task_Number, Task_Name, Task_Notes, Task_Type, "
                           "Constraint_Type, Constraint_Date, Priority, Estimated_Flag, Milestone_Flag) "
                           "VALUES (%1, 1, %2, 'T%1', '', %3, %4, '%5', 500, 'false', 'false');"
                           "INSERT INTO Tasks_Attributes (Task_ID, Expanded_Flag) VALUES (%1, 'true');")
                .arg(id)
                .arg(id - 1)
                .arg(type)
                .arg(constraint)
                .arg(QLatin1String(date)));
        return id;
    }

    // A resource with a calendar of its own based on `base`; type 1 work, 2 material.
    int addResource(int type = 1, int base = 1) {
        const int id = nextResource++;
        const int calendar = 100 + id;
        sql(QStringLiteral("INSERT INTO Calendars (ID, Base_Calendar_ID, Name) VALUES (%1, %2, 'R%3');"
                           "INSERT INTO Resources (ID, Resource_Number, Resource_Name, Resource_Type, Max_Units, "
                           "Calendar_ID) VALUES (%3, %3, 'R%3', %4, 100, %1);"
                           "INSERT INTO Resource_Rate_Groups (ID, Resource_ID, Rate_Group_Name, Default_Flag) "
                           "VALUES (%3, %3, 'A', 'true'), (%5, %3, 'B', 'false');")
                .arg(calendar)
                .arg(base)
                .arg(id)
                .arg(type)
                .arg(id + 50));
        return id;
    }

    // An assignment with its chain laid down in order; resource 1 is the placeholder.
    int addAssignment(int task, const std::vector<ChainRow> &rows, int resource = 1, double units = 100) {
        const int id = nextAssignment++;
        sql(QStringLiteral("INSERT INTO Assignments (ID, Task_ID, Resource_ID, Rate_Group_ID, Units, "
                           "Assignment_Notes) VALUES (%1, %2, %3, %3, %4, '');")
                .arg(id)
                .arg(task)
                .arg(resource)
                .arg(units));
        QString previous = QStringLiteral("NULL");
        for (const ChainRow &row : rows) {
            const std::int64_t load =
                row.load >= 0 ? row.load : (row.type == Gap ? row.seconds : std::int64_t(units * row.seconds / 100));
            sql(QStringLiteral("INSERT INTO Time_Phased (Assignment_ID, Time_Type, Duration, Load, Load_Units, "
                               "Previous_ID) VALUES (%1, %2, %3, %4, 2, %5);")
                    .arg(id)
                    .arg(int(row.type))
                    .arg(row.seconds)
                    .arg(load)
                    .arg(previous));
            previous = scalar(*storage, QStringLiteral("SELECT MAX(ID) FROM Time_Phased;")).toString();
        }
        return id;
    }

    // Loads and schedules the document, wired as a document window wires its engine.
    void start() {
        config->Load(storage.get());
        engine = CHeapComObject<CScheduleEngine>::Create(config.get(), storage.get(),
                                                         withUndoStack ? &undoStack : nullptr);
        QObject::connect(storage.get(), &CSqlStorage::OnStorageModified, engine.get(),
                         &CScheduleEngine::onDatabaseModified);
        QObject::connect(&undoStack, &CKvtUndoStack::onBeginMacro, engine.get(),
                         &CScheduleEngine::disableProjectUpdate);
        QObject::connect(&undoStack, &CKvtUndoStack::onEndMacro, engine.get(), &CScheduleEngine::enableProjectUpdate);
        engine->initialize(false);
        engine->recalculate();
        settle();
    }

    static void settle() {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    ITask *task(int id) { return engine->getTask(DBOID(id)); }
    IAssignment *assignment(int id) { return engine->project()->GetAssignment(DBOID(id)); }

    // The assignment's rows in chain order as "type/duration/load"; a second chain head or a row
    // off the chain shows as "broken".
    QStringList chain(int assignment) {
        std::map<qlonglong, QStringList> byPrevious;  // previous (0 for NULL) -> rows
        const QStringList all = rows(*storage, QStringLiteral("SELECT ID, COALESCE(Previous_ID, 0), Time_Type, "
                                                              "Duration, Load FROM Time_Phased WHERE Assignment_ID = "
                                                              "%1;")
                                                   .arg(assignment));
        for (const QString &row : all)
            byPrevious[row.section(QLatin1Char('|'), 1, 1).toLongLong()] << row;
        QStringList result;
        qlonglong previous = 0;
        for (;;) {
            auto it = byPrevious.find(previous);
            if (it == byPrevious.end())
                break;
            if (it->second.size() != 1)
                return {QStringLiteral("broken")};
            const QStringList c = it->second.front().split(QLatin1Char('|'));
            result << QStringLiteral("%1/%2/%3").arg(c[2], c[3], c[4]);
            previous = c[0].toLongLong();
        }
        if (result.size() != all.size())
            return {QStringLiteral("broken")};
        return result;
    }

    QStringList phaseTable() {
        return rows(*storage, QStringLiteral("SELECT * FROM Time_Phased ORDER BY ID;"));
    }
    QString taskColumn(int task, const char *column) {
        return scalar(*storage, QStringLiteral("SELECT %1 FROM Tasks WHERE ID = %2;").arg(QLatin1String(column)).arg(task))
            .toString();
    }
};

}  // namespace kvt::test
