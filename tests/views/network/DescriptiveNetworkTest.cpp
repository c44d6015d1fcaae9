// The descriptive network diagram: its default styles and their choice, the seven templates as a
// box shows them, and the scene behaviours shared with the network diagram run on both scenes.

#include "LiveDocumentFixture.h"

#include "NotBuiltInterfaces.h"
#include "engine/IScheduleEngine.h"
#include "fields/ColumnTypes.h"
#include "model/ITask.h"
#include "model/TaskLink.h"
#include "ui/ViewIds.h"
#include "views/network/DescriptiveNetworkBoxes.h"
#include "views/network/DescriptiveNetworkTaskScene.h"
#include "views/network/DescriptiveNetworkTaskView.h"
#include "views/network/NetworkGraphTaskItem.h"
#include "views/network/NetworkTaskItemModel.h"
#include "views/network/NetworkTaskScene.h"
#include "views/network/SceneNeedleEx.h"

#include <QApplication>
#include <QGraphicsSceneMouseEvent>

#include <gtest/gtest.h>

using namespace kvt::test;

namespace {
// Checks the descriptive diagram from the bottom up: which style a task gets, what each template
// puts in its cells, and how a scene and a view show them. The stub task answers only three flag
// questions, so style choice runs without a document, while the other tests build tasks in a live
// document and settle it before reading results. Templates are flattened to text, so one
// comparison covers a whole layout. The typed fixture runs one scenario on both scene classes,
// keeping task IDs so that later edits can address the tasks.
class DescriptiveKindTask : public CNotBuiltITask {
public:
    DescriptiveKindTask(bool critical, bool summary, bool milestone)
        : m_critical(critical), m_summary(summary), m_milestone(milestone) {}
    bool IsCritical() const override { return m_critical; }
    bool IsSummary() const override { return m_summary; }
    bool IsMilestone() const override { return m_milestone; }

private:
    bool m_critical, m_summary, m_milestone;
};

// "row,column:field/mode/blank[/span]" for every cell with a field, row by row.
QString cellsOf(const CNetworkTaskItemModelTemplate &t) {
    QStringList out;
    for (int row = 0; row < t.rowCount(); ++row)
        for (int column = 0; column < t.columnCount(); ++column) {
            // Field 0 means no field, so the right half of a merged row leaves no entry:
            // "0,0:3/2/1x2" is followed directly by "1,0:...".
            if (t.cellField(row, column) == 0)
                continue;
            QString text = QStringLiteral("%1,%2:%3/%4%5")
                               .arg(row)
                               .arg(column)
                               .arg(t.cellField(row, column))
                               .arg(t.cellLabelMode(row, column))
                               .arg(t.cellBlankNegative(row, column) ? QStringLiteral("/b") : QString());
            int rows = 0, columns = 0;
            // The span comes back through the two references and is written only when the call
            // reports one. Field 3 in mode 2 over one row and two columns becomes "0,0:3/2/1x2".
            if (t.cellSpan(row, column, rows, columns))
                text += QStringLiteral("/%1x%2").arg(rows).arg(columns);
            out << text;
        }
    return out.join(QLatin1Char(' '));
}
}  // namespace

TEST(DescriptiveNetworkTest, StyleChoiceAndLegendListCriticalFirst) {
    CDescriptiveNetworkBoxStyles styles;
    struct Case {
        bool critical, summary, milestone;
        const char *style;
    };
    // The expected text is caption, slash, border shape. The shape follows the kind alone (5
    // summary, 4 milestone, 2 plain); the critical flag changes only the caption's first word.
    const Case cases[] = {
        {true, true, true, "Critical Summary/5"},  // summary wins over milestone
        {true, false, true, "Critical Milestone/4"},
        {true, false, false, "Critical/2"},
        {false, true, true, "Noncritical Summary/5"},
        {false, false, true, "Noncritical Milestone/4"},
        {false, false, false, "Noncritical/2"},
    };
    for (const Case &c : cases) {
        const DescriptiveKindTask task(c.critical, c.summary, c.milestone);
        const CNetworkDiagramRenderInfo *style = styles.styleForTask(&task);
        // Stops the test here, since the following checks dereference the style.
        ASSERT_NE(style, nullptr);
        // Every default style uses the template of its own name.
        EXPECT_EQ(style->templateName(), style->caption());
        EXPECT_EQ(QStringLiteral("%1/%2").arg(style->caption()).arg(style->borderShape()), QString::fromLatin1(c.style));
        EXPECT_EQ(style->critical(), c.critical);
    }
    // No task gives no style, not a default one, so callers have to expect null.
    EXPECT_EQ(styles.styleForTask(nullptr), nullptr);
    QStringList legend;
    for (const CNetworkDiagramRenderInfo *style : styles.legendStyles())
        legend << style->caption();
    // The legend order is not the order of choice: milestones come first here, although a summary
    // flag beats a milestone flag when a style is picked.
    EXPECT_EQ(legend, (QStringList{"Critical Milestone", "Noncritical Milestone", "Critical Summary",
                                   "Noncritical Summary", "Critical", "Noncritical"}));
}

