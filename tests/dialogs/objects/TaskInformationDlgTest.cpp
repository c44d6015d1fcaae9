// The task grids and the Task Information dialog on saved documents: the grid model's cells, its
// editors, writes (several resources in one cell, new resources, material units, link
// replacement with type and lag kept, lags, units), editability and removals, each write one undo
// step; the dialog as one transaction (Add Task and Cancel, grid edits and Cancel, OK one "Edit
// Task"), its milestone, finish, summary, lock and progress rules, a refusal during OK and a task
// that vanished meanwhile.

#include "TaskSheetFixture.h"
#include "RecordingSinks.h"

#include "dialogs/objects/ResourceFormsTasksModel.h"
#include "dialogs/objects/TaskFormView.h"
#include "dialogs/objects/TaskFormsModel.h"
#include "dialogs/objects/TaskInformationDlg.h"
#include "engine/IScheduleEngine.h"
#include "fields/DataTableModel.h"
#include "fields/EditorData.h"
#include "model/IAssignment.h"
#include "model/IResource.h"
#include "model/TaskLink.h"
#include "pluginhost/ProjectXmlTool.h"
#include "storage/ComObject.h"
#include "ui/HyperlinkOpener.h"
#include "ui/MainFrame.h"
#include "views/sheet/editing/ComboBoxEditor.h"
#include "views/sheet/editing/DateTimeEdit.h"
#include "views/sheet/editing/LineEditEditor.h"
#include "views/sheet/editing/SpinBoxEditor.h"

#include <QAbstractItemModelTester>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QUrl>

#include <stdexcept>

using namespace kvt::test;

