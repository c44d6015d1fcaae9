// Cut, copy and paste in the task and resource sheets of real documents, driven through the
// views' command tables offscreen: the formats a copy offers, the cell text, cutting cells and
// rows, pasting tasks (with their parents), resources and text, refusals, and undo.

#include "ResourcePlan.h"
#include "TaskSheetFixture.h"

#include "model/IResource.h"
#include "ui/CommandIds.h"
#include "ui/ViewIds.h"
#include "views/framework/ViewClassFactory.h"
#include "views/sheet/clipboard/ClipboardRecords.h"
#include "views/sheet/clipboard/KVTMimeData.h"
#include "views/sheet/models/TaskSheetModel.h"
#include "views/sheet/models/TaskSheetProxyModel.h"
#include "views/sheet/resource/ResourceSheetRegistration.h"
#include "views/sheet/resource/ResourceSheetView.h"
#include "views/sheet/task/SheetViewRegistration.h"
#include "views/sheet/task/TaskSheetView.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMimeData>

#include <limits>

using namespace kvt::test;

namespace {

constexpr int NameType = 0x0003;
constexpr int StartType = 0x0016;

class ClipboardFlowsTest : public TaskSheetDocument {
protected:
    void SetUp() override {
        TaskSheetDocument::SetUp();
        registerSheetViews(CViewClassFactory::registry());
        registerResourceSheetViews(CViewClassFactory::registry());
        createViews();
    }
    void TearDown() override {
        QApplication::clipboard()->clear();
        dropViews();
        TaskSheetDocument::TearDown();
    }
    void dropViews() {
        if (resources)
            resources->OnBeforeViewDestroy();
        resources = nullptr;
        resourceWidget.reset();
        view.reset();
        widget.reset();
    }
    void createViews() {
        showTaskSheet(widget, view);
        ASSERT_TRUE(view);
        CViewClassFactory factory(nullptr, document.get());
        resourceWidget = factory.createView(ViewId::ResourceSheetView);
        resources = qobject_cast<CResourceSheetView *>(resourceWidget.get());
        ASSERT_NE(resources, nullptr);
        QCoreApplication::processEvents();
    }
    void openSheets(const QString &sql) {
        dropViews();
        openPlan(sql);
        createViews();
    }
    // Lets the deferred cell writes run.
    void settle() {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    int column(int type) { return view->taskModel()->columns().positionOf(type); }
    // The view column right of the column in visual order.
    int nextColumn(int viewColumn) {
        const QHeaderView *header = view->horizontalHeader();
        return header->logicalIndex(header->visualIndex(viewColumn) + 1);
    }
    QModelIndex cell(int taskNumber, int viewColumn) {
        return view->model()->index(view->taskProxyModel()->sourceToProxyRow(taskNumber), viewColumn);
    }
    void selectCells(std::initializer_list<QModelIndex> cells) {
        view->selectionModel()->clearSelection();
        for (const QModelIndex &index : cells)
            view->selectionModel()->select(index, QItemSelectionModel::Select);
    }
    void selectTaskRows(std::initializer_list<int> numbers) {
        view->selectionModel()->clearSelection();
        for (int number : numbers)
            view->selectionModel()->select(cell(number, column(NameType)),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    void selectResourceRows(std::initializer_list<int> rows) {
        resources->selectionModel()->clearSelection();
        for (int row : rows)
            resources->selectionModel()->select(resources->model()->index(row, 0),
                                                QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    void run(QWidget *target, const char *id) {
        dynamic_cast<ICmdUITarget *>(target)->execute(QString::fromLatin1(id), QVariant());
        settle();
    }
    bool acceptable(QWidget *target, const char *id) {
        return dynamic_cast<ICmdUITarget *>(target)->isAcceptable(QString::fromLatin1(id));
    }
    QStringList clipboardFormats() { return QApplication::clipboard()->mimeData()->formats(); }
    QString resourceNames() {
        QStringList list;
        for (int number = 1; number <= project().GetLastResourceNumber(); ++number)
            list << (project().GetResourceByNumber(number) ? project().GetResourceByNumber(number)->GetName()
                                                            : QStringLiteral("-"));
        return list.join(QLatin1Char(' '));
    }
    void offer(const char *format, const QByteArray &bytes) {
        auto *data = new QMimeData;
        data->setData(QString::fromLatin1(format), bytes);
        QApplication::clipboard()->setMimeData(data);
    }

    std::shared_ptr<QWidget> widget;
    std::shared_ptr<CTaskSheetView> view;
    std::shared_ptr<QWidget> resourceWidget;
    CResourceSheetView *resources = nullptr;
};

TEST_F(ClipboardFlowsTest, CopyingCellsGivesTabbedTextOnly) {
    const int name = column(NameType), right = nextColumn(name);
    selectCells({cell(1, name), cell(1, right), cell(3, name), cell(3, right)});
    run(view.get(), CommandId::Edit_Copy);
    EXPECT_EQ(clipboardFormats(), QStringList{QStringLiteral("text/plain")});
    EXPECT_EQ(QApplication::clipboard()->text(),
              QStringLiteral("Design\t%1\n\nWall\t%2").arg(cell(1, right).data().toString(), cell(3, right).data().toString()));
    EXPECT_FALSE(view->wholeRowsCopied());
}

TEST_F(ClipboardFlowsTest, CopyingASummaryRowHoldsItsSubtreeOnce) {
    selectTaskRows({2, 3});
    run(view.get(), CommandId::Edit_Copy);
    EXPECT_TRUE(view->wholeRowsCopied());
    EXPECT_EQ(clipboardFormats(), (QStringList{QStringLiteral("kvt/tasks"), QStringLiteral("kvt/task-relations"),
                                               QStringLiteral("text/plain")}));
    const auto records = readTaskRecords(QApplication::clipboard()->mimeData()->data(QStringLiteral("kvt/tasks")));
    ASSERT_TRUE(records);
    ASSERT_EQ(records->size(), 3);
    EXPECT_EQ(records->at(0).name, QStringLiteral("Build"));
    EXPECT_EQ(records->at(1).name, QStringLiteral("Wall"));
    EXPECT_EQ(records->at(1).parentId, records->at(0).id);
    EXPECT_EQ(records->at(2).number, 4);
    // Tasks paste into task sheets only.
    EXPECT_TRUE(acceptable(view.get(), CommandId::Edit_Paste));
    EXPECT_FALSE(acceptable(resources, CommandId::Edit_Paste));
    const QString before = resourceNames();
    selectResourceRows({1});
    run(resources, CommandId::Edit_Paste);
    EXPECT_EQ(resourceNames(), before);
}

TEST_F(ClipboardFlowsTest, PastedTasksGetNewParentsAndUndoInOneStep) {
    const QStringList before = outline();
    selectTaskRows({2});
    run(view.get(), CommandId::Edit_Copy);
    selectCells({cell(6, column(NameType))});
    const int steps = undoStack().index();
    run(view.get(), CommandId::Edit_Paste);
    EXPECT_EQ(undoStack().index(), steps + 1);
    EXPECT_EQ(undoStack().text(undoStack().index() - 1), QStringLiteral("Paste Task(s)"));
    const QStringList after = outline();
    ASSERT_GE(after.size(), 9);
    EXPECT_EQ(after.mid(4, 5), (QStringList{"5 Task 5", "6 Build", "7 Wall/6", "8 Roof/6", "9 Task 6"}));
    EXPECT_EQ(task(7)->GetDuration(), Duration(16 * 3600));
    EXPECT_TRUE(task(8)->IsMilestone());
    EXPECT_EQ(task(3)->GetName(), QStringLiteral("Wall"));  // the original keeps its parent
    undoStack().undo();
    settle();
    EXPECT_EQ(outline(), before);
}

TEST_F(ClipboardFlowsTest, TwoHundredTasksWithParentsPasteAtTheTop) {
    QList<CTaskRecord> records;
    for (int i = 0; i < 200; ++i) {
        CTaskRecord r;
        r.id = 5000 + i;
        r.number = i + 1;
        r.parentId = i % 10 == 0 ? 1 : 5000 + i / 10 * 10;  // a summary over each ten
        r.name = QStringLiteral("P%1").arg(i + 1);
        r.durationSeconds = 8 * 3600;
        records << r;
    }
    offer(kTasksMimeType, taskRecordsBytes(records));
    selectCells({cell(1, column(NameType))});
    run(view.get(), CommandId::Edit_Paste);
    const QStringList after = outline();
    ASSERT_EQ(after.size(), 11 + 200);
    EXPECT_EQ(after.at(0), QStringLiteral("1 P1"));
    EXPECT_EQ(after.at(1), QStringLiteral("2 P2/1"));
    EXPECT_EQ(after.at(199), QStringLiteral("200 P200/191"));
    EXPECT_EQ(after.at(200), QStringLiteral("201 Design"));
    EXPECT_EQ(after.at(202), QStringLiteral("203 Wall/202"));
    undoStack().undo();
    settle();
    EXPECT_EQ(outline().first(), QStringLiteral("1 Design"));
    EXPECT_EQ(project().GetLastTaskNumber(), 12);
}

TEST_F(ClipboardFlowsTest, MalformedRecordsAreRefusedWithAMessage) {
    const QStringList before = outline();
    QByteArray bytes = taskRecordsBytes({CTaskRecord()});
    bytes.chop(1);
    offer(kTasksMimeType, bytes);
    selectCells({cell(1, column(NameType))});
    const int steps = undoStack().count();
    run(view.get(), CommandId::Edit_Paste);
    EXPECT_EQ(outline(), before);
    EXPECT_EQ(undoStack().count(), steps);
    ASSERT_EQ(boxes->texts.size(), 1);
    EXPECT_TRUE(boxes->texts.first().contains(QStringLiteral("cannot be read")));
}

// A duration longer than the working time the calendar holds: refused in words about the
// pasted task, and nothing changes.
TEST_F(ClipboardFlowsTest, DurationsTooLongForTheCalendarAreRefusedNamingTheTask) {
    const QStringList before = outline();
    CTaskRecord record;
    record.id = 77;
    record.name = QStringLiteral("Forever");
    record.durationSeconds = std::numeric_limits<qint32>::max();
    offer(kTasksMimeType, taskRecordsBytes({record}));
    selectCells({cell(1, column(NameType))});
    const int steps = undoStack().count();
    run(view.get(), CommandId::Edit_Paste);
    EXPECT_EQ(outline(), before);
    EXPECT_EQ(undoStack().count(), steps);
    ASSERT_EQ(boxes->texts.size(), 1);
    EXPECT_TRUE(boxes->texts.first().contains(QStringLiteral("The task \"Forever\" is 596523.2353 hours long: the "
                                                             "calendar holds less working time than that. Nothing was "
                                                             "pasted.")))
        << boxes->texts.first().toStdString();
}

TEST_F(ClipboardFlowsTest, CuttingCellsKeepsStartAndUndoes) {
    const int name = column(NameType), start = column(StartType);
    const QString startText = cell(5, start).data().toString();
    selectCells({cell(5, name), cell(5, start)});
    run(view.get(), CommandId::Edit_Cut);
    EXPECT_EQ(task(5)->GetName(), QString());
    EXPECT_EQ(cell(5, start).data().toString(), startText);
    EXPECT_TRUE(QApplication::clipboard()->text().startsWith(QStringLiteral("Task 5")));
    undoStack().undo();
    settle();
    EXPECT_EQ(task(5)->GetName(), QStringLiteral("Task 5"));


    // Row 0 of the resource sheet is resource 1: cut like the others, and undone.
    QApplication::clipboard()->clear();
    const QString names = resourceNames();
    resources->selectionModel()->clearSelection();
    resources->selectionModel()->select(resources->model()->index(0, 1), QItemSelectionModel::Select);
    resources->selectionModel()->select(resources->model()->index(1, 1), QItemSelectionModel::Select);
    run(resources, CommandId::Edit_Cut);
    settle();
    EXPECT_NE(resourceNames(), names);
    EXPECT_FALSE(QApplication::clipboard()->text().isEmpty());
    undoStack().undo();
    settle();
    EXPECT_EQ(resourceNames(), names);
}

TEST_F(ClipboardFlowsTest, CuttingRowsDeletesThemAndPasteBringsThemBack) {
    selectTaskRows({5});
    run(view.get(), CommandId::Edit_Cut);
    EXPECT_NE(task(5) ? task(5)->GetName() : QString(), QStringLiteral("Task 5"));
    selectCells({cell(5, column(NameType))});
    run(view.get(), CommandId::Edit_Paste);
    EXPECT_EQ(task(5)->GetName(), QStringLiteral("Task 5"));
}

TEST_F(ClipboardFlowsTest, TextPasteInsertsRowsOnlyOverData) {
    const int name = column(NameType);
    QApplication::clipboard()->setText(QStringLiteral("X1\nX2"));
    EXPECT_TRUE(acceptable(view.get(), CommandId::Edit_Paste));
    selectCells({cell(1, name)});
    run(view.get(), CommandId::Edit_Paste);
    EXPECT_EQ(outline().mid(0, 3), (QStringList{"1 X1", "2 X2", "3 Design"}));
    EXPECT_TRUE(CTaskSheetModel::notPastingCells());
    const QStringList pasted = outline();
    undoStack().undo();
    settle();
    EXPECT_EQ(outline().first(), QStringLiteral("1 Design"));
    // The paste is one undo command over what it wrote: redo brings the same rows back.
    undoStack().redo();
    settle();
    EXPECT_EQ(outline(), pasted);
    undoStack().undo();
    settle();
    EXPECT_EQ(outline().first(), QStringLiteral("1 Design"));

    // Onto empty rows nothing moves: the text makes tasks 20 and 21.
    selectCells({cell(20, name)});
    run(view.get(), CommandId::Edit_Paste);
    EXPECT_EQ(task(20)->GetName(), QStringLiteral("X1"));
    EXPECT_EQ(task(21)->GetName(), QStringLiteral("X2"));
    EXPECT_EQ(task(12)->GetName(), QStringLiteral("Task 12"));
}

TEST_F(ClipboardFlowsTest, ResourcesPasteIntoTheResourceSheetOnly) {
    openSheets(QString::fromUtf8(kResourcePlanSql));
    selectResourceRows({2});  // "Cement", material "kg"
    run(resources, CommandId::Edit_Copy);
    EXPECT_EQ(clipboardFormats(), (QStringList{QStringLiteral("kvt/resources"), QStringLiteral("text/plain")}));
    EXPECT_FALSE(acceptable(view.get(), CommandId::Edit_Paste));
    const QStringList tasks = outline();
    selectCells({cell(1, column(NameType))});
    run(view.get(), CommandId::Edit_Paste);
    EXPECT_EQ(outline(), tasks);

    const QString before = resourceNames();
    selectResourceRows({0});
    run(resources, CommandId::Edit_Paste);
    EXPECT_EQ(resourceNames(), QStringLiteral("Cement ") + before);
    IResource *copy = project().GetResourceByNumber(1);
    EXPECT_EQ(copy->GetType(), EResourceType::Material);
    EXPECT_EQ(copy->GetMaterialLabel(), QStringLiteral("kg"));
    EXPECT_EQ(undoStack().text(undoStack().index() - 1), QStringLiteral("Paste Resource(s)"));
    undoStack().undo();
    settle();
    EXPECT_EQ(resourceNames(), before);

    // A work resource travels with a null material label.
    selectResourceRows({0});
    run(resources, CommandId::Edit_Copy);
    const auto records = readResourceRecords(QApplication::clipboard()->mimeData()->data(QStringLiteral("kvt/resources")));
    ASSERT_TRUE(records);
    EXPECT_TRUE(records->at(0).materialLabel.isNull());
}

}  // namespace
