// The calendar view shown offscreen on a real document and driven with mouse, wheel and keys on
// its grid: adding, linking, moving and resizing tasks by dragging, selecting, deleting, scrolling
// by weeks, refreshing while hidden, and printing to a picture; days off and working exception
// days of a calendar made in the test in their colours.

#include "CalendarFixture.h"

#include "engine/IDocument.h"
#include "model/CalendarTypes.h"
#include "model/ICalendar.h"
#include "print/IPrintable.h"
#include "storage/IConfig.h"
#include "tests/support/RecordingSinks.h"
#include "views/calendar/CalendarModel.h"
#include "views/calendar/CalendarTableView.h"
#include "views/calendar/CalendarView.h"
#include "views/calendar/RenderArea.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPicture>
#include <QScrollBar>
#include <QTest>
#include <QUndoStack>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace kvt::test;

namespace {

struct CalendarViewTest : ::testing::Test {
    CalendarDocument doc;
    std::unique_ptr<CCalendarView> view;

    // Shows the view over the week of 4 January 2027 once the tasks are in.
    void open() {
        view = std::make_unique<CCalendarView>();
        view->initView(doc.document.get());
        view->resize(1200, 900);
        view->show();
        LiveDocument::settle();
        view->model()->OnShowSummaryTask();
        paint();
    }
    CCalendarTableView &table() { return *view->tableView(); }
    CCalendarModel &model() { return *view->model(); }
    // Paints the grid so that the bars' extents are recorded.
    void paint() {
        LiveDocument::settle();
        table().viewport()->grab();
    }
    // The point in the cell of the date at the fraction of the day on the level's band (or y in
    // the row when given as a negative level: -1 the date strip).
    QPoint at(const QDate &date, float fraction, int level) {
        const qint64 days = model().startDate().daysTo(date);
        const int row = int(days / 7);
        const int column = int(days % 7);
        const int x = table().columnViewportPosition(column) + int(fraction * float(table().columnWidth(column)));
        const int y = table().rowViewportPosition(row) + (level < 0 ? 10 : 20 * level + 30);
        return QPoint(x, y);
    }
    void send(QEvent::Type type, QPoint point, Qt::MouseButton button, Qt::MouseButtons held,
              Qt::KeyboardModifiers keys = Qt::NoModifier) {
        QWidget *target = table().viewport();
        QMouseEvent event(type, QPointF(point), QPointF(target->mapToGlobal(point)), button, held, keys);
        QApplication::sendEvent(target, &event);
    }
    void drag(QPoint from, QPoint to, Qt::KeyboardModifiers keys = Qt::NoModifier) {
        send(QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton, keys);
        send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, keys);
        send(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton, keys);
        send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, keys);
        send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton, keys);
        paint();
    }
    void click(QPoint point, Qt::KeyboardModifiers keys = Qt::NoModifier) {
        send(QEvent::MouseButtonPress, point, Qt::LeftButton, Qt::LeftButton, keys);
        send(QEvent::MouseButtonRelease, point, Qt::LeftButton, Qt::NoButton, keys);
        paint();
    }
    void key(Qt::Key k) {
        QKeyEvent event(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(table().viewport(), &event);
        LiveDocument::settle();
        paint();
    }
    QUndoStack &undo() { return *doc.document->GetUndoStack(); }
    QList<DBOID> selected() {
        QList<DBOID> ids;
        model().selectedTasks(ids);
        return ids;
    }
    // The middle of the task's bar on a day at its level.
    QPoint onBar(ITask *task, const QDate &date) {
        const int level = model().taskLevel(task->GetID());
        return at(date, 0.5f, level);
    }
};

const QDate kMonday(2027, 1, 4);

}  // namespace

TEST_F(CalendarViewTest, AddDragRoundsToHoursAndIsOneUndoStep) {
    doc.add("Existing", 8, "2027-01-04 09:00");
    open();
    const int before = undo().count();
    const int tasks = doc.document->GetProject()->GetTasks().size();
    const QDate tuesday = kMonday.addDays(1);
    // 10:20 and 15:40 of the nine-hour span from 09:00.
    drag(at(tuesday, 81.0f / 540.0f, 3), at(tuesday, 401.0f / 540.0f, 3));
    ASSERT_EQ(doc.document->GetProject()->GetTasks().size(), tasks + 1);
    ITask *added = doc.document->GetProject()->GetTasks().last();
    EXPECT_EQ(calendarIso(added->GetStart()), "2027-01-05 10:00:00");
    EXPECT_EQ(added->GetDuration().value(), 4 * 3600);  // 10:00-13:00 and 14:00-15:00
    EXPECT_EQ(undo().count(), before + 1);
    EXPECT_EQ(undo().text(undo().count() - 1), QStringLiteral("Add task"));
    EXPECT_FALSE(table().overlay()->isVisible());

    // Backwards adds nothing, and so does a release over a bar.
    drag(at(tuesday, 0.8f, 4), at(tuesday, 0.3f, 4));
    ITask *existing = doc.document->GetProject()->GetTaskByNumber(1);
    drag(at(tuesday.addDays(2), 0.3f, 4), onBar(existing, kMonday));
    EXPECT_EQ(doc.document->GetProject()->GetTasks().size(), tasks + 1);
    EXPECT_EQ(undo().count(), before + 1);
}

