// The Task Dependency dialog on a link of a real document: the two tasks (a task without a name
// by its number), the type and the lag; OK writes one undo step, a lag that does not read is
// refused with the field focused, progress on the successor locks the editing, Delete removes the
// link in one step; refusals keep the dialog open; the runner opens nothing on a vanished link,
// and a double click on a link of the Gantt chart opens the dialog.

#include "TaskSheetFixture.h"

#include "dialogs/objects/ObjectDialogs.h"
#include "dialogs/objects/TaskLinkageDlg.h"
#include "model/TaskLink.h"
#include "ui/MainFrame.h"
#include "ui/ViewIds.h"
#include "views/framework/LinkDialogRunner.h"
#include "views/framework/ViewClassFactory.h"
#include "views/framework/ViewGroup.h"
#include "views/gantt/BaseGanttChartView.h"
#include "views/gantt/BaseGanttScene.h"
#include "views/gantt/GanttLinkItem.h"
#include "views/gantt/GanttViews.h"
#include "views/sheet/gantt/GanttSheetViews.h"
#include "views/sheet/editing/SpinBoxEditor.h"
#include "views/sheet/resource/ResourceDialogLauncher.h"
#include "views/sheet/table/BaseTableView.h"
#include "views/sheet/task/GoToDialogRunner.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace kvt::test;

namespace {

constexpr int Day = 8 * 3600;

class TaskLinkageDlgTest : public TaskSheetDocument {
protected:
    void SetUp() override {
        TaskSheetDocument::SetUp();
        openPlan(fiveTasksSql());
        task(2)->AddPredecessors({TaskLink(task(1)->GetID(), task(2)->GetID())});
        QCoreApplication::processEvents();
        undoStack().clear();
    }
    void TearDown() override {
        setLinkDialogRunner(nullptr);
        setResourceDialogLauncher(nullptr);
        setGoToDialogRunner(nullptr);
        CBaseTableView::setFindReplaceRunner(nullptr);
        TaskSheetDocument::TearDown();
    }
    std::unique_ptr<CTaskLinkageDlg> dialog() {
        return std::make_unique<CTaskLinkageDlg>(nullptr, document.get(), task(1)->GetID(), task(2)->GetID());
    }
    const TaskLink *link() { return project().FindTaskLink(task(1)->GetID(), task(2)->GetID()); }
    static QComboBox *type(QDialog &d) { return d.findChild<QComboBox *>(QStringLiteral("comboBoxType")); }
    static CSpinBoxEditor *lag(QDialog &d) { return d.findChild<CSpinBoxEditor *>(QStringLiteral("spinBox")); }
    static QLineEdit *lagEdit(QDialog &d) { return lag(d)->findChild<QLineEdit *>(); }
    static QString label(QDialog &d, const char *name) { return d.findChild<QLabel *>(QString::fromLatin1(name))->text(); }
};

TEST_F(TaskLinkageDlgTest, ShowsTheTasksAndTheLinkAndOkWritesTypeAndLagInOneStep) {
    task(1)->SetName(QString());
    undoStack().clear();
    auto d = dialog();
    EXPECT_EQ(d->windowTitle(), "Task Dependency");
    EXPECT_EQ(label(*d, "labelFrom"), "Task ID: 1");
    EXPECT_EQ(label(*d, "labelTo"), task(2)->GetName());
    ASSERT_EQ(type(*d)->count(), 4);
    EXPECT_EQ(type(*d)->itemText(0), "Finish-to-Start (FS)");
    EXPECT_EQ(type(*d)->currentIndex(), 0);
    EXPECT_TRUE(lag(*d)->text().startsWith(QLatin1Char('0'))) << lag(*d)->text().toStdString();

    const struct {
        QString text;
        int lag;
    } lags[] = {{"2d", 2 * Day}, {"-1d", -Day}, {"3", 3 * Day}, {"4h", 4 * 3600}};
    for (const auto &typed : lags) {
        undoStack().clear();
        auto shown = dialog();
        type(*shown)->setCurrentIndex(1);
        lagEdit(*shown)->setText(typed.text);
        shown->accept();
        EXPECT_EQ(shown->result(), QDialog::Accepted) << typed.text.toStdString();
        ASSERT_TRUE(link());
        EXPECT_EQ(link()->Lag, typed.lag) << typed.text.toStdString();
        EXPECT_EQ(link()->LinkType, TaskLink::StartToStart);
        EXPECT_EQ(undoStack().count(), 1);
    }
}

TEST_F(TaskLinkageDlgTest, ALagThatDoesNotReadIsRefusedWithTheFieldFocused) {
    auto d = dialog();
    d->show();
    QApplication::setActiveWindow(d.get());
    lagEdit(*d)->setText(QStringLiteral("abc"));
    d->accept();
    EXPECT_EQ(boxes->texts, QStringList{"You have entered invalid lag data"});
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(lagEdit(*d)->selectedText(), "abc");
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget *>(lag(*d)));
    EXPECT_EQ(undoStack().count(), 0);
    EXPECT_EQ(link()->Lag, 0);
}

