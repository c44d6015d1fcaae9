// Tools > Options, Calendar page: the hours per day typed into its box and OK. Every open view
// draws the durations with the new figure at once (the Gantt view's sheet, Task Usage's sheet) and
// Task Information shows it; the setting is the program's, not the plan's, so it is no undo step
// and the saved plan is the same. Setting it back brings the old figures back the same way.

#include <QEvent>  // PlanSession.h names QEvent::Type

#include "tests/app/PlanSession.h"
#include "tests/app/ProgressSession.h"
#include "tests/app/UsageGridSession.h"

#include "dialogs/settings/OptionsDialogEx.h"
#include "fields/ColumnTypes.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "storage/GlobalConfig.h"
#include "ui/ViewIds.h"
#include "views/framework/ViewGroup.h"
#include "views/framework/document/MdiChild.h"
#include "views/network/NetworkTaskView.h"
#include "views/sheet/gantt/BaseGanttSheetView.h"
#include "views/timephased/BaseUsageView.h"
#include "views/timephased/IUsageModelInterface.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QDialogButtonBox>
#include <QGraphicsView>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QUndoStack>

#include <functional>

using namespace kvt::test;

namespace {

// Counts the paint events a widget gets: a view that shows new figures draws again.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget *widget) : m_widget(widget) { widget->installEventFilter(this); }
    ~PaintCounter() override {
        if (m_widget)
            m_widget->removeEventFilter(this);
    }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }

private:
    QPointer<QWidget> m_widget;
};

// Runs the step on the first modal dialog of type T once it is up.
template <typename T>
void whenOptionsOrInformationUp(std::function<void(T &)> step) {
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, step] {
        if (auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            step(*dialog);
        }
    });
    timer->start(0);
}

// Tools > Options, the Calendar tab clicked, the hours typed over the box's value, OK clicked.
void setHoursPerDay(PlanSession &session, int hours) {
    bool answered = false;
    whenOptionsOrInformationUp<COptionsDialogEx>([&](COptionsDialogEx &dialog) {
        auto *tabs = dialog.findChild<QTabWidget *>(QStringLiteral("tbMainWidget"));
        auto *page = dialog.findChild<QWidget *>(QStringLiteral("tbCalendar"));
        auto *box = dialog.findChild<QSpinBox *>(QStringLiteral("spbHoursPerDay"));
        auto *buttons = dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
        if (!tabs || !page || !box || !buttons) {
            dialog.reject();
            return;
        }
        QTabBar *bar = tabs->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(tabs->indexOf(page)).center());
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, QString::number(hours));
        QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
        answered = true;
    });
    ASSERT_TRUE(session.trigger("action_Tools_Options"));
    PlanSession::settle();
    ASSERT_TRUE(answered);
    ASSERT_EQ(CGlobalConfig::instance().GetProperty(QStringLiteral("@hours_per_day"), 8).toInt(), hours);
}

// The duration Task Information shows for the selected task.
QString taskInformationDuration(PlanSession &session) {
    QString shown = QStringLiteral("<no dialog>");
    whenOptionsOrInformationUp<QDialog>([&](QDialog &dialog) {
        if (auto *duration = dialog.findChild<QSpinBox *>(QStringLiteral("durationEditor")))
            shown = duration->text();
        dialog.reject();
    });
    session.trigger("action_Task_Information");
    PlanSession::settle();
    return shown;
}

// The text of the "Duration" column on the task's row of a usage sheet.
QString usageDuration(CBaseUsageView &sheet, const DBOID &task) {
    QAbstractItemModel *model = sheet.model();
    for (int c = 0; c < model->columnCount(); ++c)
        if (model->headerData(c, Qt::Horizontal).toString() == QStringLiteral("Duration"))
            for (int row = 0; row < model->rowCount(); ++row)
                if (sheet.rowKind(row) == UsageTaskRow && sheet.rowObjectId(row) == task)
                    return model->index(row, c).data().toString();
    return QStringLiteral("<no column>");
}

struct HoursRestore {
    ~HoursRestore() { CGlobalConfig::instance().SetProperty(QStringLiteral("@hours_per_day"), 8); }
};

}  // namespace

