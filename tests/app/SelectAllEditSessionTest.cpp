// An edit typed with the whole sheet selected, as a person makes it: a cell clicked, Ctrl+A, F2,
// the value typed, Return. The plan is large enough (every column of some hundred rows selected)
// that a selection carried cell by cell through the sheet's new layout after the schedule would
// not let the edit land within the test's time.

#include "tests/app/PlanSession.h"
#include "tests/app/ProgressSession.h"

#include "engine/IDocument.h"
#include "engine/IScheduleEngine.h"
#include "fields/ColumnTypes.h"
#include "model/Duration.h"
#include "model/ITask.h"
#include "views/framework/document/MdiChild.h"
#include "views/sheet/gantt/BaseGanttSheetView.h"

#include <QItemSelectionModel>
#include <QTest>

#include <gtest/gtest.h>

using namespace kvt::test;

namespace {

constexpr int kTasks = 300;
constexpr int kEdited = 3;  // the task whose cell is typed into

struct WholeSheetEdit {
    const char *table;     // the View > Tables entry; null for the Gantt view's own table
    int column;            // field type of the cell typed into
    const char *typed;
    const char *shown;     // the cell's text once the edit has landed
};

}  // namespace

TEST(SelectAllEditSession, AnEditWithTheWholeSheetSelectedLandsInItsCellAlone) {
    const WholeSheetEdit edits[] = {
        {nullptr, ColumnType::Duration, "10d", "10 Day(s)"},
        {"Tracking", ColumnType::PercentComplete, "10", "10"},
    };
    for (const WholeSheetEdit &edit : edits) {
        SCOPED_TRACE(edit.table ? edit.table : "Gantt view");
        PlanSession session;
        ASSERT_TRUE(session.newPlan());
        session.addTasksOfADay(kTasks);
        if (edit.table)
            ASSERT_TRUE(showTable(session, QString::fromLatin1(edit.table)));
        CBaseGanttSheetView &sheet = *session.sheet();
        const int column = session.columnOf(edit.column);
        ASSERT_GE(column, 0);
        const int row = sheet.modelRowOfTaskId(session.task(kEdited)->GetID());
        ASSERT_GE(row, 0);
        const QString neighbours = sheetText(session, kEdited - 1, edit.column) + QLatin1Char('|') +
                                   sheetText(session, kEdited + 1, edit.column);

        QTest::mouseClick(sheet.viewport(), Qt::LeftButton, Qt::NoModifier, session.cellCenter(row, column));
        PlanSession::settle();
        session.key(Qt::Key_A, Qt::ControlModifier);
        const qsizetype cells = qsizetype(sheet.model()->rowCount()) * sheet.model()->columnCount();
        ASSERT_GE(sheet.model()->rowCount(), kTasks);
        ASSERT_EQ(sheet.selectionModel()->selectedIndexes().size(), cells) << "Ctrl+A selected a part of the sheet";
        session.key(Qt::Key_F2);
        session.typeHere(QString::fromLatin1(edit.typed));

        // The value is in its cell and the plan; the other tasks keep theirs; Return went on to the
        // cell below.
        EXPECT_EQ(sheetText(session, kEdited, edit.column), QLatin1String(edit.shown));
        EXPECT_EQ(sheetText(session, kEdited - 1, edit.column) + QLatin1Char('|') +
                      sheetText(session, kEdited + 1, edit.column),
                  neighbours);
        EXPECT_EQ(sheet.currentIndex(), sheet.model()->index(row + 1, column));
        EXPECT_TRUE(session.boxes.shown().isEmpty());
        EXPECT_EQ(session.savedCopyDisagreement(session.dir.file(QStringLiteral("saved.kvt"))), "");
    }
}
