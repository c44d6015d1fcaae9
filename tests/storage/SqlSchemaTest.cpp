// The schema's reference triggers (insert and update checks, cascades, aborts, default rate
// groups) and the initial rows; the scripts also run unchanged in the sqlite3 shell.

#include "SqlTestSupport.h"

#include "storage/SqlException.h"

#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace kvt::test;

namespace {

// Rows that most cases build on: a second resource with its own calendar and rate groups, two
// leaf tasks with attributes, links, a recurrence, an assignment with a chain of three time-phased
// segments and actual overtime work, and one view with a table and its settings.
const char *kFixture = R"SQL(
INSERT INTO Calendars (ID, Base_Calendar_ID, Name) VALUES (6, 1, 'R2');
INSERT INTO Resources (ID, Resource_Number, Resource_Name, Resource_Type, Calendar_ID) VALUES (2, 1, 'Ann', 1, 6);
INSERT INTO Resource_Rate_Groups (ID, Resource_ID, Rate_Group_Name, Default_Flag) VALUES (2, 2, 'A', 'true');
INSERT INTO Resource_Rate_Groups (ID, Resource_ID, Rate_Group_Name, Default_Flag) VALUES (3, 2, 'B', 'false');
INSERT INTO Resource_Rates (Group_ID, Standard_Rate) VALUES (2, 10);
INSERT INTO Tasks (ID, Parent_ID, Task_Number, Estimated_Flag, Milestone_Flag) VALUES (2, 1, 1, 'false', 'false');
INSERT INTO Tasks (ID, Parent_ID, Task_Number, Estimated_Flag, Milestone_Flag) VALUES (3, 1, 2, 'false', 'false');
INSERT INTO Tasks_Attributes (Task_ID) VALUES (2);
INSERT INTO Tasks_Linkage (Predecessor_Task_ID, Successor_Task_ID) VALUES (2, 3);
INSERT INTO Tasks_Linkage (Predecessor_Task_ID, Successor_Task_ID) VALUES (3, 2);
INSERT INTO Recurrent_Tasks (Task_ID, Pattern, Duration) VALUES (2, 1, 1);
INSERT INTO Assignments (ID, Task_ID, Resource_ID, Rate_Group_ID) VALUES (2, 2, 2, 2);
INSERT INTO Time_Phased (ID, Assignment_ID, Time_Type, Duration, Load, Load_Units) VALUES (1, 2, 1, 10, 1, 1);
INSERT INTO Time_Phased (ID, Assignment_ID, Time_Type, Duration, Load, Load_Units, Previous_ID) VALUES (2, 2, 2, 10, 1, 1, 1);
INSERT INTO Time_Phased (ID, Assignment_ID, Time_Type, Duration, Load, Load_Units, Previous_ID) VALUES (3, 2, 2, 10, 1, 1, 2);
INSERT INTO Actual_Overtime_Work (Assignment_ID, Load) VALUES (2, 5);
INSERT INTO View_Settings (View_ID) VALUES ('{v}');
INSERT INTO View_Tables (View_ID, Table_Name, Selected_Flag) VALUES ('{v}', 'Entry', 'true');
INSERT INTO View_Tables_Settings (View_ID, Table_Name, Logical_Index, Visual_Index) VALUES ('{v}', 'Entry', 0, 0);
)SQL";

// One row drives one run of ReferenceTriggers: a new document gets kFixture, then the statement,
// and the outcome is judged by the error text, by the check query, or by both. A row with a null
// error and a null check would only prove that the statement runs.
struct SchemaCase {
    // Appears in the trace of a failed expectation, which is how a failure inside the loop is tied
    // to its row.
    const char *name;
    // May hold several statements. The number of semicolons in it decides whether the tables are
    // compared after a failure.
    const char *statement;
    // Matched as the beginning of the message, so any text after it is accepted.
    const char *error;  // expected message, or nullptr when the statement succeeds
    // Null skips the query. When set it runs after an expected failure as well.
    const char *check;  // a query whose scalar result is expected
    // Compared as text, so a count is written as "0" or "4". It is read only when check is set.
    const char *expected;
};

