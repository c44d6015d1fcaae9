// The Task Form, Task Name and Resource forms in the lower pane of the main window, on project XML
// written by another program: the Resource Form under the resource sheet (rates written as one
// "Edit Resource" step, unreadable amounts refused in edit mode, a material resource without max
// units, overtime rate and base calendar, task changes leaving its edits alone); the Task Form's
// task type and effort driven; the Task Name form creating a task past the last one.

#include <QEvent>
#include <gtest/gtest.h>

#include "tests/app/PlanSession.h"

#include "dialogs/objects/ResourceForm.h"
#include "dialogs/objects/TaskDetailsForm.h"
#include "dialogs/objects/TaskForm.h"
#include "dialogs/objects/TaskNameForm.h"
#include "engine/Document.h"
#include "fields/DurationParser.h"
#include "engine/ICalendarAccessor.h"
#include "engine/IScheduleEngine.h"
#include "model/IProject.h"
#include "pluginhost/ProjectXmlTool.h"
#include "storage/ComObject.h"
#include "model/IResource.h"
#include "model/ITask.h"
#include "ui/ViewIds.h"
#include "views/framework/document/MdiChild.h"
#include "views/framework/document/MdiChildViewDocker.h"
#include "views/sheet/editing/ComboBoxEditor.h"
#include "views/sheet/editing/SpinBoxEditor.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QUndoStack>

using namespace kvt::test;

namespace {

// Fixture whose tests each start from a plan imported from XML, saved as a project and opened in
// the session's main window. A test puts a form under a sheet with showForm, drives its widgets by
// object name with keys and clicks, then compares the widgets with the model and the undo stack.
// Googletest builds a new fixture for each test, so no plan or undo step carries over.
class ObjectFormsSession : public ::testing::Test {
protected:
    void SetUp() override { openXml(QStringLiteral("/mspdi/misc/mspdiresource.xml")); }
    // GTEST_SKIP and ASSERT_TRUE return from this function only. When SetUp is the caller, a skip
    // or a fatal failure here also keeps the test body from running.
    void openXml(const QString &file) {
        const QString path = testDataDir() + file;
        if (!QFileInfo::exists(path))
            GTEST_SKIP() << missingTestDataMessage();
        // The plan as a project of its own, imported as the program's XML tool reads it.
        const QString project = session.dir.file(QFileInfo(file).completeBaseName() + QStringLiteral(".kvt"));
        {
            // The pointer lives only in this block, so this reference to the importing document is
            // gone before the session opens the saved project.
            std::shared_ptr<CBaseDocument> document = CHeapComObject<CBaseDocument>::Create();
            document->Initialize();
            document->Open(QString());
            IETool::ProjectXmlTool(document->GetScheduleEngine(), nullptr).importFromFile(path);
            PlanSession::settle();
            document->Save(project);
        }
        // The result is kept and asserted only after the box texts are gathered, so a failed
        // opening prints what the program said, joined by bars.
        const bool opened = session.openPlan(project);
        QStringList shown;
        for (const auto &box : session.boxes.shown())
            shown << box.text;
        ASSERT_TRUE(opened) << shown.join(QLatin1Char('|')).toStdString();
        // The tests compare absolute counts and read the step at index 0, so the stack has to be
        // empty once the plan is open.
        session.undoStack().clear();
    }
    // Shows the view in the upper pane and the form in the lower one.
    template <class Form> Form *showForm(const QUuid &upper, const QUuid &form) {
        session.child()->showView(upper, true);
        // Toggling a window that is already split would take the lower pane away, hence the check.
        if (!session.child()->isSplit())
            session.child()->toggleSplit();
        session.child()->showView(form, false);
        PlanSession::settle();
        // The cast gives null when the lower pane shows a view of another type, which is why each
        // test asserts the result before using it.
        return dynamic_cast<Form *>(session.child()->docker(1)->currentView());
    }
    // findChild searches the whole subtree and gives null when either the name or the type does
    // not match, so these strings must follow the object names set in the forms.
    template <class T> static T *child(QWidget *form, const char *name) {
        return form->findChild<T *>(QString::fromLatin1(name));
    }
    // Selecting everything first makes the first key replace the old text: "abc" followed by a
    // call with "7" leaves "7". Real key events also make the line edit report a user's edit,
    // which setText would not do through textEdited.
    static void type(QLineEdit *field, const QString &text) {
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
    }
    // Numbers can have no resource behind them, so a search over numbers has to check for null.
    IResource *resource(int number) { return session.project().GetResourceByNumber(number); }

