// Drawing a large network diagram on the real main window: a drawing that takes long shows an
// application-modal progress dialog whose bar moves while the window keeps repainting; Cancel
// stops the drawing, takes the window back to the Gantt view it came from (the switch undone, so
// Redo offers it again) and leaves the plan as it was; the next switch draws the whole diagram
// again, this time to its end with the dialog shown and gone after. A click on Cancel that comes
// while the drawing runs is taken at any moment the dialog shows, up to its last one, also on a
// plan opened from project XML, which stays unsaved (Exit asks) after the cancelled switch.

#include "tests/app/PlanSession.h"
#include "tests/app/ProgramDocumentServices.h"

#include "app/mainwindow/MainWindowToolBox.h"
#include "bench/support/LayeredPlan.h"
#include "model/IProject.h"
#include "ui/ViewIds.h"
#include "views/framework/document/MdiChild.h"
#include "views/network/NetworkBuildProgress.h"
#include "views/network/NetworkTaskScene.h"
#include "views/network/NetworkTaskView.h"
#include "widgets/ToolButtonEx.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUndoStack>

#include <gtest/gtest.h>

using namespace kvt::test;

namespace {

// The dialog from the first step of a drawing on, and the event loop let run at every look at the
// clock: how long a drawing takes depends on the machine, its turns do not. The settings come back
// when this goes.
struct ProgressAtEveryTurn {
    const int delay = CNetworkBuildProgress::delayMs();
    const int interval = CNetworkBuildProgress::turnIntervalMs();
    ProgressAtEveryTurn() {
        CNetworkBuildProgress::setDelayMs(0);
        CNetworkBuildProgress::setTurnIntervalMs(0);
    }
    ~ProgressAtEveryTurn() {
        CNetworkBuildProgress::setDelayMs(delay);
        CNetworkBuildProgress::setTurnIntervalMs(interval);
    }
};

// The drawing's progress dialog while it shows; null otherwise.
QProgressDialog *shownProgressDialog() {
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<QProgressDialog *>(widget); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

// What the user met in the progress dialog while the diagram was drawn; presses its Cancel
// button once it has seen the bar move, when asked to.
class DrawingProgressWatch : public QObject {
public:
    explicit DrawingProgressWatch(bool cancel) : m_cancel(cancel) {
        connect(&m_timer, &QTimer::timeout, this, [this] { look(); });
        m_timer.start(0);  // runs within the dialog's own event loop
    }
    QString label;
    QString cancelText;
    Qt::WindowModality modality = Qt::NonModal;
    int lastValue = -1;
    int values = 0;  // distinct values seen
    bool cancelled = false;

private:
    void look() {
        QProgressDialog *dialog = shownProgressDialog();
        if (!dialog)
            return;
        label = dialog->labelText();
        modality = dialog->windowModality();
        if (dialog->value() != lastValue) {
            lastValue = dialog->value();
            ++values;
        }
        auto *button = dialog->findChild<QPushButton *>();
        cancelText = button ? button->text() : QString();
        if (m_cancel && !cancelled && values >= 2 && button) {
            cancelled = true;
            QTest::mouseClick(button, Qt::LeftButton);
        }
    }
    bool m_cancel;
    QTimer m_timer;
};

// Each turn of the progress dialog's event loop while it shows, with the bar's value; at the
// given turn (1-based, 0 never) a click on Cancel comes in while the drawing goes on: its press and
// release are queued, as the window system hands them over, for the next time the program lets
// the event loop run.
class QueuedCancelWatch : public QObject {
public:
    explicit QueuedCancelWatch(int clickAtTurn) : m_clickAtTurn(clickAtTurn) {
        connect(&m_timer, &QTimer::timeout, this, [this] { look(); });
        m_timer.start(0);
    }
    QList<int> values;  // the bar at each turn
    bool clicked = false;

private:
    void look() {
        QProgressDialog *dialog = shownProgressDialog();
        if (!dialog)
            return;
        values << dialog->value();
        auto *button = dialog->findChild<QPushButton *>();
        if (values.size() != m_clickAtTurn || !button)
            return;
        clicked = true;
        const QPointF at = QRectF(button->rect()).center();
        const QPointF global = button->mapToGlobal(at);
        QCoreApplication::postEvent(button, new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton,
                                                            Qt::LeftButton, Qt::NoModifier));
        QCoreApplication::postEvent(button, new QMouseEvent(QEvent::MouseButtonRelease, at, global, Qt::LeftButton,
                                                            Qt::NoButton, Qt::NoModifier));
    }
    int m_clickAtTurn;
    QTimer m_timer;
};

class NetworkBuildProgressSession : public ::testing::Test {
protected:
    void SetUp() override {
        const QString xml = session.dir.file(QStringLiteral("layered.xml"));
        QFile file(xml);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kvt::bench::LayeredPlan(kTasks).projectXml().toUtf8());
        file.close();
        ASSERT_TRUE(session.openImportedPlan(xml));
        ASSERT_EQ(session.project().GetTasksList().size(), kTasks + 1);
        messagesBefore = session.boxes.shown().size();
    }
    void clickView(const QUuid &id) {
        QToolButtonEx *button = session.window().ui().toolBox->viewButton(id);
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        PlanSession::settle();
    }
    // The diagram view, also while its pane has taken it out.
    static CNetworkTaskView *diagram() {
        for (QWidget *widget : QApplication::allWidgets())
            if (auto *view = qobject_cast<CNetworkTaskView *>(widget))
                return view;
        return nullptr;
    }
    bool progressShown() const {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (qobject_cast<QProgressDialog *>(widget) && widget->isVisible())
                return true;
        return false;
    }

