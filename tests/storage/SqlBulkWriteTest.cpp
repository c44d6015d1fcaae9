// Bulk writing: reference checks set aside while bulk writing (the rows written meanwhile are checked
// at once when the checks resume, with the error the per-row trigger raises) and rows written many
// to a statement (CSqlBatchInsert).

#include "SqlTestSupport.h"

#include "storage/SqlBatchInsert.h"
#include "storage/SqlException.h"

#include <gtest/gtest.h>

#include <optional>

using namespace kvt::test;

namespace {

// The schema's triggers, name and text, to compare before and after.
QStringList triggers(CSqlStorage &storage) {
    return rows(storage, "SELECT name, sql FROM sqlite_master WHERE type = 'trigger' ORDER BY name;");
}

// The error a script throws, if any.
std::optional<CSqlException> failureOf(const std::function<void()> &run) {
    try {
        run();
    } catch (const CSqlException &error) {
        return error;
    }
    return std::nullopt;
}

struct InsertCase {
    const char *table;
    const char *insert;  // a row with a reference to a missing row, or none to a row that exists
    bool refused;
};

// Calendar 1, resource 1 with its rate group and task 1 exist in a new document.
const InsertCase kInserts[] = {
    {"Tasks_Linkage", "INSERT INTO Tasks_Linkage (Predecessor_Task_ID, Successor_Task_ID) VALUES (999, 1);", true},
    {"Tasks_Linkage", "INSERT INTO Tasks_Linkage (Predecessor_Task_ID, Successor_Task_ID) VALUES (1, 999);", true},
    {"Tasks", "INSERT INTO Tasks (Parent_ID, Task_Number, Estimated_Flag, Milestone_Flag, Calendar_ID) "
              "VALUES (1, 5, 0, 0, 999);", true},
    {"Tasks", "INSERT INTO Tasks (Parent_ID, Task_Number, Estimated_Flag, Milestone_Flag, Calendar_ID) "
              "VALUES (1, 5, 0, 0, NULL);", false},
    {"Tasks_Attributes", "INSERT INTO Tasks_Attributes (Task_ID) VALUES (999);", true},
    {"Assignments", "INSERT INTO Assignments (Task_ID, Resource_ID, Rate_Group_ID) "
                    "SELECT 999, Resource_ID, ID FROM Resource_Rate_Groups LIMIT 1;", true},
    // A check of another shape than a missing row by its key: the rate group must be the resource's.
    {"Assignments", "INSERT INTO Tasks (ID, Parent_ID, Task_Number, Estimated_Flag, Milestone_Flag) "
                    "VALUES (60, 1, 60, 0, 0); INSERT INTO Assignments (Task_ID, Resource_ID, Rate_Group_ID) "
                    "SELECT 60, Resource_ID, ID + 1000 FROM Resource_Rate_Groups LIMIT 1;", true},
    {"Time_Phased", "INSERT INTO Time_Phased (Assignment_ID, Time_Type, Duration, Load, Load_Units) "
                    "VALUES (999, 1, 60, 60, 1);", true},
};

}  // namespace

TEST(SqlReferenceChecks, RowsWrittenWhileSetAsideFailAsTheirInsertWouldAndTheTriggersReturn) {
    for (const InsertCase &c : kInserts) {
        SCOPED_TRACE(c.insert);
        auto storage = newDocument();
        const QStringList before = triggers(*storage);
        const QStringList table{QString::fromLatin1(c.table)};
        // Row by row, as every write outside a bulk write is checked.
        storage->BeginBulkWrite();
        const std::optional<CSqlException> perRow = failureOf([&] { storage->ExecuteScript(c.insert); });
        EXPECT_EQ(perRow.has_value(), c.refused);
        storage->EndBulkWrite(false);

        storage->BeginBulkWrite();
        storage->SuspendReferenceChecks(table);
        EXPECT_NO_THROW(storage->ExecuteScript(c.insert));  // nothing checks the row yet
        const std::optional<CSqlException> atOnce = failureOf([&] { storage->ResumeReferenceChecks(table); });
        ASSERT_EQ(atOnce.has_value(), c.refused);
        if (perRow && atOnce) {
            EXPECT_EQ(atOnce->code(), perRow->code());
            EXPECT_EQ(atOnce->message(), perRow->message());
        }
        EXPECT_EQ(triggers(*storage), before);
        // Checked row by row again.
        EXPECT_EQ(failureOf([&] { storage->ExecuteScript(c.insert); }).has_value(), c.refused);
        storage->EndBulkWrite(false);
        EXPECT_EQ(triggers(*storage), before);
    }
}

