// The relationship diagram on the real main window: a plan typed and linked in the sheet, saved
// and opened again, then More Views > Relationship Diagram; Go To brings the task selected in the
// sheet into the middle with its predecessors and successor, a click on a neighbour and Scroll To
// Task centre that one, Task Information and Task Notes ask for the pressed box's task, and the
// wheel moves on to the next task.

#include "tests/app/PlanSession.h"

#include "dialogs/objects/ObjectDialogs.h"
#include "fields/ColumnTypes.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "views/framework/TaskDialogLauncher.h"
#include "views/framework/document/MdiChild.h"
#include "views/network/RelationShipView.h"
#include "views/network/RelationshipItem.h"
#include "views/network/RelationshipScene.h"

#include <QApplication>
#include <QDialog>
#include <QGraphicsView>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace kvt::test;

namespace {

// Records which task information was asked for.
class RecordingTaskDialogs : public ITaskDialogLauncher {
public:
    bool runTaskInformation(IDocument *, int taskNumber, QWidget *, bool notesPage) override {
        asked << QStringLiteral("%1%2").arg(taskNumber).arg(notesPage ? QStringLiteral(" notes") : QString());
        return true;
    }
    bool runQuickDialog(int, IDocument *, ITask *, QWidget *) override { return false; }
    QStringList asked;
};

class RelationshipSession : public ::testing::Test {
protected:
    // The program's own dialogs again for the tests after this one.
    void TearDown() override { installObjectDialogs(); }

    void trigger(const char *action) {
        session.window().OnUpdateUIState();
        QAction *command = session.action(action);
        ASSERT_NE(command, nullptr) << action;
        ASSERT_TRUE(command->isEnabled()) << action;
        command->trigger();
        PlanSession::settle();
    }
    // Runs the command and types the ID into the Go To dialog as soon as it is open.
    bool goTo(int number) {
        bool seen = false;
        QTimer poll;
        poll.setInterval(0);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog || dialog->objectName() != QLatin1String("goToDialog"))
                return;
            poll.stop();
            seen = true;
            auto *id = dialog->findChild<QLineEdit *>(QStringLiteral("id"));
            if (!id) {
                dialog->reject();
                return;
            }
            id->setFocus();
            QTest::keyClicks(id, QString::number(number));
            QTest::keyClick(id, Qt::Key_Return);
            if (dialog->isVisible())
                dialog->reject();
        });
        poll.start();
        trigger("action_Edit_Go_To");
        poll.stop();
        return seen;
    }
    CRelationShipView *diagram() const { return session.child()->findChild<CRelationShipView *>(); }
    // The boxes shown as "column:number: name", left to right, top to bottom.
    QStringList boxes() const {
        QList<CRelationshipItem *> shown;
        for (QGraphicsItem *item : diagram()->scene()->items())
            if (auto *box = dynamic_cast<CRelationshipItem *>(item); box && box->isVisible())
                shown << box;
        std::sort(shown.begin(), shown.end(), [](CRelationshipItem *a, CRelationshipItem *b) {
            return std::make_pair(a->x(), a->y()) < std::make_pair(b->x(), b->y());
        });
        QStringList texts;
        for (CRelationshipItem *box : shown)
            texts << QStringLiteral("%1:%2").arg(box->x() == 0 ? "P" : box->x() == 350 ? "M" : "S", box->text());
        return texts;
    }
    // Clicks the box of the task number in the diagram's viewport.
    void clickBox(int number) {
        for (QGraphicsItem *item : diagram()->scene()->items())
            if (auto *box = dynamic_cast<CRelationshipItem *>(item);
                box && box->isVisible() && box->text().startsWith(QString::number(number) + QLatin1Char(':'))) {
                QGraphicsView *view = diagram()->graphicsView();
                const QPoint at = view->mapFromScene(box->mapToScene(box->boundingRect().center()));
                QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
                PlanSession::settle();
                return;
            }
        ADD_FAILURE() << "no box of task " << number;
    }

    PlanSession session;
};

TEST_F(RelationshipSession, MoreViewsOpensTheDiagramAndItsCommandsWork) {
    ASSERT_TRUE(session.newPlan());
    const int name = session.columnOf(ColumnType::Name);
    int row = 1;
    for (const char *task : {"Survey", "Permits", "Build", "Inspect"})
        session.typeInto(row++, name, QString::fromLatin1(task));
    ASSERT_EQ(session.project().GetLastTaskNumber(), 4);
    for (auto [from, to] : {std::pair{1, 3}, std::pair{2, 3}, std::pair{3, 4}}) {
        session.clickRowHeader(from);
        session.clickRowHeader(to, Qt::ControlModifier);
        trigger("action_Edit_Link_Tasks");
    }
    ASSERT_EQ(session.task(3)->GetPredecessors().size(), 2);
    const QString path = session.dir.file(QStringLiteral("relations.kvt"));
    session.files->answers << path;
    session.key(Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(session.openPlan(path));
    session.clickRowHeader(3);

    QAction *entry = nullptr;
    for (QAction *action : session.window().ui().menuMore_Views->actions())
        if (action->text() == QLatin1String("Relationship Diagram"))
            entry = action;
    ASSERT_NE(entry, nullptr);
    entry->trigger();
    PlanSession::settle();
    ASSERT_NE(diagram(), nullptr);
    ASSERT_TRUE(diagram()->isVisible());
    EXPECT_EQ(diagram()->scene()->entryCount(), 4);
    EXPECT_EQ(boxes(), (QStringList{"M:1: Survey", "S:3: Build"}));

    // Go To with the task selected in the sheet: its two predecessors and its successor.
    ASSERT_TRUE(goTo(3));
    EXPECT_EQ(diagram()->scrollBar()->value(), 2);
    EXPECT_EQ(boxes(), (QStringList{"P:1: Survey", "P:2: Permits", "M:3: Build", "S:4: Inspect"}));
    EXPECT_EQ(diagram()->scene()->connectors().size(), 3u);

    // A neighbour pressed, then Scroll To Task and Task Information on it.
    auto launcher = std::make_shared<RecordingTaskDialogs>();
    setTaskDialogLauncher(launcher);
    clickBox(2);
    ASSERT_NE(diagram()->scene()->selectedItem(), nullptr);
    trigger("action_Task_Information");
    trigger("action_show_Task_Notes");
    EXPECT_EQ(launcher->asked, (QStringList{"2", "2 notes"}));
    trigger("action_Scroll_To_Task");
    EXPECT_EQ(boxes(), (QStringList{"M:2: Permits", "S:3: Build"}));
    EXPECT_EQ(diagram()->scrollBar()->value(), 1);

    // The wheel over the diagram moves to the next task.
    QGraphicsView *view = diagram()->graphicsView();
    QWheelEvent wheel(QPointF(view->viewport()->rect().center()), QPointF(view->viewport()->mapToGlobal(view->viewport()->rect().center())),
                      QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view->viewport(), &wheel);
    PlanSession::settle();
    EXPECT_EQ(diagram()->scrollBar()->value(), 2);
    EXPECT_TRUE(session.boxes.shown().isEmpty());
}

}  // namespace
