// The calendar view in the real main window: a project XML plan saved as a project file and
// opened, the tool box's Calendar button, a task bar dragged to another day (the sheet follows,
// one undo step, saved and reopened), the task commands and a PDF printout with legend and notes.

#include <QEvent>  // PlanSession.h names QEvent::Type

#include "tests/app/CalendarViewOpening.h"
#include "tests/app/PlanSession.h"
#include "tests/print/PrintFakes.h"

#include "app/mainwindow/MainWindowToolBox.h"
#include "engine/Document.h"
#include "model/IProject.h"
#include "model/ICalendar.h"
#include "model/ITask.h"
#include "pluginhost/ProjectXmlTool.h"
#include "print/PrintableObjRender.h"
#include "storage/ComObject.h"
#include "ui/ViewIds.h"
#include "views/calendar/CalendarDayLanes.h"
#include "views/calendar/CalendarModel.h"
#include "views/calendar/CalendarTableView.h"
#include "views/calendar/CalendarView.h"
#include "views/calendar/RenderArea.h"
#include "views/sheet/gantt/BaseGanttSheetView.h"
#include "views/framework/TaskDialogLauncher.h"
#include "views/framework/document/MdiChild.h"
#include "views/sheet/gantt/BaseGanttSheetView.h"
#include "widgets/ToolButtonEx.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QUndoStack>

#include <algorithm>
#include <cstdlib>

using namespace kvt::test;

namespace {

// Imports the project XML file and saves it as a project file at saved.
void importAsProjectFile(const QString &path, const QString &saved) {
    auto imported = CHeapComObject<CBaseDocument>::Create();
    imported->Initialize();
    imported->Open(QString());
    IETool::ProjectXmlTool(imported->GetScheduleEngine(), nullptr).importFromFile(path);
    PlanSession::settle();
    imported->Save(saved);
}

void sendMouse(QWidget *target, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held,
               Qt::KeyboardModifiers keys = Qt::NoModifier) {
    QMouseEvent event(type, QPointF(at), QPointF(target->mapToGlobal(at)), button, held, keys);
    QApplication::sendEvent(target, &event);
}

// The first listed task in start order that starts and finishes in the shown weeks.
ITask *shownTask(PlanSession &session, CCalendarView &view) {
    CCalendarModel &model = *view.model();
    for (ITask *task : session.project().GetTasksList()) {
        if (!task || !model.isListed(task->GetID()))
            continue;
        const qint64 start = model.startDate().daysTo(task->GetStart().date());
        const qint64 finish = model.startDate().daysTo(task->GetFinish().date());
        if (start >= 0 && start < 20 && finish < 27)
            return task;
    }
    return nullptr;
}

QPoint cellPoint(CCalendarView &view, const QDate &date, float fraction, int yInRow) {
    CCalendarTableView &table = *view.tableView();
    const qint64 days = view.model()->startDate().daysTo(date);
    const int column = int(days % 7);
    return QPoint(table.columnViewportPosition(column) + int(fraction * float(table.columnWidth(column))),
                  table.rowViewportPosition(int(days / 7)) + yInRow);
}

QString sheetStartText(PlanSession &session, int number) {
    QAbstractItemModel *model = session.sheet()->model();
    for (int column = 0; column < model->columnCount(); ++column)
        if (model->headerData(column, Qt::Horizontal).toString() == QStringLiteral("Start"))
            for (int row = 0; row < model->rowCount(); ++row)
                if (model->headerData(row, Qt::Vertical).toString() == QString::number(number))
                    return model->index(row, column).data().toString();
    return {};
}

}  // namespace

