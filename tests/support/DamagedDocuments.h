#pragma once
// Damaged documents made on demand, each from a small saved plan (three tasks "Dig", "Pour" and
// "Paint", a link from Dig to Pour, a resource "Ann" on her own calendar assigned to Paint) changed
// as a damaged or hand-edited file would be: SQL run straight on its database image with the
// schema's triggers dropped, bytes of its header changed, or a bare SQLite file in its place. The
// cases are shared by the suites that open them through the document (the reader the window uses),
// through the window and through kvt-tool, with the message each is refused with: words a user can
// act on, the stored names after "Details: ".
//
// The including target links the engine and the storage (and SQLite).

#include "RefusalWords.h"
#include "TestSupport.h"

#include "engine/Document.h"
#include "storage/ComObject.h"
#include "storage/ISqlStorage.h"
#include "storage/KVTStreamFile.h"
#include "storage/MemVfs.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <functional>
#include <vector>

namespace kvt::test {

inline const char *const kDamagedPlanRows =
    "INSERT INTO Tasks (ID, Parent_ID, Task_Number, Task_Name, Estimated_Flag, Milestone_Flag) VALUES "
    "  (2, 1, 1, 'Dig', 'false', 'false'), (3, 1, 2, 'Pour', 'false', 'false'), (4, 1, 3, 'Paint', 'false', 'false');"
    "INSERT INTO Tasks_Linkage (ID, Predecessor_Task_ID, Successor_Task_ID, Linkage_Type, Lag) VALUES (1, 2, 3, 1, 0);"
    "INSERT INTO Calendars (ID, Base_Calendar_ID, Name) VALUES (6, 1, 'Ann');"
    "INSERT INTO Resources (ID, Resource_Number, Resource_Name, Resource_Type, Calendar_ID) VALUES (2, 1, 'Ann', 1, 6);"
    "INSERT INTO Resource_Rate_Groups (ID, Resource_ID, Rate_Group_Name, Default_Flag) VALUES (2, 2, 'A', 'True');"
    "INSERT INTO Assignments (ID, Task_ID, Resource_ID, Rate_Group_ID, Units) VALUES (2, 4, 2, 2, 100);";

// Saves the small plan at path.
inline void writeDamagedPlan(const QString &path) {
    auto document = CHeapComObject<CBaseDocument>::Create();
    document->Initialize();
    document->Open(QString());
    document->GetStorage()->ExecuteScript(QString::fromUtf8(kDamagedPlanRows));
    document->Save(path);
}

inline void execOn(sqlite3 *db, const QString &sql) {
    char *error = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "") << " in " << sql.toStdString();
    sqlite3_free(error);
}

// Runs SQL on the database image of a saved document as the sqlite3 shell would: the schema's
// triggers are dropped first, so nothing keeps the references whole.
inline void editDocumentImage(const QString &path, const QString &sql) {
    CKVTStreamFile container;
    ASSERT_TRUE(container.Open(path));
    auto memory = openMemoryDatabase(static_cast<CKVTStreamDatabase *>(container.FindStream(QStringLiteral("baseline_0"))));
    QStringList triggers;
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(memory->db, "SELECT name FROM sqlite_master WHERE type = 'trigger';", -1, &stmt, nullptr);
    while (stmt && sqlite3_step(stmt) == SQLITE_ROW)
        triggers << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    for (const QString &trigger : triggers)
        execOn(memory->db, QStringLiteral("DROP TRIGGER \"%1\";").arg(trigger));
    execOn(memory->db, sql);
    ASSERT_TRUE(container.SaveAs(path));  // before closing: closing empties the stream
}

// A bare SQLite database file at path, made by the SQL.
inline void writeSqliteFile(const QString &path, const char *sql) {
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    execOn(db, QString::fromUtf8(sql));
    sqlite3_close(db);
}

struct DamagedDocumentCase {
    const char *name;
    std::function<void(const QString &path)> make;  // writes the damaged file at path
    QString words;    // what the user reads; empty: the file opens
    QString details;  // after "Details: "; empty: none
    // What opening repaired, a line for each task (the report the window shows once the document
    // is open and kvt-tool prints as warnings); empty: the file opens as it is.
    QStringList repairs = {};
    // The tasks of the opened plan as the sheet lists them, "ID name" in the order of the IDs;
    // empty: not checked.
    QStringList tasks = {};
    // A text the project XML export of the opened plan holds, and one it does not; empty: not
    // checked.
    QByteArray exported = {};
    QByteArray notExported = {};
    // Whether the opened plan still holds Ann's assignment (which the project XML export names as
    // holding no work).
    bool assignmentKept = true;
    // The whole message of a refusal.
    QString message() const { return details.isEmpty() ? words : words + QStringLiteral("\nDetails: ") + details; }
};

