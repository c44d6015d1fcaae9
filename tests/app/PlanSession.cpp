/*
 * Runs a main window in-process for tests, drives its sheet and chart with synthetic keys and
 * mouse events, and turns the results into text that can be compared. A plan is opened first; that
 * binds the document window, sheet and chart pointers which nearly all the other calls dereference
 * unchecked. Input helpers mostly end by running the event loop, so that deferred work is done
 * before a test reads anything. The checks build lists of strings from the sheet, the plan, the
 * chart and a reloaded file, and report both sides when two lists differ.
 */
#include "tests/app/PlanSession.h"

#include "app/ViewRegistration.h"
#include "engine/IDocument.h"
#include "engine/IScheduleEngine.h"
#include "fields/ColumnTypes.h"
#include "model/IProject.h"
#include "model/IAssignment.h"
#include "model/IResource.h"
#include "model/ITask.h"
#include "model/TaskLink.h"
#include "engine/Document.h"
#include "pluginhost/ProjectXmlTool.h"
#include "storage/ComObject.h"
#include "ui/FileDialogs.h"
#include "views/framework/ViewGroup.h"
#include "views/framework/document/MdiChild.h"
#include "views/gantt/BaseGanttChartView.h"
#include "views/gantt/BaseGanttScene.h"
#include "views/gantt/GanttAbstractItem.h"
#include "views/sheet/gantt/BaseGanttSheetView.h"
#include "views/sheet/models/BaseTableModel.h"
#include "views/sheet/models/TaskSheetModel.h"
#include "views/sheet/models/TaskSheetProxyModel.h"
#include "views/gantt/GanttTaskItemEx.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QUndoStack>

#include <algorithm>

#include <gtest/gtest.h>

