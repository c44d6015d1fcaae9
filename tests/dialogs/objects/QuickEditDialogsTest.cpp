// The quick-edit dialogs of one task (Entry, Cost, Work, Tracking, Link) on plans written by another
// program: an untouched OK writes nothing, changed fields are written each as its own step, every
// refused field (duration, work, percentage, task list, a link the engine refuses) leaves the undo
// stack as it was and keeps the dialog open, date edits show wall-clock model dates.

#include "TaskSheetFixture.h"

#include "dialogs/objects/CostDlg.h"
#include "dialogs/objects/EntryDlg.h"
#include "dialogs/objects/LinkDlg.h"
#include "dialogs/objects/TaskQuickDialogs.h"
#include "dialogs/objects/TrackingDlg.h"
#include "dialogs/objects/WorkDlg.h"
#include "engine/IScheduleEngine.h"
#include "fields/DurationParser.h"
#include "model/TaskLink.h"
#include "pluginhost/ProjectXmlTool.h"
#include "storage/ComObject.h"

#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

using namespace kvt::test;

namespace {

class QuickEditTest : public TaskSheetDocument {
protected:
    // Replaces the document by one imported from a shared test file; false (after skipping) when
    // the file is not there.
    bool importPlan(const QString &file) {
        const QString path = testDataDir() + file;
        if (!QFileInfo::exists(path))
            return false;
        document->GetUndoStack()->clear();
        document.reset();
        document = CHeapComObject<CBaseDocument>::Create();
        document->Initialize();
        document->Open(QString());
        IETool::ProjectXmlTool(document->GetScheduleEngine(), nullptr).importFromFile(path);
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        document->GetUndoStack()->clear();
        return true;
    }
    std::unique_ptr<QDialog> make(int kind, ITask *shown) {
        switch (kind) {
        case EntryDialog: return std::make_unique<CEntryDlg>(document.get(), shown, nullptr);
        case CostDialog: return std::make_unique<CCostDlg>(document.get(), shown, nullptr);
        case WorkDialog: return std::make_unique<CWorkDlg>(document.get(), shown, nullptr);
        case TrackingDialog: return std::make_unique<CTrackingDlg>(document.get(), shown, nullptr);
        default: return std::make_unique<CLinkDlg>(document.get(), shown, nullptr);
        }
    }
    static QLineEdit *edit(QDialog &dialog, const char *name) {
        return dialog.findChild<QLineEdit *>(QLatin1String(name));
    }
    static QLabel *label(QDialog &dialog, const char *name) { return dialog.findChild<QLabel *>(QLatin1String(name)); }
    // Types the text into the edit as a user does: select all, then type.
    static void type(QDialog &dialog, const char *name, const QString &text) {
        QLineEdit *field = edit(dialog, name);
        ASSERT_NE(field, nullptr) << name;
        field->selectAll();
        field->del();
        field->insert(text);
    }
    // Presses OK; whether the dialog was accepted.
    static bool pressOk(QDialog &dialog) {
        dialog.setResult(QDialog::Rejected);
        dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok)->click();
        return dialog.result() == QDialog::Accepted;
    }
    int undoCount() { return undoStack().count(); }
    QStringList undoTexts(int from) {
        QStringList texts;
        for (int i = from; i < undoStack().count(); ++i)
            texts << undoStack().command(i)->text();
        return texts;
    }
};

const char *const kPlans[] = {"/mspdi/task-durations/task-durations-project2019-mspdi.xml",
                              "/mspdi/task-costs/task-costs-project2019-mspdi.xml", "/mspdi/mspditimephased.xml"};

