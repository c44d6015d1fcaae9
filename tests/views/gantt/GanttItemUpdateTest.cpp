// The Gantt scene updating the items of the tasks a change names instead of rebuilding: edits made
// through the engine, the change notice it sends, and the items compared with a full rebuild.

#include "GanttFixture.h"

#include "engine/ScheduleEngine.h"
#include "views/framework/TaskCellChanges.h"

#include <QGraphicsTextItem>
#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace kvt::test;

namespace {

// One line per registered item: type, rounded rectangle of its Qt item, visibility and text.
QStringList ganttUpdateItemLines(CBaseGanttScene &scene) {
    QStringList lines;
    for (CBaseGanttAbstractItem *item : scene.getItems()) {
        QGraphicsItem *graphics = item->graphicsItem();
        const QRect rect = graphics->sceneBoundingRect().toRect();
        auto *text = dynamic_cast<QGraphicsTextItem *>(graphics);
        lines << QStringLiteral("%1 %2,%3 %4x%5 %6 %7")
                     .arg(item->type())
                     .arg(rect.x())
                     .arg(rect.y())
                     .arg(rect.width())
                     .arg(rect.height())
                     .arg(graphics->isVisible())
                     .arg(text ? text->toPlainText() : QString());
    }
    lines.sort();
    return lines;
}

// The tasks the engine's next change notices name when they only rewrote task fields; the
// notices that did more are counted as refusals.
struct ChangeRecorder {
    QList<qint64> taskIds;
    int otherNotices = 0;
    QMetaObject::Connection connection;

    explicit ChangeRecorder(CScheduleEngine &engine) {
        connection = QObject::connect(&engine, &CScheduleEngine::onProjectModified, [this](const ChangedTablesMap &changes) {
            QList<qint64> ids;
            if (taskCellChangesOnly(changes, ids))
                taskIds += ids;
            else
                ++otherNotices;
        });
    }
    ~ChangeRecorder() { QObject::disconnect(connection); }
};

struct GanttUpdateCase {
    const char *name;
    std::function<void(GanttProject &)> edit;
    bool inPlace;  // the scene updates the named tasks' items itself
};

}  // namespace

TEST(GanttItemUpdates, TaskFieldEditsUpdateTheirItemsAsARebuildWould) {
    const QList<GanttUpdateCase> cases{
        {"name", [](GanttProject &p) { p.doc.engine().editTaskName(p.build, QStringLiteral("Build it all")); }, true},
        {"summary name", [](GanttProject &p) { p.doc.engine().editTaskName(p.design, QStringLiteral("Phase")); }, true},
        {"start moves links",
         [](GanttProject &p) { p.doc.engine().editTaskStartDate(p.test, at("2027-01-11 08:00")); }, true},
        // A new duration, progress or split also rewrites time-phased rows: that notice updates the
        // content of every bar.
        {"duration", [](GanttProject &p) { p.doc.engine().editTaskDuration(p.draft, Duration(40 * 3600), false); }, false},
        {"progress", [](GanttProject &p) { p.doc.engine().editTaskPercentComplete(p.build, 30); }, false},
        // A task made a milestone gives up the work its rows held.
        {"milestone", [](GanttProject &p) { p.doc.engine().setTaskMilestone(p.test, true); }, false},
        {"start moves successors", [](GanttProject &p) { p.doc.engine().editTaskStartDate(p.build, at("2027-01-06 08:00")); },
         true},
        {"split", [](GanttProject &p) {
             IScheduleEngine &engine = p.doc.engine();
             engine.splitTask(p.build, p.task(p.build)->GetStart().addSecs(3600), DurationType(EDurationType::Day));
         }, false},
        {"outline move", [](GanttProject &p) { p.doc.engine().editTaskParent(p.build, p.design); }, false},
    };
    for (const GanttUpdateCase &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        GanttChart chart;
        chart.scene().setTaskItemsUpdatable(true);
        const int rebuilds = chart.scene().rebuildCount();
        QSet<CBaseGanttTaskItemEx *> barsBefore;
        for (const DBOID &id : chart.project.sheetRows())
            barsBefore.insert(chart.bar(id));
        ChangeRecorder recorder(chart.project.doc.engine());
        testCase.edit(chart.project);
        chart.project.doc.settle();
        const bool updated = recorder.otherNotices == 0 && !recorder.taskIds.isEmpty() &&
                             chart.scene().updateTaskItems(recorder.taskIds);
        ASSERT_EQ(updated, testCase.inPlace);
        if (!updated)
            continue;
        EXPECT_EQ(chart.scene().rebuildCount(), rebuilds);
        for (const DBOID &id : chart.project.sheetRows())
            EXPECT_TRUE(barsBefore.contains(chart.bar(id)));
        const QStringList updatedLines = ganttUpdateItemLines(chart.scene());
        chart.scene().modelUpdated();
        EXPECT_EQ(updatedLines, ganttUpdateItemLines(chart.scene()));
    }
}

TEST(GanttItemUpdates, RefusedWhereOtherRowsOrBarsChange) {
    GanttChart chart;
    const QList<qint64> build{chart.project.build.value()};
    // Charts whose bars show other tasks keep rebuilding.
    EXPECT_FALSE(chart.scene().updateTaskItems(build));
    chart.scene().setTaskItemsUpdatable(true);
    EXPECT_TRUE(chart.scene().updateTaskItems(build));
    // A task that is gone, or a hidden task that the last build gave a row.
    EXPECT_FALSE(chart.scene().updateTaskItems({987654}));
    chart.project.task(chart.project.build)->SetVisible(false);
    EXPECT_FALSE(chart.scene().updateTaskItems(build));
    chart.project.task(chart.project.build)->SetVisible(true);
    // A hidden scene waits for its rebuild.
    chart.scene().setUpdatesEnabled(false);
    EXPECT_FALSE(chart.scene().updateTaskItems(build));
}
