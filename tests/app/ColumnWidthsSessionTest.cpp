// The widths of the sheet's columns on the real main window: a column the user narrowed by dragging
// its header's edge keeps that width while the plan is edited and after it is saved and opened
// again; the other columns widen to their texts as soon as the sheet shows them, in a plan never
// reopened too (a task's long name, the Tracking table's actual dates).

#include "tests/app/ProgressSession.h"

#include "fields/ColumnTypes.h"
#include "model/ITask.h"
#include "views/sheet/gantt/BaseGanttSheetView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMouseEvent>
#include <QStyle>
#include <QTest>

using namespace kvt::test;

namespace {

constexpr int kNameColumn = 0x0003;
constexpr int kStartColumn = 0x0016;
constexpr int kFinishColumn = 0x0017;

// Whether the cell's text shows whole: the item delegate keeps a focus frame margin on each side.
::testing::AssertionResult textFits(const CBaseTableView &sheet, int row, int column) {
    const QModelIndex cell = sheet.model()->index(row, column);
    const QString text = cell.data(Qt::DisplayRole).toString();
    if (text.isEmpty())
        return ::testing::AssertionFailure() << "the cell shows no text";
    const QVariant font = cell.data(Qt::FontRole);
    const QFontMetrics metrics(font.canConvert<QFont>() ? font.value<QFont>() : sheet.font());
    const int margins = 2 * (sheet.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &sheet) + 1);
    const int needed = metrics.horizontalAdvance(text) + margins;
    if (sheet.columnWidth(column) >= needed)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << '"' << text.toStdString() << "\" needs " << needed << " px, the column is "
                                         << sheet.columnWidth(column) << " px wide";
}

// The left button drags the right edge of the column's header section by dx pixels.
void dragColumnEdge(CBaseTableView &sheet, int column, int dx) {
    QHeaderView &header = *sheet.horizontalHeader();
    const int edge = header.sectionViewportPosition(column) + header.sectionSize(column) - 1;
    const int y = header.height() / 2;
    QTest::mousePress(header.viewport(), Qt::LeftButton, {}, QPoint(edge, y));
    for (int step = 1; step <= 4; ++step) {
        const QPointF at(edge + dx * step / 4, y);
        QMouseEvent move(QEvent::MouseMove, at, header.viewport()->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(header.viewport(), &move);
    }
    QTest::mouseRelease(header.viewport(), Qt::LeftButton, {}, QPoint(edge + dx, y));
    PlanSession::settle();
}

int rowOf(PlanSession &session, int taskNumber) {
    ITask *task = session.task(taskNumber);
    return task ? session.sheet()->modelRowOfTaskId(task->GetID()) : -1;
}

}  // namespace

TEST(ColumnWidthsSession, ANarrowedColumnKeepsItsWidthAndTheOthersFitTheirTexts) {
    PlanSession session;
    ASSERT_TRUE(session.newPlan());
    const int name = session.columnOf(kNameColumn);
    ASSERT_GE(name, 0);
    session.typeInto(1, name, QStringLiteral("Excavate the building pit and carry the soil to the depot"));
    session.typeInto(2, name, QStringLiteral("Pour"));
    ASSERT_NE(session.task(2), nullptr);
    // The long name shows whole in the plan as typed, before any reopening.
    EXPECT_TRUE(textFits(*session.sheet(), rowOf(session, 1), name));

    // The user narrows the Name column: it stays so while the plan is edited.
    dragColumnEdge(*session.sheet(), name, -100);
    const int narrowed = session.sheet()->columnWidth(name);
    EXPECT_FALSE(textFits(*session.sheet(), rowOf(session, 1), name));
    session.typeInto(3, name, QStringLiteral("Build the walls of the ground floor with the bricks"));
    ASSERT_NE(session.task(3), nullptr);
    EXPECT_EQ(session.sheet()->columnWidth(name), narrowed);

    // Saved and opened again: the narrowed width comes back, the other columns show their texts.
    const QString saved = session.dir.file(QStringLiteral("widths.kvt"));
    session.files->answers << saved;
    session.key(Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(QFileInfo::exists(saved));
    ASSERT_TRUE(session.openPlan(saved));
    PlanSession::settle();
    EXPECT_EQ(session.sheet()->columnWidth(session.columnOf(kNameColumn)), narrowed);
    for (int field : {int(ColumnType::Duration), kStartColumn, kFinishColumn})
        EXPECT_TRUE(textFits(*session.sheet(), rowOf(session, 1), session.columnOf(field))) << field;
    EXPECT_TRUE(session.boxes.shown().isEmpty());
}

TEST(ColumnWidthsSession, TheTrackingTableOfANewPlanShowsItsActualDatesWhole) {
    PlanSession session;
    ASSERT_TRUE(session.newPlan());
    session.typeInto(1, session.columnOf(kNameColumn), QStringLiteral("Dig"));
    ASSERT_NE(session.task(1), nullptr);
    recordProgress(session, 1, "action_100_percent");
    ASSERT_TRUE(showTable(session, QStringLiteral("Tracking")));
    for (int field : {kActualStartColumn, kActualFinishColumn}) {
        const int column = session.columnOf(field);
        ASSERT_GE(column, 0) << field;
        ASSERT_FALSE(session.sheet()->isColumnHidden(column)) << field;
        EXPECT_TRUE(textFits(*session.sheet(), rowOf(session, 1), column)) << field;
    }
}