TEST_F(QuickEditTest, AnUntouchedOkWritesNothingInAnyDialogOnAnyTask) {
    for (const char *plan : kPlans) {
        if (!importPlan(QString::fromLatin1(plan)))
            GTEST_SKIP() << missingTestDataMessage();
        const int last = std::min(project().GetLastTaskNumber(), 12);
        for (int number = 1; number <= last; ++number) {
            ITask *shown = task(number);
            if (!shown)
                continue;
            for (int kind = EntryDialog; kind <= LinkDialog; ++kind) {
                std::unique_ptr<QDialog> dialog = make(kind, shown);
                EXPECT_TRUE(pressOk(*dialog)) << plan << " task " << number << " dialog " << kind;
                EXPECT_EQ(undoCount(), 0) << plan << " task " << number << " dialog " << kind << ": "
                                          << undoTexts(0).join(", ").toStdString();
            }
        }
        EXPECT_TRUE(boxes->texts.isEmpty()) << boxes->texts.join("\n").toStdString();
    }
}

TEST_F(QuickEditTest, EntryWritesTheDurationAndTheDatesAsTheWorkingTimeBetweenThem) {
    if (!importPlan(QStringLiteral("/mspdi/task-durations/task-durations-project2019-mspdi.xml")))
        GTEST_SKIP() << missingTestDataMessage();
    ITask *shown = task(2);
    ASSERT_TRUE(shown);
    const QDateTime start = shown->GetStart();
    ASSERT_EQ(start.timeSpec(), Qt::UTC);
    {
        // The edits show the wall-clock dates, in every zone the test runs in.
        CEntryDlg dialog(document.get(), shown, nullptr);
        auto *startEdit = dialog.findChild<QDateTimeEdit *>(QStringLiteral("dateTimeEditStart"));
        EXPECT_EQ(startEdit->dateTime(), start);
        EXPECT_EQ(startEdit->dateTime().time(), start.time());
        EXPECT_EQ(startEdit->time(), start.time());
        type(dialog, "lineEditDuration", QStringLiteral("3"));
        ASSERT_TRUE(pressOk(dialog));
    }
    // The plan marks its durations estimated: a plain "3" drops the mark.
    EXPECT_EQ(undoTexts(0), (QStringList{"Edit Task Duration", "Mark Task As Non-estimated"}));
    document->GetScheduleEngine()->recalculate();
    EXPECT_EQ(shown->GetDuration(), Duration(3 * 8 * 3600));
    EXPECT_EQ(shown->GetStart(), start);

    // Only the finish changes: the duration follows, the start stays.
    undoStack().clear();
    {
        CEntryDlg dialog(document.get(), shown, nullptr);
        auto *finishEdit = dialog.findChild<QDateTimeEdit *>(QStringLiteral("dateTimeEditFinish"));
        finishEdit->setDateTime(shown->GetFinish().addDays(7));
        ASSERT_TRUE(pressOk(dialog));
    }
    document->GetScheduleEngine()->recalculate();
    EXPECT_EQ(shown->GetDuration(), Duration(8 * 8 * 3600));
    EXPECT_EQ(shown->GetStart(), start);
    EXPECT_EQ(undoTexts(0), QStringList{"Edit Task Duration"});

    // A finish before the start leaves the dates alone; the name is still written.
    undoStack().clear();
    {
        CEntryDlg dialog(document.get(), shown, nullptr);
        type(dialog, "lineEditName", QStringLiteral("Renamed"));
        dialog.findChild<QDateTimeEdit *>(QStringLiteral("dateTimeEditFinish"))->setDateTime(start.addDays(-2));
        ASSERT_TRUE(pressOk(dialog));
    }
    EXPECT_EQ(undoTexts(0), QStringList{"Edit Task Name"});
    EXPECT_EQ(shown->GetDuration(), Duration(8 * 8 * 3600));
}

