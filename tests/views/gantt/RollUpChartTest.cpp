// The roll-up charts: which sub-tasks put a marker on their summary bar, where the marker stands,
// the date label of the date roll-up chart and the Format Bar flow on a marker.

#include "GanttGroupFixture.h"

#include "views/gantt/IBaseGanttSceneUnit.h"
#include "views/gantt/RolledUpItems.h"
#include "widgets/ColorComboBox.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>
#include <QUndoStack>

#include <gtest/gtest.h>

using namespace kvt::test;

namespace {
// Phase (rolled up) with A (rolled up), M (a rolled-up milestone) and B (not rolled up); Other (not
// rolled up) with C (rolled up); D rolled up directly under the project summary task.
struct RollUpProject {
    LiveDocument doc;
    DBOID phase, a, m, b, other, c, d;

    RollUpProject() {
        IScheduleEngine &engine = doc.engine();
        // Each call returns the new task's ID, which the later edits and the tests use to name the
        // task.
        auto add = [&](const char *name, int hours) { return addNamedTask(engine, name, hours); };
        phase = add("Phase", 8);
        a = add("A", 16);
        m = add("M", 0);
        b = add("B", 8);
        other = add("Other", 8);
        c = add("C", 8);
        d = add("D", 8);
        doc.settle();
        // This date fixes both the marker's position and the text "5.3" that the date roll-up test
        // expects.
        engine.editTaskStartDate(a, at("2027-03-05 08:00"));
        for (const DBOID &child : {a, m, b})
            engine.editTaskParent(child, phase);
        engine.editTaskParent(c, other);
        engine.setTaskMilestone(m, true);
        // B and Other are left out on purpose. B shows that a sub-task needs the flag itself, and
        // C under Other that its summary needs it too.
        for (const DBOID &id : {phase, a, m, c, d})
            engine.setTaskRollup(id, true);
        doc.settle();
    }
};

struct RollUpTest : ::testing::Test {
    RollUpProject project;
    ActionsFrame frame;
    // Declared last because it takes pointers to the frame and the document: members are built in
    // this order and destroyed in reverse.
    GroupFactory factory{&frame, project.doc.document.get()};

    // Keeps the scene's item order, and the tests rely on it when they take the first marker as
    // A's. The type check is what makes the static_cast valid.
    QList<CRolledUpMilestone *> markers(CBaseGanttChartView *chart) {
        QList<CRolledUpMilestone *> found;
        for (CBaseGanttAbstractItem *item : chart->ganttScene()->getItems())
            if (item->type() == GanttItemType::RolledUpMilestone)
                found.append(static_cast<CRolledUpMilestone *>(item));
        return found;
    }
    // A marker's unit is the sub-task it stands for, not the summary bar it sits on.
    QList<DBOID> markedTasks(CBaseGanttChartView *chart) {
        QList<DBOID> ids;
        for (CRolledUpMilestone *marker : markers(chart))
            ids.append(marker->unit()->GetID());
        return ids;
    }
};
}  // namespace

TEST_F(RollUpTest, OnlyRolledUpSubTasksOfRolledUpSummariesGetMarkers) {
    for (int kind : {1, 2}) {
        auto group = factory.group(groupKinds().at(kind));
        CBaseGanttChartView *chart = group.chart();
        // Compares order as well as content, so a marker for B, C or D or a second one for A would
        // fail.
        EXPECT_EQ(markedTasks(chart), (QList<DBOID>{project.a, project.m}));
        CBaseGanttTaskItemEx *summary = chart->ganttScene()->getTaskItemByTaskId(project.phase);
        ASSERT_NE(summary, nullptr);
        // The ordinary task A: a milestone marker centred on its start, centred on the summary bar.
        CRolledUpMilestone *marker = markers(chart).first();
        EXPECT_EQ(marker->parentItem(), static_cast<QGraphicsItem *>(summary));
        EXPECT_EQ(marker->parentComponent(), summary);
        const double x = chart->ganttScene()->dateTimeToX(project.doc.project().GetTask(project.a)->GetStart());
        // Both centres are compared in scene coordinates, because the marker is a child of the
        // summary bar. Half a unit is allowed for rounding.
        EXPECT_NEAR(marker->getSceneRect().center().x(), x, 0.5);
        EXPECT_NEAR(marker->getSceneRect().center().y(), summary->mapRectToScene(summary->rect()).center().y(), 0.5);
        EXPECT_EQ(marker->zValue(), 65540.0);
        // A full content update makes them again, once, and leaves no removed item registered.
        const qsizetype items = chart->ganttScene()->getItems().size();
        chart->ganttScene()->updateSceneContent(true);
        EXPECT_EQ(markedTasks(chart), (QList<DBOID>{project.a, project.m}));
        EXPECT_EQ(chart->ganttScene()->getItems().size(), items);
        EXPECT_FALSE(chart->ganttScene()->getItems().contains(nullptr));
        for (CBaseGanttAbstractItem *item : chart->ganttScene()->getItems())
            EXPECT_GE(item->registrationSerial(), 0);
    }
}