// The rows lean on fixed ids from the initial data and kFixture. Calendar 5 is used by no project,
// resource or task, so it can be deleted, and its days are taken to be those with ID 29 and up.
// Sums of counts expect "0", which needs each count to be zero. Four tasks are expected after an
// insert: initial task 1, fixture tasks 2 and 3, and the new one. The two default group rows cover
// both spellings of the flag, 'True' and 'true'. Deleting segment 1 must also remove 2 and 3,
// which hang on it through Previous_ID.
const SchemaCase kCases[] = {
    {"exception needs calendar", "INSERT INTO Calendar_Exceptions (Calendar_ID, Name, Time_Period_Start, Type) VALUES (99, 'x', '2024-01-01', 1);",
     "INSERT statement conflicted with COLUMN REFERENCE constraint [Calendar_Exceptions -> Calendars].", nullptr, nullptr},
    {"work week calendar update", "UPDATE Work_Weeks SET Calendar_ID = 99 WHERE ID = 1;",
     "UPDATE statement conflicted with COLUMN REFERENCE constraint [Work_Weeks -> Calendars].", nullptr, nullptr},
    {"calendar of project", "DELETE FROM Calendars WHERE ID = 1;",
     "DELETE statement conflicted with COLUMN REFERENCE constraint [Projects -> Calendars].", nullptr, nullptr},
    {"calendar of resource", "DELETE FROM Calendars WHERE ID = 6;",
     "DELETE statement conflicted with COLUMN REFERENCE constraint [Resources -> Calendars].", nullptr, nullptr},
    {"calendar of task", "UPDATE Tasks SET Calendar_ID = 5 WHERE ID = 3; DELETE FROM Calendars WHERE ID = 5;",
     "DELETE statement conflicted with COLUMN REFERENCE constraint [Tasks -> Calendars].", nullptr, nullptr},
    {"unused calendar cascades", "DELETE FROM Calendars WHERE ID = 5;", nullptr,
     "SELECT (SELECT COUNT(*) FROM Work_Weeks WHERE Calendar_ID = 5) + (SELECT COUNT(*) FROM Day_Calendars WHERE ID >= 29)"
     " + (SELECT COUNT(*) FROM Time_Shifts WHERE Day_Calendar_ID >= 29);", "0"},
    {"calendar key in use", "UPDATE Calendars SET ID = 10 WHERE ID = 4;",
     "UPDATE statement conflicted with COLUMN REFERENCE constraint [Work_Weeks -> Calendars].", nullptr, nullptr},
    {"task with subtasks", "DELETE FROM Tasks WHERE ID = 1;",
     "DELETE statement conflicted with COLUMN REFERENCE constraint [Tasks -> Tasks].", nullptr, nullptr},
    {"parent must exist", "UPDATE Tasks SET Parent_ID = NULL WHERE ID = 2;",
     "UPDATE statement conflicted with COLUMN REFERENCE constraint [Tasks -> Tasks].", nullptr, nullptr},
    {"leaf task cascades", "DELETE FROM Tasks WHERE ID = 2;", nullptr,
     "SELECT (SELECT COUNT(*) FROM Tasks_Attributes WHERE Task_ID = 2) + (SELECT COUNT(*) FROM Tasks_Linkage)"
     " + (SELECT COUNT(*) FROM Recurrent_Tasks) + (SELECT COUNT(*) FROM Assignments WHERE ID = 2)"
     " + (SELECT COUNT(*) FROM Time_Phased) + (SELECT COUNT(*) FROM Actual_Overtime_Work);", "0"},
    {"task calendar 0 needs none", "INSERT INTO Tasks (Parent_ID, Task_Number, Estimated_Flag, Milestone_Flag, Calendar_ID) VALUES (1, 9, 'false', 'false', 0);",
     nullptr, "SELECT COUNT(*) FROM Tasks;", "4"},
    {"task calendar must exist", "INSERT INTO Tasks (Parent_ID, Task_Number, Estimated_Flag, Milestone_Flag, Calendar_ID) VALUES (1, 9, 'false', 'false', 99);",
     "INSERT statement conflicted with COLUMN REFERENCE constraint [Tasks -> Calendars].", nullptr, nullptr},
    {"attributes task is fixed", "UPDATE Tasks_Attributes SET Task_ID = 3 WHERE Task_ID = 2;",
     "UPDATE of Task_ID column is not allowed on Tasks_Attributes table.", nullptr, nullptr},
    {"link needs successor", "INSERT INTO Tasks_Linkage (Predecessor_Task_ID, Successor_Task_ID) VALUES (2, 99);",
     "INSERT statement conflicted with COLUMN REFERENCE constraint [Tasks_Linkage -> Tasks].", nullptr, nullptr},
    {"resource calendar must exist", "INSERT INTO Resources (Resource_Number, Resource_Type, Calendar_ID) VALUES (5, 1, 99);",
     "INSERT statement conflicted with COLUMN REFERENCE constraint [Resources -> Calendars].", nullptr, nullptr},
    {"group of another resource", "INSERT INTO Assignments (Task_ID, Resource_ID, Rate_Group_ID) VALUES (3, 1, 2);",
     "INSERT statement conflicted with COLUMN REFERENCE constraint [Assignments -> Resource_Rate_Groups].", nullptr, nullptr},
    {"second default group", "INSERT INTO Resource_Rate_Groups (Resource_ID, Rate_Group_Name, Default_Flag) VALUES (1, 'X', 'True');",
     "INSERT statement violated the rule of 1 default rate group per resource.", nullptr, nullptr},
    {"second default group as bound", "UPDATE Resource_Rate_Groups SET Default_Flag = 'true' WHERE ID = 3;",
     "UPDATE statement violated the rule of 1 default rate group per resource.", nullptr, nullptr},
    {"group resource is fixed", "UPDATE Resource_Rate_Groups SET Resource_ID = 1 WHERE ID = 3;",
     "UPDATE of Resource_ID column is not allowed on Resource_Rate_Groups table.", nullptr, nullptr},
    {"resource change drops overtime", "UPDATE Assignments SET Resource_ID = 1, Rate_Group_ID = 1 WHERE ID = 2;", nullptr,
     "SELECT COUNT(*) FROM Actual_Overtime_Work;", "0"},
    {"group deletion cascades", "DELETE FROM Resource_Rate_Groups WHERE ID = 2;", nullptr,
     "SELECT (SELECT COUNT(*) FROM Resource_Rates) + (SELECT COUNT(*) FROM Assignments WHERE ID = 2) + (SELECT COUNT(*) FROM Time_Phased);", "0"},
    {"segment deletion follows the chain", "DELETE FROM Time_Phased WHERE ID = 1;", nullptr, "SELECT COUNT(*) FROM Time_Phased;", "0"},
    {"previous segment must exist", "UPDATE Time_Phased SET Previous_ID = 99 WHERE ID = 1;",
     "UPDATE statement conflicted with COLUMN REFERENCE constraint [Time_Phased -> Time_Phased bu].", nullptr, nullptr},
    {"segment key in use", "UPDATE Time_Phased SET ID = 10 WHERE ID = 1;",
     "UPDATE statement conflicted with COLUMN REFERENCE constraint [Time_Phased -> Time_Phased au].", nullptr, nullptr},
    {"view table needs view", "INSERT INTO View_Tables (View_ID, Table_Name, Selected_Flag) VALUES ('{w}', 'T', 'true');",
     "INSERT statement conflicted with COLUMN REFERENCE constraint [View_Tables -> View_Settings].", nullptr, nullptr},
    {"view deletion cascades", "DELETE FROM View_Settings;", nullptr,
     "SELECT (SELECT COUNT(*) FROM View_Tables) + (SELECT COUNT(*) FROM View_Tables_Settings);", "0"},
    {"day needs week or exception", "INSERT INTO Day_Calendars (Use_Base, Day_Number) VALUES (1, 1);",
     "The value entered for Work_Week_ID is not allowed.", nullptr, nullptr},
};

}  // namespace