TEST_F(QuickEditTest, EveryRefusedFieldLeavesTheUndoStackAsItWasAndTheDialogOpen) {
    if (!importPlan(QStringLiteral("/mspdi/mspditimephased.xml")))
        GTEST_SKIP() << missingTestDataMessage();
    ITask *shown = task(1);
    ASSERT_TRUE(shown && !shown->IsUnassigned() && !shown->IsSummary());
    const QString name = shown->GetName();
    struct Case {
        int dialog;
        const char *field;
        const char *text;
        const char *message;
    };
    const Case cases[] = {
        {EntryDialog, "lineEditDuration", "abc", "Incorrect duration format"},
        {CostDialog, "lineEditDuration", "-2", "Incorrect duration format"},
        {CostDialog, "lineEditWork", "lots", "Incorrect duration format"},
        {CostDialog, "lineEditPercComp", "50.5", "Enter a whole number from 0 to 100 as percentage"},
        {CostDialog, "lineEditPercWorkComp", "abc", "Enter a whole number from 0 to 100 as percentage"},
        {WorkDialog, "lineEditActualWork", "x", "Incorrect duration format"},
        {WorkDialog, "lineEditRemainingWork", "1..2", "Incorrect duration format"},
        {WorkDialog, "lineEditPercComp", "101", "Enter a whole number from 0 to 100 as percentage"},
        {TrackingDialog, "lineEditPercentComplete", "-1", "Enter a whole number from 0 to 100 as percentage"},
        {TrackingDialog, "lineEditPercentComplete", "", "Enter a whole number from 0 to 100 as percentage"},
        {LinkDialog, "lineEditPred", "2;;3", "You have entered invalid predecessors data"},
        {LinkDialog, "lineEditPred", "2;", "You have entered invalid predecessors data"},
        {LinkDialog, "lineEditSuccessor", "3;a", "You have entered invalid successors data"},
        {LinkDialog, "lineEditSuccessor", "999", "You are linking to successor that doesn't exist"},
    };
    for (const Case &c : cases) {
        boxes->texts.clear();
        std::unique_ptr<QDialog> dialog = make(c.dialog, shown);
        if (c.dialog != LinkDialog)
            type(*dialog, "lineEditName", QStringLiteral("Changed"));
        else
            type(*dialog, "lineEditPred", QStringLiteral("2"));  // a valid change beside the refused one
        type(*dialog, c.field, QString::fromLatin1(c.text));
        EXPECT_FALSE(pressOk(*dialog)) << c.field << " '" << c.text << "'";
        EXPECT_EQ(undoCount(), 0) << c.field << " '" << c.text << "': " << undoTexts(0).join(", ").toStdString();
        EXPECT_EQ(shown->GetName(), name);
        EXPECT_EQ(boxes->texts, QStringList{QStringLiteral("Message: %1").arg(QString::fromLatin1(c.message))})
            << c.field << " '" << c.text << "'";
        EXPECT_EQ(edit(*dialog, c.field)->text(), QString::fromLatin1(c.text));  // the input stays
    }
}

TEST_F(QuickEditTest, PercentagesAndWorkAreWrittenOnlyWhenTheyChange) {
    if (!importPlan(QStringLiteral("/mspdi/mspditimephased.xml")))
        GTEST_SKIP() << missingTestDataMessage();
    ITask *half = task(4);
    ASSERT_TRUE(half);
    ASSERT_EQ(half->GetPercentComplete(), 50);
    {
        CTrackingDlg dialog(document.get(), half, nullptr);
        type(dialog, "lineEditPercentComplete", QStringLiteral(" 50 "));
        ASSERT_TRUE(pressOk(dialog));
    }
    EXPECT_EQ(undoCount(), 0);
    {
        CTrackingDlg dialog(document.get(), half, nullptr);
        type(dialog, "lineEditPercentComplete", QStringLiteral("75"));
        ASSERT_TRUE(pressOk(dialog));
    }
    EXPECT_EQ(half->GetPercentComplete(), 75);
    EXPECT_EQ(undoTexts(0), QStringList{"Edit Task Percent Completed"});

    undoStack().clear();
    ITask *shown = task(1);
    {
        CWorkDlg dialog(document.get(), shown, nullptr);
        EXPECT_EQ(edit(dialog, "lineEditWork")->text(), CBaseDurationParser(shown->GetWork(), DurationType(EDurationType::Hour), false).toString());
        type(dialog, "lineEditWork", QStringLiteral("100h"));
        ASSERT_TRUE(pressOk(dialog));
    }
    EXPECT_EQ(undoTexts(0), QStringList{"Set Task Work"});
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(shown->GetWork(), Duration(100 * 3600));
}