// Each way a document is damaged that used to open silently or be refused in SQLite's or the
// graph library's words.
inline std::vector<DamagedDocumentCase> damagedDocumentCases() {
    const auto edited = [](const char *sql) {
        return [sql](const QString &path) {
            writeDamagedPlan(path);
            editDocumentImage(path, QString::fromUtf8(sql));
        };
    };
    const QString loadFailure = QStringLiteral("The project could not be loaded: ");
    const QString damaged = QStringLiteral("The file is damaged and cannot be opened: ");
    return {
        {"stop before the actual start",
         edited("UPDATE Tasks SET Actual_Start = '2010-03-01T08:00:00', Actual_Stop = '2010-02-26T15:00:00' WHERE ID = 2;"),
         loadFailure + QStringLiteral("Task 1 \"Dig\": the end of its work done (its stop) 2010-02-26 15:00 is before its "
                                      "actual start 2010-03-01 08:00."),
         QStringLiteral("Tasks row 2: Actual_Stop \"2010-02-26T15:00:00\" is before Actual_Start \"2010-03-01T08:00:00\".")},
        {"stop in year 1",
         edited("UPDATE Tasks SET Actual_Start = '2010-03-01T08:00:00', Actual_Stop = '0001-01-01T00:00:00' WHERE ID = 3;"),
         loadFailure + QStringLiteral("Task 2 \"Pour\": the end of its work done (its stop) 0001-01-01 00:00 is before its "
                                      "actual start 2010-03-01 08:00."),
         QStringLiteral("Tasks row 3: Actual_Stop \"0001-01-01T00:00:00\" is before Actual_Start \"2010-03-01T08:00:00\".")},
        // As earlier builds stored a finish typed on a task not started: the task (which has no
        // work laid out) starts where it finished.
        {"actual finish without an actual start",
         edited("UPDATE Tasks SET Actual_Start = NULL, Actual_Finish = '2010-03-02T17:00:00' WHERE ID = 2;"),
         QString(), QString(),
         {QStringLiteral("Task 1 \"Dig\": it had an actual finish 2010-03-02 17:00 but no actual start; it now starts "
                         "where it finished, at 2010-03-02 17:00.")},
         {},
         "<ActualStart>2010-03-02T17:00:00</ActualStart>"},
        // A finish no plan can hold is not kept, as the project XML import keeps none: it is never
        // taken for the start.
        {"actual finish in year 1 without an actual start",
         edited("UPDATE Tasks SET Actual_Start = NULL, Actual_Finish = '0001-01-01T08:00:00' WHERE ID = 2;"),
         QString(), QString(),
         {QStringLiteral("Task 1 \"Dig\": it had an actual finish 0001-01-01 08:00 but no actual start; that finish is "
                         "outside the years 1957-2053 that can be scheduled, so it was not kept.")},
         {},
         {},
         "0001-01-01"},
        {"actual finish in year 9999 without an actual start",
         edited("UPDATE Tasks SET Actual_Start = NULL, Actual_Finish = '9999-12-31T17:00:00' WHERE ID = 3;"),
         QString(), QString(),
         {QStringLiteral("Task 2 \"Pour\": it had an actual finish 9999-12-31 17:00 but no actual start; that finish "
                         "is outside the years 1957-2053 that can be scheduled, so it was not kept.")},
         {},
         {},
         "9999-12-31"},
        {"stop after the actual start",
         edited("UPDATE Tasks SET Actual_Start = '2010-03-01T08:00:00', Actual_Stop = '2010-03-02T12:00:00' WHERE ID = 2;"),
         QString(), QString()},
        {"actual overtime that ends before it starts",
         edited("INSERT INTO Actual_Overtime_Work (ID, Assignment_ID, start, finish, Load, Units) VALUES "
                "(1, 2, '2010-03-02T10:00:00', '2010-03-02T08:00:00', 0, 0);"),
         loadFailure + QStringLiteral("Task 3 \"Paint\": the actual overtime of resource 1 \"Ann\" from 2010-03-02 "
                                      "10:00 ends at 2010-03-02 08:00, before it starts."),
         QStringLiteral("Actual_Overtime_Work row 1: finish \"2010-03-02T08:00:00\" is before start "
                        "\"2010-03-02T10:00:00\".")},
        {"negative actual overtime",
         edited("INSERT INTO Actual_Overtime_Work (ID, Assignment_ID, start, finish, Load, Units) VALUES "
                "(1, 2, '2010-03-02T08:00:00', '2010-03-02T10:00:00', -7200, 0);"),
         loadFailure + QStringLiteral("Task 3 \"Paint\": the actual overtime of resource 1 \"Ann\" from 2010-03-02 "
                                      "08:00 holds a negative amount of work."),
         QStringLiteral("Actual_Overtime_Work row 1: Load -7200 is negative.")},
        // A resource is named by the ID the resource sheet shows (Ann's is 1, her row 2); one whose
        // stored number is no ID the sheet can show by her name alone.
        {"a resource's initials stored as binary data",
         edited("UPDATE Resources SET Resource_Initials = x'00ff' WHERE ID = 2;"),
         loadFailure + QStringLiteral("Resource 1 \"Ann\": the resource initials holds binary data, not text."),
         QStringLiteral("Resources row 2: Resource_Initials holds binary data, not text.")},
        {"a resource numbered with text, her calendar missing",
         edited("UPDATE Resources SET Resource_Number = 'x1', Calendar_ID = 98 WHERE ID = 2;"),
         loadFailure + QStringLiteral("Resource \"Ann\": its calendar (number 98) is missing."),
         QStringLiteral("Resources row 2: the calendar 98 does not exist.")},
        {"actual overtime in order",
         edited("INSERT INTO Actual_Overtime_Work (ID, Assignment_ID, start, finish, Load, Units) VALUES "
                "(1, 2, '2010-03-02T08:00:00', '2010-03-02T10:00:00', 0, 0);"),
         QString(), QString()},
        // Task numbers that are no IDs the sheet can show (Pour's is 2): the task takes the blank
        // row among the others, and everything else keeps its ID.
        {"a task number of 0", edited("UPDATE Tasks SET Task_Number = 0 WHERE ID = 3;"), QString(), QString(),
         {QStringLiteral("Task 2 \"Pour\": the file gave it the ID 0, which no task can have; it now has the ID 2.")},
         {QStringLiteral("1 Dig"), QStringLiteral("2 Pour"), QStringLiteral("3 Paint")}},
        {"a negative task number", edited("UPDATE Tasks SET Task_Number = -2 WHERE ID = 3;"), QString(), QString(),
         {QStringLiteral("Task 2 \"Pour\": the file gave it the ID -2, which no task can have; it now has the ID 2.")},
         {QStringLiteral("1 Dig"), QStringLiteral("2 Pour"), QStringLiteral("3 Paint")}},
        {"a task number of text", edited("UPDATE Tasks SET Task_Number = 'x2' WHERE ID = 3;"), QString(), QString(),
         {QStringLiteral("Task 2 \"Pour\": the file gave it the ID \"x2\", which no task can have; it now has the ID 2.")},
         {QStringLiteral("1 Dig"), QStringLiteral("2 Pour"), QStringLiteral("3 Paint")}},
        {"a fraction for a task number", edited("UPDATE Tasks SET Task_Number = 2.5 WHERE ID = 3;"), QString(), QString(),
         {QStringLiteral("Task 2 \"Pour\": the file gave it the ID 2.5, which no task can have; it now has the ID 2.")},
         {QStringLiteral("1 Dig"), QStringLiteral("2 Pour"), QStringLiteral("3 Paint")}},
        {"no task number (the column allowed NULL)",
         edited("PRAGMA writable_schema = ON;"
                "UPDATE sqlite_master SET sql = replace(sql, 'Task_Number integer NOT NULL', 'Task_Number integer') "
                "WHERE name = 'Tasks';"
                "PRAGMA writable_schema = RESET;"
                "UPDATE Tasks SET Task_Number = NULL WHERE ID = 3;"),
         QString(), QString(), {QStringLiteral("Task 2 \"Pour\": the file gave it no ID; it now has the ID 2.")},
         {QStringLiteral("1 Dig"), QStringLiteral("2 Pour"), QStringLiteral("3 Paint")}},
        // 2^32 + 2 read as a 32-bit number is 2: the task kept its ID by chance.
        {"a task number past 32 bits", edited("UPDATE Tasks SET Task_Number = 4294967298 WHERE ID = 4;"), QString(),
         QString(),
         {QStringLiteral("Task 3 \"Paint\": the file gave it the ID 4294967298, which no task can have; it now has the ID "
                         "3.")},
         {QStringLiteral("1 Dig"), QStringLiteral("2 Pour"), QStringLiteral("3 Paint")}},
        {"a task number of another task", edited("UPDATE Tasks SET Task_Number = 1 WHERE ID = 3;"), QString(), QString(),
         {QStringLiteral("Task 2 \"Pour\": the file gave it the same ID as task 1 \"Dig\"; it now has the ID 2.")},
         {QStringLiteral("1 Dig"), QStringLiteral("2 Pour"), QStringLiteral("3 Paint")}},
        {"every task numbered 0",
         edited("UPDATE Tasks SET Task_Number = 0;"), QString(), QString(),
         {QStringLiteral("Task 1 \"Dig\": the file gave it the ID 0, which no task can have; it now has the ID 1."),
          QStringLiteral("Task 2 \"Pour\": the file gave it the ID 0, which no task can have; it now has the ID 2."),
          QStringLiteral("Task 3 \"Paint\": the file gave it the ID 0, which no task can have; it now has the ID 3.")},
         {QStringLiteral("1 Dig"), QStringLiteral("2 Pour"), QStringLiteral("3 Paint")}},
        // The project's own row is no task, whatever the file numbered it.
        {"the project row numbered as a task", edited("UPDATE Tasks SET Task_Number = 4 WHERE ID = 1;"), QString(),
         QString(),
         {QStringLiteral("The project summary task \"Summary\": the file gave it the ID 4; as the project's own row it has "
                         "the ID 0 again.")},
         {QStringLiteral("1 Dig"), QStringLiteral("2 Pour"), QStringLiteral("3 Paint")}},
        // A subtask whose number is lost goes below its summary task; the task after it moves on.
        {"a subtask without a task number",
         edited("UPDATE Tasks SET Parent_ID = 2, Task_Number = -1 WHERE ID = 4;"), QString(), QString(),
         {QStringLiteral("Task 2 \"Paint\": the file gave it the ID -1, which no task can have; it now has the ID 2."),
          QStringLiteral("Other tasks moved to another ID to keep each subtask below its summary task: 1 in all, the "
                         "first being task 3 \"Pour\", which had the ID 2.")},
         {QStringLiteral("1 Dig"), QStringLiteral("2 Paint"), QStringLiteral("3 Pour")}},
        // References between rows that name no row, or a row no task can have: 0, negative, past
        // 32 bits, missing, in a circle. Each is repaired and named before anything is built.
        {"a task moved to row 0 with its links, assignment and values",
         edited("INSERT INTO Tasks_Attributes (ID, Task_ID, Expanded_Flag, Rollup_Flag) VALUES (40, 4, 'true', 'false');"
                "INSERT INTO Tasks_Linkage (ID, Predecessor_Task_ID, Successor_Task_ID, Linkage_Type, Lag) VALUES (2, 3, 4, 1, 0);"
                "UPDATE Tasks SET ID = 0 WHERE ID = 4; UPDATE Assignments SET Task_ID = 0 WHERE Task_ID = 4;"
                "UPDATE Tasks_Attributes SET Task_ID = 0 WHERE Task_ID = 4;"
                "UPDATE Tasks_Linkage SET Successor_Task_ID = 0 WHERE Successor_Task_ID = 4;"),
         QString(), QString(),
         {QStringLiteral("Task 3 \"Paint\": the file stored it on row 0, which no task can have; it is now on row 4.")},
         {QStringLiteral("1 Dig"), QStringLiteral("2 Pour"), QStringLiteral("3 Paint")},
         "<PredecessorUID>3</PredecessorUID>"},
        {"a copy of a task on row 0 at the top",
         edited("INSERT INTO Tasks (ID, Parent_ID, Task_Number, Task_Name, Estimated_Flag, Milestone_Flag) VALUES "
                "(0, NULL, 4, 'Pour again', 'false', 'false');"),
         QString(), QString(),
         {QStringLiteral("Task 4 \"Pour again\": the file stored it on row 0, which no task can have; it is now on row 5."),
          QStringLiteral("Task 4 \"Pour again\": the file put it outside the project summary task; it is now at the top of "
                         "the outline.")},
         {QStringLiteral("1 Dig"), QStringLiteral("2 Pour"), QStringLiteral("3 Paint"), QStringLiteral("4 Pour again")}},
        {"a copy of a task on row 0 under a summary task",
         edited("UPDATE Tasks SET Parent_ID = 3 WHERE ID = 4;"
                "INSERT INTO Tasks (ID, Parent_ID, Task_Number, Task_Name, Estimated_Flag, Milestone_Flag) VALUES "
                "(0, 3, 4, 'Paint again', 'false', 'false');"),
         QString(), QString(),
         {QStringLiteral("Task 4 \"Paint again\": the file stored it on row 0, which no task can have; it is now on row 5.")},
         {QStringLiteral("1 Dig"), QStringLiteral("2 Pour"), QStringLiteral("3 Paint"), QStringLiteral("4 Paint again")}},
        {"a task on a negative row",
         edited("UPDATE Tasks SET ID = -4 WHERE ID = 4; UPDATE Assignments SET Task_ID = -4 WHERE Task_ID = 4;"), QString(),
         QString(),
         {QStringLiteral("Task 3 \"Paint\": the file stored it on row -4, which no task can have; it is now on row 4.")},
         {QStringLiteral("1 Dig"), QStringLiteral("2 Pour"), QStringLiteral("3 Paint")}},
        // 2^32 + 4 read as a 32-bit row is 4: the task kept its row by chance.
        {"a task on a row past 32 bits",
         edited("UPDATE Tasks SET ID = 4294967300 WHERE ID = 4; UPDATE Assignments SET Task_ID = 4294967300 WHERE Task_ID = 4;"),
         QString(), QString(),
         {QStringLiteral("Task 3 \"Paint\": the file stored it on row 4294967300, which no task can have; it is now on row "
                         "4.")},
         {QStringLiteral("1 Dig"), QStringLiteral("2 Pour"), QStringLiteral("3 Paint")}},
        {"the project row on row 0",
         edited("UPDATE Tasks SET ID = 0 WHERE ID = 1; UPDATE Tasks SET Parent_ID = 0 WHERE Parent_ID = 1;"), QString(),
         QString(),
         {QStringLiteral("The project summary task \"Summary\": the file stored it on row 0, not on the project's own row; "
                         "it is on its own row again.")},
         {QStringLiteral("1 Dig"), QStringLiteral("2 Pour"), QStringLiteral("3 Paint")}},
        // The project's row is the one of the two numbered 0, as only the project's row is.
        {"two top rows, the project row on another row",
         edited("UPDATE Tasks SET ID = 9 WHERE ID = 1; UPDATE Tasks SET Parent_ID = 9 WHERE Parent_ID = 1;"
                "UPDATE Tasks SET Parent_ID = NULL WHERE ID = 3;"),
         QString(), QString(),
         {QStringLiteral("The project summary task \"Summary\": the file stored it on row 9, not on the project's own row; "
                         "it is on its own row again."),
          QStringLiteral("Task 2 \"Pour\": the file put it outside the project summary task; it is now at the top of the "
                         "outline.")},
         {QStringLiteral("1 Dig"), QStringLiteral("2 Pour"), QStringLiteral("3 Paint")}},
        {"two top rows, none the project's",
         edited("UPDATE Tasks SET ID = 9, Task_Number = 5 WHERE ID = 1; UPDATE Tasks SET Parent_ID = 9 WHERE Parent_ID = 1;"
                "UPDATE Tasks SET Parent_ID = NULL WHERE ID = 3;"),
         loadFailure + QStringLiteral("the file does not say which of its tasks is the project summary task, the one that "
                                      "holds all the others."),
         QStringLiteral("Tasks: no row 1; 2 row(s) without a parent, 0 of them numbered 0.")},
        {"a task without a summary task", edited("UPDATE Tasks SET Parent_ID = NULL WHERE ID = 3;"), QString(), QString(),
         {QStringLiteral("Task 2 \"Pour\": the file put it outside the project summary task; it is now at the top of the "
                         "outline.")},
         {QStringLiteral("1 Dig"), QStringLiteral("2 Pour"), QStringLiteral("3 Paint")}},
        {"a summary task on row 0", edited("UPDATE Tasks SET Parent_ID = 0 WHERE ID = 3;"), QString(), QString(),
         {QStringLiteral("Task 2 \"Pour\": the file put it below a summary task it does not hold (row 0); it is now at the "
                         "top of the outline.")},
         {QStringLiteral("1 Dig"), QStringLiteral("2 Pour"), QStringLiteral("3 Paint")}},
        {"a summary task on a negative row", edited("UPDATE Tasks SET Parent_ID = -1 WHERE ID = 3;"), QString(), QString(),
         {QStringLiteral("Task 2 \"Pour\": the file put it below a summary task it does not hold (row -1); it is now at the "
                         "top of the outline.")},
         {QStringLiteral("1 Dig"), QStringLiteral("2 Pour"), QStringLiteral("3 Paint")}},
        // Pour leaves the subtasks of Dig, which Paint stays among: Pour moves past Paint.
        {"a summary task that is missing",
         edited("UPDATE Tasks SET Parent_ID = 2 WHERE ID = 4; UPDATE Tasks SET Parent_ID = 77 WHERE ID = 3;"), QString(),
         QString(),
         {QStringLiteral("Task 2 \"Pour\": the file put it below a summary task it does not hold (row 77); it is now at the "
                         "top of the outline."),
          QStringLiteral("Other tasks moved to another ID to keep each subtask below its summary task: 1 in all, the first "
                         "being task 4 \"Pour\", which had the ID 2.")},
         {QStringLiteral("1 Dig"), QStringLiteral("3 Paint"), QStringLiteral("4 Pour")}},
        {"summary tasks in a circle",
         edited("UPDATE Tasks SET Parent_ID = 4 WHERE ID = 3; UPDATE Tasks SET Parent_ID = 3 WHERE ID = 4;"), QString(),
         QString(),
         {QStringLiteral("Task 2 \"Pour\": the file put it below its own subtask, through the tasks between them; it is now "
                         "at the top of the outline.")},
         {QStringLiteral("1 Dig"), QStringLiteral("2 Pour"), QStringLiteral("3 Paint")}},
        {"the project row below a task", edited("UPDATE Tasks SET Parent_ID = 4 WHERE ID = 1;"), QString(), QString(),
         {QStringLiteral("The project summary task \"Summary\": the file put it below task 3 \"Paint\"; as the project's own "
                         "row it is below no task again.")},
         {QStringLiteral("1 Dig"), QStringLiteral("2 Pour"), QStringLiteral("3 Paint")}},
        {"a link to a missing task", edited("UPDATE Tasks_Linkage SET Successor_Task_ID = 77 WHERE ID = 1;"), QString(),
         QString(),
         {QStringLiteral("The link from task 1 \"Dig\" to a task the file does not hold (row 77) was dropped.")},
         {QStringLiteral("1 Dig"), QStringLiteral("2 Pour"), QStringLiteral("3 Paint")}},
        {"a link to row 0", edited("UPDATE Tasks_Linkage SET Successor_Task_ID = 0 WHERE ID = 1;"), QString(), QString(),
         {QStringLiteral("The link from task 1 \"Dig\" to a task the file does not hold (row 0) was dropped.")},
         {QStringLiteral("1 Dig"), QStringLiteral("2 Pour"), QStringLiteral("3 Paint")}},
        {"a link from a negative row", edited("UPDATE Tasks_Linkage SET Predecessor_Task_ID = -2 WHERE ID = 1;"), QString(),
         QString(),
         {QStringLiteral("The link from a task the file does not hold (row -2) to task 2 \"Pour\" was dropped.")},
         {QStringLiteral("1 Dig"), QStringLiteral("2 Pour"), QStringLiteral("3 Paint")}},
        {"an assignment to a deleted task", edited("DELETE FROM Tasks WHERE ID = 4;"), QString(), QString(),
         {QStringLiteral("The assignment of resource 1 \"Ann\" to a task the file does not hold (row 4) was dropped, with "
                         "the work stored for it.")},
         {QStringLiteral("1 Dig"), QStringLiteral("2 Pour")}, {}, {}, false},
        {"an assignment to row 0", edited("UPDATE Assignments SET Task_ID = 0 WHERE ID = 2;"), QString(), QString(),
         {QStringLiteral("The assignment of resource 1 \"Ann\" to a task the file does not hold (row 0) was dropped, with "
                         "the work stored for it.")},
         {QStringLiteral("1 Dig"), QStringLiteral("2 Pour"), QStringLiteral("3 Paint")}, {}, {}, false},
        {"an assignment of a deleted resource", edited("DELETE FROM Resources WHERE ID = 2;"), QString(), QString(),
         {QStringLiteral("The assignment of a resource the file does not hold (row 2) to task 3 \"Paint\" was dropped, "
                         "with the work stored for it."),
          QStringLiteral("The cost rate table \"A\" stored for a resource the file does not hold (row 2) was dropped, with "
                         "its rates.")},
         {QStringLiteral("1 Dig"), QStringLiteral("2 Pour"), QStringLiteral("3 Paint")}, {}, {}, false},
        {"an assignment naming a missing rate table", edited("UPDATE Assignments SET Rate_Group_ID = 77 WHERE ID = 2;"), QString(),
         QString(),
         {QStringLiteral("The assignment of resource 1 \"Ann\" to task 3 \"Paint\" named a cost rate table that is not the "
                         "resource's; it now uses the resource's table \"A\".")},
         {QStringLiteral("1 Dig"), QStringLiteral("2 Pour"), QStringLiteral("3 Paint")}},
        // Every resource has a default cost rate table, which costs and exports read.
        {"a resource's cost rate table moved to a missing resource",
         edited("UPDATE Resource_Rate_Groups SET Resource_ID = 77 WHERE ID = 2;"), QString(), QString(),
         {QStringLiteral("Resource 1 \"Ann\": the file holds no cost rate table for it; it now has the table \"A\", without "
                         "rates."),
          QStringLiteral("The assignment of resource 1 \"Ann\" to task 3 \"Paint\" named a cost rate table that is not the "
                         "resource's; it now uses the resource's table \"A\"."),
          QStringLiteral("The cost rate table \"A\" stored for a resource the file does not hold (row 77) was dropped, with "
                         "its rates.")},
         {QStringLiteral("1 Dig"), QStringLiteral("2 Pour"), QStringLiteral("3 Paint")}},
        {"no default cost rate table",
         edited("UPDATE Resource_Rate_Groups SET Default_Flag = 'False' WHERE ID = 2;"), QString(), QString(),
         {QStringLiteral("Resource 1 \"Ann\": the file marked none of its cost rate tables as its default; the table \"A\" "
                         "is its default now.")},
         {QStringLiteral("1 Dig"), QStringLiteral("2 Pour"), QStringLiteral("3 Paint")}},
        {"cost rates of a missing table",
         edited("INSERT INTO Resource_Rates (ID, Group_ID, Standard_Rate) VALUES (50, 77, 5);"), QString(), QString(),
         {QStringLiteral("The cost rates stored for a cost rate table the file does not hold (row 77) were dropped: 1 "
                         "row(s).")},
         {QStringLiteral("1 Dig"), QStringLiteral("2 Pour"), QStringLiteral("3 Paint")}},
        {"values of a missing task",
         edited("INSERT INTO Tasks_Attributes (ID, Task_ID, Expanded_Flag, Rollup_Flag) VALUES (40, 77, 'true', 'false');"),
         QString(), QString(),
         {QStringLiteral("The outline and view settings stored for a task the file does not hold (row 77) were dropped.")},
         {QStringLiteral("1 Dig"), QStringLiteral("2 Pour"), QStringLiteral("3 Paint")}},
        {"work by day of a missing assignment",
         edited("INSERT INTO Time_Phased (ID, Assignment_ID, Time_Type, Duration, Load, Load_Units, Overtime_Flag) "
                "VALUES (50, 77, 1, 28800, 28800, 2, 'false');"),
         QString(), QString(),
         {QStringLiteral("The work by day stored for an assignment the file does not hold (row 77) was dropped: 1 "
                         "row(s).")},
         {QStringLiteral("1 Dig"), QStringLiteral("2 Pour"), QStringLiteral("3 Paint")}},
        {"actual overtime of an assignment on row 0",
         edited("INSERT INTO Actual_Overtime_Work (ID, Assignment_ID, start, finish, Load, Units) VALUES "
                "(1, 0, '2010-03-02T08:00:00', '2010-03-02T10:00:00', 0, 0);"),
         QString(), QString(),
         {QStringLiteral("The actual overtime stored for an assignment the file does not hold (row 0) was dropped: 1 "
                         "row(s).")},
         {QStringLiteral("1 Dig"), QStringLiteral("2 Pour"), QStringLiteral("3 Paint")}},
        // Texts whose bytes are no UTF-8: a lone surrogate as CESU-8 writes it, one made by SQL's
        // char(), a character cut short. Each reads with U+FFFD in place of its bytes, is named,
        // and a save writes what the plan shows.
        {"texts that are no Unicode",
         edited("UPDATE Tasks SET Task_Name = 'Po' || CAST(X'EDA080' AS TEXT) WHERE ID = 3;"
                "UPDATE Tasks SET Task_Notes = CAST(X'5765C3' AS TEXT) WHERE ID = 4;"
                "UPDATE Resources SET Resource_Initials = 'A' || char(56320) WHERE ID = 2;"),
         QString(), QString(),
         {QStringLiteral(u"Task 2 \"Po\uFFFD\uFFFD\uFFFD\": its name held bytes that are no Unicode text; they now "
                         u"read \"\uFFFD\"."),
          QStringLiteral(u"Task 3 \"Paint\": its notes held bytes that are no Unicode text; they now read \"\uFFFD\"."),
          QStringLiteral(u"Resource 1 \"Ann\": its initials held bytes that are no Unicode text; they now read "
                         u"\"\uFFFD\".")},
         {QStringLiteral("1 Dig"), QStringLiteral(u"2 Po\uFFFD\uFFFD\uFFFD"), QStringLiteral("3 Paint")},
         "<Name>Po\xEF\xBF\xBD"},
        {"links in a circle",
         edited("INSERT INTO Tasks_Linkage (ID, Predecessor_Task_ID, Successor_Task_ID, Linkage_Type, Lag) VALUES "
                "(2, 3, 4, 1, 0), (3, 4, 2, 1, 0);"),
         loadFailure + QStringLiteral("Tasks 1 \"Dig\", 2 \"Pour\" and 3 \"Paint\" follow one another in a circle of "
                                      "links, so they have no order to be scheduled in. Remove one of those links."),
         QStringLiteral("Tasks rows 2 -> 3 -> 4 -> 2: their links form a cycle.")},
        {"a column named with SQL",
         edited("ALTER TABLE Tasks ADD COLUMN \"x'||(SELECT 1)||'\" text;"),
         damaged + QStringLiteral("the table of the tasks has a column whose name Kavetra never writes."),
         QStringLiteral("Invalid column name x'||(SELECT 1)||' in table Tasks.")},
        {"a schema that cannot be read",
         edited("PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = 'CREATE TABLE Issues (ID integer, ?' "
                "WHERE name = 'Issues';"),
         damaged + QStringLiteral("the description of its tables cannot be read."),
         QStringLiteral("malformed database schema (Issues) - *")},
        {"format version 1 with the columns of later versions",
         [](const QString &path) {
             writeDamagedPlan(path);
             QByteArray bytes = readFile(path);
             bytes[20] = 1;  // the container's version
             writeFile(path, bytes);
         },
         QString(), QString()},
        {"format version 1 with its assignments table gone",
         [](const QString &path) {
             writeDamagedPlan(path);
             editDocumentImage(path, QStringLiteral("ALTER TABLE Assignments RENAME TO Assignments_Kept;"
                                                    "CREATE VIEW Assignments AS SELECT * FROM Assignments_Kept;"));
             QByteArray bytes = readFile(path);
             bytes[20] = 1;
             writeFile(path, bytes);
         },
         damaged + QStringLiteral("its tables do not match its format version 1."), QStringLiteral("*")},
        {"a bare SQLite file that is no project",
         [](const QString &path) { writeSqliteFile(path, "CREATE TABLE notes (id integer, text text); INSERT INTO notes VALUES (1, 'a');"); },
         QStringLiteral("The file is an SQLite database, not a Kavetra project: it holds no tasks or project."),
         QStringLiteral("the database has no Projects and Tasks tables.")},
        {"a bare SQLite file with project tables",
         [](const QString &path) { writeSqliteFile(path, "CREATE TABLE Projects (ID integer); CREATE TABLE Tasks (ID integer);"); },
         QStringLiteral("Old KVT format is not supported yet"), QString()},
    };
}