// Runs each row of kCases against its own document, so a cascade in one case can't remove rows
// that a later case needs.
TEST(SqlSchema, ReferenceTriggers) {
    for (const SchemaCase &c : kCases) {
        SCOPED_TRACE(c.name);
        auto storage = newDocument();
        // The fixture adds to the initial rows, and the reference triggers already apply to it.
        // Its inserts therefore go parents first: calendar 6 before resource 2, rate group 2
        // before the assignment that uses it, segment 1 before segment 2.
        storage->ExecuteScript(QString::fromUtf8(kFixture));
        // Taken after the fixture, so the later comparison shows only what the tested statement
        // did.
        const QStringList before = dumpTables(*storage);
        try {
            storage->ExecuteScript(QString::fromUtf8(c.statement));
            // Reached only when nothing was thrown, so a row that names an error fails here.
            EXPECT_EQ(c.error, nullptr);
        } catch (const CSqlException &e) {
            // Has to stop the test, because a null error would turn into an empty string in the
            // next expectation, and every message starts with an empty string.
            ASSERT_NE(c.error, nullptr) << e.message().toStdString();
            EXPECT_TRUE(e.message().startsWith(QString::fromUtf8(c.error))) << e.message().toStdString();
            // An aborted statement changes nothing of its own.
            if (!QByteArray(c.statement).contains(';') || QByteArray(c.statement).count(';') == 1) {
                // Left out for scripts of several statements, since an earlier one may have taken
                // effect before the failure. "calendar of task" has two semicolons: its UPDATE
                // gives task 3 calendar 5, and only the DELETE after it is refused.
                EXPECT_EQ(dumpTables(*storage), before);
            }
        }
        // Stands outside the try block, so that an exception from the check query itself isn't
        // mistaken for the error the statement should raise.
        if (c.check) {
            EXPECT_EQ(scalar(*storage, QString::fromUtf8(c.check)).toString(), QString::fromUtf8(c.expected));
        }
    }
}