TEST(CalendarSession, ToolBoxOpensTheCalendarAndADraggedBarMovesTheTask) {
    const QString path = testDataDir() + QStringLiteral("/mspdi/misc/mspdisplittask.xml");
    if (!QFileInfo::exists(path)) GTEST_SKIP() << testDataSkipReason(path);
    PlanSession session;
    const QString saved = session.dir.file(QStringLiteral("plan.kvt"));
    importAsProjectFile(path, saved);
    ASSERT_TRUE(session.openPlan(saved));
    CCalendarView *view = openCalendar(session);
    ASSERT_NE(view, nullptr);
    ITask *task = shownTask(session, *view);
    ASSERT_NE(task, nullptr);
    const int number = task->GetNumber();
    const QDate from = task->GetStart().date();
    QDate to = from.addDays(1);
    while (to.dayOfWeek() > 5)
        to = to.addDays(1);
    const int level = view->model()->taskLevel(task->GetID());
    const int steps = session.undoStack().count();

    // Press on the bar's top edge, move over the grid, release early on the target day.
    QWidget *viewport = view->tableView()->viewport();
    const QPoint press = cellPoint(*view, from, 0.5f, 20 * level + 21);
    ASSERT_EQ(view->tableView()->hitTest(press.x(), press.y()).zone, CCalendarTableView::ZoneMove);
    const QPoint release = cellPoint(*view, to, 0.02f, 20 * level + 30);
    sendMouse(viewport, QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::LeftButton);
    sendMouse(viewport, QEvent::MouseMove, (press + release) / 2, Qt::NoButton, Qt::LeftButton);
    sendMouse(viewport, QEvent::MouseMove, release, Qt::NoButton, Qt::LeftButton);
    sendMouse(viewport, QEvent::MouseButtonRelease, release, Qt::LeftButton, Qt::NoButton);
    PlanSession::settle();
    task = session.task(number);
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->GetStart().date(), to);
    EXPECT_EQ(session.undoStack().count(), steps + 1);
    EXPECT_TRUE(view->model()->isListed(task->GetID()));

    // The commands: Task Information waits for its dialog; progress to 50 % on the selection.
    sendMouse(viewport, QEvent::MouseButtonPress, cellPoint(*view, to, 0.5f, 20 * view->model()->taskLevel(task->GetID()) + 30),
              Qt::LeftButton, Qt::LeftButton);
    sendMouse(viewport, QEvent::MouseButtonRelease,
              cellPoint(*view, to, 0.5f, 20 * view->model()->taskLevel(task->GetID()) + 30), Qt::LeftButton, Qt::NoButton);
    ASSERT_EQ(view->tableView()->selectedTaskIds(), QList<DBOID>{task->GetID()});
    const QString information = QStringLiteral("{44B6A58B-F5C8-495f-938B-770B580816E4}");
    EXPECT_EQ(view->isAcceptable(information), taskDialogLauncher() && taskDialogLauncher()->hasTaskInformation());
    view->execute(QStringLiteral("{C1042F4D-CDDB-403d-9EE5-E86E9C49206A}"), QVariant());
    PlanSession::settle();
    EXPECT_EQ(session.task(number)->GetPercentComplete(), 50);
    session.undoStack().undo();
    PlanSession::settle();
    EXPECT_EQ(session.task(number)->GetPercentComplete(), 0);

    // A PDF printout with the legend and the notes pages.
    FakePrintUi ui;
    IPrintUi::setInstance(&ui);
    CPrintableObjRender render(view, view->title());
    render.setPrinter(QPrinterInfo());
    CPageSetupOptions options = render.pageSetup();
    options.PrintLegend = true;
    options.PrintNotes = true;
    render.setPageSetup(options);
    const QString pdf = session.dir.file(QStringLiteral("calendar.pdf"));
    render.printer()->setOutputFileName(pdf);
    ASSERT_TRUE(render.isPrintable());
    render.exportToPdf();
    IPrintUi::setInstance(nullptr);
    ASSERT_TRUE(QFileInfo::exists(pdf)) << ui.warnings.join('\n').toStdString();
    if (!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        ASSERT_TRUE(text.waitForFinished(60000));
        const QString printed = QString::fromUtf8(text.readAllStandardOutput());
        EXPECT_TRUE(printed.contains(QStringLiteral("Milestone"))) << printed.toStdString();
        EXPECT_TRUE(printed.contains(QStringLiteral("Critical")));
        EXPECT_TRUE(printed.contains(QStringLiteral("Normal")));
        EXPECT_TRUE(printed.contains(task->GetName().left(8))) << printed.toStdString();
    }

    // Back in the Gantt view the sheet shows the new start; saved and reopened it stays.
    auto *box = session.window().findChild<CMainWindowToolBox *>();
    box->viewButton(ViewId::GanttSheetViewGroup)->click();
    PlanSession::settle();
    ASSERT_TRUE(session.rebindViews());
    const QString startText = sheetStartText(session, number);
    EXPECT_TRUE(startText.contains(QString::number(to.day()))) << startText.toStdString();
    EXPECT_EQ(session.savedCopyDisagreement(session.dir.file(QStringLiteral("copy.kvt"))), "");
    EXPECT_TRUE(session.boxes.shown().isEmpty());
}

