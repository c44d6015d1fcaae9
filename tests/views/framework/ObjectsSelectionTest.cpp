#include "RecordingTaskLauncher.h"
#include "StubViews.h"

#include "engine/ScheduleEngineStubs.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "views/framework/SheetSelectionHelper.h"
#include "views/framework/TaskDialogLauncher.h"
#include "views/framework/TasksViewWithMultiSel.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QUndoStack>

#include <algorithm>

#include <gtest/gtest.h>

using namespace kvt::test;

namespace {

ObjectsSelection ids(std::initializer_list<int> numbers) {
    ObjectsSelection selection;
    for (int number : numbers)
        selection.insert(DBOID(number));
    return selection;
}

// An objects view whose visibility a test sets; it shows a selection by taking it.
class CTestObjectsView : public CObjectsViewWithMultiSel {
public:
    explicit CTestObjectsView(int type, bool visible = true) : m_type(type), visible(visible) {}
    int getObjectsType() const override { return m_type; }
    bool isViewVisible() override { return visible; }
    void setSelection(const ObjectsSelection &selection) override {
        clearSelection();
        for (DBOID id : selection)
            addToSelection(id);
        ++shown;
    }

private:
    int m_type;

public:
    bool visible;   // isViewVisible
    int shown = 0;  // setSelection calls
};

// A sheet of six rows; row r shows the object numbered r.
class CTestSheet : public CSheetSelectionHelper {
public:
    CTestSheet() : model(6, 2) {
        table.setModel(&model);
        QObject::connect(table.selectionModel(), &QItemSelectionModel::selectionChanged,
                         [this](const QItemSelection &selected, const QItemSelection &deselected) {
                             onSelectionChanged(selected, deselected);
                         });
    }

    bool isSelectionActive() override { return true; }
    bool isSelectionEmpty() override { return objects.getSelection().empty(); }
    int deselectObject(DBOID id) override { return objects.deselectObject(id); }
    void selectObject(DBOID id) override { objects.addToSelection(id); }
    void clearObjects() override {
        ++cleared;
        objects.clearSelection();
    }
    bool isSameSelection(const ObjectsSelection &set) override { return objects.isSameSelection(set); }
    QTableView *tableView() override { return &table; }
    CScrollable *sheetView() override { return nullptr; }
    IObjectsView *objectsView() override { return &objects; }
    int rowOfObject(DBOID id) override { return id.value() < model.rowCount() ? id.value() : -1; }
    DBOID objectIdOfLogicalRow(int row) override { return DBOID(row); }
    IProject *selectionProject() override { return nullptr; }