TEST_F(CalendarViewTest, LinkDragLinksTwoTasksButNeverATaskToItself) {
    ITask *a = doc.add("A", 8, "2027-01-04 09:00");
    ITask *b = doc.add("B", 8, "2027-01-07 09:00");
    open();
    drag(onBar(a, kMonday), onBar(a, kMonday) + QPoint(10, 0));
    EXPECT_TRUE(b->GetPredecessors().isEmpty());
    EXPECT_TRUE(a->GetSuccessors().isEmpty());

    // The feedback of a link drag names both tasks while over the other one.
    const QPoint from = onBar(a, kMonday);
    const QPoint to = onBar(b, kMonday.addDays(3));
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    EXPECT_TRUE(table().overlay()->isVisible());
    EXPECT_EQ(table().overlay()->feedbackText(),
              QStringLiteral("Finish-to-Start Link\nFrom Finish Of: \tA\nTo Start Of: \tB"));
    EXPECT_TRUE(selected().contains(b->GetID()));  // the link target shows as selected
    send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    paint();
    ASSERT_EQ(b->GetPredecessors().size(), 1);
    EXPECT_EQ(b->GetPredecessors().first()->PredecessorID, a->GetID());
    EXPECT_EQ(b->GetPredecessors().first()->LinkType, TaskLink::FinishToStart);
    EXPECT_EQ(b->GetPredecessors().first()->Lag, 0);
}

TEST_F(CalendarViewTest, MoveByTheTopEdgeAndResizeByTheEnd) {
    ITask *task = doc.add("Mover", 8, "2027-01-04 09:00");
    open();
    const int level = model().taskLevel(task->GetID());
    // The top edge of the bar: 20 x level + 20 .. + 23 below the row top.
    QPoint top = at(kMonday, 0.5f, level);
    top.setY(table().rowViewportPosition(0) + 20 * level + 21);
    EXPECT_EQ(table().hitTest(top.x(), top.y()).zone, CCalendarTableView::ZoneMove);
    drag(top, at(kMonday.addDays(2), 0.02f, 5));
    EXPECT_EQ(calendarIso(task->GetStart()), "2027-01-06 09:00:00");

    // Resize: the end of the bar on its finish day.
    const QDate wednesday = kMonday.addDays(2);
    QPoint end = onBar(task, wednesday);
    end.setX(model().finishDayBarEnd(task->GetID()));
    EXPECT_EQ(table().hitTest(end.x(), end.y()).zone, CCalendarTableView::ZoneResize);
    // Released before the task's start: nothing changes.
    drag(end, at(kMonday, 0.5f, 5));
    EXPECT_EQ(calendarIso(task->GetFinish()), "2027-01-06 18:00:00");
    end = onBar(task, wednesday);
    end.setX(model().finishDayBarEnd(task->GetID()));
    drag(end, at(wednesday.addDays(1), 0.95f, 5));
    EXPECT_EQ(calendarIso(task->GetFinish()), "2027-01-07 18:00:00");
}