TEST(CalendarSession, RecurringExceptionDaysShowAsDaysOff) {
    const QString path = testDataDir() +
                         QStringLiteral("/mspdi/calendar-recurring-exceptions/calendar-recurring-exceptions-project2016-mspdi.xml");
    if (!QFileInfo::exists(path)) GTEST_SKIP() << testDataSkipReason(path);
    PlanSession session;
    const QString saved = session.dir.file(QStringLiteral("plan.kvt"));
    importAsProjectFile(path, saved);
    ASSERT_TRUE(session.openPlan(saved));
    CCalendarView *view = openCalendar(session);
    ASSERT_NE(view, nullptr);
    ICalendar *calendar = session.project().GetProjectCalendar();
    // The file's recurring exceptions are all nonworking: a day off shows grey before an exception
    // would show green (a working exception day shows green).
    QDate day;
    for (const auto &exception : calendar->exceptions()) {
        if (!exception)
            continue;
        for (QDate date = exception->start; date.isValid() && date < exception->start.addDays(400);
             date = date.addDays(1)) {
            const int resolved = int(std::get<1>(calendar->dayCalendar(date)));
            if ((resolved == 1 || resolved == 2) && date.dayOfWeek() <= 5) {
                day = date;
                break;
            }
        }
        if (day.isValid())
            break;
    }
    ASSERT_TRUE(day.isValid()) << "an exception day on a weekday";
    const bool off = calendar->isDayOff(day);
    view->OnGoToDate(day);
    const QImage grid = view->tableView()->viewport()->grab().toImage();
    const QPoint corner = cellPoint(*view, day, 0.0f, 0);
    const QColor expected = off ? QColor(Qt::gray) : QColor(Qt::green);
    int matching = 0;
    for (int x = corner.x() + 10; x < corner.x() + view->tableView()->columnWidth(0) - 10; ++x)
        for (int y = corner.y() + 25; y < corner.y() + 80; ++y)
            matching += grid.pixelColor(x, y) == expected ? 1 : 0;
    EXPECT_GT(matching, 50) << day.toString(Qt::ISODate).toStdString() << (off ? " off" : " working");
    // A plain working day of the standard week is neither grey nor green.
    QDate other = view->model()->startDate();
    for (int i = 0; i < 27 && (other == day || calendar->isDayOff(other) ||
                               int(std::get<1>(calendar->dayCalendar(other))) <= 4);
         ++i)
        other = other.addDays(1);
    const QPoint otherCorner = cellPoint(*view, other, 0.0f, 0);
    int coloured = 0;
    for (int x = otherCorner.x() + 10; x < otherCorner.x() + 60; ++x) {
        const QColor pixel = grid.pixelColor(x, otherCorner.y() + 70);
        coloured += pixel == QColor(Qt::green) || pixel == QColor(Qt::gray) ? 1 : 0;
    }
    EXPECT_EQ(coloured, 0) << other.toString(Qt::ISODate).toStdString();
}

namespace {

// The rows of the image where the colour lies between x1 and x2; sorted, each once.
QList<int> rowsWithColour(const QImage &image, int x1, int x2, const QColor &colour) {
    QList<int> rows;
    for (int y = 0; y < image.height(); ++y)
        for (int x = std::max(0, x1); x < std::min(image.width(), x2); ++x)
            if (image.pixelColor(x, y) == colour) {
                rows.append(y);
                break;
            }
    return rows;
}

}  // namespace

