// The Assign Resources window, its resource table and the Replace Resource dialog on projects
// written by another program: assignment states and check marks, "--" for differing values,
// material units, typing into blank rows, Assign making only the missing assignments (one undo
// step each, one change notice per batch), Remove, Replace with the 100 % question, the
// one-resource warning, the task label, the selection taken on show, the filters, and both models
// under QAbstractItemModelTester.

#include "TaskSheetFixture.h"

#include "dialogs/objects/AssignResourceDialogEx.h"
#include "dialogs/objects/AssignResourceTableModelEx.h"
#include "dialogs/objects/ReplaceResourceDialog.h"
#include "dialogs/objects/ReplaceResourceMdl.h"
#include "dialogs/objects/RequestDemandEditorData.h"
#include "engine/IScheduleEngine.h"
#include "engine/ScheduleEngine.h"
#include "fields/EditorData.h"
#include "model/IAssignment.h"
#include "model/IResource.h"
#include "pluginhost/ProjectXmlTool.h"
#include "storage/ComObject.h"
#include "ui/MainFrame.h"
#include "views/sheet/resource/ResourceDialogLauncher.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace kvt::test;

namespace {

// A task view whose selection the tests set.
class FakeTaskView : public QObject, public IObjectsView {
public:
    int getObjectsType() const override { return 0; }
    void syncSelectionFrom(const IObjectsView *) override {}
    const ObjectsSelection &getSelection() const override { return selection; }
    ObjectsSelection selection;
};

ObjectsSelection numbers(std::initializer_list<int> list) {
    ObjectsSelection result;
    for (const int number : list)
        result.insert(DBOID(number));
    return result;
}

class AssignResourcesTest : public TaskSheetDocument {
protected:
    void TearDown() override {
        CAssignResourceDialogEx::setReplaceRunner({});
        setResourceDialogLauncher(nullptr);
        setUpdatesLockedFlag(false);
        TaskSheetDocument::TearDown();
    }
    // Imports a file of the shared test data; false (the test skipped) when it is missing.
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
        settle();
        document->GetUndoStack()->clear();
        return true;
    }
    bool importAssignments() {
        return importPlan(QStringLiteral("/mspdi/assignment-assignments/assignment-assignments-project2010-mspdi.xml"));
    }
    // The resource types file with three plain tasks added.
    bool importResourceTypes() {
        if (!importPlan(QStringLiteral("/mspdi/resource-type/resource-type-project2010-mspdi.xml")))
            return false;
        for (int number = 1; number <= 3; ++number)
            engine()->addTask(number)->SetName(QStringLiteral("Step %1").arg(number));
        settle();
        document->GetUndoStack()->clear();
        return true;
    }
    static void settle() {
        for (int i = 0; i < 4; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }
    IScheduleEngine *engine() { return document->GetScheduleEngine(); }
    IResource *resourceNamed(const QString &name) {
        for (IResource *resource : project().GetResourcesList())
            if (resource->GetName() == name)
                return resource;
        return nullptr;
    }
    DBOID idOf(const QString &name) {
        IResource *resource = resourceNamed(name);
        return resource ? resource->GetID() : DBOID();
    }
    // The row of the model showing the resource (model rows, not proxy rows).
    int rowOf(const CAssignResourceTableModelEx &model, const QString &name) {
        for (int row = 0; row < model.rowCount(); ++row)
            if (const IResource *resource = model.resourceAtRow(row); resource && resource->GetName() == name)
                return row;
        return -1;
    }
    QString cell(const CAssignResourceTableModelEx &model, const QString &name, int column) {
        return model.index(rowOf(model, name), column).data().toString();
    }
    // The names of the resources of the dialog's shown rows, blank rows as "-".
    QStringList shownNames(const CAssignResourceDialogEx &dialog) {
        QStringList names;
        auto *proxy = dialog.proxyModel();
        for (int row = 0; row < proxy->rowCount(); ++row) {
            const IResource *resource = proxy->resourceAtProxyRow(row);
            names << (resource ? resource->GetName() : QStringLiteral("-"));
        }
        while (names.size() > 1 && names.last() == QStringLiteral("-") && names[names.size() - 2] == QStringLiteral("-"))
            names.removeLast();
        return names;
    }
    // Selects the rows of the named resources in the dialog's table, as Ctrl+clicks do.
    void selectResources(CAssignResourceDialogEx &dialog, const QStringList &names) {
        QTableView *view = dialog.resourcesView();
        view->clearSelection();
        auto *proxy = dialog.proxyModel();
        for (int row = 0; row < proxy->rowCount(); ++row) {
            const IResource *resource = proxy->resourceAtProxyRow(row);
            if (!resource || !names.contains(resource->GetName()))
                continue;
            const QModelIndex index = proxy->index(row, 0);
            view->scrollTo(index);
            QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier, view->visualRect(index).center());
        }
    }
    // A shown window bound to the document and following the fake view with the task numbers.
    std::unique_ptr<CAssignResourceDialogEx> openWindow(std::initializer_list<int> tasks) {
        auto dialog = std::make_unique<CAssignResourceDialogEx>(nullptr);
        view.selection = numbers(tasks);
        dialog->setDocument(document.get(), &view);
        dialog->show();
        settle();
        return dialog;
    }
    // Announces the fake view's selection to the project, as a task view does.
    void announce(std::initializer_list<int> tasks) {
        view.selection = numbers(tasks);
        project().synchronizeSelectedObjects(&view);
        settle();
    }
    int undoCount() { return undoStack().count(); }
    QStringList undoTexts(int from) {
        QStringList texts;
        for (int i = from; i < undoStack().count(); ++i)
            texts << undoStack().text(i);
        return texts;
    }

