#pragma once
// A plan edited as a person does: the real main window (offscreen) with a new document in its
// Gantt view, driven by keys and mouse on the sheet and the chart. After a step the session checks
// that the sheet's rows, the chart's items and a full rebuild of the chart agree with the plan.

#include "app/mainwindow/MainWindow.h"
#include "app/mainwindow/MainWindowUi.h"
#include "tests/support/RecordingSinks.h"
#include "tests/support/TestSupport.h"
#include "tests/views/sheet/SheetDocumentFixture.h"
#include "views/gantt/actions/GanttPointer.h"

#include <QEvent>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

class QAbstractItemView;
class QModelIndex;
class QWidget;

class CMdiChild;
class CBaseGanttSheetView;
class CBaseGanttChartView;
class CBaseGanttScene;
class ITask;
class IResource;
class IProject;
class QAction;
class QUndoStack;

namespace kvt::test {

// The pointer the chart's mouse actions read, set before every mouse event the session sends.
class SessionPointer : public IGanttPointer {
public:
    SessionPointer() : m_previous(setGanttPointer(this)) {}
    ~SessionPointer() override { setGanttPointer(m_previous); }
    SessionPointer(const SessionPointer &) = delete;
    SessionPointer &operator=(const SessionPointer &) = delete;
    QPoint globalPos() const override { return position; }
    Qt::MouseButtons buttons() const override { return held; }
    Qt::KeyboardModifiers modifiers() const override { return keys; }

    QPoint position;
    Qt::MouseButtons held = Qt::NoButton;
    Qt::KeyboardModifiers keys = Qt::NoModifier;

private:
    IGanttPointer *m_previous;
};

class PlanSession {
public:
    PlanSession();
    ~PlanSession();

    // A new plan in the window; false when the Gantt view did not come up.
    bool newPlan();
    // Opens a saved plan in a new window of the main window.
    bool openPlan(const QString &path);
    // Imports a project XML file into a plan saved in the session's folder, then opens that.
    bool openImportedPlan(const QString &xmlPath);
    // Fills the plan with tasks of a day each, "Task 1" to "Task <count>", through the engine:
    // the setting of a test about something else than typing tasks.
    void addTasksOfADay(int count);
    // Binds the sheet and chart again after the window went back to its Gantt view.
    bool rebindViews() { return bindViews(); }

    CMainWindow &window() { return *m_window; }
    CMdiChild *child() const { return m_child; }
    CBaseGanttSheetView *sheet() const { return m_sheet; }
    CBaseGanttChartView *chart() const { return m_chart; }
    CBaseGanttScene *scene() const;
    IProject &project() const;
    QUndoStack &undoStack() const;
    ITask *task(int number) const;
    QAction *action(const char *objectName) const;
    // Triggers the main window's action after the window has updated its commands, as a menu
    // click does, then settles; a missing or disabled action is a test failure (false).
    bool trigger(const char *objectName);

    // Runs what the program deferred to the event loop (cell writes, chart updates).
    static void settle();

    // The sheet's view column of a field type (ColumnType); -1 when the table lacks it.
    int columnOf(int fieldType) const;
    // The middle of a cell in the sheet's viewport.
    QPoint cellCenter(int row, int column) const;
    // Clicks a cell, then types the text and ends with the key (Tab, Return, ...) or none.
    void typeInto(int row, int column, const QString &text, Qt::Key end = Qt::Key_Return);
    // Types into the cell editor the current cell opens, ending with the key.
    void typeHere(const QString &text, Qt::Key end = Qt::Key_Return);
    // Clicks a row's header (with the modifiers): selects the whole row.
    void clickRowHeader(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // A key on the focused widget of the window, as shortcuts see it.
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    // The sheet's rows with a task as "name|duration text|outline level"; rows without a task
    // end the list.
    QStringList sheetRows() const;
    // The plan's tasks in number order in the same form (the project summary task left out).
    QStringList planRows() const;
    // The chart's items as text: type, rectangle (rounded), row; sorted.
    QStringList chartItems() const;
    // The items of a chart rebuilt from scratch, in the same form.
    QStringList rebuiltChartItems() const;
    // Empty when sheet, plan and chart agree; else what differs.
    std::string disagreement() const;
    // The plan as text, a task a line: number, name, duration, outline level, dates, the
    // predecessors' numbers and link types, the assigned resources' names.
    static QStringList planText(IProject &project);
    // Saves the document to the file and loads that file into a fresh document: empty when the
    // fresh one holds the same plan, else both texts.
    std::string savedCopyDisagreement(const QString &path);

    // The bar's rectangle in the chart's viewport (empty without one).
    QRect barRect(int taskNumber) const;
    // Scrolls the chart so that the task's bar starts 100 px right of the viewport's left edge.
    void showBar(int taskNumber);
    // The chart's viewport in its own coordinates (where barRect's rectangles are visible).
    QRect chartViewportRect() const;
    // One mouse event on the chart's viewport, the pointer set first.
    void sendToChart(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held);
    // One left-button mouse event as the window system delivers it (QTest's press, release or
    // move at the point), on the widget or, without one, on the chart's viewport; the pointer set
    // to the same place and buttons first.
    void deliverMouse(QEvent::Type type, QPoint at, Qt::MouseButtons held, QWidget *widget = nullptr);
    // A mouse drag in the chart's viewport from one point to another: hover, press, moves in
    // steps, release, then the deferred commit.
    void dragInChart(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // A plain mouse drag that starts on a view's cell: press, moves down in steps past the drag
    // distance, release.
    static void dragFromCell(QAbstractItemView *view, const QModelIndex &cell);

    TempDir dir;
    MessageBoxRecorder boxes;
    SessionPointer pointer;
    std::shared_ptr<AnsweringFileDialogs> files = std::make_shared<AnsweringFileDialogs>();

private:
    bool bindViews();

    std::shared_ptr<IFileDialogSink> m_previousFiles;
    CTestCallDispatcher m_dispatcher;
    std::unique_ptr<CMainWindow> m_window;
    CMdiChild *m_child = nullptr;
    CBaseGanttSheetView *m_sheet = nullptr;
    CBaseGanttChartView *m_chart = nullptr;
};

}  // namespace kvt::test
