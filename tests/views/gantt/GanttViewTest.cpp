// The chart view base: zoom, refresh rules, axis extension, bar-style storage, the time-scale
// tool tip, and pictures of the fixture at each zoom level saved into the build folder.

#include "GanttFixture.h"

#include "ui/ViewIds.h"
#include "views/gantt/GanttItemTypes.h"
#include "views/gantt/GanttLinkItem.h"

#include <QCoreApplication>
#include <QDir>
#include <QScrollBar>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace kvt::test;

namespace {
// Sends one wheel turn straight to the target and returns after it is handled, so the caller can
// check the result on its next line. The delta is the vertical angle in Qt's unit, 120 for one
// notch, and the pixel delta stays empty.
void wheel(QWidget *target, int delta, Qt::KeyboardModifiers modifiers) {
    QWheelEvent event(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(target, &event);
}
}  // namespace

// OnZoomIn and OnZoomOut only answer whether a step is possible, while ZoomIn and ZoomOut move the
// level. Level 0 is the closest and 2 the widest.
TEST(GanttView, ZoomClampsAndWheel) {
    GanttChart chart;
    FakeSheet &sheet = chart.sheet;
    TestChartView &view = chart.view;
    EXPECT_TRUE(view.OnZoomOut());
    EXPECT_FALSE(view.OnZoomIn());
    view.ZoomIn();
    EXPECT_EQ(view.zoomIndex(), 0);
    view.ZoomOut();
    view.ZoomOut();
    view.ZoomOut();
    EXPECT_EQ(view.zoomIndex(), 2);
    EXPECT_FALSE(view.OnZoomOut());
    // Three ZoomOut calls take the level 0, 1, 2, 2, and the hook count is 3, so the hook runs for
    // the clamped call too.
    EXPECT_EQ(view.zoomOutHooks, 3);
    // Away from the user zooms in (towards level 0), towards the user out.
    view.setZoomLevel(0);
    // Two notches in one event move two levels, from 0 to 2.
    wheel(view.viewport(), -240, Qt::ControlModifier);
    EXPECT_EQ(view.zoomIndex(), 2);
    // Three notches from level 2 would reach -1, so this checks that the wheel is clamped at 0 as
    // well.
    wheel(view.viewport(), 360, Qt::ControlModifier);
    EXPECT_EQ(view.zoomIndex(), 0);
    wheel(view.viewport(), 120, Qt::NoModifier);
    EXPECT_EQ(view.zoomIndex(), 0);

    // With a document the test adds no tasks to, neither direction is offered, though level 0
    // otherwise allows zooming out.
    LiveDocument empty;
    TestChartView none;
    none.attach(empty.document.get(), &sheet);
    EXPECT_FALSE(none.OnZoomOut());
    EXPECT_FALSE(none.OnZoomIn());
}

TEST(GanttView, RefreshRules) {
    GanttChart chart;
    GanttProject &project = chart.project;
    TestChartView &view = chart.view;
    view.resize(600, 300);
    view.show();
    CBaseGanttScene &scene = *view.scene;
    EXPECT_FALSE(view.needsRebuild());
    // The fixture's four links are the baseline for the count of five below.
    ASSERT_EQ(countOf(scene, GanttItemType::Link), 4);

    // An inserted link is added without a rebuild.
    TaskLink link(project.draft, project.test);
    link.LinkType = TaskLink::FinishToStart;
    project.doc.engine().addTaskPredecessors(project.test, {link});
    // The change map is keyed by link ID, so the ID is taken from the link the project stored and
    // not from the local one passed in.
    const TaskLink *stored = project.doc.project().FindTaskLink(project.draft, project.test);
    ASSERT_NE(stored, nullptr);
    int rebuilds = scene.rebuildCount();
    ChangedTablesMap inserted;
    inserted[QStringLiteral("Tasks_Linkage")].rows[stored->ID.value()] = SQL_MODIFICATION_INSERT;
    inserted[QStringLiteral("Tasks_Linkage")].bits = SQL_MODIFICATION_INSERT;
    view.onProjectChanged(inserted);
    EXPECT_EQ(countOf(scene, GanttItemType::Link), 5);
    EXPECT_EQ(scene.rebuildCount(), rebuilds);

    // A deleted link rebuilds.
    ChangedTablesMap deleted;
    // The link itself stays in the project. The view is only told of a deletion, and its reaction
    // to the map is what counts here.
    deleted[QStringLiteral("Tasks_Linkage")].rows[stored->ID.value()] = SQL_MODIFICATION_DELETE;
    view.onProjectChanged(deleted);
    EXPECT_EQ(scene.rebuildCount(), rebuilds + 1);

    // While hidden: a calendar change and a task change become one rebuild on the next show,
    // the content update waits for the show after that.
    view.hide();
    ChangedTablesMap calendars;
    // Indexing alone creates an entry without rows, and the table's presence in the map is enough
    // to mark the hidden view.
    calendars[QStringLiteral("Calendars")];
    ChangedTablesMap tasks;
    tasks[QStringLiteral("Tasks")];
    view.onProjectChanged(calendars);
    view.onProjectChanged(tasks);
    EXPECT_TRUE(view.needsRebuild());
    EXPECT_TRUE(view.needsContentUpdate());
    // Taken after both changes and before the show, so the difference below counts only what
    // showing the view triggers.
    rebuilds = scene.rebuildCount();
    view.show();
    EXPECT_FALSE(view.needsRebuild());
    EXPECT_TRUE(view.needsContentUpdate());
    EXPECT_EQ(scene.rebuildCount(), rebuilds + 1);
    // The first show spent itself on the rebuild, so a second hide and show is needed to clear the
    // content update.
    view.hide();
    view.show();
    EXPECT_FALSE(view.needsContentUpdate());
}

// At its maximum a scroll bar has nowhere left to go, so the step must first lengthen the chart.
// It grows by the same 168 at each of the three zoom levels, and the bar ends at the new maximum.
TEST(GanttView, ArrowAtTheEndWidensTheAxis) {
    GanttChart chart;
    TestChartView &view = chart.view;
    view.resize(400, 300);
    view.show();
    for (int level = 0; level < 3; ++level) {
        view.setZoomLevel(level);
        QScrollBar *bar = view.horizontalScrollBar();
        bar->setValue(bar->maximum());
        // Read again for each level, after the zoom is set, so that the comparison covers one
        // arrow step only.
        const double width = view.scene->sceneRect().width();
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        EXPECT_EQ(view.scene->sceneRect().width(), width + 168) << level;
        EXPECT_EQ(bar->value(), bar->maximum()) << level;
    }
}

TEST(GanttView, TaskBarStylesStoredPerTask) {
    GanttProject project;
    FakeSheet sheet;
    TestChartView view;
    view.attach(project.doc.document.get(), &sheet);
    bool isDefault = false;
    // A task without a style of its own gets the address of the shared default, not a copy.
    // Changing that object would change every task that falls back on it, which is why edits go
    // through getOrCreateRenderInfo.
    EXPECT_EQ(view.getRenderInfo(project.draft, &isDefault), &view.taskBarStyles().defaultStyles);
    EXPECT_TRUE(isDefault);
    CGanttBarRenderInfo_X16 *own = view.getOrCreateRenderInfo(project.draft);
    EXPECT_NE(own, &view.taskBarStyles().defaultStyles);
    // Makes the task's style differ from the default, otherwise the comparison after loading could
    // pass without anything being loaded.
    own->normal(0)->setPenWidth(3);
    const QUuid viewId = ViewId::GanttChartView;
    view.saveTaskBarStyles(viewId);

    // A second view on the same document starts without the first one's styles, so what it finds
    // must come from the saved settings. The two hold separate objects, hence isEqual instead of
    // comparing pointers.
    TestChartView other;
    other.attach(project.doc.document.get(), &sheet);
    other.loadTaskBarStyles(viewId);
    CGanttBarRenderInfo_X16 *loaded = other.getRenderInfo(project.draft, &isDefault);
    EXPECT_FALSE(isDefault);
    EXPECT_TRUE(loaded->isEqual(own));
    EXPECT_EQ(other.getRenderInfo(INVALID_DBOID, nullptr), nullptr);

    // A damaged blob keeps the defaults.
    project.doc.engine().setTaskViewSettings(project.build, viewId, QByteArray("\x01\x02\x03", 3));
    other.loadTaskBarStyles(viewId);
    EXPECT_TRUE(other.getRenderInfo(project.build, nullptr)->isEqual(&other.taskBarStyles().defaultStyles));
}

TEST(GanttView, PrintedExtentTakesWholeLabels) {
    TestChartView empty;
    EXPECT_THROW(empty.checkPrintable(), QString);
    GanttChart chart;
    GanttProject &project = chart.project;
    TestChartView &view = chart.view;
    // Draft shows its name on its right.
    view.getOrCreateRenderInfo(project.draft)->normal(0)->setLabelField(CGanttBarRenderInfo_X1::RightLabel, 3);
    // The label was switched on in the style only, so the scene is updated before its label item
    // is looked up and measured.
    view.scene->modelUpdated();
    EXPECT_TRUE(view.checkPrintable());
    EXPECT_TRUE(view.usesDateRange());
    // A period ending inside the Draft bar: the bar's right label is printed whole.
    ITask *draft = project.task(project.draft);
    const QDate from = draft->GetStart().date();
    view.setDateRange(from, from);
    view.setPageRect(QRect(0, 0, 100, 100));
    EXPECT_GT(view.horizontalPageCount(), 0);
    const QRectF extent = view.printExtent();
    // The one-day period runs to 23:59 of its last day. The extent ends there or at the label's
    // right end, whichever is further right.
    const double periodEnd = view.scene->dateTimeToX(QDateTime(from, QTime(23, 59), Qt::UTC));
    CBaseGanttAbstractItem *label = view.scene->getTaskItemByTaskId(project.draft)->getChild(3);
    const double labelEnd = label->graphicsItem()->x() + label->graphicsItem()->boundingRect().width();
    EXPECT_EQ(extent.right(), std::max(periodEnd, labelEnd));
    EXPECT_EQ(extent.top(), -28.0);
    // The time scale band is off only between beginPrinting and endPrinting, so the two calls
    // belong together.
    view.beginPrinting();
    EXPECT_FALSE(view.showTimeScaleBand());
    view.endPrinting();
    EXPECT_TRUE(view.showTimeScaleBand());
}

TEST(GanttView, TimeScaleToolTips) {
    TestChartView view;
    view.setZoomLevel(1);
    const double x = view.scene->dateTimeToX(at("2027-01-06 10:00"));
    EXPECT_EQ(view.timeScaleToolTip(x, 0, 1e9), QStringLiteral("06, Jan, 2027"));
    view.setZoomLevel(2);
    // The x has to be worked out again after each zoom change. At level 2 the tip names the week
    // from Sunday to Saturday, so Wednesday 6 January gives 3 to 9 January.
    EXPECT_EQ(view.timeScaleToolTip(view.scene->dateTimeToX(at("2027-01-06 10:00")), 0, 1e9),
              QStringLiteral("03, Jan, 2027 - 09, Jan, 2027"));
    view.setZoomLevel(0);
    // Level 0 names the hour the position falls in, so 10:30 gives 10:00.
    EXPECT_EQ(view.timeScaleToolTip(view.scene->dateTimeToX(at("2027-01-06 10:30")), 0, 1e9),
              QStringLiteral("06, Jan, 2027 10:00"));
    EXPECT_EQ(view.timeScaleToolTip(-50, -100, 0), QString());
}

// The label starts 7 to the right of the cell's left edge or of the visible edge, whichever is
// further right, and ends with the cell. For the first cell that is 7 to 80, so 73 wide. A cell
// ending at 4 would give -3, which becomes 0.
TEST(GanttView, APeriodStartingLeftOfTheChartKeepsItsLabelInSight) {
    const QRectF cell(-120, 0, 200, 16);  // shown from x 0 to 80
    EXPECT_EQ(CBaseChartView::timeScaleLabelRect(cell, 0), QRectF(7, 0, 73, 16));
    EXPECT_EQ(CBaseChartView::timeScaleLabelRect(QRectF(30, 0, 50, 16), 0), QRectF(37, 0, 43, 16));
    EXPECT_EQ(CBaseChartView::timeScaleLabelRect(QRectF(-100, 0, 104, 16), 0).width(), 0.0);  // no room left
}

// A printed part [100, 300) of the chart and a label 40 wide (41 with its last pixel of ink): the
// label is printed whole on the part that has room for it, never cut at the part's edge.
TEST(GanttView, APrintedPartPrintsEachTimeScaleLabelWholeOrLeavesItToTheNextPart) {
    // The text starts 7 inside the cell or the part and needs 41. A cell from 270 would need 277
    // to 318, past 300, but the next part has room from 307 to 348, so this part leaves it out. A
    // cell from 255 to 345 fits on neither, so its label moves left to 300 - 41 = 259. From 280
    // that move would leave the cell, so nothing is printed.
    const struct {
        const char *what;
        QRectF cell;
        QRectF label;  // null: not on this part
    } cases[] = {
        {"inside the part", QRectF(150, 0, 100, 16), QRectF(157, 0, 93, 16)},
        {"across the right edge, room before it", QRectF(240, 0, 100, 16), QRectF(247, 0, 93, 16)},
        {"across the right edge, room on the next part", QRectF(270, 0, 100, 16), QRectF()},
        {"across the right edge, room on neither part: moved left", QRectF(255, 0, 90, 16), QRectF(259, 0, 41, 16)},
        {"across the right edge, too narrow to move left", QRectF(280, 0, 30, 16), QRectF()},
        {"from the part before, room at the left edge", QRectF(60, 0, 100, 16), QRectF(107, 0, 53, 16)},
        {"from the part before, squeezed at the left edge", QRectF(60, 0, 80, 16), QRectF()},
        {"narrower than its label, wholly on the part", QRectF(150, 0, 30, 16), QRectF(157, 0, 23, 16)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CBaseChartView::printedTimeScaleLabelRect(c.cell, 100, 300, 40), c.label);
    }
}

TEST(GanttView, PicturesOfEachZoomLevel) {
    // The clock is fixed before the chart is built, so the pictures do not depend on the day the
    // test runs. It is static and outlives the chart, so it is reset at the end.
    CBaseGanttScene::setClock([] { return at("2027-01-05 11:20"); });
    GanttChart chart;
    TestChartView &view = chart.view;
    view.resize(1000, 220);
    view.show();
    QDir().mkpath(QStringLiteral("gantt-pictures"));
    const QDate from[] = {QDate(2027, 1, 4), QDate(2026, 12, 28), QDate(2026, 12, 1)};
    for (int level = 0; level < 3; ++level) {
        view.setZoomLevel(level);
        view.OnGoToDate(from[level]);
        // The pictures are for looking at: the test checks that they exist and can be saved, not
        // what they show.
        const QImage image = view.grab().toImage();
        EXPECT_FALSE(image.isNull());
        EXPECT_TRUE(image.save(QStringLiteral("gantt-pictures/gantt-level-%1.png").arg(level)));
    }
    QImage legend(600, 90, QImage::Format_ARGB32);
    legend.fill(Qt::white);
    {
        // The block ends the painter before the image is saved.
        QPainter painter(&legend);
        view.paintLegend(600, &painter);
    }
    EXPECT_TRUE(legend.save(QStringLiteral("gantt-pictures/gantt-legend.png")));
    CBaseGanttScene::setClock({});
}