TEST_F(QuickEditTest, AnUntouchedFixedCostIsNotRoundedAndAChangedOneIsWrittenOnce) {
    if (!importPlan(QStringLiteral("/mspdi/task-costs/task-costs-project2019-mspdi.xml")))
        GTEST_SKIP() << missingTestDataMessage();
    ITask *shown = task(1);
    shown->SetFixedCost(12.3456);
    undoStack().clear();
    {
        CCostDlg dialog(document.get(), shown, nullptr);
        EXPECT_TRUE(edit(dialog, "lineEditFixedCost")->text().startsWith(QStringLiteral("12.35")));
        ASSERT_TRUE(pressOk(dialog));
    }
    EXPECT_EQ(undoCount(), 0);
    EXPECT_EQ(shown->GetFixedCost(), 12.3456);
    {
        CCostDlg dialog(document.get(), shown, nullptr);
        type(dialog, "lineEditFixedCost", QStringLiteral("40"));
        ASSERT_TRUE(pressOk(dialog));
    }
    EXPECT_EQ(shown->GetFixedCost(), 40.0);
    EXPECT_EQ(undoTexts(0), QStringList{"Edit Task Fixed Cost"});
}

TEST_F(QuickEditTest, FieldsAreDisabledForSummaryAndUnassignedTasks) {
    if (!importPlan(QStringLiteral("/mspdi/task-durations/task-durations-project2019-mspdi.xml")))
        GTEST_SKIP() << missingTestDataMessage();
    ITask *plain = task(1);
    ASSERT_TRUE(plain->IsUnassigned());
    CWorkDlg work(document.get(), plain, nullptr);
    for (const char *name : {"lineEditWork", "lineEditActualWork", "lineEditRemainingWork", "lineEditPercWorkComp"})
        EXPECT_FALSE(edit(work, name)->isEnabled()) << name;
    EXPECT_TRUE(edit(work, "lineEditDuration")->isEnabled());
    CCostDlg cost(document.get(), plain, nullptr);
    EXPECT_FALSE(edit(cost, "lineEditWork")->isEnabled());
    EXPECT_TRUE(edit(cost, "lineEditPercComp")->isEnabled());

    // A summary: duration and percentages instead.
    task(3)->SetParent(task(2)->GetID());
    document->GetScheduleEngine()->recalculate();
    ASSERT_TRUE(task(2)->IsSummary());
    CTrackingDlg tracking(document.get(), task(2), nullptr);
    EXPECT_FALSE(edit(tracking, "lineEditDuration")->isEnabled());
    EXPECT_FALSE(edit(tracking, "lineEditPercentComplete")->isEnabled());

    // New dates of a summary are refused after its name was written.
    undoStack().clear();
    CEntryDlg entry(document.get(), task(2), nullptr);
    type(entry, "lineEditName", QStringLiteral("Phase"));
    auto *finish = entry.findChild<QDateTimeEdit *>(QStringLiteral("dateTimeEditFinish"));
    finish->setDateTime(finish->dateTime().addDays(3));
    EXPECT_FALSE(pressOk(entry));
    EXPECT_EQ(boxes->texts.value(0), "Message: You can not edit duration of parent task");
    EXPECT_EQ(undoTexts(0), QStringList{"Edit Task Name"});
}

