// Pasted task records are written as whole rows inside the paste's bulk edit. What they leave must
// be what adding each task and setting its fields one by one left: every stored row the same (the
// new rows' identifiers too), for every field of a record, in each outline place a paste can land
// (under an expanded or a collapsed summary, beside a task, at the end), and the same refusals
// with the same messages, leaving nothing behind.

#include "LiveDocumentFixture.h"
#include "SheetDocumentFixture.h"

#include "commands/UndoStackMacroGuard.h"
#include "engine/BulkEditScope.h"
#include "engine/CalendarErrors.h"
#include "model/IResource.h"
#include "model/ITask.h"
#include "storage/MessageError.h"
#include "views/sheet/clipboard/RecordPaste.h"
#include "views/sheet/models/TaskSheetModel.h"

#include <QHash>
#include <QSignalBlocker>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <limits>
#include <optional>

using namespace kvt::test;

namespace {

// The paste as it was made before rows were written whole: each task added, then each field set.
int pasteFieldByField(LiveDocument &plan, const QList<CTaskRecord> &records, int first) {
    IScheduleEngine *engine = &plan.engine();
    CUndoStackMacroGuard macro(&plan.undoStack(), QStringLiteral("Paste Task(s)"));
    QSignalBlocker blocker(&plan.engine());
    QHash<qint32, DBOID> copies;
    if (!records.isEmpty() && plan.project().GetLastTaskNumber() >= first)
        engine->shiftTaskNumbers(first, int(records.size()));
    CBulkEditScope bulk(engine, QStringLiteral("Paste Task(s)"));
    int number = first;
    for (const CTaskRecord &r : records) {
        ITask &task = *engine->addTask(number++);
        task.SetName(r.name);
        task.SetNotes(r.notes);
        task.SetHyperlink(r.hyperlink);
        task.SetHyperlinkAddress(r.hyperlinkAddress);
        task.SetHyperlinkSubAddress(r.hyperlinkSubAddress);
        task.SetTaskType(ETaskType(r.taskType));
        task.SetPriority(r.priority);
        task.SetEstimated(r.estimated);
        task.SetMilestone(r.milestone);
        task.SetExpanded(r.expanded);
        task.SetRollup(r.rollup);
        task.SetDurationFormat(DurationType(EDurationType(r.durationFormat)));
        task.SetFixedCostAccrual(EAccrueAtType(r.fixedCostAccrual));
        task.SetFixedCost(r.fixedCost);
        task.SetDuration(Duration(r.durationSeconds), true);
        task.SetConstraintType(ETaskConstraintType(r.constraintType));
        if (r.constraintDate.isValid())
            task.SetConstraintDate(r.constraintDate);
        copies.insert(r.id, task.GetID());
    }
    for (const CTaskRecord &r : records)
        if (copies.contains(r.parentId) && r.parentId != r.id)
            plan.project().GetTask(copies.value(r.id))->SetParent(copies.value(r.parentId));
    bulk.commit();
    return int(records.size());
}

// The first row where two lists of stored rows part, for the failure message.
std::string firstDifference(const QStringList &a, const QStringList &b) {
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        const QString left = i < a.size() ? a[i] : QStringLiteral("(none)");
        const QString right = i < b.size() ? b[i] : QStringLiteral("(none)");
        if (left != right)
            return (left + QLatin1String("\n  instead of  ") + right).toStdString();
    }
    return {};
}

// Tasks A..G, B a summary over C and D, F a summary over G.
struct Plan : LiveDocument {
    explicit Plan(bool collapsed) {
        addTasks(7);
        task(3)->SetParent(id(2));
        task(4)->SetParent(id(2));
        task(7)->SetParent(id(6));
        if (collapsed) {
            task(2)->SetExpanded(false);
            task(6)->SetExpanded(false);
        }
        settle();
        undoStack().clear();
    }
};

// Records with every field away from a new task's values, and the shapes the duration edit
// treats apart: no duration, a milestone with a duration, a summary, a parent not pasted.
QList<CTaskRecord> variedRecords() {
    QList<CTaskRecord> records;
    auto add = [&](qint32 id, qint32 parent, const QString &name, qint32 hours) -> CTaskRecord & {
        CTaskRecord r;
        r.id = id;
        r.parentId = parent;
        r.number = int(records.size()) + 1;
        r.name = name;
        r.durationSeconds = hours * 3600;
        records << r;
        return records.last();
    };
    add(200, 1, QStringLiteral("Summary"), 8).expanded = false;
    CTaskRecord &full = add(201, 200, QStringLiteral("Full"), 20);
    full.notes = QStringLiteral("notes");
    full.hyperlink = QStringLiteral("text");
    full.hyperlinkAddress = QStringLiteral("https://example.org/a");
    full.hyperlinkSubAddress = QStringLiteral("part");
    full.taskType = 2;
    full.priority = 900;
    full.estimated = true;
    full.rollup = true;
    full.durationFormat = 3;
    full.fixedCostAccrual = 1;
    full.fixedCost = 1234.5;
    full.constraintType = 7;  // must start on
    full.constraintDate = QDateTime(QDate(2031, 5, 6), QTime(9, 30), Qt::UTC);
    add(202, 200, QStringLiteral("Zero"), 0);
    add(203, 200, QStringLiteral("Milestone with a duration"), 16).milestone = true;
    add(204, 9999, QStringLiteral("Parent not pasted"), 4).constraintType = 1;  // as late as possible
    add(205, 205, QStringLiteral("Own parent"), 12).constraintType = 3;
    CTaskRecord &dated = add(206, 1, QStringLiteral("Dated"), 8);
    dated.constraintType = 3;
    dated.constraintDate = QDateTime(QDate(2029, 1, 2), QTime(13, 0), Qt::UTC);
    add(207, 1, QString(), 24).constraintType = 6;  // finish no later than, no date
    return records;
}

