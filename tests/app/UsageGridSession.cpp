/*
 * Drives the main window with mouse and key events and finds the grid cells that a session edits.
 * A session brings up a usage view group by its tool box button, takes sheet and grid from its two
 * halves, then looks up a cell and types into it. Nothing is kept between calls, so a cell can be
 * looked up afresh after an edit.
 */
#include "tests/app/UsageGridSession.h"

#include "app/mainwindow/MainWindowToolBox.h"
#include "model/ICalendar.h"
#include "model/ITask.h"
#include "views/framework/ViewGroup.h"
#include "views/framework/document/MdiChild.h"
#include "views/sheet/table/BaseTableView.h"
#include "views/timephased/BaseUsageTimesModel.h"
#include "views/timephased/BaseUsageTimesView.h"
#include "views/timephased/BaseUsageView.h"
#include "views/timephased/IUsageModelInterface.h"
#include "views/timephased/ModelSection.h"
#include "widgets/ToolButtonEx.h"

#include <QApplication>
#include <QDateTime>
#include <QTest>

namespace kvt::test {

bool clickViewButton(PlanSession &session, const QUuid &id) {
    auto *box = session.window().findChild<CMainWindowToolBox *>();
    QToolButtonEx *button = box ? box->viewButton(id) : nullptr;
    if (!button)
        return false;
    QTest::mouseClick(button, Qt::LeftButton);
    PlanSession::settle();
    return session.child() && session.child()->activeViewId() == id;
}

CViewGroup *openViewGroup(PlanSession &session, const QUuid &id) {
    if (!clickViewButton(session, id))
        return nullptr;
    return dynamic_cast<CViewGroup *>(session.child()->activeView());
}

CBaseTableView *shownSheet(PlanSession &session) {
    QWidget *view = session.child()->activeView();
    if (auto *group = dynamic_cast<CViewGroup *>(view))
        return dynamic_cast<CBaseTableView *>(group->firstView());
    return dynamic_cast<CBaseTableView *>(view);
}

// Goes from assignment to sheet row to grid row, because one sheet row can have several detail
// rows in the grid. The first match wins at each step.
QModelIndex workCellOf(CBaseUsageView &sheet, CBaseUsageTimesView &grid, const DBOID &assignment, const QDate &day) {
    CBaseUsageTimesModel &times = *grid.usageModel();
    int sheetRow = -1;
    for (int row = 0; row < sheet.model()->rowCount() && sheetRow < 0; ++row)
        if (sheet.rowKind(row) == UsageAssignmentRow && sheet.rowObjectId(row) == assignment)
            sheetRow = row;
    if (sheetRow < 0)
        return {};
    int column = -1;
    // Compares only the column's start, so a day in the middle of a longer column finds nothing.
    for (int c = 0; c < times.columnCount() && column < 0; ++c)
        if (times.columnStart(c).date() == day)
            column = c;
    for (int row = 0; row < times.rowCount() && column >= 0; ++row)
        if (times.sheetRowOfRow(row) == sheetRow && times.detailKindOfRow(row) == WorkSection)
            return times.index(row, column);
    return {};
}

void typeIntoGridCell(CBaseUsageTimesView &grid, const QModelIndex &cell, const QString &text) {
    // An off-screen cell has its centre outside the viewport, where the click would miss it.
    grid.scrollTo(cell);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, grid.visualRect(cell).center());
    PlanSession::settle();
    // The focus is asked for again at each key: once a key opens a cell editor, the rest must go
    // there.
    for (const QChar c : text) {
        QTest::keyClicks(QApplication::focusWidget() ? QApplication::focusWidget() : grid.viewport(), QString(c));
        QCoreApplication::processEvents();
    }
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : grid.viewport(), Qt::Key_Return);
    PlanSession::settle();
}

QDate workingDayOf(const ITask &task, int n) {
    const ICalendar *calendar = task.GetCalendar();
    QDate day = task.GetStart().date();
    // Days without work time never reach ++found. With weekends off, a Friday start and n = 1:
    // Friday makes found 0, Monday makes it 1 and is returned. Without a calendar the start date
    // itself comes back.
    for (int found = -1; calendar && day.isValid(); day = day.addDays(1)) {
        const QDateTime from(day, QTime(0, 0), Qt::UTC);
        if (calendar->workTimeBetween(from, from.addDays(1)).value() > 0 && ++found == n)
            return day;
    }
    return day;
}

}  // namespace kvt::test