TEST_F(QuickEditTest, TheLinkDialogIsOneStepAndARefusedLinkBringsThePredecessorsBack) {
    if (!importPlan(QStringLiteral("/mspdi/task-durations/task-durations-project2019-mspdi.xml")))
        GTEST_SKIP() << missingTestDataMessage();
    ITask *three = task(3);
    {
        CLinkDlg dialog(document.get(), three, nullptr);
        EXPECT_EQ(edit(dialog, "lineEditPred")->text(), "");
        type(dialog, "lineEditPred", QStringLiteral("2; 1"));
        type(dialog, "lineEditSuccessor", QStringLiteral("5;4"));
        ASSERT_TRUE(pressOk(dialog));
    }
    ASSERT_EQ(undoCount(), 1);
    EXPECT_EQ(three->GetPredecessors().size(), 2);
    EXPECT_EQ(three->GetSuccessors().size(), 2);
    {
        CLinkDlg dialog(document.get(), three, nullptr);
        EXPECT_EQ(edit(dialog, "lineEditPred")->text(), "1;2");
        EXPECT_EQ(edit(dialog, "lineEditSuccessor")->text(), "4;5");
    }
    // A successor's link keeps its type and lag when the list is typed again in another order.
    TaskLink kept = *task(4)->GetPredecessors().front();
    kept.LinkType = TaskLink::StartToStart;
    task(4)->EditLink(kept);
    undoStack().clear();
    {
        CLinkDlg dialog(document.get(), three, nullptr);
        type(dialog, "lineEditSuccessor", QStringLiteral("5;4"));
        ASSERT_TRUE(pressOk(dialog));
    }
    EXPECT_EQ(task(4)->GetPredecessors().front()->LinkType, TaskLink::StartToStart);

    // Task 4 follows 3: making 4 a predecessor of 3 is a cycle. The removed predecessors 1 and 2
    // come back and nothing is left in the history.
    undoStack().clear();
    {
        CLinkDlg dialog(document.get(), three, nullptr);
        type(dialog, "lineEditPred", QStringLiteral("4"));
        EXPECT_FALSE(pressOk(dialog));
    }
    EXPECT_EQ(undoCount(), 0) << undoTexts(0).join(", ").toStdString();
    ASSERT_EQ(three->GetPredecessors().size(), 2);
    EXPECT_FALSE(boxes->texts.isEmpty());

    // Emptying both lists removes every link in one step, undone in one step.
    undoStack().clear();
    {
        CLinkDlg dialog(document.get(), three, nullptr);
        type(dialog, "lineEditPred", QString());
        type(dialog, "lineEditSuccessor", QString());
        ASSERT_TRUE(pressOk(dialog));
    }
    EXPECT_TRUE(three->GetPredecessors().isEmpty());
    EXPECT_TRUE(three->GetSuccessors().isEmpty());
    EXPECT_EQ(undoCount(), 1);
    undoStack().undo();
    EXPECT_EQ(three->GetPredecessors().size(), 2);
    EXPECT_EQ(three->GetSuccessors().size(), 2);
}

TEST_F(QuickEditTest, TrackingShowsDatesWithoutAZoneAndNamesAsPlainText) {
    if (!importPlan(QStringLiteral("/mspdi/mspditimephased.xml")))
        GTEST_SKIP() << missingTestDataMessage();
    ITask *shown = task(1);
    CTrackingDlg dialog(document.get(), shown, nullptr);
    const QString current = label(dialog, "labelCurrentStart")->text();
    EXPECT_FALSE(current.contains(QStringLiteral("GMT"))) << current.toStdString();
    EXPECT_TRUE(current.contains(shown->GetStart().toString(QStringLiteral("HH:mm:ss")))) << current.toStdString();
    EXPECT_EQ(label(dialog, "labelResources")->textFormat(), Qt::PlainText);
    // An untouched OK only recalculates.
    ASSERT_TRUE(pressOk(dialog));
    EXPECT_EQ(undoCount(), 0);
}

TEST_F(QuickEditTest, TheLauncherOpensNothingWithoutATaskAndOffersNoTaskInformation) {
    CTaskQuickDialogLauncher launcher;
    EXPECT_FALSE(launcher.hasTaskInformation());
    EXPECT_FALSE(launcher.runTaskInformation(document.get(), 1, nullptr, false));
    EXPECT_FALSE(launcher.runQuickDialog(EntryDialog, document.get(), nullptr, nullptr));
    EXPECT_FALSE(launcher.runQuickDialog(17, document.get(), task(1), nullptr));
}

}  // namespace