// Documents whose schedule finds no working time, named by the task, the calendar and the date
// searched from after the calendars' own first sentence; and whole working days (00:00 to 24:00),
// which schedule. words and details are patterns ('*' any text); empty words: the plan schedules.
inline std::vector<DamagedDocumentCase> noWorkingTimeCases() {
    const auto edited = [](const char *sql) {
        return [sql](const QString &path) {
            writeDamagedPlan(path);
            editDocumentImage(path, QString::fromUtf8(sql));
        };
    };
    const QString absent = QStringLiteral("Working time is absent in the current calendar.\n");
    return {
        {"a calendar without working time",
         edited("DELETE FROM Time_Shifts WHERE Day_Calendar_ID IN (SELECT ID FROM Day_Calendars WHERE Work_Week_ID = 1);"),
         absent + QStringLiteral("Task 1 \"Dig\" cannot be scheduled: the project calendar \"Standard\" has no working "
                                 "time from * on. Give the calendar working time in Change Working Time, or the task "
                                 "another calendar."),
         QStringLiteral("task ID 2, calendar ID 1: no working time from * to 2054-12-31.")},
        // Paint is laid out by the calendar of its resource Ann (resource 1 on the sheet, row 2),
        // which has a week of its own without working time.
        {"a resource calendar without working time",
         edited("INSERT INTO Work_Weeks (ID, Calendar_ID) VALUES (60, 6);"
                "INSERT INTO Day_Calendars (Work_Week_ID, Use_Base, Day_Number) VALUES "
                "(60, 0, 1), (60, 0, 2), (60, 0, 3), (60, 0, 4), (60, 0, 5), (60, 0, 6), (60, 0, 7);"),
         absent + QStringLiteral("Task 3 \"Paint\" cannot be scheduled: the calendar \"Ann\" of its resource 1 \"Ann\" "
                                 "has no working time from * on. Give the calendar working time in Change Working "
                                 "Time, or the task another calendar."),
         QStringLiteral("task ID 4, calendar ID 6: no working time from * to 2054-12-31.")},
        // Paint on the night shift calendar, its resource Ann on a calendar of day hours: each
        // calendar has working time, the two share none.
        {"a task calendar sharing no working time with its resource's",
         edited("UPDATE Tasks SET Calendar_ID = 5 WHERE ID = 4;"),
         absent + QStringLiteral("Task 3 \"Paint\" cannot be scheduled: its calendar \"NightShift\" and the calendar "
                                 "\"Ann\" of its resource 1 \"Ann\" share no working time from * on. Give the task "
                                 "another calendar, or let it ignore its resources' calendars."),
         QStringLiteral("task ID 4, calendar IDs 5 and 6: no common working time from * to 2054-12-31.")},
        {"whole working days written 00:00 to 24:00",
         edited("DELETE FROM Time_Shifts WHERE Day_Calendar_ID IN (SELECT ID FROM Day_Calendars WHERE Work_Week_ID = 1);"
                "INSERT INTO Time_Shifts (Day_Calendar_ID, start, finish) SELECT ID, '00:00:00', '24:00:00' "
                "FROM Day_Calendars WHERE Work_Week_ID = 1;"),
         QString(), QString()},
    };
}

}  // namespace kvt::test