    static constexpr int kTasks = 1500;
    qsizetype messagesBefore = 0;
    PlanSession session;
};

TEST_F(NetworkBuildProgressSession, CancelGoesBackToTheGanttViewAndTheNextSwitchDrawsItAll) {
    const ProgressAtEveryTurn turns;
    const QStringList plan = PlanSession::planText(session.project());
    const QUuid gantt = session.child()->activeViewId();

    {
        DrawingProgressWatch watch(true);
        clickView(ViewId::NetworkTaskView);
        EXPECT_TRUE(watch.cancelled);
        EXPECT_EQ(watch.label, QStringLiteral("Drawing the network diagram..."));
        EXPECT_EQ(watch.cancelText, QStringLiteral("Cancel"));
        EXPECT_EQ(watch.modality, Qt::ApplicationModal);
        EXPECT_GE(watch.values, 2);
    }
    EXPECT_FALSE(progressShown());
    EXPECT_EQ(session.child()->activeViewId(), gantt);
    EXPECT_TRUE(session.window().ui().toolBox->viewButton(gantt)->isChecked());
    EXPECT_FALSE(session.window().ui().toolBox->viewButton(ViewId::NetworkTaskView)->isChecked());
    ASSERT_NE(diagram(), nullptr);
    EXPECT_FALSE(diagram()->isVisible());
    EXPECT_TRUE(diagram()->scene()->boxes().empty());
    EXPECT_TRUE(diagram()->scene()->connectors().empty());
    EXPECT_TRUE(session.undoStack().canRedo());
    EXPECT_EQ(PlanSession::planText(session.project()), plan);
    EXPECT_EQ(session.boxes.shown().size(), messagesBefore);

    {
        DrawingProgressWatch watch(false);
        clickView(ViewId::NetworkTaskView);
        EXPECT_FALSE(watch.label.isEmpty());
        EXPECT_FALSE(watch.cancelled);
    }
    EXPECT_FALSE(progressShown());
    EXPECT_EQ(session.child()->activeViewId(), ViewId::NetworkTaskView);
    ASSERT_NE(diagram(), nullptr);
    EXPECT_TRUE(diagram()->isVisible());
    EXPECT_EQ(diagram()->scene()->boxes().size(), size_t(kTasks));
    EXPECT_EQ(diagram()->scene()->connectors().size(), diagram()->scene()->layout().links().size());
    EXPECT_FALSE(diagram()->scene()->connectors().empty());
    EXPECT_EQ(PlanSession::planText(session.project()), plan);

    // Back and forth: the drawn diagram is kept, no dialog.
    clickView(gantt);
    CNetworkBuildProgress::setDelayMs(turns.delay);
    DrawingProgressWatch quiet(false);
    clickView(ViewId::NetworkTaskView);
    EXPECT_TRUE(quiet.label.isEmpty());
    EXPECT_EQ(diagram()->scene()->boxes().size(), size_t(kTasks));
}