TEST(DescriptiveNetworkTest, SevenTemplatesOfFourRows) {
    // Declared before the templates made from its document, so it is destroyed after them.
    LiveDocument doc;
    const auto templates = createDescriptiveNetworkBoxTemplates(doc.document.get());
    QStringList names;
    for (const auto &made : templates) {
        names << made->name();
        EXPECT_EQ(made->rowCount(), 4);
        EXPECT_EQ(made->columnCount(), 2);
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 2; ++column)
                EXPECT_FALSE(made->cellValue(row, column).isValid()) << "no display format";
    }
    // The order matters as well as the names, because the checks below address templates by index:
    // 0 is Standard, 1 to 3 are critical, 4 to 6 noncritical.
    EXPECT_EQ(names, (QStringList{"Standard", "Critical", "Critical Milestone", "Critical Summary", "Noncritical",
                                  "Noncritical Milestone", "Noncritical Summary"}));
    EXPECT_EQ(cellsOf(*templates[0]), "0,0:3/2/1x2 1,0:22/1/b 1,1:1/1 2,0:23/1/b 2,1:24/1/b 3,0:4138/1/1x2");
    // Unlike Standard, the name shares its row with field 1 and uses label mode 1, so neither cell
    // of the first row has a span.
    const QString taskKind = "0,0:3/1 0,1:1/1 1,0:24/1/b 1,1:4117/1/b 2,0:22/1/b 2,1:23/1/b 3,0:4138/1/1x2";
    // Milestones show fields 22 and 4099 on full-width rows, where tasks and summaries have two
    // rows of two fields.
    const QString milestoneKind = "0,0:3/1 0,1:1/1 1,0:22/1/b/1x2 2,0:4099/1/b/1x2 3,0:4138/1/1x2";
    for (int kind : {1, 3, 4, 6})
        EXPECT_EQ(cellsOf(*templates[size_t(kind)]), taskKind) << kind;
    for (int kind : {2, 5})
        EXPECT_EQ(cellsOf(*templates[size_t(kind)]), milestoneKind) << kind;
    // The first row: the name in bold on the left under the kind's title, the ID on the right.
    const QStringList titles{"Critical Task", "Critical Milestone", "Critical Summary", "Noncritical Task",
                             "Noncritical Milestone", "Noncritical Summary"};
    // Starts at 1 to pass over Standard, which has no entry in titles; hence the kind - 1 below.
    for (int kind = 1; kind <= 6; ++kind) {
        const CNetworkTaskItemModelTemplate &t = *templates[size_t(kind)];
        EXPECT_EQ(t.cellTitle(0, 0, false), titles[kind - 1]);
        EXPECT_TRUE(t.cellFont(0, 0).bold());
        // These are Qt alignment flags: 0x80 is vertical centring, combined with 0x01 for left
        // here and 0x02 for right in the next column.
        EXPECT_EQ(t.cellAlignment(0, 0), 0x81);
        EXPECT_EQ(t.cellAlignment(0, 1), 0x82);
        EXPECT_FALSE(t.cellFont(0, 1).bold());
    }
    EXPECT_TRUE(templates[0]->cellFont(0, 0).bold());

    // A critical task that is neither summary nor milestone: "Critical Task: name" and its ID.
    ITask *task = doc.engine().addTask(-1);
    doc.engine().editTaskName(task->GetID(), QStringLiteral("Pour"));
    doc.settle();
    // Looks the task up again by its ID after settling, so the model gets the object the project
    // holds now.
    task = doc.project().GetTask(task->GetID());
    CNetworkTaskItemModel model(task);
    // The model only borrows the template, which stays owned by the list. It is picked by index,
    // so the "Critical Task" prefix comes from the template and not from the task's own flags.
    model.setItemTemplate(templates[1].get());
    EXPECT_EQ(model.data(model.index(0, 0), Qt::DisplayRole).toString(), QStringLiteral("Critical Task: Pour"));
    EXPECT_EQ(model.data(model.index(0, 1), Qt::DisplayRole).toString(),
              QStringLiteral("%1: %2").arg(templates[1]->cellTitle(0, 1, false)).arg(task->GetNumber()));
    // Drops the borrowed pointer while the template still exists.
    model.setItemTemplate(nullptr);
}