// Works on a new document without kFixture. The queries without a WHERE clause also prove how many
// rows a table starts with, because the whole list is compared.
TEST(SqlSchema, InitialRows) {
    auto storage = newDocument();
    // quote() puts text in quotes and leaves an SQL null bare, so 'NULL' here means that the
    // column holds the word as text. Ids go from 2 to 4: there is no calendar 3.
    EXPECT_EQ(rows(*storage, "SELECT ID, quote(Base_Calendar_ID), Name FROM Calendars ORDER BY ID;"),
              (QStringList{"1|'NULL'|Standard", "2|1|Unassigned", "4|'NULL'|24Hours", "5|'NULL'|NightShift"}));
    // This reference is what makes the deletion of calendar 1 fail in kCases.
    EXPECT_EQ(rows(*storage, "SELECT ID, Calendar_ID FROM Projects;"), QStringList{"1|1"});
    // Each week has the id of its calendar. The case that changes the key of calendar 4 is refused
    // because of week 4.
    EXPECT_EQ(rows(*storage, "SELECT ID, Calendar_ID FROM Work_Weeks ORDER BY ID;"), (QStringList{"1|1", "2|2", "4|4", "5|5"}));
    // The inner SELECT sorts the days before group_concat joins them. Week 2 owns seven days, 8 to
    // 14.
    EXPECT_EQ(rows(*storage, "SELECT group_concat(ID) FROM (SELECT ID FROM Day_Calendars WHERE Work_Week_ID = 2 ORDER BY ID);"),
              QStringList{"8,9,10,11,12,13,14"});
    // Sorted by rowid, not by time, so the shift that starts at 23:00 comes first and the one that
    // starts at midnight last.
    EXPECT_EQ(rows(*storage, "SELECT group_concat(start || '-' || finish, ' ') FROM (SELECT * FROM Time_Shifts WHERE Day_Calendar_ID = 30 ORDER BY rowid);"),
              QStringList{"23:00:00-00:00:00 04:00:00-08:00:00 00:00:00-03:00:00"});
    // A total over all days, so a shift added to or dropped from the initial data shows up even
    // where no other query looks.
    EXPECT_EQ(scalar(*storage, "SELECT COUNT(*) FROM Time_Shifts;").toInt(), 32);
    // The initial flags are spelled 'False' and 'True', while a bound bool is stored in lower
    // case. The closing bar means that the notes print as nothing.
    EXPECT_EQ(rows(*storage, "SELECT Task_Type, Constraint_Type, Priority, Estimated_Flag, Milestone_Flag, Duration_Display_Type, Task_Notes FROM Tasks;"),
              QStringList{"1|2|500|False|False|7|"});
    EXPECT_EQ(rows(*storage, "SELECT Task_ID, Expanded_Flag FROM Tasks_Attributes;"), QStringList{"1|True"});
    // The bare NULL is a real SQL null, unlike the quoted text in the calendars above.
    EXPECT_EQ(rows(*storage, "SELECT Resource_Type, Resource_Accrue_Type, Max_Units, quote(Resource_Hyperlink) FROM Resources;"),
              QStringList{"1|3|0|NULL"});
    // This group already is the default of resource 1, so the insert of a second default group in
    // kCases is refused.
    EXPECT_EQ(rows(*storage, "SELECT ID, Resource_ID, Rate_Group_Name, Default_Flag FROM Resource_Rate_Groups;"),
              QStringList{"1|1|Unassigned|True"});
    // Rate group 1 belongs to resource 1, as the trigger on Assignments demands.
    EXPECT_EQ(rows(*storage, "SELECT Task_ID, Resource_ID, Rate_Group_ID, Units, Assignment_Notes FROM Assignments;"),
              QStringList{"1|1|1|100|"});
}

// Feeds both scripts to the command line shell, which proves that they need nothing the
// application registers or prepares on its own connection.
TEST(SqlSchema, ScriptsRunInTheSqliteShell) {
    const QString shell = QStandardPaths::findExecutable("sqlite3");
    // findExecutable gives an empty string when the program isn't on the search path; the test is
    // then skipped, not failed.
    if (shell.isEmpty())
        GTEST_SKIP() << "sqlite3 shell not installed";
    // KVT_SQL_DIR must expand to a string literal, because QStringLiteral accepts nothing else.
    const QString dir = QStringLiteral(KVT_SQL_DIR);
    QProcess process;
    // The arguments run in order on one in-memory database: the schema, then the rows that need
    // its tables, then the count. With -bail the shell stops at the first error and exits with a
    // nonzero code.
    process.start(shell, {"-bail", ":memory:", ".read " + dir + "/Database.sql", ".read " + dir + "/DatabaseData.sql",
                          "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%';"});
    // False after 30 seconds, and also when the process never started.
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    // The count must be the only output, so a script that prints anything fails too. A table added
    // to the schema changes the 21; SQLite's internal tables are filtered out.
    EXPECT_EQ(process.readAllStandardOutput().trimmed(), "21");
}