TEST_F(RollUpTest, DateRollUpMarkersCarryDayAndMonthAbove) {
    auto group = factory.group(groupKinds().at(2));
    CRolledUpMilestone *marker = markers(group.chart()).first();
    // The cast gives null both when there is no child above the marker and when it is of another
    // type.
    auto *label = dynamic_cast<CBaseGanttTaskTextItem *>(marker->getChild(GanttChildKind::Top));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->toPlainText(), QStringLiteral("5.3"));
    EXPECT_TRUE(label->isVisible());
    // The label stands directly on the marker, its bottom at the marker's top and their left edges
    // in line.
    EXPECT_NEAR(label->getSceneRect().bottom(), marker->getSceneRect().top(), 0.5);
    EXPECT_NEAR(label->getSceneRect().left(), marker->getSceneRect().left(), 0.5);
    // The plain roll-up chart labels nothing.
    auto plain = factory.group(groupKinds().at(1));
    EXPECT_EQ(markers(plain.chart()).first()->getChild(GanttChildKind::Top), nullptr);
}

TEST_F(RollUpTest, FormatBarOnAMarkerEditsTheSubTasksMilestoneStyle) {
    auto group = factory.group(groupKinds().at(1));
    CBaseGanttChartView *chart = group.chart();
    CRolledUpMilestone *marker = markers(chart).first();
    const int commands = project.doc.undoStack().count();
    // The runner takes the place of a user at the dialog: it picks a colour and clicks OK, so the
    // change goes through the dialog's own accept path. It is static, so it is cleared after use
    // to keep it from later tests.
    CBaseGanttChartView::setDialogRunner([](QDialog &dialog) {
        auto *box = dialog.findChild<CColorComboBox *>(QStringLiteral("cbMiddleBrushColor1"));
        box->addUserColor(QColor(1, 99, 1));
        // The new colour's index is searched for instead of assuming where the box inserts it.
        for (int index = 0; index < box->count(); ++index)
            if (box->colorAt(index) == QColor(1, 99, 1))
                box->setCurrentIndex(index);
        QTest::mouseClick(dialog.findChild<QDialogButtonBox *>(QStringLiteral("bbMain"))->button(QDialogButtonBox::Ok),
                          Qt::LeftButton);
        return dialog.result();
    });
    // The item travels as a number, so it is cast to the base class first. An integer cannot be
    // adjusted afterwards if the base part lies at another address.
    chart->formatTaskBar(quintptr(static_cast<CBaseGanttAbstractItem *>(marker)), 0);
    CBaseGanttChartView::setDialogRunner({});
    bool isDefault = true;
    CGanttBarRenderInfo_X16 *own = chart->getRenderInfo(project.a, &isDefault);
    EXPECT_FALSE(isDefault);
    // rgb() ignores transparency, so only the colour itself is compared.
    EXPECT_EQ(own->milestone()->color().rgb(), QColor(1, 99, 1).rgb());
    // The same object, not an equal one: the marker draws with the style stored for the sub-task.
    EXPECT_EQ(marker->milestoneStyle(), own->milestone());
    // However many controls were touched, the whole dialog is one undo step.
    EXPECT_EQ(project.doc.undoStack().count(), commands + 1);
}