TEST(RecordPasteRows, WholeRowsStoreWhatFieldByFieldEditsStored) {
    for (const bool collapsed : {false, true}) {
        for (const int first : {1, 3, 5, 7, 8, 9}) {
            SCOPED_TRACE(testing::Message() << "collapsed " << collapsed << ", at " << first);
            Plan byFields(collapsed);
            Plan whole(collapsed);
            ASSERT_EQ(byFields.allRows(), whole.allRows());
            const QStringList before = whole.allRows();
            pasteFieldByField(byFields, variedRecords(), first);
            ASSERT_EQ(pasteTaskRecords(*whole.document, variedRecords(), first), 8);
            byFields.settle();
            whole.settle();
            const QStringList rows = whole.allRows();
            const QStringList expected = byFields.allRows();
            EXPECT_TRUE(rows == expected) << firstDifference(rows, expected);
            whole.expectEqualsFreshLoad();
            EXPECT_EQ(whole.task(first + 1)->GetParentID(), whole.id(first));
            whole.undoStack().undo();
            EXPECT_TRUE(whole.allRows() == before) << firstDifference(whole.allRows(), before);
            whole.expectEqualsFreshLoad();
        }
    }
}

// Each bad value is refused with the message the field edit gave, and the document is left as
// it was, without an undo step.
TEST(RecordPasteRows, RefusedValuesGiveTheFieldEditsMessagesAndLeaveNothing) {
    const auto message = [](const std::function<void()> &paste) {
        try {
            paste();
        } catch (const CMessageError &error) {
            return error.message();
        } catch (const std::exception &error) {
            return QString::fromUtf8(error.what());
        }
        return QStringLiteral("no refusal");
    };
    const std::vector<std::function<void(CTaskRecord &)>> faults = {
        [](CTaskRecord &r) { r.priority = 1001; },
        [](CTaskRecord &r) { r.priority = -1; },
        [](CTaskRecord &r) { r.durationFormat = 0; },
        [](CTaskRecord &r) { r.fixedCost = std::numeric_limits<double>::infinity(); },
        [](CTaskRecord &r) { r.durationSeconds = std::numeric_limits<qint32>::max(); },
    };
    for (std::size_t i = 0; i < faults.size(); ++i) {
        SCOPED_TRACE(i);
        QList<CTaskRecord> records = variedRecords();
        faults[i](records[3]);
        Plan byFields(false);
        Plan whole(false);
        const QStringList before = whole.allRows();
        const QString expected = message([&] { pasteFieldByField(byFields, records, 3); });
        EXPECT_NE(expected, QStringLiteral("no refusal"));
        // The paste's own words for a duration the calendar cannot hold; the edits' otherwise.
        const QString got = message([&] { pasteTaskRecords(*whole.document, records, 3); });
        if (expected == workingTimeAbsentMessage())
            EXPECT_TRUE(got.contains(QStringLiteral("\"Milestone with a duration\" is 596523.2353"))) << got.toStdString();
        else
            EXPECT_EQ(got, expected);
        whole.settle();
        EXPECT_TRUE(whole.allRows() == before) << firstDifference(whole.allRows(), before);
        EXPECT_EQ(whole.undoStack().count(), 0);
        whole.expectEqualsFreshLoad();
    }
}

// Lines of text pasted into the names of empty rows (the last of them after a gap), as the task
// sheet's paste writes them: inside the paste's bulk edit each task is added whole with its name;
// outside one each is added and named by the usual edits. Both leave the same rows, under an
// expanded and a collapsed summary alike, and the bulk one undoes in one step.
TEST(RecordPasteRows, TextLinesPastedIntoEmptyRowsStoreWhatTheUsualEditsStored) {
    const auto paste = [](Plan &plan, bool bulkEdit) {
        CTestCallDispatcher calls;
        CTaskSheetModel model(nullptr, plan.document.get());
        model.initCustomColumns();
        const int name = model.columns().positionOf(0x0003);
        CUndoStackMacroGuard macro(&plan.undoStack(), QStringLiteral("Paste Cell(s)"));
        std::optional<CBulkEditScope> bulk;
        if (bulkEdit)
            bulk.emplace(&plan.engine(), QStringLiteral("Paste Cell(s)"));
        CTaskSheetModel::setNotPastingCells(false);
        for (const int row : {8, 9, 10, 12})
            model.setData(model.index(row, name), QStringLiteral("Line %1").arg(row), Qt::EditRole);
        QCoreApplication::processEvents();
        CTaskSheetModel::setNotPastingCells(true);
        if (bulk)
            bulk->commit();
        plan.engine().recalculate();
    };
    for (const bool collapsed : {false, true}) {
        SCOPED_TRACE(collapsed);
        Plan usual(collapsed);
        Plan whole(collapsed);
        const QStringList before = whole.allRows();
        paste(usual, false);
        paste(whole, true);
        usual.settle();
        whole.settle();
        ASSERT_NE(whole.task(12), nullptr);
        EXPECT_EQ(whole.task(12)->GetName(), QStringLiteral("Line 12"));
        const QStringList rows = whole.allRows();
        const QStringList expected = usual.allRows();
        EXPECT_TRUE(rows == expected) << firstDifference(rows, expected);
        whole.expectEqualsFreshLoad();
        EXPECT_EQ(whole.undoStack().count(), 1);
        whole.undoStack().undo();
        EXPECT_TRUE(whole.allRows() == before) << firstDifference(whole.allRows(), before);
        whole.expectEqualsFreshLoad();
    }
}

}  // namespace
