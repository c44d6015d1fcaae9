// CTaskRowInsert writing many tasks: rows of known IDs written many to a statement hold what one
// at a time writes, and a row the database refuses fails as it does alone.

#include "../storage/SqlTestSupport.h"

#include "commands/TaskRowInsert.h"
#include "model/TaskRecord.h"
#include "storage/SqlException.h"

#include <gtest/gtest.h>

using namespace kvt::test;

namespace {

TaskRecord record(int id, int number) {
    TaskRecord task;
    task.id = DBOID(id);
    task.number = number;
    task.name = QStringLiteral("Task %1").arg(number);
    task.constraintDate = QDateTime(QDate(2031, 1, 6), QTime(8, 0), Qt::UTC);
    task.expanded = number % 50 != 0;  // a run of attribute rows broken once
    return task;
}

const QString kTaskColumns = QStringLiteral(
    "SELECT t.ID, Parent_ID, Task_Number, Task_Name, Constraint_Date, Priority, Estimated_Flag, Expanded_Flag "
    "FROM Tasks t JOIN Tasks_Attributes a ON a.Task_ID = t.ID WHERE t.ID >= 100 ORDER BY t.ID;");

}  // namespace

TEST(TaskRowInsert, RowsWrittenManyAStatementHoldWhatOneAtATimeWrites) {
    constexpr int count = 75;  // two full statements and a tail
    auto one = newDocument();
    auto many = newDocument();
    {
        CTaskRowInsert single(one.get());
        CTaskRowInsert batched(many.get(), true);
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(single.insert(record(100 + i, 10 + i)), DBOID(100 + i));
            EXPECT_EQ(batched.insert(record(100 + i, 10 + i)), DBOID(100 + i));
        }
        batched.writeQueued();
    }
    const QStringList written = rows(*one, kTaskColumns);
    EXPECT_EQ(written.size(), count);
    EXPECT_EQ(rows(*many, kTaskColumns), written);
}

TEST(TaskRowInsert, ARefusedRowInAStatementFailsAsItDoesAloneAfterTheRowsBeforeIt) {
    TaskRecord refused = record(140, 50);
    refused.priority = 2000;  // out of the column's range
    refused.expanded = true;  // in the run of the rows before it
    QString alone;
    try {
        auto document = newDocument();
        CTaskRowInsert(document.get()).insert(refused);
    } catch (const CSqlException &error) {
        alone = error.message();
    }
    ASSERT_FALSE(alone.isEmpty());

    auto document = newDocument();
    CTaskRowInsert batched(document.get(), true);
    QString together;
    try {
        for (int i = 0; i < 40; ++i)
            batched.insert(i == 40 - 1 ? refused : record(101 + i, 11 + i));
        batched.writeQueued();
    } catch (const CSqlException &error) {
        together = error.message();
    }
    EXPECT_EQ(together, alone);
    // The rows before it were written (the full statement before it and its own up to it).
    EXPECT_EQ(scalar(*document, "SELECT COUNT(*) FROM Tasks WHERE ID > 100;").toInt(), 39);
}