TEST(NetworkBuildCancelSession, CancelClickedAtAnyMomentTheDialogShowsIsTaken) {
    const ProgressAtEveryTurn everyTurn;
    const ProgramDocumentServices imports;
    const TempDir folder;
    const QString xml = folder.file(QStringLiteral("p20k.xml"));
    {
        QFile file(xml);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kvt::bench::LayeredPlan(20000).projectXml().toUtf8());
    }
    const auto networkButton = [](PlanSession &session) {
        return session.window().ui().toolBox->viewButton(ViewId::NetworkTaskView);
    };

    // A drawing to its end: the turns its dialog takes.
    QList<int> turns;
    {
        PlanSession session;
        ASSERT_TRUE(session.openPlan(xml));
        QueuedCancelWatch watch(0);
        QTest::mouseClick(networkButton(session), Qt::LeftButton);
        PlanSession::settle();
        turns = watch.values;
        ASSERT_EQ(session.child()->activeViewId(), ViewId::NetworkTaskView);
    }
    // The last turn while the bar has not reached its end: the drawing's last stretch follows.
    ASSERT_GE(turns.size(), 20);
    qsizetype lastStep = turns.size() - 1;
    while (lastStep > 0 && turns[lastStep] >= 200)
        --lastStep;

    for (const qsizetype turn : {qsizetype(1), turns.size() / 2, lastStep + 1}) {
        SCOPED_TRACE(turn);
        PlanSession session;
        ASSERT_TRUE(session.openPlan(xml));
        const QStringList plan = PlanSession::planText(session.project());
        const QUuid gantt = session.child()->activeViewId();
        EXPECT_TRUE(session.child()->isWindowModified());
        {
            QueuedCancelWatch watch{int(turn)};
            QTest::mouseClick(networkButton(session), Qt::LeftButton);
            PlanSession::settle();
            EXPECT_TRUE(watch.clicked);
        }
        EXPECT_EQ(session.child()->activeViewId(), gantt);
        EXPECT_FALSE(networkButton(session)->isChecked());
        // The diagram, also while its pane has taken it out: hidden, without boxes or a selection.
        int diagrams = 0;
        for (QWidget *widget : QApplication::allWidgets())
            if (auto *view = qobject_cast<CNetworkTaskView *>(widget)) {
                ++diagrams;
                EXPECT_FALSE(view->isVisible());
                EXPECT_TRUE(view->scene()->boxes().empty());
                EXPECT_TRUE(view->scene()->selection().empty());
            }
        EXPECT_GE(diagrams, 1);
        // The switch is undone (Redo offers it) and the plan is as opened, still unsaved.
        EXPECT_EQ(session.undoStack().index(), 0);
        EXPECT_EQ(session.undoStack().count(), 1);
        EXPECT_TRUE(session.undoStack().canRedo());
        EXPECT_EQ(PlanSession::planText(session.project()), plan);
        EXPECT_TRUE(session.child()->isWindowModified());
        const qsizetype boxes = session.boxes.shown().size();
        session.boxes.sink->answer = QMessageBox::Cancel;
        session.window().OnUpdateUIState();
        session.action("action_File_Exit")->trigger();
        PlanSession::settle();
        ASSERT_EQ(session.boxes.shown().size(), boxes + 1);
        EXPECT_TRUE(session.boxes.shown().last().text.contains(QStringLiteral("has been modified")));
        EXPECT_NE(session.window().activeDocumentWindow(), nullptr);
    }
}

}  // namespace