// The network diagram's scene behaviours on both scenes: grid, boxes, links, selection and
// collapse follow the scene's own grid.
template <class Scene>
struct BothNetworkScenes : ::testing::Test {
    LiveDocument doc;
    std::vector<DBOID> ids;

    // Names and numbers count from 1 but ids from 0, so ids[0] belongs to T1. The document is
    // settled once, after the whole batch.
    void addTasks(int count) {
        for (int i = 1; i <= count; ++i) {
            ITask *task = doc.engine().addTask(-1);
            doc.engine().editTaskName(task->GetID(), QStringLiteral("T%1").arg(i));
            ids.push_back(task->GetID());
        }
        doc.settle();
    }
    // Lists visible boxes as "number:column,row", counted from 1. Integer division by the cell
    // size turns a position into a cell: with cells of 494 by 211, position (0, 211) gives column
    // 1, row 2. Hidden boxes are left out, which is how a collapse becomes visible.
    QStringList places(const CNetWorkTaskSceneEx &scene) const {
        QStringList texts;
        for (CBaseNetworkGraphTaskItem *box : scene.boxes())
            if (box->isVisible())
                texts << QStringLiteral("%1:%2,%3")
                             .arg(box->task()->GetNumber())
                             .arg(int(box->pos().x()) / scene.columnWidth() + 1)
                             .arg(int(box->pos().y()) / scene.rowHeight() + 1);
        return texts;
    }
    // A click: press and release at the scene point.
    void press(QGraphicsScene &scene, QPointF at, Qt::KeyboardModifiers keys = Qt::NoModifier) {
        for (QEvent::Type type : {QEvent::GraphicsSceneMousePress, QEvent::GraphicsSceneMouseRelease}) {
            QGraphicsSceneMouseEvent event(type);
            event.setScenePos(at);
            // The button-down point equals the event point, so the release does not look like the
            // end of a drag.
            event.setButtonDownScenePos(Qt::LeftButton, at);
            event.setButton(Qt::LeftButton);
            // Qt reports the buttons still held after the event, so a release carries none
            // although its own button is the left one.
            event.setButtons(type == QEvent::GraphicsSceneMousePress ? Qt::LeftButton : Qt::NoButton);
            event.setModifiers(keys);
            // Delivered synchronously and straight to the scene, so no view is needed and the
            // stack event outlives its handling.
            QApplication::sendEvent(&scene, &event);
        }
    }
};
using SceneKinds = ::testing::Types<CNetWorkTaskSceneEx, CDescriptiveNetWorkTaskSceneEx>;
TYPED_TEST_SUITE(BothNetworkScenes, SceneKinds);