    FakeTaskView view;
};

#define REQUIRE_FILE(call)                                                                                             \
    if (!(call))                                                                                                       \
    GTEST_SKIP() << missingTestDataMessage()

TEST_F(AssignResourcesTest, RowsStatesMarksAndValuesFollowTheTaskList) {
    CAssignResourceTableModelEx empty(nullptr, nullptr);
    EXPECT_EQ(empty.rowCount(), 30) << "without a document only blank rows";
    EXPECT_EQ(empty.resourceAtRow(0), nullptr);
    REQUIRE_FILE(importAssignments());

    QHeaderView header(Qt::Vertical);
    CAssignResourceTableModelEx model(&header, nullptr);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setDocument(document.get());
    ASSERT_EQ(project().GetResourcesList().size(), 4);  // the placeholder and three resources
    EXPECT_EQ(model.rowCount(), 33);
    EXPECT_EQ(model.columnCount(), 4);
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(model.resourceAtRow(row)->GetNumber(), row + 1);
    for (int row = 3; row < 33; ++row)
        EXPECT_EQ(model.resourceAtRow(row), nullptr) << row;
    const QStringList titles = {QStringLiteral("Resource Name"), QStringLiteral("R/D"), QStringLiteral("Units"),
                                QStringLiteral("Cost")};
    for (int column = 0; column < 4; ++column)
        EXPECT_EQ(model.headerData(column, Qt::Horizontal).toString(), titles[column]);
    EXPECT_FALSE(model.fullCheckMark().isNull());
    EXPECT_FALSE(model.partialCheckMark().isNull());
    const auto opaque = [](const QPixmap &pixmap) {
        const QImage image = pixmap.toImage();
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
        return count;
    };
    EXPECT_GT(opaque(model.fullCheckMark()), 0);
    EXPECT_EQ(model.fullCheckMark().size(), QSize(16, 16));
    EXPECT_NE(model.fullCheckMark().toImage(), model.partialCheckMark().toImage());

    // No tasks: every state 0, no marks, units read-only; names editable on every row.
    const int r1 = rowOf(model, QStringLiteral("Resource 1"));
    EXPECT_EQ(model.assignmentState(resourceNamed(QStringLiteral("Resource 1"))), 0);
    EXPECT_FALSE(model.headerData(r1, Qt::Vertical, Qt::DecorationRole).isValid());
    EXPECT_FALSE(model.flags(model.index(r1, CAssignResourceTableModelEx::UnitsColumn)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model.flags(model.index(r1, 0)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model.flags(model.index(20, 0)) & Qt::ItemIsEditable);

    // Tasks 1 and 2: Resource 1 is on task 1 only (100 and the default 0).
    model.setTasks(numbers({2, 1, 99}));
    EXPECT_EQ(model.taskIds().size(), 2) << "unknown numbers are skipped";
    EXPECT_TRUE(std::is_sorted(model.taskIds().begin(), model.taskIds().end()));
    EXPECT_EQ(model.assignmentState(resourceNamed(QStringLiteral("Resource 1"))), 1);
    EXPECT_EQ(model.assignmentState(resourceNamed(QStringLiteral("Resource 3"))), 0);
    EXPECT_EQ(cell(model, QStringLiteral("Resource 1"), CAssignResourceTableModelEx::UnitsColumn), QStringLiteral("--"));
    EXPECT_EQ(model.headerData(r1, Qt::Vertical, Qt::DecorationRole).value<QPixmap>().toImage(),
              model.partialCheckMark().toImage());
    EXPECT_TRUE(model.flags(model.index(r1, CAssignResourceTableModelEx::UnitsColumn)) & Qt::ItemIsEditable);
    EXPECT_EQ(cell(model, QStringLiteral("Resource 3"), CAssignResourceTableModelEx::UnitsColumn), QString());

    // On both with 100: "100 %" and the full mark; then 100 and 50: "--".
    task(2)->AssignResource(idOf(QStringLiteral("Resource 1")), QString(), 100.0);
    model.setTasks(numbers({1, 2}));
    EXPECT_EQ(model.assignmentState(resourceNamed(QStringLiteral("Resource 1"))), 2);
    EXPECT_EQ(cell(model, QStringLiteral("Resource 1"), CAssignResourceTableModelEx::UnitsColumn), QStringLiteral("100 %"));
    EXPECT_EQ(model.headerData(r1, Qt::Vertical, Qt::DecorationRole).value<QPixmap>().toImage(),
              model.fullCheckMark().toImage());
    task(2)->GetAssignment(idOf(QStringLiteral("Resource 1")))->SetUnits(50.0);
    model.setTasks(numbers({1, 2}));
    EXPECT_EQ(cell(model, QStringLiteral("Resource 1"), CAssignResourceTableModelEx::UnitsColumn), QStringLiteral("--"));
    // The editor of differing units starts at "--" and leaving it unchanged writes nothing.
    const QModelIndex units = model.index(r1, CAssignResourceTableModelEx::UnitsColumn);
    const auto editor = units.data(Qt::EditRole).value<CSpinBoxEditorData>();
    EXPECT_EQ(editor.specialValueText, QStringLiteral("--"));
    EXPECT_EQ(editor.minimum, -1);
    EXPECT_EQ(editor.suffix, QStringLiteral("%"));
    const int steps = undoCount();
    EXPECT_FALSE(model.setData(units, QStringLiteral("--")));
    EXPECT_EQ(undoCount(), steps);
    // Typed units go to both assignments, one undo step each.
    EXPECT_TRUE(model.setData(units, QStringLiteral("75%")));
    EXPECT_EQ(undoCount(), steps + 2);
    EXPECT_EQ(task(1)->GetAssignment(idOf(QStringLiteral("Resource 1")))->GetUnits(), 75.0);
    EXPECT_EQ(task(2)->GetAssignment(idOf(QStringLiteral("Resource 1")))->GetUnits(), 75.0);
    EXPECT_EQ(cell(model, QStringLiteral("Resource 1"), CAssignResourceTableModelEx::UnitsColumn), QStringLiteral("75 %"));
    // Request/demand the same way, and back to differing values after one task changes.
    const QModelIndex rd = model.index(r1, CAssignResourceTableModelEx::RequestDemandColumn);
    auto choice = rd.data(Qt::EditRole).value<CComboBoxEditorData>();
    choice.setCurrentValue(int(ERequestDemandType::Demand), 1);
    EXPECT_TRUE(model.setData(rd, QVariant::fromValue(choice)));
    EXPECT_EQ(rd.data().toString(), QStringLiteral("Demand"));
    task(2)->GetAssignment(idOf(QStringLiteral("Resource 1")))->SetRequestDemand(ERequestDemandType::Request);
    model.setTasks(numbers({1, 2}));
    EXPECT_EQ(rd.data().toString(), QStringLiteral("--"));
    choice.setCurrentIndex(-1);
    EXPECT_FALSE(model.setData(rd, QVariant::fromValue(choice))) << "no choice, no edit";

    // An empty list clears every state again.
    model.setTasks({});
    EXPECT_EQ(model.assignmentState(resourceNamed(QStringLiteral("Resource 1"))), 0);
    EXPECT_FALSE(model.headerData(r1, Qt::Vertical, Qt::DecorationRole).isValid());

    // A palette change rebuilds the marks.
    int layouts = 0;
    QObject::connect(&model, &QAbstractItemModel::layoutChanged, [&] { ++layouts; });
    QEvent change(QEvent::ApplicationPaletteChange);
    QCoreApplication::sendEvent(&header, &change);
    EXPECT_EQ(layouts, 1);
}

TEST_F(AssignResourcesTest, MaterialUnitsAreShownAsUnitsAndStoredTimesAHundred) {
    REQUIRE_FILE(importResourceTypes());
    IResource *material = resourceNamed(QStringLiteral("Material Resource 1"));
    IResource *work = resourceNamed(QStringLiteral("Work Resource 1"));
    ASSERT_NE(material, nullptr);
    ASSERT_NE(work, nullptr);
    ASSERT_EQ(material->GetType(), EResourceType::Material);
    task(1)->AssignResource(material->GetID(), QString(), 300.0);
    CAssignResourceTableModelEx model(nullptr, nullptr);
    model.setDocument(document.get());
    model.setTasks(numbers({1}));
    const int row = rowOf(model, material->GetName());
    const QModelIndex units = model.index(row, CAssignResourceTableModelEx::UnitsColumn);
    EXPECT_EQ(units.data().toString(), QStringLiteral("3"));
    const auto editor = units.data(Qt::EditRole).value<CSpinBoxEditorData>();
    EXPECT_EQ(editor.value.toDouble(), 3.0);
    EXPECT_EQ(editor.suffix, QString());
    EXPECT_EQ(editor.singleStep, 50);
    EXPECT_TRUE(model.setData(units, QStringLiteral("4")));
    EXPECT_EQ(task(1)->GetAssignment(material->GetID())->GetUnits(), 400.0);
    EXPECT_EQ(units.data().toString(), QStringLiteral("4"));
    // A text without digits changes nothing and says nothing.
    EXPECT_FALSE(model.setData(units, QStringLiteral("lots")));
    EXPECT_EQ(task(1)->GetAssignment(material->GetID())->GetUnits(), 400.0);
    EXPECT_TRUE(boxes->texts.isEmpty()) << boxes->texts.join(QLatin1Char('|')).toStdString();
    // The icons tell work and material apart.
    EXPECT_FALSE(model.index(row, 0).data(Qt::DecorationRole).isNull());
    EXPECT_TRUE(model.index(row, 1).data(Qt::DecorationRole).isNull());
}

TEST_F(AssignResourcesTest, ANameTypedIntoABlankRowAddsTheNextResource) {
    REQUIRE_FILE(importAssignments());
    CAssignResourceTableModelEx model(nullptr, nullptr);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setDocument(document.get());
    const int last = project().GetLastResourceNumber();
    const int rows = model.rowCount();
    EXPECT_FALSE(model.setData(model.index(last, 0), QString())) << "an empty name adds nothing";
    EXPECT_TRUE(model.setData(model.index(last + 5, 0), QStringLiteral("Crane")));
    IResource *crane = project().GetResourceByNumber(last + 1);
    ASSERT_NE(crane, nullptr);
    EXPECT_EQ(crane->GetName(), QStringLiteral("Crane"));
    EXPECT_EQ(model.rowCount(), rows + 1) << "the reserve of blank rows stays";
    EXPECT_EQ(model.index(last, 0).data().toString(), QStringLiteral("Crane"));
    // Units of a resource on no listed task cannot be written.
    EXPECT_FALSE(model.setData(model.index(last, CAssignResourceTableModelEx::UnitsColumn), QStringLiteral("50")));
}

TEST_F(AssignResourcesTest, AssignMakesOnlyTheMissingAssignmentsWithOneNoticePerBatch) {
    REQUIRE_FILE(importAssignments());
    auto dialog = openWindow({1, 2});
    EXPECT_EQ(dialog->tasksLabel()->text(), QStringLiteral("<b>Tasks</b>: 1, 2"));
    EXPECT_EQ(dialog->resourcesBox()->title(), QStringLiteral("Resources from ") + document->GetName());
    // Resources on some of the tasks stand first.
    EXPECT_EQ(shownNames(*dialog).mid(0, 3),
              QStringList({QStringLiteral("Resource 1"), QStringLiteral("Resource 2"), QStringLiteral("Resource 3")}));
    task(1)->AssignResource(idOf(QStringLiteral("Resource 3")), QString(), 100.0);
    task(2)->AssignResource(idOf(QStringLiteral("Resource 3")), QString(), 100.0);
    settle();
    EXPECT_EQ(shownNames(*dialog).first(), QStringLiteral("Resource 3")) << "on all tasks: at the top";

    selectResources(*dialog, {QStringLiteral("Resource 1"), QStringLiteral("Resource 2"), QStringLiteral("Resource 3")});
    ASSERT_EQ(dialog->selectedResources().size(), 3);
    EXPECT_TRUE(dialog->assignButton()->isEnabled());
    EXPECT_TRUE(dialog->removeButton()->isEnabled());
    int notices = 0;
    auto *engineObject = dynamic_cast<CScheduleEngine *>(engine());
    QObject::connect(engineObject, &CScheduleEngine::onProjectModified, [&] { ++notices; });
    const int steps = undoCount();
    QTest::mouseClick(dialog->assignButton(), Qt::LeftButton);
    settle();
    // Resource 1 was missing on task 2, Resource 2 on task 1; Resource 3 was on both.
    EXPECT_EQ(undoTexts(steps), QStringList({QStringLiteral("Assign Resource"), QStringLiteral("Assign Resource")}));
    EXPECT_EQ(notices, 1);
    for (const int number : {1, 2})
        for (const QString &name : {QStringLiteral("Resource 1"), QStringLiteral("Resource 2")}) {
            ASSERT_TRUE(task(number)->IsResourceAssigned(idOf(name))) << number << name.toStdString();
            EXPECT_EQ(task(number)->GetAssignment(idOf(name))->GetUnits(), 100.0);
        }
    EXPECT_FALSE(dialog->assignButton()->isEnabled());
    EXPECT_TRUE(dialog->resourcesView()->isEnabled());
    EXPECT_TRUE(dialog->resourcesView()->selectionModel()->selectedIndexes().isEmpty());
    EXPECT_EQ(shownNames(*dialog).mid(0, 3),
              QStringList({QStringLiteral("Resource 1"), QStringLiteral("Resource 2"), QStringLiteral("Resource 3")}));
    EXPECT_EQ(dialog->tableModel()->index(0, CAssignResourceTableModelEx::UnitsColumn).data().toString(),
              QStringLiteral("100 %"));

    // One undo step takes one assignment back.
    undoStack().undo();
    settle();
    EXPECT_EQ(int(task(1)->IsResourceAssigned(idOf(QStringLiteral("Resource 2")))) +
                  int(task(2)->IsResourceAssigned(idOf(QStringLiteral("Resource 1")))),
              1);
}

TEST_F(AssignResourcesTest, AMaterialResourceIsAssignedOneUnit) {
    REQUIRE_FILE(importResourceTypes());
    auto dialog = openWindow({1, 2});
    selectResources(*dialog, {QStringLiteral("Material Resource 2")});
    QTest::mouseClick(dialog->assignButton(), Qt::LeftButton);
    settle();
    const DBOID material = idOf(QStringLiteral("Material Resource 2"));
    ASSERT_TRUE(task(1)->IsResourceAssigned(material));
    EXPECT_EQ(task(1)->GetAssignment(material)->GetUnits(), 100.0);
    EXPECT_EQ(shownNames(*dialog).first(), QStringLiteral("Material Resource 2"));
    const int row = rowOf(*dialog->tableModel(), QStringLiteral("Material Resource 2"));
    EXPECT_EQ(dialog->tableModel()->index(row, CAssignResourceTableModelEx::UnitsColumn).data().toString(),
              QStringLiteral("1"));
}

TEST_F(AssignResourcesTest, RemoveUnassignsOnlyWhereTheResourceIs) {
    REQUIRE_FILE(importAssignments());
    auto dialog = openWindow({1, 2, 3});
    EXPECT_EQ(dialog->tasksLabel()->text(), QStringLiteral("<b>Tasks</b>: 1, 2, 3"));
    selectResources(*dialog, {QStringLiteral("Resource 2")});
    EXPECT_TRUE(dialog->assignButton()->isEnabled());
    EXPECT_TRUE(dialog->removeButton()->isEnabled());
    const int steps = undoCount();
    QTest::mouseClick(dialog->removeButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(undoTexts(steps), QStringList({QStringLiteral("Unassign Resource")}));
    EXPECT_FALSE(task(2)->IsResourceAssigned(idOf(QStringLiteral("Resource 2"))));
    EXPECT_TRUE(task(1)->IsResourceAssigned(idOf(QStringLiteral("Resource 1"))));
    EXPECT_TRUE(task(3)->IsResourceAssigned(idOf(QStringLiteral("Resource 3"))));
    EXPECT_EQ(dialog->tableModel()->assignmentState(resourceNamed(QStringLiteral("Resource 2"))), 0);
}

TEST_F(AssignResourcesTest, ReplaceAsksOnceForEachFullyWorkedTaskUnlessToldForAll) {
    REQUIRE_FILE(importAssignments());
    const DBOID r1 = idOf(QStringLiteral("Resource 1"));
    const DBOID r2 = idOf(QStringLiteral("Resource 2"));
    const DBOID r3 = idOf(QStringLiteral("Resource 3"));
    const QString question = QStringLiteral("The task is 100% complete.\nDo you want to move the actual work to the new resource?");
    // Resource 1 on all three tasks; tasks 1 and 3 fully worked.
    task(2)->AssignResource(r1, QString(), 100.0);
    task(3)->AssignResource(r1, QString(), 100.0);
    task(1)->SetPercentWorkComplete(100);
    task(3)->SetPercentWorkComplete(100);
    settle();
    auto dialog = openWindow({1, 2, 3});

    // The runner picks Resource 3 at 50 %.
    QStringList listed;
    CAssignResourceDialogEx::setReplaceRunner([&](CReplaceResourceDialog &replace) {
        listed.clear();
        QTableView *table = replace.resourcesView();
        for (int row = 0; row < table->model()->rowCount(); ++row)
            listed << table->model()->index(row, 0).data().toString();
        const int row = int(listed.indexOf(QStringLiteral("Resource 3")));
        table->selectRow(row);
        table->model()->setData(table->model()->index(row, CReplaceResourceMdl::UnitsColumn), QStringLiteral("50%"));
        return int(QDialog::Accepted);
    });
    // Two resources selected: the warning and nothing else.
    selectResources(*dialog, {QStringLiteral("Resource 1"), QStringLiteral("Resource 2")});
    QTest::mouseClick(dialog->replaceButton(), Qt::LeftButton);
    ASSERT_EQ(boxes->texts.size(), 1);
    EXPECT_EQ(boxes->texts[0], QStringLiteral("Kavetra can replace only one resource at a time.\nClick one resource name "
                                              "in the resource box, and then try again."));
    EXPECT_TRUE(listed.isEmpty());

    // No for the first fully worked task, then Yes for the other one.
    boxes->texts.clear();
    boxes->answers = {QMessageBox::No, QMessageBox::Yes};
    selectResources(*dialog, {QStringLiteral("Resource 1")});
    const int steps = undoCount();
    QTest::mouseClick(dialog->replaceButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(listed, QStringList({QStringLiteral("Resource 1"), QStringLiteral("Resource 2"), QStringLiteral("Resource 3")}))
        << "work resources only, the placeholder left out";
    EXPECT_EQ(boxes->texts, QStringList({question, question}));
    EXPECT_TRUE(task(1)->IsResourceAssigned(r1)) << "No keeps the old resource";
    EXPECT_FALSE(task(2)->IsResourceAssigned(r1));
    EXPECT_FALSE(task(3)->IsResourceAssigned(r1));
    EXPECT_EQ(task(2)->GetAssignment(r3)->GetUnits(), 50.0);
    EXPECT_EQ(undoTexts(steps).count(QStringLiteral("Unassign Resource")), 2);

    // Yes to All answers once for every later task; No to All skips them all without asking.
    for (const int answer : {int(QMessageBox::YesToAll), int(QMessageBox::NoToAll)}) {
        SCOPED_TRACE(answer);
        undoStack().setIndex(steps);
        settle();
        ASSERT_TRUE(task(3)->IsResourceAssigned(r1));
        boxes->texts.clear();
        boxes->answers = {answer};
        selectResources(*dialog, {QStringLiteral("Resource 1")});
        QTest::mouseClick(dialog->replaceButton(), Qt::LeftButton);
        settle();
        EXPECT_EQ(boxes->texts.size(), 1);
        const bool yes = answer == QMessageBox::YesToAll;
        EXPECT_NE(task(1)->IsResourceAssigned(r1), yes);
        EXPECT_NE(task(3)->IsResourceAssigned(r1), yes);
        EXPECT_FALSE(task(2)->IsResourceAssigned(r1));
    }
    Q_UNUSED(r2);
}

TEST_F(AssignResourcesTest, WithOneTaskTheQuestionOffersOnlyYesAndNo) {
    REQUIRE_FILE(importAssignments());
    struct Buttons : IMessageBoxSink {
        int exec(const CMessageBoxRequest &request) override {
            buttons = request.buttons;
            return QMessageBox::Yes;
        }
        QMessageBox::StandardButtons buttons;
    };
    auto sink = std::make_shared<Buttons>();
    setMessageBoxSink(sink);
    task(1)->SetPercentWorkComplete(100);
    settle();
    auto dialog = openWindow({1});
    EXPECT_EQ(dialog->tasksLabel()->text(), QStringLiteral("<b>Task</b>: Task 1"));
    CAssignResourceDialogEx::setReplaceRunner([](CReplaceResourceDialog &replace) {
        replace.resourcesView()->selectRow(1);
        return int(QDialog::Accepted);
    });
    selectResources(*dialog, {QStringLiteral("Resource 1")});
    QTest::mouseClick(dialog->replaceButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(sink->buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_TRUE(task(1)->IsResourceAssigned(idOf(QStringLiteral("Resource 2"))));
    setMessageBoxSink(boxes);
}

TEST_F(AssignResourcesTest, TheReplaceDialogListsTheSameTypeWithPresetUnits) {
    REQUIRE_FILE(importResourceTypes());
    for (const auto &[name, expected, suffix] :
         {std::tuple{QStringLiteral("Material Resource 3"), QStringLiteral("1"), QString()},
          std::tuple{QStringLiteral("Work Resource 2"), QStringLiteral("100%"), QStringLiteral("%")}}) {
        SCOPED_TRACE(name.toStdString());
        IResource *replaced = resourceNamed(name);
        ASSERT_NE(replaced, nullptr);
        CAssignResourceTableModelEx titles(nullptr, nullptr);
        CReplaceResourceDialog dialog(replaced, nullptr, document.get(), &titles);
        QAbstractItemModelTester tester(dialog.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        QAbstractItemModel *model = dialog.resourcesView()->model();
        EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Resource Name"));
        EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Units"));
        EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Cost"));
        EXPECT_EQ(model->rowCount(), 5);
        for (int row = 0; row < model->rowCount(); ++row) {
            const IResource *listed = project().GetResource(DBOID(model->index(row, 0).data(CReplaceResourceMdl::ValueRole).toInt()));
            ASSERT_NE(listed, nullptr);
            EXPECT_EQ(listed->GetType(), replaced->GetType());
            EXPECT_NE(listed->GetName(), QStringLiteral("Unassigned"));
            EXPECT_EQ(model->index(row, 1).data().toString(), expected);
        }
        const QModelIndex units = model->index(1, 1);
        const auto editor = units.data(Qt::EditRole).value<CSpinBoxEditorData>();
        EXPECT_EQ(editor.suffix, suffix);
        EXPECT_EQ(editor.singleStep, 50);
        EXPECT_EQ(editor.minimum, 0);

        QPushButton *ok = dialog.buttonBox()->button(QDialogButtonBox::Ok);
        EXPECT_FALSE(ok->isEnabled());
        dialog.resourcesView()->selectRow(0);
        EXPECT_TRUE(ok->isEnabled());
        QTest::mouseClick(dialog.resourcesView()->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          dialog.resourcesView()->visualRect(model->index(2, 0)).center());
        EXPECT_TRUE(model->setData(model->index(2, 1), QStringLiteral("50")));
        QList<double> chosenUnits;
        QList<DBOID> ids;
        dialog.chosenResources(&chosenUnits, ids);
        ASSERT_EQ(ids.size(), 2);
        EXPECT_EQ(ids[0].value(), model->index(0, 0).data(CReplaceResourceMdl::ValueRole).toInt());
        EXPECT_EQ(ids[1].value(), model->index(2, 0).data(CReplaceResourceMdl::ValueRole).toInt());
        EXPECT_EQ(chosenUnits[1], 50.0);
        // Words without digits are refused with the warning; the old units stay.
        boxes->texts.clear();
        EXPECT_FALSE(model->setData(model->index(2, 1), QStringLiteral("many")));
        ASSERT_EQ(boxes->texts.size(), 1);
        EXPECT_EQ(boxes->texts[0], QStringLiteral("You have entered invalid Units"));
        dialog.chosenResources(&chosenUnits, ids);
        EXPECT_EQ(chosenUnits[1], 50.0);
        dialog.resourcesView()->clearSelection();
        EXPECT_FALSE(ok->isEnabled());
    }
}

TEST_F(AssignResourcesTest, TheSelectionIsTakenOnShowAndFollowsTheProject) {
    REQUIRE_FILE(importAssignments());
    CAssignResourceDialogEx dialog(nullptr);
    EXPECT_TRUE(dialog.isSelectionPending());
    EXPECT_FALSE(dialog.testAttribute(Qt::WA_DeleteOnClose));
    dialog.setDocument(document.get(), &view);
    // Selected while the window is hidden; showing it takes the project's selection.
    project().RegisterObjectsView(&view);
    announce({3});
    EXPECT_TRUE(dialog.tableModel()->taskIds().isEmpty());
    dialog.show();
    settle();
    EXPECT_EQ(dialog.tasksLabel()->text(), QStringLiteral("<b>Task</b>: Task 3"));
    // Shown: every announcement is followed.
    announce({1, 3});
    EXPECT_EQ(dialog.tasksLabel()->text(), QStringLiteral("<b>Tasks</b>: 1, 3"));
    announce({});
    EXPECT_EQ(dialog.tasksLabel()->text(), QStringLiteral("No Tasks"));
    // A nameless task shows its number; a name is shown as text, never as markup.
    task(2)->SetName(QString());
    announce({2});
    EXPECT_EQ(dialog.tasksLabel()->text(), QStringLiteral("<b>Task</b>: 2"));
    task(2)->SetName(QStringLiteral("<i>Roof</i> & walls"));
    settle();
    EXPECT_EQ(dialog.tasksLabel()->text(), QStringLiteral("<b>Task</b>: &lt;i&gt;Roof&lt;/i&gt; &amp; walls"));
    // Closed: no longer followed.
    dialog.reject();
    announce({1});
    EXPECT_EQ(dialog.tableModel()->taskIds().size(), 1) << "the hidden window keeps its list";
    EXPECT_EQ(dialog.tableModel()->taskIds().first(), task(2)->GetID());
    project().UnregisterObjectsView(&view);
}

TEST_F(AssignResourcesTest, FiltersNarrowTheListAndKeepBlankRows) {
    REQUIRE_FILE(importResourceTypes());
    auto dialog = openWindow({1});
    QAbstractItemModelTester tester(dialog->proxyModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    const int all = dialog->proxyModel()->rowCount();
    EXPECT_EQ(all, 10 + 30) << "work and material resources (cost resources are not read), 30 blank rows";
    EXPECT_EQ(dialog->filterCombo()->currentIndex(), -1);
    EXPECT_FALSE(dialog->filterCombo()->isEnabled());
    QTest::mouseClick(dialog->filterCheck(), Qt::LeftButton);
    EXPECT_TRUE(dialog->filterCombo()->isEnabled());
    EXPECT_EQ(dialog->filterCombo()->currentText(), QStringLiteral("All Resources"));
    EXPECT_EQ(dialog->proxyModel()->rowCount(), all);
    dialog->filterCombo()->setCurrentIndex(3);  // material
    QStringList names = shownNames(*dialog);
    EXPECT_EQ(names.size(), 5 + 1);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(names[i].startsWith(QStringLiteral("Material"))) << names[i].toStdString();
    EXPECT_EQ(dialog->proxyModel()->rowCount(), 5 + 30) << "blank rows pass every filter";
    // Unchecking removes the filter; checking again applies the chosen one.
    QTest::mouseClick(dialog->filterCheck(), Qt::LeftButton);
    EXPECT_EQ(dialog->proxyModel()->rowCount(), all);
    QTest::mouseClick(dialog->filterCheck(), Qt::LeftButton);
    EXPECT_EQ(dialog->proxyModel()->rowCount(), 5 + 30);
    // Edits and batches keep the model tester satisfied.
    announce({1, 2});
    selectResources(*dialog, {QStringLiteral("Material Resource 4")});
    QTest::mouseClick(dialog->assignButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(shownNames(*dialog).first(), QStringLiteral("Material Resource 4"));
}

TEST_F(AssignResourcesTest, ButtonsFollowTheSelectedRowsAndTheUpdateLock) {
    REQUIRE_FILE(importAssignments());
    auto dialog = openWindow({1, 2});
    selectResources(*dialog, {QStringLiteral("Resource 3")});
    EXPECT_TRUE(dialog->assignButton()->isEnabled());
    EXPECT_FALSE(dialog->removeButton()->isEnabled());
    EXPECT_FALSE(dialog->replaceButton()->isEnabled());
    selectResources(*dialog, {QStringLiteral("Resource 1")});
    EXPECT_TRUE(dialog->removeButton()->isEnabled());
    EXPECT_TRUE(dialog->replaceButton()->isEnabled());
    setUpdatesLockedFlag(true);
    selectResources(*dialog, {QStringLiteral("Resource 2")});
    EXPECT_FALSE(dialog->assignButton()->isEnabled());
    EXPECT_FALSE(dialog->removeButton()->isEnabled());
    setUpdatesLockedFlag(false);

    // A double click opens Resource Information for the row's resource; a blank row opens nothing.
    struct Launcher : IResourceDialogLauncher {
        bool runResourceInformation(IDocument *, int number, QWidget *, bool notes) override {
            opened << number;
            EXPECT_FALSE(notes);
            return true;
        }
        void runGoTo(IDocument *, QWidget *, const std::function<void(int)> &) override {}
        QList<int> opened;
    };
    auto launcher = std::make_shared<Launcher>();
    setResourceDialogLauncher(launcher);
    QTableView *table = dialog->resourcesView();
    const QModelIndex first = dialog->proxyModel()->index(0, 0);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, table->visualRect(first).center());
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, table->visualRect(first).center());
    const QModelIndex blank = dialog->proxyModel()->index(5, 0);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, table->visualRect(blank).center());
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, table->visualRect(blank).center());
    ASSERT_EQ(launcher->opened.size(), 1);
    EXPECT_EQ(launcher->opened[0], dialog->proxyModel()->resourceAtProxyRow(0)->GetNumber());
}

TEST_F(AssignResourcesTest, ARefusedAssignmentIsShownAfterTheTableAndTheEngineAreGivenBack) {
    REQUIRE_FILE(importAssignments());
    // The project summary task (number 0) refuses resources; it comes first in the plan.
    auto dialog = openWindow({0, 1});
    ASSERT_EQ(dialog->tableModel()->taskIds().size(), 2);
    selectResources(*dialog, {QStringLiteral("Resource 2")});
    auto *engineObject = dynamic_cast<QObject *>(engine());
    bool blockedWhileShown = true;
    bool enabledWhileShown = false;
    struct Watch : IMessageBoxSink {
        std::function<void()> seen;
        QStringList texts;
        int exec(const CMessageBoxRequest &request) override {
            texts << request.text;
            seen();
            return QMessageBox::Ok;
        }
    };
    auto watch = std::make_shared<Watch>();
    watch->seen = [&] {
        blockedWhileShown = engineObject->signalsBlocked();
        enabledWhileShown = dialog->resourcesView()->isEnabled();
    };
    setMessageBoxSink(watch);
    QTest::mouseClick(dialog->assignButton(), Qt::LeftButton);
    settle();
    setMessageBoxSink(boxes);
    ASSERT_EQ(watch->texts.size(), 1);
    EXPECT_TRUE(watch->texts[0].contains(QStringLiteral("prohibited"))) << watch->texts[0].toStdString();
    EXPECT_FALSE(blockedWhileShown);
    EXPECT_TRUE(enabledWhileShown);
    EXPECT_FALSE(dialog->resourcesView()->testAttribute(Qt::WA_SetCursor));
    EXPECT_FALSE(task(1)->IsResourceAssigned(idOf(QStringLiteral("Resource 2")))) << "the batch stopped there";
}

TEST_F(AssignResourcesTest, AnUnboundWindowAndAClosedDocumentLeaveNothingBehind) {
    REQUIRE_FILE(importAssignments());
    auto dialog = openWindow({1});
    EXPECT_EQ(dialog->tasksLabel()->text(), QStringLiteral("<b>Task</b>: Task 1"));
    dialog->setDocument(nullptr, nullptr);
    EXPECT_EQ(dialog->document(), nullptr);
    EXPECT_EQ(dialog->tasksLabel()->text(), QStringLiteral("No Tasks"));
    EXPECT_EQ(dialog->resourcesBox()->title(), QString());
    EXPECT_EQ(dialog->tableModel()->rowCount(), 30);
    EXPECT_FALSE(dialog->resourcesView()->isEnabled());
    // Bound again, then the document goes away under the window.
    dialog->setDocument(document.get(), &view);
    EXPECT_EQ(dialog->document(), document.get());
    document->GetUndoStack()->clear();
    document.reset();
    settle();
    EXPECT_EQ(dialog->document(), nullptr);
    EXPECT_EQ(dialog->tableModel()->rowCount(), 30);
    dialog->detachProject();
    dialog->setDocument(nullptr, nullptr);
    dialog->resourcesView()->viewport()->repaint();
}

}  // namespace
