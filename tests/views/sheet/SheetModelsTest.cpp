// The sheet models on real documents (plans saved as .kvt and opened again): rows and headers,
// typing into an empty row, cell formats and their stream, alignment per field, the indicator
// strip and its tool tip, outline data, and the task proxy's filters and groupings run by command
// identifier with undo. Every model and proxy runs under QAbstractItemModelTester (fatal).

#include "SheetDocumentFixture.h"
#include "TestSupport.h"

#include "engine/ScheduleEngine.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "storage/IConfig.h"
#include "ui/MainFrame.h"
#include "ui/MessageBox.h"
#include "views/sheet/filters/TaskFilterPrompts.h"
#include "views/sheet/filters/TaskFilters.h"
#include "views/sheet/models/ResourceSheetModel.h"
#include "views/sheet/models/SheetRowCount.h"
#include "views/sheet/models/TaskSheetModel.h"
#include "views/sheet/models/TaskSheetProxyModel.h"

#include <QAbstractItemModelTester>
#include <QBuffer>
#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QImage>
#include <QSignalSpy>
#include <QStringListModel>
#include <QTableView>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>
#include <functional>

using namespace kvt::test;

namespace {

constexpr int IndType = 0x0002, NameType = 0x0003, DurationType = 0x0018, StartType = 0x0016;

class CRecordingBoxes : public IMessageBoxSink {
public:
    int exec(const CMessageBoxRequest &request) override {
        texts << request.text;
        return QMessageBox::Ok;
    }
    QStringList texts;
};

class CScriptedPrompts : public ITaskFilterPrompts {
public:
    bool askDateRange(QDate &first, QDate &second) override {
        first = dates.first;
        second = dates.second;
        return accept;
    }
    bool askText(const QString &, const QString &, QString &text) override {
        text = accept ? this->text : QString();
        return accept;
    }
    bool askItem(const QString &, const QString &, const QStringList &items, QString &item) override {
        offered = items;
        item = accept ? this->item : QString();
        return accept;
    }
    bool accept = true;
    std::pair<QDate, QDate> dates;
    QString text, item;
    QStringList offered;
};

// A sheet whose row work fails on request, by answer or by exception.
class CFailingSheet : public CTaskSheetModel {
public:
    using CTaskSheetModel::CTaskSheetModel;
    bool insertRowsImpl(int, int) override { return work(); }
    bool removeRowsImpl(int, int) override { return work(); }
    bool refuse = false;
    bool raise = false;

private:
    bool work() {
        if (raise)
            throw std::runtime_error("no rows");
        return !refuse;
    }
};

class SheetModels : public ::testing::Test {
protected:
    void SetUp() override {
        previousBoxes = setMessageBoxSink(boxes);
        previousPrompts = setTaskFilterPrompts(prompts);
        document = sheetDocumentFromSql(dir.file(QStringLiteral("plan.kvt")), QString::fromUtf8(kSheetPlanSql));
        model = std::make_unique<CTaskSheetModel>(nullptr, document.get());
        modelTester = std::make_unique<QAbstractItemModelTester>(
            model.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        model->initCustomColumns();
        proxy = std::make_unique<CTaskSheetProxyModel>();
        proxy->setDocument(document.get());
        proxy->setSourceModel(model.get());
        proxyTester = std::make_unique<QAbstractItemModelTester>(
            proxy.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    }
    void TearDown() override {
        proxyTester.reset();
        proxy.reset();
        modelTester.reset();
        model.reset();
        document->GetUndoStack()->clear();
        document.reset();
        setTaskFilterPrompts(previousPrompts);
        setMessageBoxSink(previousBoxes);
    }

    IProject &project() { return *document->GetProject(); }
    ITask *task(int number) { return project().GetTaskByNumber(number); }
    QUndoStack &undoStack() { return *document->GetUndoStack(); }
    CScheduleEngine &engine() { return *static_cast<CScheduleEngine *>(document->GetScheduleEngine()); }
    int column(int type) const { return model->columns().positionOf(type); }
    QModelIndex cell(int row, int type) const { return model->index(row, column(type)); }

    // The task numbers the proxy shows, in its order, then "-" when it shows empty rows.
    QStringList shownTasks() const {
        QStringList numbers;
        bool empty = false;
        for (int row = 0; row < proxy->rowCount(); ++row) {
            if (ITask *shown = model->taskAtRow(proxy->proxyToSourceRow(row)))
                numbers << QString::number(shown->GetNumber());
            else
                empty = true;
        }
        if (empty)
            numbers << QStringLiteral("-");
        return numbers;
    }

    // The proxy shows every source row in source order.
    bool inSourceOrder() const {
        if (proxy->rowCount() != model->rowCount())
            return false;
        for (int row = 0; row < proxy->rowCount(); ++row)
            if (proxy->proxyToSourceRow(row) != row)
                return false;
        return true;
    }

    static void turn() { QCoreApplication::processEvents(); }

    TempDir dir;
    std::shared_ptr<CRecordingBoxes> boxes = std::make_shared<CRecordingBoxes>();
    std::shared_ptr<CScriptedPrompts> prompts = std::make_shared<CScriptedPrompts>();
    std::shared_ptr<IMessageBoxSink> previousBoxes;
    std::shared_ptr<ITaskFilterPrompts> previousPrompts;
    CTestCallDispatcher dispatcher;
    std::shared_ptr<CBaseDocument> document;
    std::unique_ptr<CTaskSheetModel> model;
    std::unique_ptr<QAbstractItemModelTester> modelTester;
    std::unique_ptr<CTaskSheetProxyModel> proxy;
    std::unique_ptr<QAbstractItemModelTester> proxyTester;
};

TEST_F(SheetModels, RowsColumnsTablesAndRowHeaders) {
    EXPECT_EQ(model->rowCount(), 12 + 500);
    EXPECT_EQ(model->columnCount(), 47 + 30);  // the task fields, then the thirty custom columns
    EXPECT_EQ(model->modelName(), QStringLiteral("TaskSheetView"));
    EXPECT_EQ(CGantSheetModel(nullptr, nullptr).modelName(), QStringLiteral("GantSheetView"));
    EXPECT_EQ(model->columns().tableNames().size(), 9);
    EXPECT_EQ(model->columns().activeTableName(), QStringLiteral("Entry"));
    for (const QString &name : model->columns().tableNames()) {
        const std::vector<int> &positions = model->columns().table(name)->positions();
        ASSERT_GE(positions.size(), 3u) << name.toStdString();
        EXPECT_EQ(model->columnType(positions[0]), IndType);
        EXPECT_EQ(model->columnType(positions[1]), NameType);
    }
    // Rows up to the last number show their number (also the missing task 10); later rows none.
    EXPECT_EQ(model->headerData(0, Qt::Vertical).toInt(), 0);
    EXPECT_EQ(model->headerData(10, Qt::Vertical).toInt(), 10);
    EXPECT_EQ(model->headerData(12, Qt::Vertical).toInt(), 12);
    EXPECT_FALSE(model->headerData(13, Qt::Vertical).isValid());
    EXPECT_EQ(model->data(cell(3, NameType)).toString(), QStringLiteral("Wall"));
    EXPECT_EQ(model->data(cell(10, NameType)).toString(), QString());
    EXPECT_EQ(model->headerData(column(NameType), Qt::Horizontal).toString(), QStringLiteral("Task Name"));
    EXPECT_FALSE(model->headerData(column(DurationType), Qt::Horizontal, Qt::DecorationRole).value<QIcon>().isNull());
    EXPECT_FALSE(model->insertRows(5, 0));

    // Rows are positions: inserting and removing them keeps the tasks where their numbers are.
    ASSERT_TRUE(model->insertRows(512, 20));
    ASSERT_TRUE(model->removeRows(100, 30));
    EXPECT_EQ(model->rowCount(), 502);
    EXPECT_EQ(model->data(cell(3, NameType)).toString(), QStringLiteral("Wall"));
}

// A document whose numbers lie absurdly far apart: the sheets make rows for their objects, a capped
// run of blank rows and the empty rows below, not one row per number up to the last.
TEST_F(SheetModels, SheetsOfFarApartNumbersSizeByTheirObjects) {
    const auto sparse = sheetDocumentFromSql(dir.file(QStringLiteral("sparse.kvt")), QStringLiteral(R"SQL(
INSERT INTO Tasks (ID, Parent_ID, Task_Number, Task_Name, Task_Type, Constraint_Type, Priority, Estimated_Flag,
                   Milestone_Flag, Fixed_Cost) VALUES
  (2, 1, 1, 'One', 1, 1, 500, 'false', 'false', 0), (3, 1, 2, 'Two', 1, 1, 500, 'false', 'false', 0),
  (4, 1, 1000000000, 'Far', 1, 1, 500, 'false', 'false', 0);
INSERT INTO Tasks_Attributes (Task_ID, Expanded_Flag, Rollup_Flag) VALUES
  (2, 'true', 'false'), (3, 'true', 'false'), (4, 'true', 'false');
INSERT INTO Assignments (ID, Task_ID, Resource_ID, Rate_Group_ID, Units) VALUES
  (102, 2, 1, 1, 100), (103, 3, 1, 1, 100), (104, 4, 1, 1, 100);
INSERT INTO Calendars (ID, Base_Calendar_ID, Name) VALUES (20, 1, NULL), (21, 1, NULL);
INSERT INTO Resources (ID, Resource_Number, Resource_Name, Resource_Type, Max_Units, Calendar_ID) VALUES
  (2, 1, 'Ann', 1, 100, 20), (3, 2000000000, 'Far', 1, 100, 21);
INSERT INTO Resource_Rate_Groups (ID, Resource_ID, Rate_Group_Name, Default_Flag) VALUES
  (20, 2, 'A', 'true'), (21, 3, 'A', 'true');
)SQL"));
    ASSERT_EQ(sparse->GetProject()->GetLastTaskNumber(), 1000000000);
    const int objectsCap = int(kvt::sheet::MaxBlankRows) + 8;
    CTaskSheetModel tasks(nullptr, sparse.get());
    QAbstractItemModelTester taskTester(&tasks, QAbstractItemModelTester::FailureReportingMode::Fatal);
    tasks.initCustomColumns();
    EXPECT_GT(tasks.rowCount(), 2 + CTaskSheetModel::ExtraRows);
    EXPECT_LE(tasks.rowCount(), objectsCap + CTaskSheetModel::ExtraRows);
    EXPECT_EQ(tasks.data(tasks.index(2, tasks.columns().positionOf(NameType))).toString(), QStringLiteral("Two"));
    CResourceSheetModel resources(nullptr, sparse.get());
    QAbstractItemModelTester resourceTester(&resources, QAbstractItemModelTester::FailureReportingMode::Fatal);
    resources.initCustomColumns();
    EXPECT_GT(resources.rowCount(), 1 + CResourceSheetModel::ExtraRows);
    EXPECT_LE(resources.rowCount(), objectsCap + CResourceSheetModel::ExtraRows);

    // Numbers close together keep one row per number, blank rows included.
    EXPECT_EQ(kvt::sheet::sheetRowCount(12, 11, 0, 500), 13 + 500);
    EXPECT_EQ(kvt::sheet::sheetRowCount(0, 1, 0, 500), 1 + 500);
    EXPECT_EQ(kvt::sheet::sheetRowCount(0, 0, 1, 500), 500);
    EXPECT_EQ(kvt::sheet::sheetRowCount(1000000000, 4, 0, 500), 4 + kvt::sheet::MaxBlankRows + 500);
    EXPECT_EQ(kvt::sheet::sheetRowCount(INT_MAX, INT_MAX, 0, 500), INT_MAX);
}

TEST_F(SheetModels, ARowChangeThatFailsKeepsTheRowCount) {
    CFailingSheet sheet(nullptr, document.get());
    QAbstractItemModelTester tester(&sheet, QAbstractItemModelTester::FailureReportingMode::Fatal);
    sheet.initCustomColumns();
    ASSERT_EQ(sheet.rowCount(), 512);
    sheet.refuse = true;
    EXPECT_FALSE(sheet.insertRows(10, 5));
    EXPECT_FALSE(sheet.removeRows(10, 5));
    EXPECT_EQ(sheet.rowCount(), 512);
    sheet.raise = true;
    EXPECT_THROW(sheet.insertRows(512, 5), std::runtime_error);
    EXPECT_THROW(sheet.removeRows(0, 5), std::runtime_error);
    EXPECT_EQ(sheet.rowCount(), 512);
}

TEST_F(SheetModels, TypingANameIntoAnEmptyRowCreatesATaskOneTurnLater) {
    QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
    const int steps = undoStack().index();
    ASSERT_TRUE(model->setData(cell(13, NameType), QStringLiteral("Paint")));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(task(13), nullptr);  // written on the next turn of the event loop
    turn();
    ASSERT_NE(task(13), nullptr);
    EXPECT_EQ(task(13)->GetName(), QStringLiteral("Paint"));
    EXPECT_EQ(task(13)->GetDuration(), Duration(8 * 3600));
    EXPECT_EQ(undoStack().index(), steps + 1);
    EXPECT_EQ(undoStack().undoText(), QStringLiteral("Add Task"));
    EXPECT_EQ(model->rowCount(), 512);  // adding tasks adds no rows
    undoStack().undo();
    EXPECT_EQ(task(13), nullptr);

    // A typed duration is kept; a paste creates the task without the one-day default.
    ASSERT_TRUE(model->setData(cell(14, DurationType), QStringLiteral("3d")));
    turn();
    ASSERT_NE(task(14), nullptr);
    EXPECT_EQ(task(14)->GetDuration(), Duration(3 * 8 * 3600));
    CTaskSheetModel::setNotPastingCells(false);
    ASSERT_TRUE(model->setData(cell(15, NameType), QStringLiteral("Pasted")));
    turn();
    CTaskSheetModel::setNotPastingCells(true);
    ASSERT_NE(task(15), nullptr);
    EXPECT_NE(task(15)->GetDuration(), Duration(8 * 3600));

    // A cleared cell of an empty row, and a row removed before the write, create nothing.
    ASSERT_TRUE(model->setData(cell(20, NameType), QVariant()));
    ASSERT_TRUE(model->setData(cell(21, NameType), QStringLiteral("Gone")));
    ASSERT_TRUE(model->removeRows(21, 1));
    turn();
    EXPECT_EQ(task(20), nullptr);
    EXPECT_EQ(task(21), nullptr);
    EXPECT_EQ(project().GetLastTaskNumber(), 15);
    // The indicator column is never editable.
    EXPECT_FALSE(model->setData(cell(1, IndType), QStringLiteral("x")));
}

TEST_F(SheetModels, RowHeadersBetweenTheNeighboursOfAnAddedTaskRefresh) {
    QSignalSpy headers(model.get(), &QAbstractItemModel::headerDataChanged);
    emit engine().onTaskAdded(11);
    ASSERT_EQ(headers.count(), 1);
    EXPECT_EQ(headers[0][1].toInt(), 9);
    EXPECT_EQ(headers[0][2].toInt(), 12);
    emit engine().onTaskDeleted(12);
    EXPECT_EQ(headers[1][1].toInt(), 11);
    EXPECT_EQ(headers[1][2].toInt(), 12);
}

TEST_F(SheetModels, AlignmentFollowsTheFieldUnlessTheCellHasAFormat) {
    struct Case {
        int type;
        int alignment;
    };
    const Case cases[] = {{NameType, 129}, {StartType, 129}, {0x0017, 130}, {0x100C, 130}, {0x1020, 129},
                          {DurationType, 132}, {0x000C, 132}, {0x1025, 132}, {0x0004, 129}, {0x000D, 132},
                          {0x1006, 129}};
    for (const Case &c : cases)
        EXPECT_EQ(model->data(cell(1, c.type), Qt::TextAlignmentRole).toInt(), c.alignment) << std::hex << c.type;
    ASSERT_TRUE(model->setData(cell(1, 0x0017), int(Qt::AlignHCenter), Qt::TextAlignmentRole));
    EXPECT_EQ(model->data(cell(1, 0x0017), Qt::TextAlignmentRole).toInt(), 132);
    EXPECT_EQ(model->data(cell(2, 0x0017), Qt::TextAlignmentRole).toInt(), 130);
    // Hyperlink cells are underlined.
    EXPECT_TRUE(model->data(cell(1, 0x000D), Qt::FontRole).value<QFont>().underline());
}

TEST_F(SheetModels, CellFormatsAreSharedStoredAndReadBackByAFixedHash) {
    QByteArray empty;
    {
        QDataStream out(&empty, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_4_8);
        model->writeCellFormats(out);
    }
    EXPECT_EQ(empty, QByteArray(4, '\0'));

    QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
    EXPECT_FALSE(model->setData(cell(2, NameType), QVariant(), CBaseTableModel::ResetFormatRole));
    EXPECT_EQ(changed.count(), 0);

    QFont bold(QStringLiteral("Tahoma"), 10);
    bold.setBold(true);
    for (int row : {2, 5}) {
        ASSERT_TRUE(model->setData(cell(row, NameType), bold, Qt::FontRole));
        ASSERT_TRUE(model->setData(cell(row, NameType), QColor(Qt::yellow), Qt::BackgroundRole));
    }
    ASSERT_TRUE(model->setData(cell(7, StartType), QColor(Qt::red), Qt::ForegroundRole));
    // Back to the default in all four values: the entry goes.
    ASSERT_TRUE(model->setData(cell(8, NameType), bold, Qt::FontRole));
    ASSERT_TRUE(model->setData(cell(8, NameType), QFont(QStringLiteral("Tahoma"), 10), Qt::FontRole));
    EXPECT_FALSE(model->hasCellFormat(8, column(NameType)));
    EXPECT_EQ(model->cellFormatCount(), 3);
    EXPECT_EQ(model->data(cell(7, StartType), Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_EQ(model->data(cell(7, StartType), Qt::TextAlignmentRole).toInt(), 129);

    QByteArray stored;
    {
        QDataStream out(&stored, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_4_8);
        model->writeCellFormats(out);
    }
    QDataStream header(stored);
    header.setVersion(QDataStream::Qt_4_8);
    qint32 formats = 0;
    header >> formats;
    EXPECT_EQ(formats, 2);  // the two equal cells are written once

    // The hash depends on nothing but the format (no per-run seed): pinned for the default font.
    EXPECT_EQ(fixedStringHash(u"Tahoma"), 0x94DEF0E8u);
    EXPECT_EQ(cellFormatHash(CellFormat::defaultFormat()), cellFormatHash(CellFormat()));

    // A fresh sheet over the document opened again reads the formats back; equal cells share one.
    auto reopened = sheetDocumentFromSql(dir.file(QStringLiteral("plan.kvt")), QString());
    CTaskSheetModel fresh(nullptr, reopened.get());
    fresh.initCustomColumns();
    QDataStream in(stored);
    in.setVersion(QDataStream::Qt_4_8);
    fresh.readCellFormats(in);
    EXPECT_EQ(fresh.cellFormatCount(), 3);
    const CellFormat second = fresh.cellFormat(2, column(NameType));
    EXPECT_TRUE(second.font().bold());
    EXPECT_EQ(second.background(), QColor(Qt::yellow));
    EXPECT_EQ(second.alignment(), 129);
    EXPECT_TRUE(second.sharesDataWith(fresh.cellFormat(5, column(NameType))));
    EXPECT_EQ(fresh.cellFormat(7, column(StartType)).foreground(), QColor(Qt::red));

    // A damaged cell map reads no cells.
    QDataStream cut(stored.left(stored.size() - 3));
    cut.setVersion(QDataStream::Qt_4_8);
    fresh.readCellFormats(cut);
    EXPECT_EQ(fresh.cellFormatCount(), 0);
    undoStack().clear();
    reopened->GetUndoStack()->clear();
}

TEST_F(SheetModels, IndicatorStripAndItsToolTip) {
    task(1)->SetPercentComplete(100);
    const QPixmap strip = model->data(cell(1, IndType), Qt::DecorationRole).value<QPixmap>();
    // Completed, notes, hyperlink: three 16-pixel icons in a strip twice their width.
    EXPECT_EQ(strip.width(), 2 * 3 * 16);
    EXPECT_EQ(strip.height(), 16);
    const QImage image = strip.toImage();
    EXPECT_EQ(qAlpha(image.pixel(3 * 16 + 5, 8)), 0);
    EXPECT_FALSE(model->data(cell(5, IndType), Qt::DecorationRole).isValid());

    const QString tip = model->data(cell(1, IndType), Qt::ToolTipRole).toString();
    const qsizetype link = tip.indexOf(QStringLiteral("hyperlink.png"));
    const qsizetype notes = tip.indexOf(QStringLiteral("notes.png"));
    const qsizetype done = tip.indexOf(QStringLiteral("tick.png"));
    ASSERT_GE(link, 0);
    EXPECT_LT(link, notes);
    EXPECT_LT(notes, done);
    EXPECT_TRUE(tip.contains(QStringLiteral("Check &lt;b&gt;specs&lt;/b&gt; &amp;amp; rules")) ||
                tip.contains(QStringLiteral("Check &lt;b&gt;specs&lt;/b&gt; &amp; rules")))
        << tip.toStdString();
    EXPECT_FALSE(tip.contains(QStringLiteral("<b>specs")));
    EXPECT_TRUE(tip.contains(QStringLiteral("This task was completed on")));
    EXPECT_EQ(model->data(cell(5, IndType), Qt::ToolTipRole).toString(), QString());
    // Other cells show the column's description.
    EXPECT_EQ(model->data(cell(1, DurationType), Qt::ToolTipRole).toString(),
              model->getColumnDescription(DurationType));
}

TEST_F(SheetModels, OutlineDataAndBoldParents) {
    const QModelIndex build = cell(2, NameType);
    const COutliningData outline = model->data(build, CBaseTableModel::OutlineRole).value<COutliningData>();
    EXPECT_EQ(outline.childCount, 2);
    EXPECT_TRUE(outline.expanded);
    EXPECT_EQ(outline.taskId, task(2)->GetID());
    EXPECT_TRUE(model->data(build, Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(model->data(cell(3, NameType), Qt::FontRole).value<QFont>().bold());
    model->setBoldParentTasks(false);
    EXPECT_FALSE(model->data(build, Qt::FontRole).value<QFont>().bold());

    COutliningData collapse = outline;
    collapse.expanded = false;
    ASSERT_TRUE(model->setData(build, QVariant::fromValue(collapse), CBaseTableModel::OutlineRole));
    EXPECT_FALSE(task(2)->IsExpanded());
}

// A view that opens reports the document settings it shows again, unchanged: the sheets already
// open lay out their rows again only for a setting that has a new value.
TEST_F(SheetModels, SettingsReportedAgainUnchangedLeaveTheLayout) {
    IConfig &config = *document->GetConfig();
    QSignalSpy layouts(model.get(), &QAbstractItemModel::layoutChanged);
    config.EnsureProperty(QStringLiteral("show_summary_task"), false);
    ASSERT_EQ(layouts.count(), 1);
    config.EnsureProperty(QStringLiteral("show_summary_task"), false);
    config.EnsureProperty(QStringLiteral("show_summary_task"), true);  // the stored value stays
    EXPECT_EQ(layouts.count(), 1);
    config.SetProperty(QStringLiteral("show_summary_task"), true);
    EXPECT_EQ(layouts.count(), 2);
    config.EnsureProperty(QStringLiteral("show_summary_task"), false);
    EXPECT_EQ(layouts.count(), 2);
    config.SetProperty(QStringLiteral("show_summary_task"), false);
    config.SetProperty(QStringLiteral("date_time_format"), QStringLiteral("yyyy-MM-dd"));
    EXPECT_EQ(layouts.count(), 4);
}

TEST_F(SheetModels, EveryFilterByCommandWithUndo) {
    task(5)->SetPercentComplete(100);
    QDate start = task(1)->GetStart().date();
    QStringList critical, incomplete;
    for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12}) {
        if (task(n)->IsCritical())
            critical << QString::number(n);
        if (n != 5)
            incomplete << QString::number(n);
        start = std::min(start, task(n)->GetStart().date());
    }
    const QStringList all = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "11", "12", "-"};
    struct Case {
        int kind;
        QStringList shown;  // after the summary task 0, before the empty rows
    };
    const Case cases[] = {{1, {"5"}},          {2, critical},         {3, all.mid(1, 11)}, {4, incomplete},
                          {5, {"4"}},          {6, {"2"}},            {7, {"3", "4", "5"}}, {8, {"1"}},
                          {9, {"3"}},          {0, all.mid(1, 11)}};
    prompts->dates = {start, start.addYears(1)};
    prompts->text = QStringLiteral("tasks 3 to 5");
    prompts->item = QStringLiteral("Ann");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        const QString id = CTaskSheetProxyModel::filterCommandId(c.kind);
        ASSERT_TRUE(proxy->isAcceptable(id));
        const int steps = undoStack().index();
        proxy->execute(id, QVariant());
        EXPECT_TRUE(proxy->isChecked(id));
        EXPECT_EQ(proxy->filterKind(), c.kind);
        EXPECT_EQ(shownTasks(), QStringList{"0"} + c.shown + QStringList{"-"});
        EXPECT_EQ(undoStack().index(), steps + 1);
        EXPECT_EQ(undoStack().undoText(),
                  QStringLiteral("Filter Apply '%1'").arg(CTaskSheetProxyModel::filterName(c.kind)));
        undoStack().undo();
        EXPECT_EQ(proxy->filterKind(), 0);
        EXPECT_EQ(shownTasks(), all);
        undoStack().redo();  // without asking again
        EXPECT_EQ(shownTasks(), QStringList{"0"} + c.shown + QStringList{"-"});
        undoStack().undo();
    }
    EXPECT_TRUE(prompts->offered.contains(QStringLiteral("Ann")));
    // Dates count, not times: a task that starts and finishes on the range's days passes.
    ITask *design = task(1);
    EXPECT_TRUE(taskMatchesFilter(design->GetStart().date(), design, 3, design->GetFinish().date()));
    EXPECT_FALSE(taskMatchesFilter(design->GetStart().date().addDays(1), design, 3, design->GetFinish().date().addDays(9)));
    EXPECT_FALSE(taskMatchesFilter(QVariant(), nullptr, 0, QVariant()));
    EXPECT_FALSE(taskMatchesFilter(QVariant(), design, 10, QVariant()));
    EXPECT_TRUE(boxes->texts.isEmpty());
}

TEST_F(SheetModels, FilterParametersThatCannotBeUsedPushNothing) {
    const int steps = undoStack().index();
    const QDate day(2030, 5, 6);
    prompts->dates = {day, day};
    proxy->execute(CTaskSheetProxyModel::filterCommandId(3), QVariant());
    prompts->dates = {QDate(), day};
    proxy->execute(CTaskSheetProxyModel::filterCommandId(3), QVariant());
    prompts->text = QStringLiteral("3 - 99999999999");
    proxy->execute(CTaskSheetProxyModel::filterCommandId(7), QVariant());
    prompts->text = QStringLiteral("seven");
    proxy->execute(CTaskSheetProxyModel::filterCommandId(7), QVariant());
    prompts->accept = false;
    proxy->execute(CTaskSheetProxyModel::filterCommandId(7), QVariant());
    proxy->execute(CTaskSheetProxyModel::filterCommandId(9), QVariant());
    EXPECT_EQ(undoStack().index(), steps);
    EXPECT_EQ(proxy->filterKind(), 0);
    EXPECT_EQ(boxes->texts, (QStringList{QStringLiteral("Filter: Second date equal or more then first"),
                                         QStringLiteral("Filter: First date is invalid"),
                                         QStringLiteral("Filter: Invalid task range"),
                                         QStringLiteral("Filter: Invalid task range"),
                                         QStringLiteral("Filter: Invalid task range")}));

    // A reversed range is kept as typed: no task passes, the summary task still shows.
    prompts->accept = true;
    prompts->text = QStringLiteral("12 - 3");
    proxy->execute(CTaskSheetProxyModel::filterCommandId(7), QVariant());
    EXPECT_EQ(shownTasks(), (QStringList{"0", "-"}));
    EXPECT_EQ(proxy->secondParameter().toInt(), 3);
}

TEST_F(SheetModels, AFilterPostsOneQueuedVisibilityNoticePerChange) {
    QSignalSpy visible(&engine(), &CScheduleEngine::onTaskVisibleChanged);
    proxy->execute(CTaskSheetProxyModel::filterCommandId(5), QVariant());
    EXPECT_EQ(visible.count(), 0);  // queued
    turn();
    EXPECT_EQ(visible.count(), 1);
    // The same filter again changes no task and posts nothing.
    EXPECT_TRUE(applyTaskFilter(document.get(), 5, QVariant(), QVariant()));
    turn();
    EXPECT_EQ(visible.count(), 1);
    EXPECT_FALSE(applyTaskFilter(nullptr, 5, QVariant(), QVariant()));
    EXPECT_TRUE(task(0)->IsVisible());
}

TEST_F(SheetModels, EveryGroupingByCommandWithUndo) {
    task(6)->SetPercentComplete(50);
    auto orderedBy = [&](const std::function<qint64(ITask *)> &key) {
        qint64 previous = LLONG_MIN;
        bool emptySeen = false;
        for (int row = 0; row < proxy->rowCount(); ++row) {
            ITask *shown = model->taskAtRow(proxy->proxyToSourceRow(row));
            if (!shown) {
                emptySeen = true;
                continue;
            }
            if (emptySeen || key(shown) < previous)
                return false;
            previous = key(shown);
        }
        return true;
    };
    struct Case {
        int kind;
        std::function<qint64(ITask *)> key;
    };
    const Case cases[] = {
        {0, [](ITask *t) { return t->IsCritical() ? 0 : 1; }},
        {1, [](ITask *t) { return t->GetDuration().value(); }},
        {2, [](ITask *t) { return qint64(t->GetPercentComplete()); }},
        {3, [](ITask *t) { return t->IsMilestone() ? 0 : 1; }},
        {5, [](ITask *t) { return qint64(t->GetPriority()); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        const QString id = CTaskSheetProxyModel::groupCommandId(c.kind);
        QSignalSpy regrouped(proxy.get(), &CBaseProxyModel::sortByGroupChanged);
        proxy->execute(id, QVariant());
        EXPECT_TRUE(proxy->isChecked(id));
        EXPECT_EQ(regrouped.count(), 1);
        EXPECT_TRUE(orderedBy(c.key));
        EXPECT_EQ(undoStack().undoText(),
                  QStringLiteral("Grouping Apply '%1'").arg(CTaskSheetProxyModel::groupName(c.kind)));
        undoStack().undo();
        EXPECT_EQ(proxy->groupKind(), 4);
        EXPECT_TRUE(inSourceOrder());
        undoStack().redo();
        EXPECT_TRUE(orderedBy(c.key));
        undoStack().undo();
    }
    EXPECT_EQ(proxy->groupSortColumn(1), column(DurationType));
    proxy->execute(CTaskSheetProxyModel::groupCommandId(1), QVariant());
    proxy->execute(CTaskSheetProxyModel::groupCommandId(4), QVariant());
    EXPECT_TRUE(proxy->isChecked(CTaskSheetProxyModel::groupCommandId(4)));
    EXPECT_EQ(undoStack().undoText(), QStringLiteral("Grouping Apply 'No Group'"));
    EXPECT_TRUE(inSourceOrder());
}

TEST_F(SheetModels, RestoringAStoredStatePushesNothingAndExpandsNothing) {
    prompts->text = QStringLiteral("1-4");
    proxy->execute(CTaskSheetProxyModel::groupCommandId(1), QVariant());
    proxy->execute(CTaskSheetProxyModel::filterCommandId(7), QVariant());
    QByteArray state;
    {
        QDataStream out(&state, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_4_8);
        proxy->saveProxyState(out);
    }
    undoStack().undo();
    undoStack().undo();
    task(2)->SetExpanded(false);
    const int steps = undoStack().index();

    CTaskSheetProxyModel restored;
    restored.setDocument(document.get());
    restored.setSourceModel(model.get());
    QAbstractItemModelTester tester(&restored, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QDataStream in(state);
    in.setVersion(QDataStream::Qt_4_8);
    restored.restoreProxyState(in);
    EXPECT_EQ(restored.groupKind(), 1);
    EXPECT_EQ(restored.filterKind(), 7);
    EXPECT_EQ(restored.secondParameter().toInt(), 4);
    EXPECT_EQ(undoStack().index(), steps);
    EXPECT_FALSE(task(2)->IsExpanded());

    // A stream with another tag is ignored.
    CTaskSheetProxyModel other;
    other.setSourceModel(model.get());
    QDataStream foreign(QByteArray("\0\0\0\2\0x", 6));
    other.restoreProxyState(foreign);
    EXPECT_EQ(other.groupKind(), 4);
    EXPECT_EQ(other.filterKind(), 0);
}

TEST_F(SheetModels, FilterFromCommandExpandsCollapsedSummariesInTheSameStep) {
    task(2)->SetExpanded(false);
    const int steps = undoStack().index();
    proxy->execute(CTaskSheetProxyModel::filterCommandId(6), QVariant());
    EXPECT_TRUE(task(2)->IsExpanded());
    EXPECT_EQ(undoStack().index(), steps + 1);
    EXPECT_EQ(undoStack().undoText(), QStringLiteral("Filter Apply 'Summary Tasks'"));
    undoStack().undo();
    EXPECT_FALSE(task(2)->IsExpanded());
    EXPECT_EQ(proxy->filterKind(), 0);
}

TEST_F(SheetModels, AProxyOverAnotherModelHidesEveryRow) {
    QStringListModel strings({QStringLiteral("a"), QStringLiteral("b")});
    CTaskSheetProxyModel other;
    other.setSourceModel(&strings);
    EXPECT_EQ(other.rowCount(), 0);
    EXPECT_EQ(other.taskModel(), nullptr);
    EXPECT_EQ(other.groupSortColumn(1), -1);
}

TEST_F(SheetModels, HeaderTitlesAndTheLockedSheet) {
    QSignalSpy layout(model.get(), &QAbstractItemModel::layoutChanged);
    const int name = column(NameType);
    EXPECT_FALSE(model->setHeaderData(name, Qt::Horizontal, QStringLiteral("Task Name"), Qt::DisplayRole));
    EXPECT_EQ(layout.count(), 1);
    EXPECT_TRUE(model->setHeaderData(name, Qt::Horizontal, QStringLiteral("What"), Qt::DisplayRole));
    EXPECT_EQ(model->headerData(name, Qt::Horizontal).toString(), QStringLiteral("What"));
    EXPECT_TRUE(model->flags(cell(1, NameType)) & Qt::ItemIsEditable);
    setUpdatesLockedFlag(true);
    EXPECT_FALSE(model->flags(cell(1, NameType)) & Qt::ItemIsEditable);
    setUpdatesLockedFlag(false);
}

TEST_F(SheetModels, APlainTableViewShowsTheSheet) {
    task(1)->SetPercentComplete(100);
    QTableView view;
    view.setModel(proxy.get());
    view.resize(900, 360);
    model->columns().setHeader(view.horizontalHeader());
    model->columns().applyToHeader();
    view.show();
    const QImage shot = view.grab().toImage();
    EXPECT_EQ(shot.width(), 900);
    shot.save(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("task_sheet_model.png")));
}

}  // namespace