    QStandardItemModel model;
    QTableView table;
    CTestObjectsView objects{TaskObjects};
    int cleared = 0;  // clearObjects calls
};

QList<int> selectedRows(QTableView &table) {
    QList<int> rows;
    for (const QModelIndex &index : table.selectionModel()->selectedRows())
        rows << index.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Records the progress calls of the task views.
class CProgressEngine : public CScheduleEngineStubs {
public:
    void editTasksPercentComplete(const std::set<int> &tasks, double percent) override {
        calls << QStringLiteral("percent %1 of %2").arg(percent).arg(tasks.size());
    }
    void editTasksCompleteThrough(const std::set<int> &tasks, const QDateTime &date) override {
        calls << QStringLiteral("through %1 of %2").arg(date.toString(Qt::ISODate)).arg(tasks.size());
    }
    void markProjectModified(bool now) override { calls << QStringLiteral("modified %1").arg(now); }
    QStringList calls;
};

// A document that has only an engine.
class CEngineDocument : public IDocument {
public:
    explicit CEngineDocument(IScheduleEngine *engine) : m_engine(engine) {}
    QUndoStack *GetUndoStack() override { return nullptr; }
    ISqlStorage *GetStorage() override { return nullptr; }
    IScheduleEngine *GetScheduleEngine() override { return m_engine; }
    IProject *GetProject() override { return nullptr; }
    IConfig *GetConfig() override { return nullptr; }
    bool CheckConsistency() override { return true; }
    const QString &GetName() const override { return m_name; }
    void SetName(const QString &) override {}
    const QString &GetFilePath() const override { return m_name; }
    void SetManualLevelingCallback(ManualLevelingCallback) override {}
    const ManualLevelingCallback &GetManualLevelingCallback() const override { return m_manual; }
    void SetLevelingExceptionsCallback(LevelingExceptionsCallback) override {}
    const LevelingExceptionsCallback &GetLevelingExceptionsCallback() const override { return m_exceptions; }
    bool IsResourcePool() override { return false; }
    void SetResourcePoolFilePath(const QString &) override {}
    QString GetResourcePoolFilePath() override { return {}; }
    QString GetDocumentUuid() override { return {}; }
    quint64 GetDocumentId() const override { return 1; }

private:
    IScheduleEngine *m_engine;
    QString m_name;
    ManualLevelingCallback m_manual;
    LevelingExceptionsCallback m_exceptions;
};

// A task view that is always visible.
class CTasks : public CTasksViewWithMultiSel {
public:
    bool isViewVisible() override { return true; }
    void setSelection(const ObjectsSelection &selection) override {
        for (DBOID id : selection)
            addToSelection(id);
    }
};

}  // namespace

TEST(ObjectsView, SelectsDeselectsAndComparesByNumber) {
    CTestObjectsView form(ResourceObjects);
    form.selectObject(DBOID(4));
    form.selectObject(DBOID(2));  // a form holds one object: the first element is replaced
    EXPECT_EQ(form.getSelection(), ids({2}));
    EXPECT_EQ(form.deselectObject(DBOID(9)), 0);
    EXPECT_EQ(form.deselectObject(DBOID(2)), 1);
    EXPECT_TRUE(form.isSameSelection(ids({})));
    EXPECT_TRUE(form.isStale());
}

TEST(ObjectsView, HiddenViewsCatchUpWhenShown) {
    CTestObjectsView sheet(TaskObjects), form(TaskObjects, false), resources(ResourceObjects);
    sheet.setSelection(ids({1, 3}));
    form.syncSelectionFrom(&sheet);
    EXPECT_TRUE(form.getSelection().empty());
    EXPECT_TRUE(form.isStale());
    resources.syncSelectionFrom(&sheet);  // another objects type
    resources.syncSelectionFrom(nullptr);
    resources.syncSelectionFrom(&resources);
    EXPECT_EQ(resources.shown, 0);

    form.visible = true;
    form.syncSelectionFrom(&sheet);
    EXPECT_EQ(form.getSelection(), ids({1, 3}));
    EXPECT_FALSE(form.isStale());
}

TEST(ObjectsView, ViewsOfOneDocumentFollowEachOtherThroughTheProject) {
    StubDocument document;
    IProject *project = document.get()->GetProject();
    CTestObjectsView sheet(TaskObjects), chart(TaskObjects), form(TaskObjects, false);
    for (CObjectsView *view : {&sheet, &chart, &form})
        project->RegisterObjectsView(view);

    sheet.setSelection(ids({2, 5}));
    project->synchronizeSelectedObjects(&sheet);
    QCoreApplication::processEvents();  // the project announces on the next turn
    EXPECT_EQ(chart.getSelection(), ids({2, 5}));
    EXPECT_TRUE(form.getSelection().empty());

    // Shown later, the form copies the selection of the view that announced last.
    form.visible = true;
    EXPECT_TRUE(CObjectsView::syncSelection(project, &form, false));
    EXPECT_EQ(form.getSelection(), ids({2, 5}));
    EXPECT_FALSE(CObjectsView::syncSelection(project, &form, false));  // no longer stale
    EXPECT_FALSE(CObjectsView::syncSelection(nullptr, &form, true));
    for (CObjectsView *view : {&sheet, &chart, &form})
        project->UnregisterObjectsView(view);
}

TEST(SheetSelectionHelper, AppliesTheShownRowsOnlyAndQuietly) {
    CTestSheet sheet;
    sheet.table.setRowHidden(3, true);  // collapsed by the outline
    QSignalSpy changed(sheet.table.selectionModel(), &QItemSelectionModel::selectionChanged);
    sheet.applySelection(ids({1, 3, 4, 9}));
    EXPECT_EQ(selectedRows(sheet.table), QList<int>({1, 4}));
    EXPECT_EQ(sheet.objects.getSelection(), ids({1, 4}));
    EXPECT_EQ(changed.count(), 0);

    sheet.applySelection(ids({1, 4}));  // the same selection again changes nothing
    EXPECT_EQ(sheet.cleared, 1);
}

TEST(SheetSelectionHelper, ItemSelectionBecomesTheObjectsSelection) {
    CTestSheet sheet;
    sheet.applySelection(ids({1}));
    QItemSelectionModel *selection = sheet.table.selectionModel();
    selection->select(sheet.model.index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_EQ(sheet.objects.getSelection(), ids({1, 2}));
    selection->select(sheet.model.index(1, 0), QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    EXPECT_EQ(sheet.objects.getSelection(), ids({2}));
    EXPECT_EQ(sheet.objectIdAtRow(-1), DBOID(-1));
}

TEST(TasksViewWithMultiSel, ProgressEditsTheWholeSelectionInOneCall) {
    CProgressEngine engine;
    CEngineDocument document(&engine);
    CTasks tasks;
    tasks.setProgressTo(&document, nullptr, 50);  // nothing selected
    EXPECT_TRUE(engine.calls.isEmpty());

    tasks.setSelection(ids({1, 2, 3}));
    tasks.setProgressTo(&document, nullptr, 50);
    CTasksViewWithMultiSel::setClock([] { return QDateTime(QDate(2027, 3, 8), QTime(14, 37, 12, 5), Qt::UTC); });
    tasks.setProgressToCurrentDate(&document, nullptr);
    CTasksViewWithMultiSel::setClock({});
    EXPECT_EQ(engine.calls, QStringList({QStringLiteral("percent 50 of 3"),
                                         QStringLiteral("through 2027-03-08T14:00:00Z of 3")}));
    EXPECT_EQ(tasks.getObjectsType(), 0);
}

TEST(TasksViewWithMultiSel, TaskDialogsNeedASelectionAProjectAndALauncher) {
    StubDocument document;
    CTasks tasks;
    EXPECT_FALSE(tasks.showTaskInformation(document.get(), nullptr));  // empty selection
    tasks.setSelection(ids({0, 1}));
    EXPECT_FALSE(tasks.showTaskInformation(document.get(), nullptr));  // the summary task is number 0
    EXPECT_FALSE(tasks.openTaskInformationDialog(document.get(), nullptr, 1));  // no launcher yet

    auto launcher = std::make_shared<CRecordingTaskLauncher>();
    setTaskDialogLauncher(launcher);
    EXPECT_TRUE(tasks.openTaskNotesDialog(document.get(), nullptr, 3));
    EXPECT_FALSE(tasks.openTaskInformationDialog(nullptr, nullptr, 3));
    EXPECT_FALSE(tasks.showEntryForm(document.get(), nullptr));  // the first selected number is 0
    // While updates are locked a number without a task opens nothing.
    setUpdatesLockedFlag(true);
    EXPECT_FALSE(tasks.openTaskInformationDialog(document.get(), nullptr, 3));
    setUpdatesLockedFlag(false);
    setTaskDialogLauncher(nullptr);
    EXPECT_EQ(launcher->opened, QStringList{QStringLiteral("notes 3")});
}