TEST(HoursPerDaySession, OpenViewsShowTheNewFiguresAtOnceAndNoUndoStepIsAdded) {
    const HoursRestore restore;
    ASSERT_EQ(CGlobalConfig::instance().GetProperty(QStringLiteral("@hours_per_day"), 8).toInt(), 8);
    PlanSession session;
    ASSERT_TRUE(session.newPlan());
    typeTask(session, 1, QStringLiteral("Dig"), QStringLiteral("3"));
    session.typeInto(1, session.columnOf(kResourceNamesColumn), QStringLiteral("Ann"), Qt::Key_Return);
    typeTask(session, 2, QStringLiteral("Pour"), QStringLiteral("6h"));
    const QString path = session.dir.file(QStringLiteral("hours.kvt"));
    const QStringList saved = PlanSession::planText(session.project());
    const DBOID dig = session.task(1)->GetID();
    ASSERT_EQ(sheetText(session, 1, ColumnType::Duration), QStringLiteral("3 Day(s)"));
    const int steps = session.undoStack().index();
    const QString lastStep = session.undoStack().undoText();

    struct Step {
        int hours;
        const char *dig;   // Dig's 24 hours in days
        const char *pour;  // Pour's 6 hours, typed in hours, stay in hours
    };
    for (const Step &step : {Step{6, "4 Day(s)", "6 Hr(s)"}, Step{8, "3 Day(s)", "6 Hr(s)"},
                             Step{6, "4 Day(s)", "6 Hr(s)"}}) {
        SCOPED_TRACE(step.hours);
        // The Gantt view: its sheet draws again with the new figures, the chart agrees.
        PaintCounter sheetPaints(session.sheet()->viewport());
        setHoursPerDay(session, step.hours);
        QTest::qWait(20);
        EXPECT_GT(sheetPaints.count, 0) << "the sheet draws its new figures";
        EXPECT_EQ(sheetText(session, 1, ColumnType::Duration), QString::fromLatin1(step.dig));
        EXPECT_EQ(sheetText(session, 2, ColumnType::Duration), QString::fromLatin1(step.pour));
        EXPECT_EQ(session.disagreement(), "");
        EXPECT_EQ(session.undoStack().index(), steps) << "a program setting, not an edit of the plan";
        EXPECT_EQ(session.undoStack().undoText(), lastStep);
        EXPECT_EQ(savedTextDisagreement(session, path, PlanSession::planText), "");

        // Task Information shows the same figure.
        session.clickRowHeader(session.sheet()->modelRowOfTaskId(dig));
        EXPECT_EQ(taskInformationDuration(session), QString::fromLatin1(step.dig).remove(QLatin1Char(' ')));
    }

    // Task Usage open: its sheet draws again too.
    CViewGroup *usage = openViewGroup(session, ViewId::TaskUsageViewGroup);
    ASSERT_NE(usage, nullptr);
    auto *usageSheet = dynamic_cast<CBaseUsageView *>(usage->firstView());
    ASSERT_NE(usageSheet, nullptr);
    EXPECT_EQ(usageDuration(*usageSheet, dig), QStringLiteral("4 Day(s)"));
    const int usageSteps = session.undoStack().index();
    for (const Step &step : {Step{8, "3 Day(s)", ""}, Step{6, "4 Day(s)", ""}, Step{8, "3 Day(s)", ""}}) {
        SCOPED_TRACE(step.hours);
        PaintCounter usagePaints(usageSheet->viewport());
        setHoursPerDay(session, step.hours);
        QTest::qWait(20);
        EXPECT_GT(usagePaints.count, 0) << "the usage sheet draws its new figures";
        EXPECT_EQ(usageDuration(*usageSheet, dig), QString::fromLatin1(step.dig));
        EXPECT_EQ(session.undoStack().index(), usageSteps);
    }

    // The Network Diagram open: its boxes draw again with the new figures.
    ASSERT_TRUE(clickViewButton(session, ViewId::NetworkTaskView));
    auto *diagram = session.child()->findChild<CNetworkTaskView *>();
    ASSERT_NE(diagram, nullptr);
    const int diagramSteps = session.undoStack().index();
    for (int hours : {6, 8, 6, 8}) {
        SCOPED_TRACE(hours);
        PaintCounter boxPaints(diagram->graphicsView()->viewport());
        setHoursPerDay(session, hours);
        QTest::qWait(20);
        EXPECT_GT(boxPaints.count, 0) << "the boxes draw their new figures";
        EXPECT_EQ(session.undoStack().index(), diagramSteps);
    }

    // Back in the Gantt view: the plan as it was typed, and so is the saved file.
    ASSERT_TRUE(clickViewButton(session, ViewId::GanttSheetViewGroup));
    ASSERT_TRUE(session.rebindViews());
    EXPECT_EQ(sheetText(session, 1, ColumnType::Duration), QStringLiteral("3 Day(s)"));
    EXPECT_EQ(session.disagreement(), "");
    EXPECT_EQ(PlanSession::planText(session.project()), saved);
    EXPECT_EQ(savedTextDisagreement(session, path, PlanSession::planText), "");
}