// In a window of a user's size, a task of a crowded plan dragged by its bar: the live box runs on
// the lane of the bar dragged, the dropped task is shown where it now lies, and a day with more
// tasks than lanes says how many more there are and which.
TEST(CalendarSession, ATaskDraggedInACrowdedPlanStaysInSight) {
    const QString path = testDataDir() + QStringLiteral("/mspdi/mspditimephased.xml");
    if (!QFileInfo::exists(path)) GTEST_SKIP() << testDataSkipReason(path);
    PlanSession session;
    session.window().resize(1440, 900);
    PlanSession::settle();
    const QString saved = session.dir.file(QStringLiteral("plan.kvt"));
    importAsProjectFile(path, saved);
    ASSERT_TRUE(session.openPlan(saved));
    CCalendarView *view = openCalendar(session);
    ASSERT_NE(view, nullptr);
    CCalendarModel &model = *view->model();
    CCalendarTableView &table = *view->tableView();
    ITask *task = session.task(5);
    ASSERT_NE(task, nullptr);
    const DBOID id = task->GetID();
    const QDate from = task->GetStart().date();
    const int level = model.taskLevel(id);
    ASSERT_GE(level, 0);
    const qint64 offset = model.startDate().daysTo(from);
    ASSERT_TRUE(offset >= 0 && offset < 21) << "task 5 is not in the first three weeks shown";
    const int fromRow = int(offset / 7);
    ASSERT_LT(level, calendarShownLevels(table.rowHeight(fromRow), model.highestLevelOn(from)));

    // Pressed on the bar's top edge and dragged a week later, the live box runs on the bar's lane.
    QWidget *viewport = table.viewport();
    const QPoint press = cellPoint(*view, from, 0.5f, calendarBarTop(level) - 2);
    ASSERT_EQ(table.hitTest(press.x(), press.y()).zone, CCalendarTableView::ZoneMove);
    const QDate to = from.addDays(7);
    const QPoint release = cellPoint(*view, to, 0.1f, calendarBarTop(level) + 7);
    sendMouse(viewport, QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::LeftButton);
    sendMouse(viewport, QEvent::MouseMove, (press + release) / 2, Qt::NoButton, Qt::LeftButton);
    sendMouse(viewport, QEvent::MouseMove, release, Qt::NoButton, Qt::LeftButton);
    const QImage live = table.overlay()->grab().toImage();
    const QList<int> boxRows = rowsWithColour(live, release.x() + 2, release.x() + 30, QColor(Qt::blue));
    ASSERT_FALSE(boxRows.isEmpty()) << "no live box";
    const int laneTop = table.rowViewportPosition(fromRow + 1) + calendarBarTop(level);
    // The box's top line (two pixels wide) lies on the bar's top edge.
    EXPECT_EQ(boxRows.first(), laneTop - 1) << "box at " << boxRows.first() << ", lane at " << laneTop;
    sendMouse(viewport, QEvent::MouseButtonRelease, release, Qt::LeftButton, Qt::NoButton);
    PlanSession::settle();
    viewport->grab();
    PlanSession::settle();

    // The task moved a week; the calendar shows its week and its bar.
    task = session.task(5);
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->GetStart().date(), to);
    ASSERT_TRUE(model.isListed(id));
    const qint64 shownAt = model.startDate().daysTo(task->GetStart().date());
    ASSERT_TRUE(shownAt >= 0 && shownAt < 28) << "the task's start is in none of the weeks shown";
    const int row = int(shownAt / 7);
    const int newLevel = model.taskLevel(id);
    EXPECT_LT(newLevel, calendarShownLevels(table.rowHeight(row), model.highestLevelOn(task->GetStart().date())))
        << "lane " << newLevel << " of a row " << table.rowHeight(row) << " high";
    EXPECT_TRUE(table.rowViewportPosition(row) + calendarBarTop(newLevel) + 15 <= viewport->height())
        << "the bar lies below the grid";
    EXPECT_EQ(table.selectedTaskIds().isEmpty() ? model.currentTask() : table.selectedTaskIds().last(), id);

    // A day whose tasks do not all fit says how many more there are; its tool tip names them.
    view->OnGoToDate(from);
    PlanSession::settle();
    QSize size = view->size();
    view->resize(size.width(), size.height() - 1);
    view->resize(size);
    PlanSession::settle();
    QDate crowded;
    int shown = 0;
    for (int day = 0; day < 28 && !crowded.isValid(); ++day) {
        const QDate date = model.startDate().addDays(day);
        shown = calendarShownLevels(table.rowHeight(day / 7), model.highestLevelOn(date));
        if (shown <= model.highestLevelOn(date))
            crowded = date;
    }
    ASSERT_TRUE(crowded.isValid()) << "no day with more tasks than lanes";
    int hidden = 0;
    for (const DBOID &listed : model.tasksOn(crowded))
        hidden += model.taskLevel(listed) >= shown ? 1 : 0;
    const QPoint mark = cellPoint(*view, crowded, 0.5f, calendarBarTop(shown) + 7);
    EXPECT_EQ(table.hitTest(mark.x(), mark.y()).zone, CCalendarTableView::ZoneDateStrip);
    EXPECT_EQ(int(table.hiddenTasksAt(mark).size()), hidden);
    sendMouse(viewport, QEvent::MouseMove, mark, Qt::NoButton, Qt::NoButton);
    EXPECT_TRUE(table.toolTip().startsWith(QStringLiteral("%1 more task").arg(hidden))) << table.toolTip().toStdString();
    const QImage grid = viewport->grab().toImage();
    const QRect markRect = calendarMoreMarkRect(
        QRect(table.columnViewportPosition(int(model.startDate().daysTo(crowded) % 7)),
              table.rowViewportPosition(int(model.startDate().daysTo(crowded) / 7)), table.columnWidth(0),
              table.rowHeight(0)),
        shown);
    int ink = 0;
    for (int x = markRect.left(); x <= markRect.right(); ++x)
        for (int y = markRect.top(); y <= markRect.bottom(); ++y)
            ink += grid.pixelColor(x, y).lightness() < 80 ? 1 : 0;
    EXPECT_GT(ink, 10) << "no mark drawn";

    // The Gantt view and a fresh load agree with the move.
    auto *box = session.window().findChild<CMainWindowToolBox *>();
    box->viewButton(ViewId::GanttSheetViewGroup)->click();
    PlanSession::settle();
    ASSERT_TRUE(session.rebindViews());
    EXPECT_EQ(session.disagreement(), "");
    EXPECT_EQ(session.savedCopyDisagreement(session.dir.file(QStringLiteral("moved.kvt"))), "");
    EXPECT_TRUE(session.boxes.shown().isEmpty()) << session.boxes.shown().first().text.toStdString();
}