TYPED_TEST(BothNetworkScenes, GridBoxesLinksSelectionAndCollapse) {
    // The fixture base depends on the type parameter, so its members have to be reached through
    // this->.
    this->addTasks(4);
    this->doc.engine().editTaskParent(this->ids[1], this->ids[0]);
    this->doc.engine().editTaskParent(this->ids[2], this->ids[0]);
    this->doc.settle();
    // T2 and T3 are already children of T1; this link makes T3 follow T2, which puts them side by
    // side in columns 2 and 3.
    this->doc.engine().addTaskPredecessors(this->ids[2], {TaskLink(this->ids[1], this->ids[2])});
    this->doc.settle();
    TypeParam scene;
    scene.setDocument(this->doc.document.get());
    const bool descriptive = std::is_same_v<TypeParam, CDescriptiveNetWorkTaskSceneEx>;
    // A cell is the box plus a margin on both sides: 394 + 2 * 50 = 494 and 111 + 2 * 50 = 211, or
    // 304 + 2 * 30 = 364 and 126 + 2 * 30 = 186.
    const int width = descriptive ? 494 : 364, height = descriptive ? 211 : 186, margin = descriptive ? 50 : 30;
    EXPECT_EQ(scene.columnWidth(), width);
    EXPECT_EQ(scene.rowHeight(), height);
    EXPECT_EQ(scene.boxMargin(), margin);
    EXPECT_EQ(this->places(scene), (QStringList{"1:1,1", "2:2,1", "3:3,1", "4:1,2"}));
    // Three columns and two rows are in use, plus one extra margin at the right and bottom: 1532
    // by 472 for the descriptive scene, 1122 by 402 for the other.
    EXPECT_EQ(scene.sceneRect(), QRectF(0, 0, 3 * width + margin, 2 * height + margin));
    ASSERT_EQ(scene.connectors().size(), 1u);
    CBaseNetworkGraphTaskItem *first = scene.findItemByNumber(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->boundingRect().size(), QSizeF(width - 2 * margin, height - 2 * margin));
    EXPECT_EQ(first->tableRowHeight(), 18);
    EXPECT_EQ(first->itemTemplate()->rowCount(), descriptive ? 4 : 5);
    // Every box takes the template its style names.
    for (CBaseNetworkGraphTaskItem *box : scene.boxes())
        EXPECT_EQ(box->itemTemplate()->name(), box->style()->templateName());

    CBaseNetworkGraphTaskItem *last = scene.findItemByNumber(4);
    // The outline is in box coordinates, so the box position is added to get a scene point.
    this->press(scene, last->pos() + last->outline().boundingRect().center());
    ASSERT_EQ(scene.selection().size(), 1u);
    EXPECT_EQ(scene.selection().front(), last);
    this->press(scene, first->pos() + first->outline().boundingRect().center(), Qt::ControlModifier);
    EXPECT_EQ(scene.selection().size(), 2u);
    // The middle of column 3, row 2, where no box stands, since row 2 holds only T4 in column 1.
    this->press(scene, QPointF(2 * width + width / 2, height + height / 2));
    EXPECT_TRUE(scene.selection().empty());

    // The click on empty space cleared the selection, and collapsing acts on the selected task, so
    // T1 is selected again.
    scene.selectBox(first);
    scene.collapseSelectedTask();
    this->doc.settle();
    EXPECT_EQ(this->places(scene), (QStringList{"1:1,1", "4:1,2"}));
    scene.onShowAllSubTasks();
    this->doc.settle();
    EXPECT_EQ(this->places(scene), (QStringList{"1:1,1", "2:2,1", "3:3,1", "4:1,2"}));
}

TEST(DescriptiveNetworkTest, ViewKindAndItsScene) {
    LiveDocument doc;
    ITask *task = doc.engine().addTask(-1);
    doc.engine().editTaskName(task->GetID(), QStringLiteral("Only"));
    doc.settle();
    CDescriptiveNetworkTaskView view;
    view.initView(doc.document.get());
    EXPECT_EQ(view.getViewClassId(), ViewId::DescriptiveNetworkTaskView);
    EXPECT_TRUE(view.isKindOf(PrintableViewKind));
    // Checks the scene's actual class, since the base interface alone would not tell the two
    // diagrams apart.
    ASSERT_NE(dynamic_cast<CDescriptiveNetWorkTaskSceneEx *>(view.scene()), nullptr);
    ASSERT_EQ(view.scene()->boxes().size(), 1u);
    CBaseNetworkGraphTaskItem *box = view.scene()->boxes().front();
    // The cell of 494 by 211 less a margin of 50 on each side.
    EXPECT_EQ(box->boundingRect().size(), QSizeF(394, 111));
    EXPECT_EQ(box->itemTemplate()->name(), box->style()->templateName());
    EXPECT_EQ(box->itemTemplate()->rowCount(), 4);
}