namespace kvt::test {

PlanSession::PlanSession() {
    // The comma expression registers the views while the static is initialised, so it happens once
    // per process however many sessions are built.
    static const bool registered = (registerViews(), true);
    (void)registered;
    // The file dialog sink is replaced before the window exists, and the previous one is kept for
    // the destructor to put back.
    m_previousFiles = setFileDialogSink(files);
    m_window = std::make_unique<CMainWindow>();
    m_window->resize(1400, 800);
    m_window->show();
    // Focus lookups and shortcuts depend on an active window, so the window is activated
    // explicitly after it is shown.
    QApplication::setActiveWindow(m_window.get());
    settle();
}

// Teardown order matters: the active view is unbound first, then the document windows go while the
// main window still exists, then the main window itself.
PlanSession::~PlanSession() {
    if (m_window) {
        m_window->bindActiveView(nullptr);
        // subWindowList returns a list by value, so deleting a window inside the loop does not
        // disturb the iteration.
        for (QMdiSubWindow *sub : m_window->ui().mdiArea->subWindowList()) {
            sub->setWindowModified(false);
            delete sub;
        }
        m_window.reset();
    }
    // Objects released with deleteLater are not destroyed by an ordinary processEvents call at
    // this level. Asking for DeferredDelete events by type destroys them here, before the previous
    // sink returns and the members go.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    setFileDialogSink(m_previousFiles);
}

void PlanSession::settle() {
    // Deferred calls may post further calls: a few turns run them all.
    for (int turn = 0; turn < 6; ++turn) {
        // Posted events are delivered first, then processEvents takes what is pending, including
        // timers already due. It does not wait, so a timer with a real delay may still be
        // outstanding when this returns.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// All three pointers are looked up afresh, and a failed cast leaves null instead of a pointer to
// an earlier plan's view. A document whose active view is not a group of sheet and chart therefore
// gives false.
bool PlanSession::bindViews() {
    m_child = m_window->activeDocumentWindow();
    auto *group = m_child ? dynamic_cast<CViewGroup *>(m_child->activeView()) : nullptr;
    m_sheet = group ? dynamic_cast<CBaseGanttSheetView *>(group->firstView()) : nullptr;
    m_chart = group ? dynamic_cast<CBaseGanttChartView *>(group->secondView()) : nullptr;
    if (m_child)
        m_child->showMaximized();
    settle();
    // Focus is set after the maximised window has settled, because typed keys go to whichever
    // widget has the focus.
    if (m_sheet)
        m_sheet->setFocus();
    return m_sheet && m_chart;
}

// Needs a bound plan. Names count from 1 on each call, so a second call repeats "Task 1".
void PlanSession::addTasksOfADay(int count) {
    IScheduleEngine &engine = *m_child->document()->GetScheduleEngine();
    for (int i = 0; i < count; ++i) {
        ITask *task = engine.addTask(-1);
        engine.editTaskName(task->GetID(), QStringLiteral("Task %1").arg(i + 1));
        // 8 * 3600 = 28800 seconds, a working day of eight hours.
        engine.editTaskDuration(task->GetID(), Duration(8 * 3600), false);
    }
    settle();
}

bool PlanSession::newPlan() {
    m_window->on_action_File_New_triggered();
    return bindViews();
}

// The import goes into a temporary document outside the window. Only the saved file links the two,
// so the plan under test has been through a save and a load before its views appear.
bool PlanSession::openImportedPlan(const QString &xmlPath) {
    const QString saved = dir.file(QStringLiteral("imported.kvt"));
    auto imported = CHeapComObject<CBaseDocument>::Create();
    imported->Initialize();
    imported->Open(QString());
    IETool::ProjectXmlTool(imported->GetScheduleEngine(), nullptr).importFromFile(xmlPath);
    // Work the import deferred has to run before the save, or the file could lack its results.
    settle();
    imported->Save(saved);
    return openPlan(saved);
}

bool PlanSession::openPlan(const QString &path) {
    if (!m_window->openDocument(path, true))
        return false;
    return bindViews();
}

CBaseGanttScene *PlanSession::scene() const { return m_chart ? m_chart->ganttScene() : nullptr; }
IProject &PlanSession::project() const { return *m_child->document()->GetProject(); }
QUndoStack &PlanSession::undoStack() const { return *m_child->document()->GetUndoStack(); }
ITask *PlanSession::task(int number) const { return project().GetTaskByNumber(number); }

QAction *PlanSession::action(const char *objectName) const {
    return m_window->findChild<QAction *>(QLatin1String(objectName));
}

bool PlanSession::trigger(const char *objectName) {
    // The enabled state is tested just below, so it must be brought up to date first. Otherwise a
    // command could be judged by the state before the last edit.
    m_window->OnUpdateUIState();
    QAction *command = action(objectName);
    if (!command || !command->isEnabled()) {
        ADD_FAILURE() << objectName << (command ? " is disabled" : " is not a main window action");
        return false;
    }
    command->trigger();
    settle();
    return true;
}

// Columns are counted in the view's model but typed by the task model, so both must number them
// alike. A hidden column counts as absent, since a click could not reach it.
int PlanSession::columnOf(int fieldType) const {
    auto *table = dynamic_cast<CBaseTableModel *>(m_sheet->taskModel());
    if (!table)
        return -1;
    for (int column = 0; column < m_sheet->model()->columnCount(); ++column)
        if (table->columnType(column) == fieldType && !m_sheet->isColumnHidden(column))
            return column;
    return -1;
}

QPoint PlanSession::cellCenter(int row, int column) const {
    return m_sheet->visualRect(m_sheet->model()->index(row, column)).center();
}

void PlanSession::typeInto(int row, int column, const QString &text, Qt::Key end) {
    const QModelIndex cell = m_sheet->model()->index(row, column);
    // The click below uses viewport coordinates, so the cell has to be scrolled into view before
    // its centre is computed.
    m_sheet->scrollTo(cell);
    // A click on the current cell would start the delayed editing of a second click, which
    // keys typed at once do not wait for.
    if (m_sheet->currentIndex() != cell || m_sheet->selectionModel()->selectedIndexes().size() != 1) {
        // A click on a cell of selected rows is such a second click too.
        if (m_sheet->selectionModel()->isSelected(cell))
            m_sheet->selectionModel()->clearSelection();
        QTest::mouseClick(m_sheet->viewport(), Qt::LeftButton, Qt::NoModifier, cellCenter(row, column));
        settle();
    }
    typeHere(text, end);
}

void PlanSession::typeHere(const QString &text, Qt::Key end) {
    // Each key goes where the focus is: the first one opens the cell's editor.
    for (const QChar c : text) {
        // The focus is looked up again for each character: the first goes to the sheet, and the
        // following ones to the editor that has taken the focus by then.
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : m_sheet;
        QTest::keyClicks(target, QString(c));
        QCoreApplication::processEvents();
    }
    settle();
    // Key_unknown stands for no ending key; whatever editor the text opened is then left open.
    if (end != Qt::Key_unknown) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : m_sheet, end);
        settle();
    }
}

void PlanSession::clickRowHeader(int row, Qt::KeyboardModifiers modifiers) {
    QHeaderView *header = m_sheet->verticalHeader();
    // The section position already accounts for scrolling. A row at 40 with a height of 20 is
    // clicked at y = 50; the row must be visible, as nothing scrolls here.
    const QPoint at(header->width() / 2, header->sectionViewportPosition(row) + header->sectionSize(row) / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, modifiers, at);
    settle();
}

void PlanSession::key(int key, Qt::KeyboardModifiers modifiers) {
    // The command states as the window shows them after the last step.
    m_window->OnUpdateUIState();
    QApplication::setActiveWindow(m_window.get());
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : m_window.get();
    QTest::keyClick(target, Qt::Key(key), modifiers);
    settle();
}

QStringList PlanSession::sheetRows() const {
    QStringList rows;
    const int name = columnOf(ColumnType::Name);
    const int duration = columnOf(ColumnType::Duration);
    for (int row = 0; row < m_sheet->model()->rowCount(); ++row) {
        const DBOID id = m_sheet->taskIdOfRow(row);
        // Rows without a valid task id are skipped wherever they stand, and task number 0 is left
        // out to match the plan's list, which starts at 1.
        if (!isValid(id))
            continue;
        ITask *task = project().GetTask(id);
        if (!task || task->GetNumber() == 0)
            continue;
        rows << QStringLiteral("%1|%2|%3")
                    .arg(m_sheet->model()->index(row, name).data().toString(),
                         m_sheet->model()->index(row, duration).data().toString())
                    .arg(task->GetOutlineLevel());
    }
    return rows;
}

QStringList PlanSession::planRows() const {
    QStringList rows;
    const int duration = columnOf(ColumnType::Duration);
    for (int number = 1; number <= project().GetLastTaskNumber(); ++number) {
        ITask *task = project().GetTaskByNumber(number);
        if (!task)
            continue;
        // The name and level come from the task, but the duration is the sheet's own text, found
        // by task id instead of position. Comparing with sheetRows thus checks order, names,
        // levels and the presence of a row. A task without a row gets an empty duration.
        const int row = m_sheet->modelRowOfTaskId(task->GetID());
        rows << QStringLiteral("%1|%2|%3")
                    .arg(task->GetName(), row < 0 ? QString() : m_sheet->model()->index(row, duration).data().toString())
                    .arg(task->GetOutlineLevel());
    }
    return rows;
}

namespace {
QStringList itemsOf(CBaseGanttScene *scene) {
    QStringList items;
    for (CBaseGanttAbstractItem *item : scene->getItems()) {
        // Rounds outwards to whole pixels: a left edge of 10.4 and a right edge of 15.6 become x
        // 10 and width 6.
        const QRect rect = item->getSceneRect().toAlignedRect();
        items << QStringLiteral("%1 (%2,%3 %4x%5) row %6")
                     .arg(item->type())
                     .arg(rect.x())
                     .arg(rect.y())
                     .arg(rect.width())
                     .arg(rect.height())
                     .arg(scene->yToRow(item->getSceneRect().center().y()));
    }
    // Sorting makes the comparison independent of the order in which the scene holds its items.
    items.sort();
    return items;
}
}  // namespace

QStringList PlanSession::chartItems() const { return itemsOf(scene()); }

QStringList PlanSession::rebuiltChartItems() const {
    // This rebuilds the live scene, not a copy, so item pointers taken earlier must not be used
    // afterwards.
    scene()->rebuildItems();
    return itemsOf(scene());
}

std::string PlanSession::disagreement() const {
    settle();
    std::string out;
    const QStringList sheet = sheetRows();
    const QStringList plan = planRows();
    if (sheet != plan)
        out += "sheet:\n  " + sheet.join(QStringLiteral("\n  ")).toStdString() + "\nplan:\n  " +
               plan.join(QStringLiteral("\n  ")).toStdString() + "\n";
    // The live items must be read before the rebuild, which replaces the very state being checked.
    const QStringList live = chartItems();
    const QStringList rebuilt = rebuiltChartItems();
    if (live != rebuilt)
        out += "chart:\n  " + live.join(QStringLiteral("\n  ")).toStdString() + "\nrebuilt:\n  " +
               rebuilt.join(QStringLiteral("\n  ")).toStdString() + "\n";
    return out;
}

QStringList PlanSession::planText(IProject &project) {
    QStringList lines;
    for (int number = 1; number <= project.GetLastTaskNumber(); ++number) {
        ITask *task = project.GetTaskByNumber(number);
        if (!task) {
            // A number without a task keeps a line of its own, so a gap shows up as a difference.
            lines << QStringLiteral("%1 -").arg(number);
            continue;
        }
        QStringList predecessors;
        for (const TaskLink *link : task->GetPredecessors())
            if (const ITask *predecessor = link ? project.GetTask(link->PredecessorID) : nullptr)
                predecessors << QStringLiteral("%1:%2").arg(predecessor->GetNumber()).arg(link->LinkType);
        // Sorted as text, so "10:" comes before "2:"; only a stable order matters, not a numeric
        // one.
        predecessors.sort();
        QStringList resources;
        for (const IAssignment *assignment : task->GetAssignments())
            if (const IResource *resource = assignment ? assignment->GetResource() : nullptr)
                resources << resource->GetName();
        resources.sort();
        lines << QStringLiteral("%1 %2 %3s L%4 %5..%6 [%7] {%8}")
                     .arg(number)
                     .arg(task->GetName())
                     .arg(task->GetDuration().value())
                     .arg(task->GetOutlineLevel())
                     .arg(task->GetStart().toString(Qt::ISODate), task->GetFinish().toString(Qt::ISODate),
                          predecessors.join(QLatin1Char(',')), resources.join(QLatin1Char(',')));
    }
    return lines;
}

std::string PlanSession::savedCopyDisagreement(const QString &path) {
    if (!m_child->saveTo(path))
        return "the plan was not saved";
    settle();
    // The shared pointer keeps the reloaded document alive while its project is read by reference.
    const std::shared_ptr<CBaseDocument> fresh = sheetDocumentFromSql(path, QString());
    const QStringList live = planText(project());
    const QStringList loaded = planText(*fresh->GetProject());
    if (live == loaded)
        return {};
    return "live:\n  " + live.join(QStringLiteral("\n  ")).toStdString() + "\nloaded:\n  " +
           loaded.join(QStringLiteral("\n  ")).toStdString() + "\n";
}

QRect PlanSession::barRect(int taskNumber) const {
    ITask *task = this->task(taskNumber);
    CBaseGanttTaskItemEx *bar = task ? scene()->getTaskItemByTaskId(task->GetID()) : nullptr;
    if (!bar)
        return {};
    return m_chart->mapFromScene(bar->getSceneRect()).boundingRect();
}

void PlanSession::showBar(int taskNumber) {
    ITask *task = this->task(taskNumber);
    CBaseGanttTaskItemEx *bar = task ? scene()->getTaskItemByTaskId(task->GetID()) : nullptr;
    if (!bar)
        return;
    QScrollBar *bar_ = m_chart->horizontalScrollBar();
    // With the scroll bar at 300 and the bar at viewport x 450, the new value is 300 + 450 - 100 =
    // 650, which moves the bar to x 100. The scroll bar clamps the value, so a bar near either end
    // of the range may stop elsewhere.
    bar_->setValue(bar_->value() + m_chart->mapFromScene(bar->getSceneRect().topLeft()).x() - 100);
    settle();
}

QRect PlanSession::chartViewportRect() const { return m_chart->viewport()->rect(); }

void PlanSession::sendToChart(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
    QWidget *viewport = m_chart->viewport();
    // The pointer is updated before the event goes out, because sendEvent runs the handlers
    // synchronously and they read it. Modifier keys are taken from the pointer as the caller left
    // them.
    pointer.position = viewport->mapToGlobal(at);
    pointer.held = held;
    QMouseEvent event(type, QPointF(at), QPointF(pointer.position), button, held, pointer.keys);
    QApplication::sendEvent(viewport, &event);
}

// Any type other than press or release is sent as a move. The held buttons reach only the pointer,
// not the QTest calls.
void PlanSession::deliverMouse(QEvent::Type type, QPoint at, Qt::MouseButtons held, QWidget *widget) {
    QWidget *target = widget ? widget : m_chart->viewport();
    pointer.position = target->mapToGlobal(at);
    pointer.held = held;
    if (type == QEvent::MouseButtonPress)
        QTest::mousePress(target, Qt::LeftButton, Qt::NoModifier, at);
    else if (type == QEvent::MouseButtonRelease)
        QTest::mouseRelease(target, Qt::LeftButton, Qt::NoModifier, at);
    else
        QTest::mouseMove(target, at);
}

void PlanSession::dragFromCell(QAbstractItemView *view, const QModelIndex &cell) {
    const QPoint from = view->visualRect(cell).center();
    QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, from);
    // Moves go 10, 20, 30 and 40 pixels down with the left button held, and the release lands on
    // the last of these points.
    for (int step = 1; step <= 4; ++step) {
        const QPoint at = from + QPoint(0, 10 * step);
        QMouseEvent moved(QEvent::MouseMove, at, view->viewport()->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &moved);
    }
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, from + QPoint(0, 40));
}

void PlanSession::dragInChart(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers) {
    // The modifiers stay on the pointer for the whole drag and are cleared after the release, so
    // that later events do not inherit them.
    pointer.keys = modifiers;
    sendToChart(QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
    sendToChart(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    const int steps = 6;
    // Multiplying before dividing makes the last move land exactly on the target: from x 100 to
    // 150 the first move is at 108 and the sixth at 150.
    for (int step = 1; step <= steps; ++step)
        sendToChart(QEvent::MouseMove, from + (to - from) * step / steps, Qt::NoButton, Qt::LeftButton);
    sendToChart(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    pointer.keys = Qt::NoModifier;
    settle();
}

}  // namespace kvt::test