TEST_F(CalendarViewTest, ClicksSelectTasksAndDays) {
    ITask *a = doc.add("A", 8, "2027-01-04 09:00");
    ITask *b = doc.add("B", 8, "2027-01-05 09:00");
    open();
    click(onBar(a, kMonday));
    click(onBar(b, kMonday.addDays(1)), Qt::ControlModifier);
    EXPECT_EQ(selected(), (QList<DBOID>{a->GetID(), b->GetID()}));
    EXPECT_EQ(model().currentTask(), std::max(a->GetID(), b->GetID()));
    // Control-click on a selected task deselects it.
    click(onBar(a, kMonday), Qt::ControlModifier);
    EXPECT_EQ(selected(), (QList<DBOID>{b->GetID()}));
    // A plain click on an empty part of a day clears the selection and selects the day.
    click(at(kMonday.addDays(3), 0.5f, 4));
    EXPECT_TRUE(selected().isEmpty());
    EXPECT_EQ(model().selectedDay, kMonday.addDays(3));
    // The date strip: no drag, the selection cleared, the day selected.
    click(onBar(a, kMonday));
    send(QEvent::MouseButtonPress, at(kMonday.addDays(5), 0.5f, -1), Qt::LeftButton, Qt::LeftButton);
    EXPECT_FALSE(table().overlay()->isVisible());
    EXPECT_EQ(table().dragMode(), CCalendarTableView::ZoneDateStrip);
    send(QEvent::MouseButtonRelease, at(kMonday.addDays(5), 0.5f, -1), Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(selected().isEmpty());
    EXPECT_EQ(model().selectedDay, kMonday.addDays(5));
}

TEST_F(CalendarViewTest, DeleteWaitsForTheDragAndDeletesEachTaskAsOneStep) {
    ITask *a = doc.add("A", 8, "2027-01-04 09:00");
    ITask *b = doc.add("B", 8, "2027-01-05 09:00");
    ITask *c = doc.add("C", 8, "2027-01-06 09:00");
    open();
    click(onBar(a, kMonday));
    click(onBar(b, kMonday.addDays(1)), Qt::ControlModifier);
    click(onBar(c, kMonday.addDays(2)), Qt::ControlModifier);
    ASSERT_EQ(selected().size(), 3);
    const int steps = undo().count();
    int notices = 0;
    QObject::connect(dynamic_cast<QObject *>(doc.document->GetScheduleEngine()),
                     SIGNAL(onProjectModified(ChangedTablesMap)), view.get(), SLOT(update()));
    // Mid-drag Delete does nothing.
    send(QEvent::MouseButtonPress, onBar(a, kMonday), Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier);
    key(Qt::Key_Delete);
    EXPECT_EQ(doc.document->GetProject()->GetTasks().size(), 4);
    send(QEvent::MouseButtonRelease, onBar(a, kMonday), Qt::LeftButton, Qt::NoButton, Qt::ControlModifier);
    click(onBar(a, kMonday), Qt::ControlModifier);
    ASSERT_EQ(selected().size(), 3);
    key(Qt::Key_Delete);
    Q_UNUSED(notices);
    EXPECT_EQ(doc.document->GetProject()->GetTasks().size(), 1);  // the project summary task
    EXPECT_EQ(undo().count(), steps + 3);
    EXPECT_FALSE(doc.engine().signalsBlocked());
    // The view rebuilt from the one notice: nothing listed any more.
    EXPECT_FALSE(model().isListed(a->GetID()));
}

TEST_F(CalendarViewTest, ARefusedDeleteIsShownAndLeavesTheEngineHeard) {
    // An empty plan with the project summary task shown: it is the only bar.
    doc.document->GetConfig()->SetProperty(QStringLiteral("show_summary_task"), 1);
    open();
    ITask *summary = doc.document->GetProject()->GetTaskByNumber(0);
    ASSERT_TRUE(model().isListed(summary->GetID()));
    // Its name is shown as plain text in the tool tip.
    doc.engine().editTaskName(summary->GetID(), QStringLiteral("<b>Plan</b> & co"));
    LiveDocument::settle();
    paint();
    QPoint bar = onBar(summary, summary->GetStart().date());
    const CCalendarModel::BarExtent extent = model().barExtents().at(summary->GetID());
    bar.setX((extent.startDayLeft + extent.startDayRight) / 2);
    send(QEvent::MouseMove, bar, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(table().toolTip(), QStringLiteral("<qt>&lt;b&gt;Plan&lt;/b&gt; &amp; co</qt>"));
    click(bar);
    ASSERT_EQ(selected(), QList<DBOID>{summary->GetID()});
    MessageBoxRecorder boxes;
    key(Qt::Key_Delete);
    EXPECT_NE(doc.document->GetProject()->GetTaskByNumber(0), nullptr);
    EXPECT_EQ(boxes.shown().size(), 1);
    EXPECT_FALSE(doc.engine().signalsBlocked());
}

TEST_F(CalendarViewTest, ControlWheelDuringALinkDragShowsThePreviousWeek) {
    ITask *a = doc.add("A", 8, "2027-01-11 09:00");
    open();
    const QDate shown = model().startDate();
    const QPoint from = onBar(a, kMonday.addDays(7));
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, from + QPoint(0, 100), Qt::NoButton, Qt::LeftButton);
    QWheelEvent wheel(QPointF(from), QPointF(table().viewport()->mapToGlobal(from)), QPoint(), QPoint(0, 120),
                      Qt::LeftButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(table().viewport(), &wheel);
    EXPECT_EQ(model().startDate(), shown.addDays(-7));
    EXPECT_EQ(table().overlay()->mode, int(RenderArea::Link));
    EXPECT_EQ(table().overlay()->pointer, from);
    send(QEvent::MouseButtonRelease, from, Qt::LeftButton, Qt::NoButton);
}

TEST_F(CalendarViewTest, ScrollBarNeverReachesAnEndAndHiddenViewsRebuildOnce) {
    doc.add("A", 8, "2027-01-04 09:00");
    open();
    QScrollBar &bar = *view->scrollBar();
    const QDate shown = model().startDate();
    bar.setValue(bar.minimum());
    EXPECT_EQ(model().startDate(), shown.addDays(-7 * 519));
    EXPECT_EQ(bar.minimum(), 0);
    bar.setValue(bar.minimum());
    EXPECT_EQ(model().startDate(), shown.addDays(-7 * 520));
    EXPECT_EQ(bar.minimum(), -1);
    bar.setValue(bar.maximum());
    EXPECT_EQ(bar.maximum(), 1041);

    // A change while hidden waits for the view to be shown.
    view->hide();
    model().setStartDate(QDate(2030, 1, 1));
    ITask *b = doc.add("B", 8, "2027-01-05 09:00");
    EXPECT_FALSE(model().isListed(b->GetID()));
    view->show();
    LiveDocument::settle();
    EXPECT_TRUE(model().isListed(b->GetID()));
    EXPECT_EQ(model().startDate(), kMonday);
}

TEST_F(CalendarViewTest, PrintsPagesOfFourWeeksWithLegendAndNotes) {
    ITask *a = doc.add("A", 8, "2027-01-04 09:00");
    doc.engine().editTaskNotes(a->GetID(), QStringLiteral("Note of A"));
    doc.add("B", 8, "2027-02-15 09:00");
    open();
    IPrintableView &printable = *view;
    EXPECT_TRUE(printable.checkPrintable());
    EXPECT_EQ(view->printPageRows(QDate(2027, 1, 6), QDate(2027, 1, 1), 1400).size(), 1);
    EXPECT_EQ(view->printPageRows(QDate(2027, 1, 6), QDate(2027, 1, 31), 1400).size(), 1);  // from Monday 4th
    EXPECT_EQ(view->printPageRows(QDate(2027, 1, 6), QDate(2027, 2, 1), 1400).size(), 2);
    CPageScaling fit;
    fit.mode = 1;
    fit.percent = 50;
    printable.setScaling(fit);
    EXPECT_EQ(printable.scaling().mode, 0u);
    EXPECT_EQ(printable.scaling().percent, 50u);
    CPageScaling full;
    printable.setScaling(full);
    printable.setPrintLegend(true);
    printable.setPrintNotes(true);
    printable.setPageRect(QRect(0, 0, 1000, 1400));
    printable.setDateRange(printable.defaultDateFrom(), printable.defaultDateTo());
    EXPECT_EQ(printable.verticalPageCount(), 2);  // 4 January to 19 February: 47 days
    const QDate shown = model().startDate();
    printable.createPrintCache(nullptr);
    ASSERT_FALSE(printable.isPrintCacheEmpty());
    const auto &cells = view->printCache()->pages.at(0);
    ASSERT_EQ(cells.size(), 28);
    EXPECT_EQ(cells.at(27).option.rect.bottom(), 4 * ((1400 - 30) / 4) - 1);  // the legend below
    QPicture page;
    QPainter painter(&page);
    printable.paintPage(1, &painter);
    painter.end();
    EXPECT_EQ(model().startDate(), QDate(2027, 2, 1));
    printable.releasePrintCache();
    EXPECT_EQ(model().startDate(), shown);
}

// A week whose bars need more than a quarter of the page gets the room they need: its page holds
// fewer weeks, so that no bar is left out at the bottom of its week.
TEST_F(CalendarViewTest, ACrowdedWeekPrintsTallerOnAPageOfFewerWeeks) {
    for (int task = 0; task < 30; ++task)
        doc.add(QStringLiteral("T%1").arg(task).toStdString().c_str(), 8, "2027-01-04 09:00");
    open();
    IPrintableView &printable = *view;
    printable.setPrintLegend(true);
    const int base = (1400 - 30) / 4;
    const QList<QList<int>> pages = view->printPageRows(QDate(2027, 1, 4), QDate(2027, 1, 31), 1400);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(pages.at(0), (QList<int>{20 * 29 + 40, base, base}));  // thirty lanes in the first week
    EXPECT_EQ(pages.at(1), (QList<int>{base, base, base, base}));  // the range's last week, then filled up
    printable.setPageRect(QRect(0, 0, 1000, 1400));
    printable.setDateRange(QDate(2027, 1, 4), QDate(2027, 1, 31));
    EXPECT_EQ(printable.verticalPageCount(), 2);
}

// A week with more bars side by side than a page has room for prints on a page of its own, the
// page made smaller so that its last bar is still on it.
TEST_F(CalendarViewTest, AWeekTallerThanThePagePrintsSmallerOnAPageOfItsOwn) {
    for (int task = 0; task < 80; ++task)
        doc.add(QStringLiteral("T%1").arg(task).toStdString().c_str(), 8, "2027-01-04 09:00");
    open();
    IPrintableView &printable = *view;
    printable.setScaling(CPageScaling());
    printable.setPrintLegend(true);
    printable.setPageRect(QRect(0, 0, 1000, 1400));
    printable.setDateRange(QDate(2027, 1, 4), QDate(2027, 1, 10));
    const QList<QList<int>> pages = view->printPageRows(QDate(2027, 1, 4), QDate(2027, 1, 10), 1400);
    ASSERT_FALSE(pages.isEmpty());
    EXPECT_EQ(pages.at(0), QList<int>{20 * 79 + 40});
    printable.createPrintCache(nullptr);
    ASSERT_FALSE(printable.isPrintCacheEmpty());
    QPicture page;
    QPainter painter(&page);
    printable.paintPage(0, &painter);
    painter.end();
    // The week and the legend under it within the page, the week filling most of it.
    EXPECT_LE(page.boundingRect().bottom(), 1400);
    EXPECT_GT(page.boundingRect().bottom(), 1300);
    printable.releasePrintCache();
}

// A calendar made here: Saturday 9 January 2027 made a working day by an exception shows green,
// Wednesday 6 January made a day off by another shows grey, and the plain weekdays around them
// neither; removing the working exception turns the Saturday grey again.
TEST_F(CalendarViewTest, AWorkingExceptionDayShowsGreenAndADayOffGrey) {
    ICalendar *calendar = doc.project().GetProjectCalendar();
    ASSERT_NE(calendar, nullptr);
    const QDate saturday(2027, 1, 9), wednesday(2027, 1, 6), thursday(2027, 1, 7);
    ASSERT_TRUE(calendar->isDayOff(saturday));
    CalendarException working;
    working.name = QStringLiteral("Stocktaking");
    working.start = working.finish = saturday;
    DayCalendar hours;
    hours.shifts = {TimeShift(QTime(9, 0), QTime(13, 0))};
    working.setDayCalendar(hours);
    calendar->addException(working);
    CalendarException off;
    off.name = QStringLiteral("Closed");
    off.start = off.finish = wednesday;
    off.setDayCalendar(DayCalendar());
    calendar->addException(off);
    LiveDocument::settle();
    ASSERT_EQ(calendar->exceptions().size(), 2);
    const DBOID workingId = calendar->exceptions().front()->id;
    ASSERT_FALSE(calendar->isDayOff(saturday));
    ASSERT_TRUE(calendar->isDayOff(wednesday));
    open();
    view->OnGoToDate(kMonday);
    paint();
    // Pixels of each colour inside a day's cell, below its date strip.
    auto count = [&](const QImage &grid, const QDate &date, const QColor &colour) {
        const QPoint corner = at(date, 0.0f, -1);
        int matching = 0;
        for (int x = corner.x() + 12; x < corner.x() + table().columnWidth(0) - 12; ++x)
            for (int y = corner.y() + 20; y < corner.y() + 60; ++y)
                matching += grid.pixelColor(x, y) == colour ? 1 : 0;
        return matching;
    };
    QImage grid = table().viewport()->grab().toImage();
    EXPECT_GT(count(grid, saturday, QColor(Qt::green)), 50);
    EXPECT_EQ(count(grid, saturday, QColor(Qt::gray)), 0);
    EXPECT_GT(count(grid, wednesday, QColor(Qt::gray)), 50);
    EXPECT_EQ(count(grid, wednesday, QColor(Qt::green)), 0);
    EXPECT_EQ(count(grid, thursday, QColor(Qt::green)) + count(grid, thursday, QColor(Qt::gray)), 0);
    EXPECT_GT(count(grid, saturday.addDays(1), QColor(Qt::gray)), 50);  // Sunday stays off

    calendar->removeException(workingId);
    LiveDocument::settle();
    paint();
    grid = table().viewport()->grab().toImage();
    EXPECT_EQ(count(grid, saturday, QColor(Qt::green)), 0);
    EXPECT_GT(count(grid, saturday, QColor(Qt::gray)), 50);
}