namespace {

// Eight working hours in seconds, 28800, the unit in which durations and lags are stored. A lag of
// two days is thus 57600.
constexpr int FormsDay = 8 * 3600;

// The grid models are tested on their own first and then inside the dialog. Cells are addressed by
// column type numbers rather than positions, because positions depend on the active table; 4139
// holds a predecessor's number, 4141 the link type, 4142 the lag and 12289 the units.
class TaskFormsTest : public TaskSheetDocument {
protected:
    void TearDown() override {
        setUpdatesLockedFlag(false);
        // The probe is static like the lock, so one left behind would make OK fail in the tests
        // that follow.
        CTaskInformationDlg::setApplyProbe({});
        TaskSheetDocument::TearDown();
    }
    // A model over the task with the table active, as the dialog sets it up.
    std::unique_ptr<CBaseTaskFormsModel> model(ITask *shown, const char *table, int mode) {
        // Columns, mode and table are in place before the task is set. The mode and the table are
        // separate settings, and a test below sets them apart on purpose.
        auto made = std::make_unique<CBaseTaskFormsModel>(nullptr, document.get());
        made->setViewName(QStringLiteral("Empty"));
        made->initCustomColumns();
        made->setMode(mode);
        made->setActiveTable(QString::fromLatin1(table));
        made->setTask(shown);
        return made;
    }
    // Turns a column type into its position among the columns the model has now, so it has to be
    // asked again after the active table changes.
    static int column(CBaseTaskFormsModel &grid, int type) { return grid.columns().positionOf(type); }
    static QString text(CBaseTaskFormsModel &grid, int row, int type) {
        return grid.data(grid.index(row, column(grid, type))).toString();
    }
    static void write(CBaseTaskFormsModel &grid, int row, int type, const QVariant &value) {
        // The write goes straight to the model without an editor. The turn of the event loop after
        // it lets queued updates arrive before a test reads the cells.
        grid.writeCell(grid.index(row, column(grid, type)), value);
        QCoreApplication::processEvents();
    }
    // The cell's list with the item of that text made current (a typed text when none has it).
    static QVariant choose(CBaseTaskFormsModel &grid, int row, int type, const QString &shown) {
        // The edit role carries the whole list with its current item, and an editor hands the same
        // structure back. Changing this copy therefore acts like a user's choice.
        auto data = grid.data(grid.index(row, column(grid, type)), Qt::EditRole).value<CComboBoxEditorData>();
        data.setCurrentValue(shown, 0);
        // A negative index means that no item of the list has this text in column 0.
        if (data.currentIndex < 0) {
            // What the editable list hands back for a text it does not list: a new item.
            IDataTablePtr typed = CDataTableModel::create();
            CDataTableModel *table = CDataTableModel::of(typed);
            // The new list starts with two columns and no rows, and only column 0 gets the text.
            // The model then has to find out by itself which task or value is meant.
            table->resetSize(0, 2);
            table->setCellValue(table->appendRow(), 0, shown);
            data.items = typed;
            data.currentIndex = 0;
        }
        return QVariant::fromValue(data);
    }
    IResource *addResource(const QString &name, EResourceType type) {
        IResource *added = document->GetScheduleEngine()->addResource(-1);
        added->SetName(name);
        added->SetType(type);
        // Lets updates from the new name and type run before the caller goes on, often by clearing
        // the undo stack.
        QCoreApplication::processEvents();
        return added;
    }
    QStringList resourceRows(CBaseTaskFormsModel &grid) {
        QStringList rows;
        // Reading stops at the first row without a name, which leaves out the blank rows at the
        // end. A row reads like "Ann|100 %", so the active table needs both columns.
        for (int row = 0; !text(grid, row, 3).isEmpty(); ++row)
            rows << text(grid, row, 3) + QLatin1Char('|') + text(grid, row, 12289);
        return rows;
    }
    // Each link reads as task number, link type and lag. "7 2 28800" is a start-to-start link from
    // task 7 with a day's lag, and "5 1 0" a plain finish-to-start link from task 5.
    QStringList predecessorRows(ITask *shown) {
        QStringList rows;
        for (const TaskLink *link : shown->GetPredecessors())
            rows << QStringLiteral("%1 %2 %3")
                        .arg(project().GetTask(link->PredecessorID)->GetNumber())
                        .arg(link->LinkType)
                        .arg(link->Lag);
        return rows;
    }
    // The first number is the predecessor and the second the task that follows it. The links are
    // written to the project directly, so tests that count undo steps clear the stack afterwards.
    void link(int from, int to, int type = TaskLink::FinishToStart, int lag = 0) {
        TaskLink added(task(from)->GetID(), task(to)->GetID());
        added.LinkType = type;
        added.Lag = lag;
        task(to)->AddPredecessors({added});
        QCoreApplication::processEvents();
    }
    std::unique_ptr<CTaskInformationDlg> dialog(int number) {
        return std::make_unique<CTaskInformationDlg>(nullptr, document.get(), number);
    }
    // Gives null when the object name or the type does not match, and most callers use the result
    // unchecked. The names must therefore stay those of the dialog's form.
    template <class T> static T *child(QWidget &parent, const char *name) {
        return parent.findChild<T *>(QString::fromLatin1(name));
    }
};

// --- the model ---------------------------------------------------------------------------------------

TEST_F(TaskFormsTest, AResourceCellAssignsSeveralResourcesAddsUnknownOnesAndIsOneUndoStep) {
    // Cement must be a material before it is typed into a cell, since its units are then a
    // quantity such as 5 and not a percentage. Bob is left out on purpose, as the cell has to
    // create him.
    addResource(QStringLiteral("Cement"), EResourceType::Material);
    undoStack().clear();
    auto grid = model(task(5), "Resources", CBaseTaskFormsModel::ResourcesMode);
    // The tester watches the model through all the writes below and logs broken model rules as
    // warnings, without failing the test.
    QAbstractItemModelTester tester(grid.get(), QAbstractItemModelTester::FailureReportingMode::Warning);
    EXPECT_TRUE(resourceRows(*grid).isEmpty());

    struct Case {
        const char *typed;
        QStringList rows;
    };
    // The brackets give the units. Without them a work resource gets 100 percent and a material a
    // quantity of 1. The first text assigns two resources from a single cell.
    const Case cases[] = {
        {"Ann;Bob[50]", {"Ann|100 %", "Bob|50 %"}},
        {"Cement", {"Ann|100 %", "Bob|50 %", "Cement|1"}},
        {"Cement[5]", {"Ann|100 %", "Bob|50 %", "Cement|5"}},
    };
    int row = 0;
    for (const Case &c : cases) {
        const int before = undoStack().count();
        write(*grid, row, 3, QString::fromLatin1(c.typed));
        EXPECT_EQ(resourceRows(*grid), c.rows) << c.typed;
        // The first case creates Bob and makes two assignments, and all of that still counts as a
        // single step.
        EXPECT_EQ(undoStack().count(), before + 1) << c.typed;
        EXPECT_EQ(undoStack().text(undoStack().count() - 1), QStringLiteral("Assign Resource(s)"));
        row = 2;  // the Cement row from now on
    }
    ASSERT_TRUE(project().FindResourceByName(QStringLiteral("Bob")));
    // Units are stored in hundredths, for materials as well, so a quantity of 5 is 500 just as a
    // full work resource is 100 percent.
    EXPECT_EQ(task(5)->GetAssignment(project().FindResourceByName(QStringLiteral("Cement"))->GetID())->GetUnits(), 500);
    EXPECT_EQ(text(*grid, 0, 12292), QString::number(project().FindResourceByName(QStringLiteral("Ann"))->GetNumber()));

    // An emptied cell unassigns its resource and assigns nothing.
    write(*grid, 0, 3, QString());
    EXPECT_EQ(resourceRows(*grid), (QStringList{"Bob|50 %", "Cement|5"}));
    // The rows keep room for new entries after each reset.
    EXPECT_GE(grid->rowCount(), 2 + CBaseTaskFormsModel::ExtraRows);
    // One undo takes one write back.
    undoStack().undo();
    QCoreApplication::processEvents();
    // The model is told to read its rows again, so that the check does not rely on how it follows
    // an undo.
    grid->reload();
    QStringList rows = resourceRows(*grid);
    // The restored assignment need not return to its old place, so the comparison leaves the order
    // out.
    rows.sort();
    EXPECT_EQ(rows, (QStringList{"Ann|100 %", "Bob|50 %", "Cement|5"}));
}

TEST_F(TaskFormsTest, UnitsAndRequestDemandCellsWriteAndRefuseUnreadableUnits) {
    auto grid = model(task(3), "Resource Schedule", CBaseTaskFormsModel::ResourcesMode);
    ASSERT_EQ(resourceRows(*grid), QStringList{"Ann|100 %"});
    struct Case {
        const char *typed;
        QString shown;
        bool message;
    };
    // A number is read with or without the percent sign. The last two texts hold no number, so the
    // message appears and the cell keeps the 75 percent of the case before them.
    const Case cases[] = {{"50", "50 %", false}, {"75 %", "75 %", false}, {"abc", "75 %", true}, {"%", "75 %", true}};
    for (const Case &c : cases) {
        boxes->texts.clear();
        write(*grid, 0, 12289, QString::fromLatin1(c.typed));
        EXPECT_EQ(text(*grid, 0, 12289), c.shown) << c.typed;
        EXPECT_EQ(boxes->texts, c.message ? QStringList{"You have entered invalid Units"} : QStringList()) << c.typed;
    }
    write(*grid, 0, 12290, choose(*grid, 0, 12290, QStringLiteral("Demand")));
    EXPECT_EQ(text(*grid, 0, 12290), QStringLiteral("Demand"));
    // 16 hours of the task at 75 %.
    EXPECT_EQ(text(*grid, 0, 12), QStringLiteral("12 Hr(s)"));
}

TEST_F(TaskFormsTest, LinkCellsReplaceKeepingTypeAndLagAddNewLinksAndReadLags) {
    // Neither the type nor the lag is the default. If a replacement built a fresh link instead of
    // taking both over, the check below would show it.
    link(5, 6, TaskLink::StartToStart, FormsDay);
    undoStack().clear();
    auto grid = model(task(6), "Predecessors", CBaseTaskFormsModel::PredecessorsMode);
    QAbstractItemModelTester tester(grid.get(), QAbstractItemModelTester::FailureReportingMode::Warning);
    EXPECT_EQ(text(*grid, 0, 4139), QStringLiteral("5"));
    EXPECT_EQ(text(*grid, 0, 4141), QStringLiteral("Start-to-Start (SS)"));

    // The editor starts on the row's task; the own task and the project task are not offered.
    auto editor = grid->data(grid->index(0, column(*grid, 4139)), Qt::EditRole).value<CComboBoxEditorData>();
    // Column 0 of the editor's list holds the task numbers as text.
    EXPECT_EQ(editor.currentValue(0).toString(), QStringLiteral("5"));
    for (int row = 0; row < editor.items->getRowCount(); ++row)
        EXPECT_NE(editor.items->getData(row, 0).toString(), QStringLiteral("6"));

    // Choosing task 7 in the row of task 5 replaces the link: 5 goes, 7 comes, and type 2 with a
    // lag of 28800 stays.
    write(*grid, 0, 4139, choose(*grid, 0, 4139, QStringLiteral("7")));
    EXPECT_EQ(predecessorRows(task(6)), QStringList{QStringLiteral("7 2 %1").arg(FormsDay)});
    ASSERT_EQ(undoStack().count(), 1);
    EXPECT_EQ(undoStack().text(0), QStringLiteral("Edit Task Predecessors"));

    // A typed number of several digits names its task; one that names none changes nothing.
    write(*grid, 1, 4139, choose(*grid, 1, 4139, QStringLiteral("11")));
    // No task has the number 99, so row 2 stays blank and no link is made. The 11 before it must
    // be read as a whole and not digit by digit.
    write(*grid, 2, 4139, choose(*grid, 2, 4139, QStringLiteral("99")));
    EXPECT_EQ(predecessorRows(task(6)), (QStringList{QStringLiteral("7 2 %1").arg(FormsDay), "11 1 0"}));

    struct Lag {
        const char *typed;
        int lag;
        bool message;
    };
    // One day is 28800 seconds, so "2d" gives 57600 and "-1d" gives -28800, a negative lag. After
    // the unreadable text the last readable lag stays.
    const Lag lags[] = {{"2d", 2 * FormsDay, false}, {"-1d", -FormsDay, false}, {"abc", -FormsDay, true}};
    for (const Lag &c : lags) {
        boxes->texts.clear();
        write(*grid, 1, 4142, QString::fromLatin1(c.typed));
        EXPECT_EQ(task(6)->GetPredecessors().at(1)->Lag, c.lag) << c.typed;
        EXPECT_EQ(boxes->texts, c.message ? QStringList{"You have entered invalid lag data"} : QStringList()) << c.typed;
    }
    const int before = undoStack().count();
    // A new link starts as finish-to-start, so this chooses the type it has already and must not
    // leave an empty undo step.
    write(*grid, 1, 4141, choose(*grid, 1, 4141, QStringLiteral("Finish-to-Start (FS)")));
    EXPECT_EQ(undoStack().count(), before) << "the same type changes nothing";
    write(*grid, 1, 4141, choose(*grid, 1, 4141, QStringLiteral("Finish-to-Finish (FF)")));
    EXPECT_EQ(task(6)->GetPredecessors().at(1)->LinkType, TaskLink::FinishToFinish);
}

TEST_F(TaskFormsTest, EditabilityFollowsTheTableTheModeAndTheProjectSize) {
    link(5, 6);
    auto grid = model(task(6), "Predecessors", CBaseTaskFormsModel::PredecessorsMode);
    // The lambda asks for the column each time it is called, so it stays right after the active
    // table changes further down.
    auto editable = [&](int row, int type) { return bool(grid->flags(grid->index(row, column(*grid, type))) & Qt::ItemIsEditable); };
    struct Case {
        int row, type;
        bool editable;
    };
    // Row 0 holds the link and row 1 is the first blank row. A task can be given there, but the
    // type and the lag have nothing to belong to until the link exists.
    const Case cases[] = {{0, 4139, true}, {0, 4140, true}, {0, 4141, true}, {0, 4142, true}, {1, 4139, true},
                          {1, 4141, false}, {1, 4142, false}, {0, 12292, false}, {0, 12289, false}, {0, 3, true}};
    for (const Case &c : cases)
        EXPECT_EQ(editable(c.row, c.type), c.editable) << c.row << " " << c.type;
    // Progress locks the predecessors, not the successors.
    task(6)->SetPercentComplete(50);
    QCoreApplication::processEvents();
    EXPECT_FALSE(editable(0, 4139));
    // Only the mode changes here and the Predecessors table stays active, so its cells must stay
    // closed. They open when the table itself is switched.
    grid->setMode(CBaseTaskFormsModel::SuccessorsMode);
    EXPECT_FALSE(editable(0, 4139)) << "the table decides, not the last removal";
    grid->setActiveTable(QStringLiteral("Successors"));
    EXPECT_TRUE(editable(0, 4143)) << "the successors of a task with progress stay editable";
    setUpdatesLockedFlag(true);
    EXPECT_FALSE(editable(0, 4143));
    setUpdatesLockedFlag(false);

    // One task besides the project task: nothing to link to.
    openPlan(largePlanSql(1));
    // The grid above was made for the plan opened before, so a model for the new one is needed.
    auto single = model(task(1), "Predecessors", CBaseTaskFormsModel::PredecessorsMode);
    for (int type : {4139, 4140, 4143, 4144})
        EXPECT_FALSE(single->flags(single->index(0, column(*single, type))) & Qt::ItemIsEditable) << type;
}

TEST_F(TaskFormsTest, DeleteRemovesTheSelectedBlocksEachOneUndoStep) {
    for (int from : {5, 7, 8})
        link(from, 9);
    addResource(QStringLiteral("Bob"), EResourceType::Work);
    addResource(QStringLiteral("Eve"), EResourceType::Work);
    auto resources = model(task(9), "Resources", CBaseTaskFormsModel::ResourcesMode);
    write(*resources, 0, 3, QStringLiteral("Ann;Bob;Eve"));
    undoStack().clear();

    auto links = model(task(9), "Predecessors", CBaseTaskFormsModel::PredecessorsMode);
    // The predecessors are 5, 7 and 8 in rows 0 to 2. Rows 0 and 2 do not touch, so they form two
    // blocks, each removed in a call of its own and each an undo step.
    QModelIndexList rows{links->index(0, 0), links->index(2, 0)};
    removeRowBlocks(rows, [&](int first, int count) { links->removeRowsInMode(first, count, 1); });
    EXPECT_EQ(predecessorRows(task(9)), QStringList{"7 1 0"});
    EXPECT_EQ(undoStack().count(), 2);

    resources->reload();
    // Three neighbouring rows are one block, so all three assignments go in one step, which makes
    // three steps together with the two above.
    EXPECT_TRUE(resources->removeRowsInMode(0, 3, 0));
    EXPECT_TRUE(resourceRows(*resources).isEmpty());
    EXPECT_EQ(undoStack().count(), 3);
    EXPECT_EQ(undoStack().text(2), QStringLiteral("Unassign Resource(s)"));
}

TEST_F(TaskFormsTest, ResourceRowsOfAnImportedPlanShowEveryAssignment) {
    const QString path = testDataDir() + QStringLiteral("/mspdi/misc/mspdiresource.xml");
    if (!QFileInfo::exists(path))
        GTEST_SKIP() << missingTestDataMessage();
    document->GetUndoStack()->clear();
    document = CHeapComObject<CBaseDocument>::Create();
    document->Initialize();
    document->Open(QString());
    IETool::ProjectXmlTool(document->GetScheduleEngine(), nullptr).importFromFile(path);
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    // Counts the rows compared over all tasks. Without it the test would also pass on a plan in
    // which no task shows an assignment.
    int shown = 0;
    for (ITask *each : project().GetTasksList()) {
        // The list can hold empty places, and the task with ID 1 is the project's own summary
        // task.
        if (!each || each->GetID().value() == 1)
            continue;
        auto grid = model(each, "Resources", CBaseTaskFormsModel::ResourcesMode);
        QStringList expected;
        // Assignments without a resource and those of the resource with ID 1 are not expected to
        // appear as rows.
        for (IAssignment *assignment : each->GetAssignments())
            if (assignment->GetResource() && assignment->GetResource()->GetID().value() != 1)
                expected << assignment->GetResource()->GetName();
        QStringList names;
        // The loop ends at the first row without a resource and not at the first empty name, so a
        // resource without a name would still be compared.
        for (int row = 0; grid->resourceOfRow(row); ++row)
            names << text(*grid, row, 3);
        EXPECT_EQ(names, expected) << each->GetName().toStdString();
        shown += int(names.size());
    }
    EXPECT_GT(shown, 0);
}

TEST_F(TaskFormsTest, TheResourceFormGridListsTheResourcesTasksAndUnassignsRemovedRows) {
    IResource *ann = project().FindResourceByName(QStringLiteral("Ann"));
    ASSERT_TRUE(ann);
    // Ann is on task 3 in the opened plan already, so the grid is to list three tasks.
    for (int number : {5, 7})
        task(number)->AssignResource(ann->GetID(), QString(), 100);
    QCoreApplication::processEvents();
    undoStack().clear();
    CBaseResourceFormsModelTasks grid(nullptr, document.get());
    QAbstractItemModelTester tester(&grid, QAbstractItemModelTester::FailureReportingMode::Warning);
    grid.initCustomColumns();
    grid.setResource(ann);
    QStringList headers;
    for (int row = 0; row < 5; ++row)
        headers << grid.headerData(row, Qt::Vertical).toString();
    // The row headers are the task numbers, and rows beyond the last task have an empty header.
    EXPECT_EQ(headers, (QStringList{"3", "5", "7", "", ""}));
    EXPECT_GE(grid.rowCount(), 3 + CBaseResourceFormsModelTasks::ExtraRows);
    const int name = grid.columns().positionOf(3);
    EXPECT_EQ(grid.data(grid.index(1, name)).toString(), QStringLiteral("Task 5"));
    EXPECT_TRUE(grid.flags(grid.index(1, name)) & Qt::ItemIsEditable);
    // Row 3 is blank and takes no name. Unlike the resource grid of a task, this one does not
    // assign by typing into an empty row.
    EXPECT_FALSE(grid.flags(grid.index(3, name)) & Qt::ItemIsEditable);

    grid.setActiveTable(QStringLiteral("Cost"));
    EXPECT_EQ(grid.data(grid.index(0, grid.columns().positionOf(4138))).toString(), QStringLiteral("Ann"));

    // Rows 0 and 1 are tasks 3 and 5. Both assignments go in one undo step, and Ann stays on task
    // 7.
    EXPECT_TRUE(grid.removeRows(0, 2));
    grid.reload();
    EXPECT_EQ(grid.headerData(0, Qt::Vertical).toString(), QStringLiteral("7"));
    EXPECT_FALSE(task(3)->IsResourceAssigned(ann->GetID()));
    EXPECT_FALSE(task(5)->IsResourceAssigned(ann->GetID()));
    EXPECT_EQ(undoStack().count(), 1);

    grid.setResource(nullptr);
    // Without a resource there is nothing a removal could act on, so it reports false and the
    // cells are closed.
    EXPECT_FALSE(grid.removeRows(0, 1));
    EXPECT_FALSE(grid.flags(grid.index(0, name)) & Qt::ItemIsEditable);
}

// --- the dialog --------------------------------------------------------------------------------------

TEST_F(TaskFormsTest, AddTaskThenCancelLeavesNoTaskAndNothingToRedo) {
    // One past the last task asks the dialog for a new task, which exists as soon as the dialog is
    // constructed.
    const int number = project().GetLastTaskNumber() + 1;
    const int entries = undoStack().count();
    {
        auto shown = dialog(number);
        ASSERT_TRUE(task(number));
        child<CLineEditEditor>(*shown, "taskNameEditor")->setText(QStringLiteral("New one"));
        shown->reject();
    }
    EXPECT_FALSE(task(number));
    EXPECT_EQ(undoStack().count(), entries);
    // An ordinary undo would leave the new task waiting on the redo side, where a redo could bring
    // it back. Cancel has to leave nothing there either.
    EXPECT_FALSE(undoStack().canRedo());
}

TEST_F(TaskFormsTest, GridEditsVanishOnCancelAndBelongToTheOneEditTaskEntryOnOk) {
    link(5, 6);
    undoStack().clear();
    // Cancel comes first and OK second, on the same task. The second round expects the same links
    // as the first, which works only if the Cancel took everything back.
    for (bool ok : {false, true}) {
        auto shown = dialog(6);
        auto *resources = qobject_cast<CBaseTaskFormsModel *>(shown->resourcesGrid()->tableModel());
        auto *links = qobject_cast<CBaseTaskFormsModel *>(shown->predecessorsGrid()->tableModel());
        write(*resources, 0, 3, QStringLiteral("Ann"));
        // Row 0 holds the link from task 5, so row 1 is the first blank one and this adds a link.
        write(*links, 1, 4139, choose(*links, 1, 4139, QStringLiteral("7")));
        child<CLineEditEditor>(*shown, "taskNameEditor")->setText(QStringLiteral("Renamed"));
        // Grid edits are in the project while the dialog is still open. Cancel therefore has to
        // take them back and not merely forget them.
        EXPECT_EQ(predecessorRows(task(6)), (QStringList{"5 1 0", "7 1 0"}));
        if (ok)
            shown->accept();
        else
            shown->reject();
        EXPECT_EQ(shown->result(), ok ? QDialog::Accepted : QDialog::Rejected);
    }
    // The single entry is that of the second round. Neither the cancelled round nor the separate
    // grid writes may add one of their own.
    EXPECT_EQ(undoStack().count(), 1);
    EXPECT_EQ(undoStack().text(0), QStringLiteral("Edit Task"));
    EXPECT_EQ(task(6)->GetName(), QStringLiteral("Renamed"));
    EXPECT_EQ(predecessorRows(task(6)), (QStringList{"5 1 0", "7 1 0"}));
    undoStack().undo();
    QCoreApplication::processEvents();
    EXPECT_EQ(task(6)->GetName(), QStringLiteral("Task 6"));
    EXPECT_EQ(predecessorRows(task(6)), QStringList{"5 1 0"});
    EXPECT_TRUE(task(6)->GetAssignments().isEmpty() || !task(6)->IsResourceAssigned(project().FindResourceByName("Ann")->GetID()));
}

TEST_F(TaskFormsTest, MilestoneAndFinishRulesOfTheGeneralPage) {
    auto shown = dialog(5);
    auto *duration = child<CSpinBoxEditor>(*shown, "durationEditor");
    auto *start = child<CDateTimeEdit>(*shown, "startDateEditor");
    auto *finish = child<CDateTimeEdit>(*shown, "finishDateEditor");
    auto *milestone = child<QCheckBox>(*shown, "milestone");
    // A finish before the start goes back to the start.
    finish->setDateTime(start->dateTime().addDays(-3));
    EXPECT_EQ(finish->dateTime(), start->dateTime());
    milestone->setChecked(true);
    // The first word of the editor's text is the number and the unit after it does not matter
    // here.
    EXPECT_EQ(duration->text().section(QLatin1Char(' '), 0, 0).toDouble(), 0.0);
    EXPECT_FALSE(duration->isEnabled());
    EXPECT_FALSE(finish->isEnabled());
    EXPECT_FALSE(child<QSpinBox>(*shown, "spinBox")->isEnabled());
    shown->accept();
    EXPECT_EQ(shown->result(), QDialog::Accepted);
    EXPECT_TRUE(task(5)->IsMilestone());
    EXPECT_EQ(task(5)->GetDuration().value(), 0);
}

TEST_F(TaskFormsTest, OkWritesTheDurationProgressAndFieldsAndRefusesAnUnreadableDuration) {
    {
        auto shown = dialog(6);
        auto *duration = child<CSpinBoxEditor>(*shown, "durationEditor");
        // The text is typed into the inner line edit, as a user would do it, since an unreadable
        // duration can only come in as text.
        QLineEdit *typed = duration->findChild<QLineEdit *>();
        ASSERT_TRUE(typed);
        typed->selectAll();
        QTest::keyClicks(typed, QStringLiteral("x"));
        // If the editor kept the key out or changed the text, it is set directly, so that OK meets
        // the unreadable text in either case.
        if (duration->text() != QStringLiteral("x"))
            typed->setText(QStringLiteral("x"));
        shown->accept();
        EXPECT_EQ(shown->result(), 0) << "stays open";
        EXPECT_EQ(boxes->texts, QStringList{"You have entered invalid duration data"});
        // Three days are 86400 seconds, the value checked after the dialog closes. The same dialog
        // is used on, which shows that a refusal leaves it working.
        duration->setValue(QStringLiteral("3 Day(s)"));
        child<QSpinBox>(*shown, "spinBox")->setValue(40);
        child<QSpinBox>(*shown, "priorityEditor")->setValue(900);
        child<QCheckBox>(*shown, "rollUpToSummary")->setChecked(true);
        shown->accept();
        EXPECT_EQ(shown->result(), QDialog::Accepted);
    }
    EXPECT_EQ(task(6)->GetDuration().value(), 3 * FormsDay);
    EXPECT_EQ(task(6)->GetPercentComplete(), 40);
    EXPECT_EQ(task(6)->GetPriority(), 900);
    EXPECT_TRUE(task(6)->IsRollup());
    // The refused OK added no entry, and the four changes of the second OK share one.
    EXPECT_EQ(undoStack().count(), 1);
}

TEST_F(TaskFormsTest, SummaryLockAndProgressDisableWhatTheyMust) {
    {
        auto shown = dialog(2);  // a summary task
        // These are the dates, the duration and the settings a summary task may not have edited in
        // the dialog.
        for (const char *name : {"durationEditor", "startDateEditor", "finishDateEditor", "estimated", "milestone",
                                 "cbConstraint", "cbTaskType"})
            EXPECT_FALSE(child<QWidget>(*shown, name)->isEnabled()) << name;
        EXPECT_EQ(child<QCheckBox>(*shown, "rollUpToSummary")->text(), QStringLiteral("Show rolled up Gantt bars"));
    }
    task(5)->SetPercentComplete(30);
    QCoreApplication::processEvents();
    {
        auto shown = dialog(5);
        // Once a task has progress its start is fixed, while its finish can still be moved.
        EXPECT_FALSE(child<QWidget>(*shown, "startDateEditor")->isEnabled());
        EXPECT_TRUE(child<QWidget>(*shown, "finishDateEditor")->isEnabled());
    }
    setUpdatesLockedFlag(true);
    const int entries = undoStack().count();
    {
        auto shown = dialog(5);
        EXPECT_TRUE(shown->isReadOnly());
        for (const char *name : {"taskNameEditor", "resourcesTab", "predecessorsTab", "notesEditor", "edHyperLink"})
            EXPECT_FALSE(child<QWidget>(*shown, name)->isEnabled()) << name;
        EXPECT_FALSE(child<QDialogButtonBox>(*shown, "buttonBox")->button(QDialogButtonBox::Ok)->isEnabled());
        // No task of that number: nothing is added.
        auto empty = dialog(project().GetLastTaskNumber() + 1);
        // Without the lock this number would add a task. Under it the dialog opens empty and
        // read-only.
        EXPECT_TRUE(empty->isReadOnly());
    }
    EXPECT_EQ(undoStack().count(), entries);
}

TEST_F(TaskFormsTest, ARefusalDuringOkKeepsTheDialogTheValuesAndTheGridEdits) {
    undoStack().clear();
    auto shown = dialog(5);
    auto *resources = qobject_cast<CBaseTaskFormsModel *>(shown->resourcesGrid()->tableModel());
    write(*resources, 0, 3, QStringLiteral("Ann"));
    auto *name = child<CLineEditEditor>(*shown, "taskNameEditor");
    name->setText(QStringLiteral("Refused"));
    // The probe throws while OK is being applied, which stands for a refusal in the middle of it.
    // The text of the exception is what the user gets to see.
    CTaskInformationDlg::setApplyProbe([](ITask *) { throw std::logic_error("Not on this task"); });
    shown->accept();
    EXPECT_EQ(shown->result(), 0) << "still open";
    EXPECT_EQ(boxes->texts, QStringList{"Not on this task"});
    EXPECT_EQ(name->text(), QStringLiteral("Refused"));
    EXPECT_EQ(task(5)->GetName(), QStringLiteral("Task 5")) << "the refused OK's writes are taken back";
    // The assignment was made in the grid before OK was pressed. Only the writes of the failed OK
    // are undone, and earlier edits stay part of the open dialog.
    EXPECT_TRUE(task(5)->IsResourceAssigned(project().FindResourceByName(QStringLiteral("Ann"))->GetID()));
    // A second OK goes through and leaves one entry.
    CTaskInformationDlg::setApplyProbe({});
    shown->accept();
    EXPECT_EQ(shown->result(), QDialog::Accepted);
    shown.reset();
    // The assignment and the new name end up together in one entry, and the failed attempt leaves
    // no trace.
    EXPECT_EQ(undoStack().count(), 1);
    EXPECT_EQ(task(5)->GetName(), QStringLiteral("Refused"));
}

TEST_F(TaskFormsTest, TheGridsDeleteSelectedRowsAndTakeTheFocus) {
    for (int from : {5, 7, 8})
        link(from, 9);
    undoStack().clear();
    auto shown = dialog(9);
    shown->show();
    // The page has to be in front, because a grid on a hidden page cannot take the focus that is
    // checked next.
    shown->tabWidget()->setCurrentIndex(CTaskInformationDlg::PredecessorsPage);
    CBaseTaskFormView *grid = shown->predecessorsGrid();
    QWidget *focused = nullptr;
    QObject::connect(grid, &CBaseTaskFormView::takeFocus, [&](QWidget *widget) { focused = widget; });
    grid->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(focused, grid);
    // The two rows do not touch, so a single Delete key has to remove two separate blocks and
    // leave task 7.
    for (int row : {0, 2})
        grid->selectionModel()->select(grid->model()->index(row, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QTest::keyClick(grid, Qt::Key_Delete);
    QCoreApplication::processEvents();
    EXPECT_EQ(predecessorRows(task(9)), QStringList{"7 1 0"});
    EXPECT_TRUE(grid->selectionModel()->selectedIndexes().isEmpty());
    EXPECT_EQ(grid->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    shown->reject();
    shown.reset();
    QStringList restored = predecessorRows(task(9));
    // The links may come back in another order, so only their content is compared.
    restored.sort();
    EXPECT_EQ(restored, (QStringList{"5 1 0", "7 1 0", "8 1 0"})) << "Cancel takes the deletion back";
}

// The Predecessor ID cell editor as a user drives it in the shown dialog: it lists every other
// task's number, commits the number chosen from its list and a number typed into it.
TEST_F(TaskFormsTest, ThePredecessorIdEditorCommitsTheChosenAndTheTypedTask) {
    auto shown = dialog(6);
    shown->show();
    shown->tabWidget()->setCurrentIndex(CTaskInformationDlg::PredecessorsPage);
    CBaseTaskFormView *grid = shown->predecessorsGrid();
    // Goes through the columns of the view's own model until one has the wanted type, and gives an
    // invalid index when there is none.
    auto cellOf = [grid](int row) {
        for (int column = 0; column < grid->model()->columnCount(); ++column)
            if (grid->columnTypeOf(grid->model()->index(row, column)) == CBaseTaskFormsModel::PredecessorIdColumn)
                return grid->model()->index(row, column);
        return QModelIndex();
    };
    auto settle = [] {
        for (int turn = 0; turn < 5; ++turn)
            QCoreApplication::processEvents();
    };
    // An editor opened by the view is a child of its viewport, where it can be found. The result
    // is null if the cell does not open one, which the callers check.
    auto open = [grid](const QModelIndex &cell) {
        grid->setCurrentIndex(cell);
        grid->edit(cell);
        return grid->viewport()->findChild<CComboBoxEditor *>();
    };
    QStringList others;
    for (ITask *each : project().GetTasksList())
        if (each && each != task(6) && each->GetID().value() != 1)  // 1: the project's summary task
            others << QString::number(each->GetNumber());
    // The numbers are sorted as text, so 10 comes before 2. The comparison below is exact, which
    // means that the editor has to list them in this order too.
    others.sort();

    CComboBoxEditor *editor = open(cellOf(0));
    ASSERT_NE(editor, nullptr);
    QStringList listed;
    for (int row = 0; row < editor->count(); ++row)
        listed << editor->itemText(row);
    EXPECT_EQ(listed, others);

    // The first Return belongs to the open list and only puts the chosen number into the text
    // field. The second one goes to that field and commits the cell.
    editor->showPopup();
    QAbstractItemView *list = editor->view();
    list->setCurrentIndex(list->model()->index(editor->findText(QStringLiteral("3")), 0));
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(editor->lineEdit()->text(), QStringLiteral("3"));
    QTest::keyClick(editor->lineEdit(), Qt::Key_Return);
    settle();  // the grid writes on a later turn
    EXPECT_EQ(predecessorRows(task(6)), QStringList{QStringLiteral("3 1 0")});

    // Row 1 is the first blank row now that row 0 holds the link just made, so the typed number
    // adds a second link.
    editor = open(cellOf(1));
    ASSERT_NE(editor, nullptr);
    editor->lineEdit()->clear();
    QTest::keyClicks(editor->lineEdit(), QStringLiteral("4"));
    QTest::keyClick(editor->lineEdit(), Qt::Key_Return);
    settle();  // the grid writes on a later turn
    EXPECT_EQ(predecessorRows(task(6)), (QStringList{QStringLiteral("3 1 0"), QStringLiteral("4 1 0")}));
    shown->reject();
}

TEST_F(TaskFormsTest, ARefusedGridWriteTakesOnlyItsOwnPartBackInsideTheDialog) {
    // This link from 5 to 6 sets up the cycle and is cleared from the undo stack, so that the last
    // undo takes back the dialog's work alone.
    link(5, 6);
    undoStack().clear();
    auto shown = dialog(5);
    auto *links = qobject_cast<CBaseTaskFormsModel *>(shown->predecessorsGrid()->tableModel());
    auto *resources = qobject_cast<CBaseTaskFormsModel *>(shown->resourcesGrid()->tableModel());
    // An edit that succeeds before the refused one, to show later that the refusal does not pull
    // it down as well.
    write(*resources, 0, 3, QStringLiteral("Ann"));
    // 6 follows 5 already: 6 before 5 would make a cycle, which the engine refuses.
    EXPECT_ANY_THROW(links->writeCell(links->index(0, links->columns().positionOf(4139)),
                                      choose(*links, 0, 4139, QStringLiteral("6"))));
    QCoreApplication::processEvents();
    EXPECT_TRUE(task(5)->GetPredecessors().isEmpty());
    EXPECT_TRUE(task(5)->IsResourceAssigned(project().FindResourceByName(QStringLiteral("Ann"))->GetID()));
    shown->accept();
    EXPECT_EQ(shown->result(), QDialog::Accepted);
    shown.reset();
    ASSERT_EQ(undoStack().count(), 1);
    undoStack().undo();
    QCoreApplication::processEvents();
    EXPECT_FALSE(task(5)->IsResourceAssigned(project().FindResourceByName(QStringLiteral("Ann"))->GetID()));
    // The link from before the dialog is still there, so the undo went back no further than the
    // dialog's own entry.
    EXPECT_EQ(predecessorRows(task(6)), QStringList{"5 1 0"});
}

TEST_F(TaskFormsTest, VisitButtonsUseTheSharedOpenerAndADeclinedFileHasNoFallback) {
    // The opener records addresses instead of starting a browser. It is shared by the whole
    // program, so the previous one is kept and put back at the end.
    auto urls = std::make_shared<RecordingUrlOpener>();
    std::shared_ptr<IUrlOpener> previous = setUrlOpener(urls);
    {
        auto shown = dialog(5);
        auto *hyperlink = child<QLineEdit>(*shown, "edHyperLink");
        auto *address = child<QLineEdit>(*shown, "edHyperLinkAddr");
        auto *visit = child<QToolButton>(*shown, "btnVisitHyperlink");
        // The button follows the text of the link field: disabled while it is empty, enabled once
        // something is entered.
        EXPECT_FALSE(visit->isEnabled());
        hyperlink->setText(QStringLiteral("https://example.org/plan"));
        EXPECT_TRUE(visit->isEnabled());
        visit->click();
        EXPECT_EQ(urls->opened, QList<QUrl>{QUrl(QStringLiteral("https://example.org/plan"))});

        urls->opened.clear();
        hyperlink->setText(dir.file(QStringLiteral("tool.sh")));
        // A second address is filled in so that a wrong step to it after the No would show up in
        // the recorded list.
        address->setText(QStringLiteral("https://example.org/fallback"));
        boxes->answers = {QMessageBox::No};
        visit->click();
        EXPECT_EQ(boxes->texts.size(), 1) << "the file is confirmed first";
        EXPECT_TRUE(urls->opened.isEmpty()) << "no fallback after a No";
    }
    setUrlOpener(previous);
}

TEST_F(TaskFormsTest, ATaskDeletedMeanwhileRejectsTheDialog) {
    auto shown = dialog(7);
    shown->show();
    ITask *doomed = task(7);
    // The task is deleted through the engine, past the dialog, which still holds it. The dialog
    // can react only once the change is announced and the event loop has run.
    document->GetScheduleEngine()->deleteTask(doomed->GetID(), false);
    document->GetScheduleEngine()->markProjectModified(true);
    QCoreApplication::processEvents();
    EXPECT_EQ(shown->result(), QDialog::Rejected);
    // The Rejected result has the same value, 0, as a dialog that was never closed. It is the
    // visibility that shows that this one really did close.
    EXPECT_FALSE(shown->isVisible());
    boxes->texts.clear();
    // An OK that comes after the task is gone must not write to it, and ends in a message instead.
    shown->accept();
    EXPECT_EQ(boxes->texts, QStringList{"Task doesn't exist."});
}

}  // namespace