    PlanSession session;
};

TEST_F(ObjectFormsSession, TheResourceFormWritesItsFieldsAsOneStepAndRefusesAmountsThatAreNoNumbers) {
    auto *form = showForm<CResourceForm>(ViewId::ResourceSheetView, ViewId::ResourceForm);
    ASSERT_TRUE(form);
    form->selectObject(1);
    auto *name = child<QLineEdit>(form, "edName");
    EXPECT_EQ(name->text(), resource(1)->GetName());
    // Resource 1 has none before it. The same button is enabled and serves as Ok once the form is
    // in edit mode, as the click further down relies on.
    EXPECT_FALSE(child<QPushButton>(form, "pbPrevious")->isEnabled());

    type(child<QLineEdit>(form, "edPerUse"), QStringLiteral("abc"));
    ASSERT_TRUE(form->isEditMode());
    // Counted just before Return, so that boxes shown earlier do not matter and exactly one new
    // one is required.
    const qsizetype shown = session.boxes.shown().size();
    QTest::keyClick(name, Qt::Key_Return);
    ASSERT_EQ(session.boxes.shown().size(), shown + 1);
    EXPECT_EQ(session.boxes.shown().last().text, QStringLiteral("You have entered invalid Per use"));
    EXPECT_TRUE(form->isEditMode()) << "the typed values stay for correction";
    // A refused commit must leave no step behind, not even for fields that could be read.
    EXPECT_EQ(session.undoStack().count(), 0);

    // Two fields are changed before the single press of Ok, so a count of one step shows that they
    // were written together.
    type(child<QLineEdit>(form, "edPerUse"), QStringLiteral("7"));
    type(child<QLineEdit>(form, "edStdRate"), QStringLiteral("12.5"));
    QTest::mouseClick(child<QPushButton>(form, "pbPrevious"), Qt::LeftButton);  // Ok
    PlanSession::settle();
    EXPECT_FALSE(form->isEditMode());
    EXPECT_DOUBLE_EQ(resource(1)->GetStandardRate(), 12.5);
    EXPECT_DOUBLE_EQ(resource(1)->GetCostPerUse(), 7);
    ASSERT_EQ(session.undoStack().count(), 1);
    EXPECT_EQ(session.undoStack().text(0), QStringLiteral("Edit Resource"));
    session.undoStack().undo();
    PlanSession::settle();
    // The undo must reach the form as well as the model. The form shows a rate with up to six
    // significant digits, so 12.5 would read "12.5".
    EXPECT_EQ(child<QLineEdit>(form, "edStdRate")->text(), QString::number(resource(1)->GetStandardRate(), 'g', 6));
    // Makes sure the rate before the edit was a different one; otherwise the undo would prove
    // nothing.
    EXPECT_NE(resource(1)->GetStandardRate(), 12.5);
}

TEST_F(ObjectFormsSession, AMaterialResourceHasNoMaxUnitsOvertimeRateOrCalendarAndTaskChangesLeaveTheFormAlone) {
    auto *form = showForm<CResourceForm>(ViewId::ResourceSheetView, ViewId::ResourceForm);
    ASSERT_TRUE(form);
    int material = 0;
    // Stops at the first material resource among numbers 1 to 10; material stays 0 when there is
    // none, and the assertion below catches that.
    for (int number = 1; number <= 10 && !material; ++number)
        if (resource(number) && resource(number)->GetType() == EResourceType::Material)
            material = number;
    ASSERT_GT(material, 0);
    form->selectObject(material);
    for (const char *name : {"sbMaxUnits", "edOvtRate", "cbBaseCalendar"})
        EXPECT_FALSE(child<QWidget>(form, name)->isEnabled()) << name;
    EXPECT_TRUE(child<QWidget>(form, "edStdRate")->isEnabled());

    // The unsaved text puts the form in edit mode first, so a reload caused by the task's renaming
    // would show as lost text.
    type(child<QLineEdit>(form, "edGroup"), QStringLiteral("Stock"));
    ASSERT_TRUE(form->isEditMode());
    session.task(1)->SetName(QStringLiteral("Renamed meanwhile"));
    PlanSession::settle();
    EXPECT_TRUE(form->isEditMode()) << "a task change does not reload a resource form";
    EXPECT_EQ(child<QLineEdit>(form, "edGroup")->text(), QStringLiteral("Stock"));
}

TEST_F(ObjectFormsSession, ANewBaseCalendarJoinsTheResourceFormsList) {
    auto *form = showForm<CResourceForm>(ViewId::ResourceSheetView, ViewId::ResourceForm);
    ASSERT_TRUE(form);
    form->selectObject(1);
    auto *calendars = child<CComboBoxEditor>(form, "cbBaseCalendar");
    // Compared relatively, because the imported plan brings calendars of its own.
    const int before = calendars->count();
    const QString chosen = calendars->currentText();
    auto *engine = dynamic_cast<ICalendarAccessor *>(session.child()->document()->GetScheduleEngine());
    ASSERT_TRUE(engine);
    engine->addCalendar(QStringLiteral("Night work"), INVALID_DBOID);
    session.child()->document()->GetScheduleEngine()->markProjectModified(true);
    PlanSession::settle();
    EXPECT_EQ(calendars->count(), before + 1);
    // findText gives -1 for a missing entry.
    EXPECT_GE(calendars->findText(QStringLiteral("Night work")), 0);
    EXPECT_EQ(calendars->currentText(), chosen) << "the choice stays";
    // Refilling the list must not pass for a choice made by the user.
    EXPECT_FALSE(form->isEditMode());
}

TEST_F(ObjectFormsSession, TheTaskDetailsFormShowsTheDurationsOfEveryTaskOfTheFiles) {
    for (const char *file : {"task-durations-project2003-mspdi.xml", "task-durations-project2016-mspdi.xml"}) {
        SCOPED_TRACE(file);
        openXml(QStringLiteral("/mspdi/task-durations/") + QString::fromLatin1(file));
        auto *form = showForm<CTaskDetailsForm>(ViewId::GanttSheetViewGroup, ViewId::TaskDetailsForm);
        ASSERT_TRUE(form);
        auto *duration = child<CSpinBoxEditor>(form, "sbDuration");
        int shown = 0;
        // Task numbers may have gaps; those without a task are skipped and not counted.
        for (int number = 1; number <= session.project().GetLastTaskNumber(); ++number) {
            ITask *task = session.task(number);
            if (!task)
                continue;
            form->selectObject(number);
            QString expected = CBaseDurationParser(task, false).toString();
            // Spaces are dropped on both sides, so "3 days" and "3days" count as equal and only
            // number and unit are compared.
            expected.remove(QLatin1Char(' '));
            QString text = duration->text();
            text.remove(QLatin1Char(' '));
            EXPECT_EQ(text, expected) << number;
            EXPECT_EQ(child<QLineEdit>(form, "eName")->text(), task->GetName());
            EXPECT_FALSE(form->isEditMode()) << "loading is no edit";
            ++shown;
        }
        // Keeps the loop from passing on an empty or barely imported plan: at least 51 tasks must
        // have been compared.
        EXPECT_GT(shown, 50);
    }
}

TEST_F(ObjectFormsSession, TheTaskFormCouplesTaskTypeAndEffortDriven) {
    auto *form = showForm<CTaskForm>(ViewId::GanttSheetViewGroup, ViewId::TaskForm);
    ASSERT_TRUE(form);
    form->selectObject(1);
    auto *taskType = child<CComboBoxEditor>(form, "cbTaskType");
    auto *effort = child<QCheckBox>(form, "cbEffortDriven");
    taskType->setCurrentIndex(2);  // Fixed Work
    EXPECT_TRUE(effort->isChecked());
    EXPECT_FALSE(effort->isEnabled());
    EXPECT_TRUE(form->isEditMode());
    // Leaving Fixed Work unlocks the check box but keeps its tick, so the task is written as
    // effort driven.
    taskType->setCurrentIndex(1);  // Fixed Units
    EXPECT_TRUE(effort->isEnabled());
    EXPECT_TRUE(effort->isChecked());
    QTest::mouseClick(child<QPushButton>(form, "pbPrevious"), Qt::LeftButton);
    PlanSession::settle();
    // One stored number carries both choices, the task type and effort driven.
    EXPECT_EQ(toStored(session.task(1)->GetTaskType()), 4) << "Fixed Units, effort driven";
    // Task A was Fixed Units and effort driven already: the form wrote what the task held, which
    // records no undo step.
    EXPECT_EQ(session.undoStack().count(), 0);
}

TEST_F(ObjectFormsSession, TheTaskNameFormCreatesATaskPastTheLastOne) {
    auto *form = showForm<CTaskNameForm>(ViewId::GanttSheetViewGroup, ViewId::TaskNameForm);
    ASSERT_TRUE(form);
    const int last = session.project().GetLastTaskNumber();
    form->selectObject(last);
    // The form is not in edit mode, so this moves on instead of committing. With a last task of 5
    // it goes to number 6, which has no task yet, and the name is empty.
    QTest::mouseClick(child<QPushButton>(form, "pbNext"), Qt::LeftButton);
    auto *name = child<QLineEdit>(form, "eName");
    EXPECT_TRUE(name->text().isEmpty());
    type(name, QStringLiteral("Handover"));
    QTest::keyClick(name, Qt::Key_Return);
    PlanSession::settle();
    // Fatal, because the next line dereferences the task.
    ASSERT_TRUE(session.task(last + 1));
    EXPECT_EQ(session.task(last + 1)->GetName(), QStringLiteral("Handover"));
    ASSERT_EQ(session.undoStack().count(), 1);
    EXPECT_EQ(session.undoStack().text(0), QStringLiteral("Add Task"));
    EXPECT_EQ(session.disagreement(), "");
}

}  // namespace