TEST(SqlReferenceChecks, AreRunByTheCommitAndComeBackWithARollback) {
    auto storage = newDocument();
    const QStringList before = triggers(*storage);
    const QStringList links{QStringLiteral("Tasks_Linkage")};
    // A commit with the checks still set aside runs them first: a failure keeps nothing and the
    // bulk write stays open for its rollback.
    storage->BeginBulkWrite();
    storage->SuspendReferenceChecks(links);
    EXPECT_NE(triggers(*storage), before);
    storage->ExecuteScript("INSERT INTO Tasks_Linkage (Predecessor_Task_ID, Successor_Task_ID) VALUES (999, 1);");
    EXPECT_THROW(storage->EndBulkWrite(true), CSqlException);
    EXPECT_TRUE(storage->IsBulkWrite());
    storage->EndBulkWrite(false);
    EXPECT_EQ(scalar(*storage, "SELECT COUNT(*) FROM Tasks_Linkage;").toInt(), 0);
    EXPECT_EQ(triggers(*storage), before);

    // A rollback with the checks set aside brings the triggers back with the rows.
    storage->BeginBulkWrite();
    storage->SuspendReferenceChecks(links);
    storage->ExecuteScript("INSERT INTO Tasks_Linkage (Predecessor_Task_ID, Successor_Task_ID) VALUES (999, 1);");
    storage->EndBulkWrite(false);
    EXPECT_EQ(triggers(*storage), before);
    EXPECT_THROW(storage->ExecuteScript("INSERT INTO Tasks_Linkage (Predecessor_Task_ID, Successor_Task_ID) "
                                        "VALUES (999, 1);"),
                 CSqlException);

    // Outside a bulk write, or twice for a table, is a mistake of the caller.
    EXPECT_THROW(storage->SuspendReferenceChecks(links), std::logic_error);
    storage->BeginBulkWrite();
    storage->SuspendReferenceChecks(links);
    EXPECT_THROW(storage->SuspendReferenceChecks(links), std::logic_error);
    EXPECT_THROW(storage->SuspendReferenceChecks({QStringLiteral("NoSuchTable")}), std::invalid_argument);
    storage->EndBulkWrite(true);
    EXPECT_EQ(triggers(*storage), before);
}

TEST(SqlBatchInsert, WritesManyRowsAStatementWithConsecutiveIdsAndFailsAsOneRowWould) {
    auto storage = newDocument();
    const QStringList columns{QStringLiteral("Base_Calendar_ID"), QStringLiteral("Name")};
    // More rows than one statement takes, and a tail.
    const int count = CSqlBatchInsert::kRowsPerStatement * 2 + 5;
    const qint64 before = scalar(*storage, "SELECT MAX(ID) FROM Calendars;").toLongLong();
    CSqlBatchInsert rows(storage.get(), QStringLiteral("Calendars"), columns);
    for (int i = 0; i < count; ++i)
        rows.add({qint64(1), QStringLiteral("Calendar %1").arg(i)});
    EXPECT_EQ(rows.queued(), std::size_t(count));
    const qint64 first = rows.flush();
    EXPECT_EQ(first, before + 1);
    EXPECT_EQ(rows.queued(), 0u);
    EXPECT_EQ(scalar(*storage, QStringLiteral("SELECT Name FROM Calendars WHERE ID = %1;").arg(first + count - 1)).toString(),
              QStringLiteral("Calendar %1").arg(count - 1));
    EXPECT_EQ(rows.flush(), 0);  // nothing queued

    // A refused row throws what writing it alone throws, and the rows before it are written.
    const auto failure = [&](const std::function<void()> &write) -> QString {
        try {
            write();
        } catch (const CSqlException &error) {
            return error.message();
        }
        return QString();
    };
    const QString linkColumns = QStringLiteral("Predecessor_Task_ID, Successor_Task_ID, Linkage_Type");
    const QString alone = failure([&] {
        CSqlQueryPtr q = storage->GetQuery(
            QStringLiteral("INSERT INTO Tasks_Linkage (%1) VALUES (:Predecessor_Task_ID, :Successor_Task_ID, "
                           ":Linkage_Type);").arg(linkColumns));
        q->bindValue(":Predecessor_Task_ID", 1);
        q->bindValue(":Successor_Task_ID", 1);
        q->bindValue(":Linkage_Type", 7);
        q->execute();
    });
    ASSERT_FALSE(alone.isEmpty());
    CSqlBatchInsert links(storage.get(), QStringLiteral("Tasks_Linkage"), linkColumns.split(QStringLiteral(", ")));
    storage->ExecuteScript("INSERT INTO Tasks (ID, Parent_ID, Task_Number, Estimated_Flag, Milestone_Flag) VALUES "
                           "(50, 1, 50, 0, 0), (51, 1, 51, 0, 0);");
    links.add({qint64(50), qint64(51), qint64(1)});
    links.add({qint64(1), qint64(1), qint64(7)});
    EXPECT_EQ(failure([&] { links.flush(); }), alone);
    EXPECT_EQ(scalar(*storage, "SELECT COUNT(*) FROM Tasks_Linkage;").toInt(), 1);
}
