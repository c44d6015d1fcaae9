// The task usage form: its choices (no summary task, milestone or placeholder resource; nameless
// items by number or identifier), the whole-hour work labels, a start edit that moves the task
// and reloads the form, a rate change that does not, the compare graph leading the main graph,
// and the chart: the task's and assignments' bars, an empty scene, only progress and resize
// actions, and an assignment segment's end moved both ways.

#include "ResourceGraphFixture.h"

#include "engine/IDocument.h"
#include "engine/TimePhase.h"
#include "model/ICalendar.h"
#include "views/gantt/GanttChunkItem.h"
#include "views/gantt/GanttTaskItemEx.h"
#include "views/gantt/actions/GanttPointer.h"
#include "views/gantt/actions/GanttTracker.h"
#include "views/timephased/graph/ResourceGraphTableView.h"
#include "views/timephased/graph/TaskUsageFormAssignmentUnit.h"
#include "views/timephased/graph/TaskUsageFormChartScene.h"
#include "views/timephased/graph/TaskUsageFormChartView.h"
#include "views/timephased/graph/TaskUsageFormView.h"

#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QDateTimeEdit>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

namespace kvt::test {
namespace {

QStringList itemTexts(const QComboBox *box) {
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

// The form reacts to the box's change signal, as it does to a user's choice; choosing the text
// that is already current sends none. A missing text ends only this helper, and the calling test
// goes on with the old choice.
void choose(QComboBox *box, const QString &text) {
    const int index = box->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    box->setCurrentIndex(index);
}

// The form is really shown, because a hidden form puts its reloads off until the next show.
struct ShownForm {
    explicit ShownForm(IDocument *document) {
        form.initView(document);
        form.resize(915, 784);
        form.show();
        LiveDocument::settle();
    }
    CTaskUsageFormView form;
};

// Anna works 10 hours on a task that is 75 % done (7.5 hours of actual work); Bob is on another
// task; a milestone, a nameless task and a nameless resource are in the plan too.
struct FormDocument : GraphDocument {
    // The nameless task gets a duration of 8 hours, 28800 seconds, so that it is an ordinary task
    // and not a milestone. Anna is assigned before the progress is set, so 75 percent of 10 hours
    // becomes 7.5 hours of her actual work.
    FormDocument() {
        anna = resource("Anna");
        bob = resource("Bob");
        engine().addResource(-1);
        settle();
        done = task("Done", 10, "2027-01-04 08:00");
        other = task("Other", 16, "2027-01-05 08:00");
        milestone = task("Milestone", 0, "2027-01-06 08:00");
        nameless = engine().addTask(-1);
        engine().editTaskDuration(nameless->GetID(), Duration(8 * 3600), false);
        settle();
        assign(done, anna);
        assign(other, bob);
        assign(other, anna, 50.0);
        engine().editTaskPercentComplete(done->GetID(), 75);
        settle();
    }
    IResource *anna = nullptr;
    IResource *bob = nullptr;
    ITask *done = nullptr;
    ITask *other = nullptr;
    ITask *milestone = nullptr;
    ITask *nameless = nullptr;
};

TEST(TaskUsageFormTest, ChoicesLeaveOutSummariesMilestonesAndThePlaceholder) {
    FormDocument doc;
    ShownForm shown(doc.document.get());
    const CTaskUsageFormView::Form &form = shown.form.form();
    // This makes sure that the plan does contain a milestone; otherwise its absence from the list
    // below would prove nothing.
    ASSERT_TRUE(doc.milestone->IsMilestone());
    EXPECT_EQ(itemTexts(form.taskComboBox),
              (QStringList{QStringLiteral("Done"), QStringLiteral("Other"),
                           QStringLiteral("Task ID: ") + QString::number(doc.nameless->GetNumber())}));
    const QStringList resources = itemTexts(form.resourceComboBox);
    // There are three entries, so the placeholder is left out while the resource without a name
    // stays in. Only the start of its text is checked, not the identifier after it.
    ASSERT_EQ(resources.size(), 3);
    EXPECT_EQ(resources.mid(0, 2), (QStringList{QStringLiteral("Anna"), QStringLiteral("Bob")}));
    EXPECT_TRUE(resources.at(2).startsWith(QStringLiteral("Resource ID: ")));
    EXPECT_EQ(itemTexts(form.compareResourceComboBox), resources);
    // Object names as the form has always had them.
    for (const char *name : {"taskView", "taskComboBox", "startDateTimeEdit", "finishDateTimeEdit", "newTaskButton",
                             "assigneResourceButton", "taskDetalsButton", "resourceGraphView",
                             "compareResourceGraphView", "resourceComboBox", "compareResourceComboBox",
                             "resCompliteWork", "resRemWork", "compResCompliteWork", "compResRemWork", "splitter",
                             "groupBox_5", "label_11"})
        EXPECT_NE(shown.form.findChild<QWidget *>(QString::fromLatin1(name)), nullptr) << name;
    // No resource is chosen yet, so the label still has its first text. Choosing a resource
    // replaces it with the hours of work.
    EXPECT_EQ(form.resCompliteWork->text(), QStringLiteral("Remove this ext"));
    EXPECT_FALSE(form.assigneResourceButton->isEnabled());
    EXPECT_EQ(shown.form.getViewClassId(), QUuid(QStringLiteral("{18AEEFF6-059F-4ed6-A1CB-80A14FA11C0C}")));
    EXPECT_TRUE(shown.form.getCompanionViewId().isNull());
}

TEST(TaskUsageFormTest, WorkLabelsShowWholeHoursAndTheGraphsFollowTheChoice) {
    FormDocument doc;
    ShownForm shown(doc.document.get());
    const CTaskUsageFormView::Form &form = shown.form.form();
    // 7 * 3600 + 1800 is 27000 seconds, or 7.5 hours. The half hour is there on purpose, to show
    // how the label below treats a part of an hour.
    ASSERT_EQ(doc.anna->GetActualWork().value(), 7 * 3600 + 1800);
    choose(form.resourceComboBox, QStringLiteral("Anna"));
    // The 7.5 hours become 7, so the part hour is cut off and not rounded up. The remaining work
    // expected below uses an integer division by 3600 for the same reason.
    EXPECT_EQ(form.resCompliteWork->text(), QStringLiteral("Complete Work: 7 h"));
    EXPECT_EQ(form.resRemWork->text(), QStringLiteral("Remaining Work: ") +
                                           QString::number(doc.anna->GetRemainingRegularWork().value() / 3600) +
                                           QStringLiteral(" h"));
    EXPECT_EQ(shown.form.resourceGraphModel()->ResourceId(), doc.anna->GetID());
    choose(form.compareResourceComboBox, QStringLiteral("Bob"));
    EXPECT_EQ(form.compResCompliteWork->text(), QStringLiteral("Complete Work: 0 h"));
    EXPECT_EQ(shown.form.compareGraphModel()->ResourceId(), doc.bob->GetID());
    // The compare graph leads: start, columns and scrolling.
    CResourceGraphTableModel &compare = *shown.form.compareGraphModel();
    compare.SetStartDate(graphAt("2027-01-04"));
    // The start, the column count and the scroll position are set on the compare graph alone and
    // read from the main one, so each check fails if that link is lost.
    EXPECT_EQ(shown.form.resourceGraphModel()->StartDate(), graphAt("2027-01-04"));
    compare.SetColumnCount(60);
    EXPECT_EQ(shown.form.resourceGraphModel()->columnCount(), 60);
    form.compareResourceGraphView->horizontalScrollBar()->setValue(5);
    EXPECT_EQ(form.resourceGraphView->horizontalScrollBar()->value(), 5);
    // Anna's bars: 8 and 2 hours of "Done" on Monday and Tuesday plus half of "Other" on Tuesday.
    EXPECT_FLOAT_EQ(cell(*shown.form.resourceGraphModel(), 2, 0).value, 100.0f);
    // Both tasks run on Tuesday from 8:00, "Done" at 100 and "Other" at 50 percent. The bar shows
    // the peak of 150, although "Done" ends after two hours.
    EXPECT_FLOAT_EQ(cell(*shown.form.resourceGraphModel(), 2, 1).value, 150.0f);
    // The choices stay across a reload.
    shown.form.reload();
    // A reload lists the resources again, so the choice has to be restored afterwards. The labels
    // and the graphs would otherwise belong to another resource than the box names.
    EXPECT_EQ(form.resourceComboBox->currentText(), QStringLiteral("Anna"));
    EXPECT_EQ(form.compareResourceComboBox->currentText(), QStringLiteral("Bob"));
    EXPECT_EQ(shown.form.resourceId(), doc.anna->GetID());
}

TEST(TaskUsageFormTest, AStartEditMovesTheTaskAndARateChangeDoesNotReload) {
    FormDocument doc;
    ShownForm shown(doc.document.get());
    const CTaskUsageFormView::Form &form = shown.form.form();
    choose(form.taskComboBox, QStringLiteral("Other"));
    EXPECT_EQ(shown.form.taskId(), doc.other->GetID());
    EXPECT_EQ(form.startDateTimeEdit->dateTime(), doc.other->GetStart());
    EXPECT_EQ(form.finishDateTimeEdit->dateTime(), doc.other->GetFinish());
    EXPECT_EQ(shown.form.form().taskView->shownTaskId(), doc.other->GetID());
    // Both counters are read before the edit and compared with "greater than" afterwards, since
    // one edit may cause more than one reload or undo step.
    const int reloads = shown.form.reloadCount();
    const int steps = doc.undoStack().count();
    form.startDateTimeEdit->setDateTime(graphAt("2027-01-11 09:00"));
    GraphDocument::settle();
    EXPECT_EQ(doc.other->GetStart(), graphAt("2027-01-11 09:00"));
    EXPECT_GT(shown.form.reloadCount(), reloads);
    // The edit fields are compared with the task and not with the typed value, because the finish
    // follows from the new start and has to be shown again as well.
    EXPECT_EQ(form.startDateTimeEdit->dateTime(), doc.other->GetStart());
    EXPECT_EQ(form.finishDateTimeEdit->dateTime(), doc.other->GetFinish());
    EXPECT_GT(doc.undoStack().count(), steps);
    // Showing the task's dates is no edit.
    const int afterEdit = doc.undoStack().count();
    // Filling the date fields can send the same change signal as a user's edit. If the form took
    // that for an edit, the reload would put new steps on the undo stack.
    shown.form.reload();
    GraphDocument::settle();
    EXPECT_EQ(doc.undoStack().count(), afterEdit);
    // A rate is outside the form's tables.
    const int beforeRate = shown.form.reloadCount();
    doc.engine().editResourceStandardRate(doc.anna->GetID(), 12.5);
    GraphDocument::settle();
    // A rate change alters nothing that the form shows, so the count must stay exactly the same. A
    // reload here would only cost time and reset the fields.
    EXPECT_EQ(shown.form.reloadCount(), beforeRate);
    // Hidden, a change waits for the next show.
    shown.form.hide();
    doc.engine().editTaskName(doc.other->GetID(), QStringLiteral("Renamed"));
    GraphDocument::settle();
    // The hidden form only notes that it is out of date. show() then reloads at once, as the flag
    // is already cleared without waiting for further events.
    EXPECT_TRUE(shown.form.isReloadPending());
    shown.form.show();
    EXPECT_FALSE(shown.form.isReloadPending());
    EXPECT_TRUE(itemTexts(form.taskComboBox).contains(QStringLiteral("Renamed")));
}

TEST(TaskUsageFormTest, TheChartShowsTheTaskAndItsAssignmentsOnly) {
    FormDocument doc;
    ShownForm shown(doc.document.get());
    CTaskUsageFormChartView &chart = *shown.form.form().taskView;
    CTaskUsageFormChartScene &scene = *chart.formScene();
    // No task chosen: an empty scene 4000 pixels wide.
    EXPECT_TRUE(scene.bars().isEmpty());
    EXPECT_DOUBLE_EQ(scene.sceneRect().width(), 4000.0);
    EXPECT_GE(scene.sceneRect().bottom(), 10000.0 - 19.0);
    EXPECT_EQ(chart.displayFlags() & CBaseChartView::DisplayRowLines, 0u);
    // The default flags would bring the row lines back. The form's chart has to leave them out
    // whatever flags it is given.
    chart.setDisplayFlags(CBaseChartView::kDefaultDisplayFlags);
    EXPECT_EQ(chart.displayFlags() & CBaseChartView::DisplayRowLines, 0u);
    // Only progress and segment resize: no new, moved or linked bars.
    auto *tracker = dynamic_cast<CBaseGanttSceneTracker *>(scene.currentAction());
    ASSERT_NE(tracker, nullptr);
    // The tracker answers null for an action it does not have, so a drag meant for one of these
    // kinds has nothing to carry it out.
    for (int kind : {2, 8, 16})
        EXPECT_EQ(tracker->action(kind), nullptr) << kind;
    for (int kind : {32, 64})
        EXPECT_NE(tracker->action(kind), nullptr) << kind;

    choose(shown.form.form().taskComboBox, QStringLiteral("Other"));
    // The task's bar takes row 0 and the assignments follow in the order in which they were made,
    // Bob before Anna.
    ASSERT_EQ(scene.bars().size(), 3);  // the task, Bob and Anna
    EXPECT_EQ(scene.bars().at(0)->row(), 0);
    EXPECT_EQ(scene.bars().at(1)->row(), 1);
    EXPECT_EQ(scene.bars().at(2)->row(), 2);
    EXPECT_EQ(scene.bars().at(1)->unit()->GetName(), QStringLiteral("Bob"));
    // Scene y grows downward, so a higher row number must also mean a lower place on the chart.
    EXPECT_GT(scene.bars().at(2)->getSceneRect().top(), scene.bars().at(1)->getSceneRect().top());
    // A task with only the placeholder assignment: its bar alone.
    choose(shown.form.form().taskComboBox, QStringLiteral("Task ID: ") + QString::number(doc.nameless->GetNumber()));
    // Nobody was assigned to this task in the plan, so no assignment row may appear below its bar.
    EXPECT_EQ(scene.bars().size(), 1);
}

TEST(TaskUsageFormTest, AnAssignmentSegmentEndMovesBothWays) {
    FormDocument doc;
    ShownForm shown(doc.document.get());
    IAssignment *bobs = nullptr;
    // Anna is on this task too, so Bob's assignment is picked by its resource and not by its place
    // in the list.
    for (IAssignment *assignment : doc.other->GetAssignments())
        if (assignment->GetResourceID() == doc.bob->GetID())
            bobs = assignment;
    ASSERT_NE(bobs, nullptr);
    CTaskUsageFormAssignmentUnit unit(bobs);
    // The 16 hours run without an interruption, so there is one segment, and index 0 below is both
    // the first and the last.
    ASSERT_EQ(unit.chunks().size(), 1);
    EXPECT_EQ(unit.GetStart(), doc.other->GetStart());
    EXPECT_EQ(unit.getFieldText(0x102A, QVariant()), QStringLiteral("Bob"));
    EXPECT_EQ(unit.getFieldText(0x1027, QVariant()), QStringLiteral("n/a"));
    EXPECT_EQ(unit.getFieldText(0x1015, QVariant()), QStringLiteral("0 %"));
    const qint64 work = bobs->GetWork().value();
    // A segment is a pair of start and end, so second is the end that gets moved.
    const QDateTime end = unit.chunks().first().second;
    // Left: the work after the new end goes.
    unit.resizeChunk(0, end.addDays(-1));
    GraphDocument::settle();
    const qint64 shorter = bobs->GetWork().value();
    EXPECT_LT(shorter, work);
    // Right: work is added up to the new end.
    CTaskUsageFormAssignmentUnit again(bobs);
    again.resizeChunk(0, again.chunks().first().second.addDays(2));
    GraphDocument::settle();
    EXPECT_GT(bobs->GetWork().value(), shorter);
    // A zero total duration has no percent complete.
    CTaskUsageFormAssignmentUnit placeholder(doc.nameless->GetAssignments().value(0));
    if (doc.nameless->GetAssignments().value(0) && doc.nameless->GetAssignments().value(0)->GetTotalDuration().value() == 0)
        EXPECT_EQ(placeholder.percentComplete(), 0);
}

// The pointer the chart's actions read, set before each event sent.
class FormPointer : public IGanttPointer {
public:
    // The object installs itself as the global pointer and puts the earlier one back when it is
    // destroyed. Several of them must therefore end in the reverse order of their creation.
    FormPointer() : m_previous(setGanttPointer(this)) {}
    ~FormPointer() override { setGanttPointer(m_previous); }
    // A copy would put the earlier pointer back a second time when it is destroyed, possibly while
    // the first object is still in use.
    FormPointer(const FormPointer &) = delete;
    FormPointer &operator=(const FormPointer &) = delete;
    QPoint globalPos() const override { return position; }
    Qt::MouseButtons buttons() const override { return held; }
    Qt::KeyboardModifiers modifiers() const override { return Qt::NoModifier; }
    QPoint position;
    Qt::MouseButtons held = Qt::NoButton;

private:
    IGanttPointer *m_previous;
};

// Mouse drags on the form chart's viewport.
struct ChartMouse {
    explicit ChartMouse(CTaskUsageFormChartView &chart) : view(chart) {}
    void send(QEvent::Type type, const QPointF &scenePos, Qt::MouseButton button, Qt::MouseButtons held) {
        const QPoint local = view.mapFromScene(scenePos);
        // The actions read the position and the buttons from the global pointer and not from the
        // event, so both have to be set before the event is sent.
        pointer.position = view.viewport()->mapToGlobal(local);
        pointer.held = held;
        QMouseEvent event(type, QPointF(local), QPointF(pointer.position), button, held, Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &event);
    }
    void drag(const QPointF &from, const QPointF &to) {
        // The move without a button comes first, so the chart has seen the mouse over the segment
        // before the press.
        send(QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
        send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        // The way is split into four moves, so a drag of 60 goes through 15, 30, 45 and 60. A
        // single jump would not show that the action follows the mouse.
        for (int step = 1; step <= 4; ++step)
            send(QEvent::MouseMove, from + (to - from) * (step / 4.0), Qt::NoButton, Qt::LeftButton);
        // By Qt's convention the buttons held no longer include the one being released, hence none
        // here.
        send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
        LiveDocument::settle();
    }
    // The middle of the run of x where the segment answers the hit zone, at its vertical middle.
    static QPointF zonePoint(CBaseGanttChunkItemEx *piece, int zone) {
        const QRectF rect = piece->getPaintRect();
        double first = 0, last = 0;
        bool found = false;
        // The scan goes in steps of half a unit and starts and ends 10 outside the bar, since a
        // zone may reach over its edge. Hits from 98 to 104 would give 101.
        for (double x = rect.left() - 10; x <= rect.right() + 10; x += 0.5) {
            if (piece->hitZone(QPointF(x, rect.center().y())) == zone) {
                first = found ? first : x;
                found = true;
                last = x;
            } else if (found) {
                // Only the first unbroken run counts. The middle between two separate runs could
                // lie outside the zone.
                break;
            }
        }
        EXPECT_TRUE(found) << "zone " << zone;
        return QPointF((first + last) / 2, rect.center().y());
    }
    CTaskUsageFormChartView &view;
    // The pointer is installed for as long as this object lives, so a test needs no further setup
    // to drag.
    FormPointer pointer;
};

TEST(TaskUsageFormTest, DraggingAnAssignmentSegmentEndChangesItsWorkAndTheBodyMovesNothing) {
    FormDocument doc;
    ShownForm shown(doc.document.get());
    CTaskUsageFormChartView &chart = *shown.form.form().taskView;
    chart.setZoomLevel(1);
    choose(shown.form.form().taskComboBox, QStringLiteral("Other"));
    IAssignment *bobs = nullptr;
    for (IAssignment *assignment : doc.other->GetAssignments())
        if (assignment->GetResourceID() == doc.bob->GetID())
            bobs = assignment;
    ASSERT_NE(bobs, nullptr);
    // The bar is looked up again for each use, because an edit can rebuild the scene's bars and
    // leave an old pointer dangling. Row 0 is the task's own bar and is passed over.
    auto bobsBar = [&]() -> CBaseGanttTaskItemEx * {
        for (CBaseGanttTaskItemEx *bar : chart.formScene()->bars())
            if (bar->unit()->GetID() == bobs->GetID() && bar->row() > 0)
                return bar;
        return nullptr;
    };
    ASSERT_NE(bobsBar(), nullptr);
    ASSERT_FALSE(bobsBar()->segments().isEmpty());
    // The events go to the viewport at mapped positions, so the bar has to be scrolled into view
    // before a point on it can be hit.
    chart.ensureVisible(bobsBar()->getSceneRect());
    LiveDocument::settle();
    ChartMouse mouse(chart);
    const qint64 work = bobs->GetWork().value();
    const QDateTime start = doc.other->GetStart();
    // The body does not move the bar.
    const QPointF body = ChartMouse::zonePoint(bobsBar()->segments().first(), GanttHitZone::Move);
    mouse.drag(body, body + QPointF(60, 0));
    // The form's chart has no action for moving a bar, so dragging the body must leave both the
    // task's start and Bob's work as they were.
    EXPECT_EQ(doc.other->GetStart(), start);
    EXPECT_EQ(bobs->GetWork().value(), work);
    // The end dragged left removes work, dragged right adds it.
    QPointF end = ChartMouse::zonePoint(bobsBar()->segments().last(), GanttHitZone::Resize);
    // This is the width of one day in scene units at the current zoom, so the drags below are
    // given in days and not in pixels.
    const double day = chart.formScene()->dateTimeToX(graphAt("2027-01-06 00:00")) -
                       chart.formScene()->dateTimeToX(graphAt("2027-01-05 00:00"));
    mouse.drag(end, end - QPointF(1.5 * day, 0));  // past the drag threshold, into Tuesday
    const qint64 shorter = bobs->GetWork().value();
    EXPECT_LT(shorter, work);
    ASSERT_NE(bobsBar(), nullptr);
    // The segment is shorter now, so its end has moved and the point to grab is worked out again.
    end = ChartMouse::zonePoint(bobsBar()->segments().last(), GanttHitZone::Resize);
    mouse.drag(end, end + QPointF(3 * day, 0));
    EXPECT_GT(bobs->GetWork().value(), shorter);
}

// --- the shared plans -------------------------------------------------------------------------------------

class TaskUsageFormPlanTest : public ImportedPlan {};

TEST_F(TaskUsageFormPlanTest, NightShiftsCompareWithDayWork) {
    SKIP_WITHOUT_PLAN("mspdi/mspditimephased.xml");
    ShownForm shown(document.get());
    const CTaskUsageFormView::Form &form = shown.form.form();
    EXPECT_FALSE(itemTexts(form.taskComboBox).isEmpty());
    choose(form.taskComboBox, QStringLiteral("Task 1 - Night Shift"));
    // The two bars are the task's own and one assignment.
    ASSERT_EQ(form.taskView->formScene()->bars().size(), 2);
    choose(form.resourceComboBox, QStringLiteral("Resource 33"));
    choose(form.compareResourceComboBox, QStringLiteral("Resource 9"));
    CResourceGraphTableModel &compare = *shown.form.compareGraphModel();
    // The start is set on the compare graph and the main graph follows it. Column 3 then stands
    // for 20 November in both models, so the two values below belong to the same day.
    compare.SetStartDate(QDateTime(QDate(2008, 11, 17), QTime(0, 0), Qt::UTC));
    EXPECT_FLOAT_EQ(cell(*shown.form.resourceGraphModel(), 2, 3).value, 150.0f);
    EXPECT_FLOAT_EQ(cell(compare, 2, 3).value, 100.0f);
    // Only the wording around the number is checked here; the hours themselves come from the
    // imported plan.
    EXPECT_TRUE(form.resCompliteWork->text().startsWith(QStringLiteral("Complete Work: ")));
    EXPECT_TRUE(form.compResRemWork->text().endsWith(QStringLiteral(" h")));
}

TEST_F(TaskUsageFormPlanTest, ASplitTaskShowsItsSegments) {
    SKIP_WITHOUT_PLAN("mspdi/misc/mspdisplittask.xml");
    ShownForm shown(document.get());
    const CTaskUsageFormView::Form &form = shown.form.form();
    EXPECT_EQ(itemTexts(form.taskComboBox), (QStringList{QStringLiteral("Split Task 1"), QStringLiteral("Split Task 2")}));
    choose(form.taskComboBox, QStringLiteral("Split Task 1"));
    // The list is fetched after the choice, so it holds the bars of the chosen task, with the
    // task's own bar first.
    const QList<CBaseGanttTaskItemEx *> &bars = form.taskView->formScene()->bars();
    ASSERT_FALSE(bars.isEmpty());
    // More than one segment means that the gap in the work is visible. Drawn as one piece, the bar
    // would hide the interruption.
    EXPECT_GT(bars.first()->segments().size(), 1) << "the split task's pieces";
    EXPECT_EQ(form.startDateTimeEdit->dateTime().date(), QDate(2006, 9, 21));
}

}  // namespace
}  // namespace kvt::test