TEST_F(TaskLinkageDlgTest, ProgressOnTheSuccessorLocksTheEditingAndARefusalKeepsTheDialogOpen) {
    task(2)->SetPercentComplete(50);
    QCoreApplication::processEvents();
    undoStack().clear();
    auto d = dialog();
    EXPECT_FALSE(type(*d)->isEnabled());
    EXPECT_FALSE(lag(*d)->isEnabled());
    EXPECT_FALSE(d->findChild<QPushButton *>(QStringLiteral("deleteButton"))->isEnabled());
    // Should a delete still get through, the engine's refusal is shown and the dialog stays open.
    d->show();
    d->onDeleteButtonClicked();
    ASSERT_EQ(boxes->texts.size(), 1);
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(link());
}

TEST_F(TaskLinkageDlgTest, DeleteRemovesTheLinkInOneStepAndAStoredTypeOutsideTheListIsKept) {
    {
        auto d = dialog();
        d->findChild<QPushButton *>(QStringLiteral("deleteButton"))->click();
        EXPECT_EQ(d->result(), QDialog::Accepted);
        EXPECT_FALSE(link());
        EXPECT_EQ(undoStack().count(), 1);
        undoStack().undo();
        QCoreApplication::processEvents();
        ASSERT_TRUE(link());
    }
    // A type the list does not offer selects nothing; OK writes the lag and keeps the type.
    const_cast<TaskLink *>(link())->LinkType = 7;
    auto d = dialog();
    EXPECT_EQ(type(*d)->currentIndex(), -1);
    lagEdit(*d)->setText(QStringLiteral("1d"));
    d->accept();
    ASSERT_TRUE(link());
    EXPECT_EQ(link()->LinkType, 7);
}

TEST_F(TaskLinkageDlgTest, TheRunnerOpensTheDialogOnlyOnALiveLink) {
    installObjectDialogs();
    const LinkDialogRunner &runner = linkDialogRunner();
    ASSERT_TRUE(runner);
    QStringList opened;
    auto closeOpened = [&] {
        if (auto *shown = qobject_cast<CTaskLinkageDlg *>(QApplication::activeModalWidget())) {
            opened << shown->findChild<QLabel *>(QStringLiteral("labelTo"))->text();
            shown->reject();
        }
    };
    QTimer::singleShot(0, closeOpened);
    runner(document.get(), task(1)->GetID(), task(2)->GetID(), nullptr);
    EXPECT_EQ(opened, QStringList{task(2)->GetName()});
    // No link between 2 and 3, and a task that is gone: nothing opens.
    runner(document.get(), task(2)->GetID(), task(3)->GetID(), nullptr);
    runner(document.get(), DBOID(999999), task(2)->GetID(), nullptr);
    EXPECT_EQ(opened.size(), 1);
}

}  // namespace

namespace {

// The main window's command actions, one per identifier.
class CActionsFrame : public QWidget, public IMainFrame {
public:
    QAction *createAction(const QString &id) override {
        QAction *&action = actions[id];
        if (!action)
            action = new QAction(id, this);
        return action;
    }
    void setUpdatesLocked(bool) override {}
    QMap<QString, QAction *> actions;
};

// The Gantt view of the document, built by the view class factory as the program builds it.
class GanttLinkDoubleClickTest : public TaskLinkageDlgTest {
protected:
    void TearDown() override {
        widget.reset();
        TaskLinkageDlgTest::TearDown();
    }
    CActionsFrame frame;
    std::shared_ptr<QWidget> widget;
};

TEST_F(GanttLinkDoubleClickTest, ADoubleClickOnALinkOpensTaskDependency) {
    registerGanttSheetViews(CViewClassFactory::registry());
    registerGanttViews(CViewClassFactory::registry());
    installObjectDialogs();
    CViewClassFactory factory(&frame, document.get());
    widget = factory.createView(ViewId::GanttSheetViewGroup);
    auto *group = dynamic_cast<CViewGroup *>(widget.get());
    ASSERT_TRUE(group);
    group->restoreViewState();
    group->resize(1000, 500);
    group->show();
    QCoreApplication::processEvents();
    auto *chart = dynamic_cast<CBaseGanttChartView *>(group->secondView());
    ASSERT_TRUE(chart);
    CBaseGanttLinkItem *linkItem = nullptr;
    for (QGraphicsItem *item : chart->ganttScene()->items())
        if (auto *found = dynamic_cast<CBaseGanttLinkItem *>(item))
            linkItem = found;
    ASSERT_TRUE(linkItem);
    const QPointF at = linkItem->mapToScene(linkItem->arrow().boundingRect().center());
    chart->ensureVisible(QRectF(at, QSizeF(1, 1)));
    QCoreApplication::processEvents();
    const QPoint local = chart->mapFromScene(at);

    // The dialog opens on a later turn: a zero timer looks at every turn and closes it.
    QStringList opened;
    QTimer closer;
    closer.setInterval(0);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto *shown = qobject_cast<CTaskLinkageDlg *>(QApplication::activeModalWidget())) {
            opened << shown->findChild<QLabel *>(QStringLiteral("labelFrom"))->text() + " > " +
                          shown->findChild<QLabel *>(QStringLiteral("labelTo"))->text();
            shown->reject();
            closer.stop();
        }
    });
    closer.start();
    QTest::mouseDClick(chart->viewport(), Qt::LeftButton, Qt::NoModifier, local);
    for (int i = 0; i < 5 && opened.isEmpty(); ++i)
        QCoreApplication::processEvents();
    closer.stop();
    EXPECT_EQ(opened, QStringList{task(1)->GetName() + " > " + task(2)->GetName()});
}

}  // namespace
