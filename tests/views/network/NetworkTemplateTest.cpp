// Box templates and the box cell model on a real document: the grid's neutral answers, titles,
// label modes, literal cells, spans, clones, editability under the editing lock and the deferred
// cell edit, with Qt's model checker watching the model.

#include "LiveDocumentFixture.h"

#include "engine/IScheduleEngine.h"
#include "fields/ColumnCatalogue.h"
#include "fields/FieldDocumentAdapter.h"
#include "fields/TaskFieldText.h"
#include "model/ITask.h"
#include "ui/DelayedCall.h"
#include "ui/MainFrame.h"
#include "views/network/NetworkTaskItemModel.h"
#include "views/network/NetworkTaskItemModelTemplate.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>

using namespace kvt::test;

namespace {

// Column titles of its own: "short N" and "long N".
class TestTitles : public IModelColumnsTextData {
public:
    // The text carries both the form and the column number, so a check can tell which title was
    // asked for: column 22 in the short form gives "short 22".
    QString getColumnName(e_ColumnType type, bool longForm) const override {
        return QStringLiteral("%1 %2").arg(longForm ? QStringLiteral("long") : QStringLiteral("short")).arg(type);
    }
    QString getColumnDescription(e_ColumnType) const override { return QString(); }
};

// Runs the deferred calls posted through postDelayedCall.
class Dispatcher : public QObject {
    Q_OBJECT
public:
    // The call type is registered before this object becomes the dispatcher, so it is known by the
    // time a call can arrive.
    Dispatcher() {
        registerDelayedFunctionType();
        setDelayedCallDispatcher(this);
    }
    // The dispatcher is a program-wide pointer; clearing it keeps later calls from reaching a
    // destroyed object.
    ~Dispatcher() override { setDelayedCallDispatcher(nullptr); }
    // Counts calls that have run, not calls still waiting in the queue.
    int posted = 0;
public slots:
    void functionDispatcher(DelayedFunctionType call) {
        ++posted;
        call();
    }
};

// One named task with a duration of 8 * 3600 = 28800 seconds. The id is kept beside the pointer so
// that the task can be fetched again after an edit.
struct TemplateFixture : ::testing::Test {
    LiveDocument doc;
    ITask *task = nullptr;
    DBOID taskId;

    void SetUp() override {
        IScheduleEngine &engine = doc.engine();
        ITask *added = engine.addTask(-1);
        taskId = added->GetID();
        engine.editTaskName(taskId, QStringLiteral("Pour concrete"));
        engine.editTaskDuration(taskId, Duration(8 * 3600), false);
        doc.settle();
        // Fetched by id once the edits have settled, rather than relying on the pointer that
        // addTask() returned.
        task = doc.project().GetTask(taskId);
    }
    // The lock is a program-wide flag. It is released here as well, so a test that stops while
    // holding it cannot lock the next one.
    void TearDown() override { setUpdatesLockedFlag(false); }
};

}  // namespace

// A cell inside the grid starts with alignment 0x81, but a position outside answers 0, so the two
// cases can be told apart. Outside positions must give neutral values without failing.
TEST_F(TemplateFixture, NewTemplateHasDefaultCellsAndNeutralAnswersOutsideTheGrid) {
    CNetworkTaskItemModelTemplate grid(doc.document.get(), QStringLiteral("Standard"), 5);
    EXPECT_EQ(grid.rowCount(), 5);
    EXPECT_EQ(grid.columnCount(), 2);
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 2; ++column) {
            EXPECT_EQ(grid.cellField(row, column), 0);
            EXPECT_EQ(grid.cellAlignment(row, column), 0x81);
            EXPECT_EQ(grid.cellFont(row, column), QFont());
        }
    struct Outside {
        int row, column;
    };
    // One step past the last row and the last column, and one before the first of each.
    for (const Outside &o : {Outside{5, 0}, Outside{0, 2}, Outside{-1, 0}, Outside{0, -1}}) {
        EXPECT_EQ(grid.cellField(o.row, o.column), 0);
        EXPECT_EQ(grid.cellAlignment(o.row, o.column), 0);
        EXPECT_EQ(grid.cellLabelMode(o.row, o.column), 0);
        EXPECT_FALSE(grid.cellBlankNegative(o.row, o.column));
        EXPECT_TRUE(grid.cellValue(o.row, o.column).isNull());
        EXPECT_TRUE(grid.cellTitle(o.row, o.column, true).isEmpty());
    }
    // The column fills the part above the low 16 bits and the row the part below: column 1, row 3
    // gives 1 * 65536 + 3 = 65539.
    EXPECT_EQ(CNetworkTaskItemModelTemplate::cellKey(3, 1), 65536u + 3u);
    grid.setFirstCellBold();
    EXPECT_TRUE(grid.cellFont(0, 0).bold());
}

TEST_F(TemplateFixture, SpansAndClonesAreIndependentCopies) {
    CNetworkTaskItemModelTemplate grid(doc.document.get(), QStringLiteral("Standard"), 5);
    grid.setFullWidthRow(3, 1);
    // -7 is no possible span, so an output that was left alone can be recognised.
    int rows = -7, columns = -7;
    EXPECT_TRUE(grid.cellSpan(3, 0, rows, columns));
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(columns, 2);
    rows = columns = -7;
    // Only the first cell of the full-width row reports the span. The cell it covers answers false
    // and leaves both outputs as they were.
    EXPECT_FALSE(grid.cellSpan(3, 1, rows, columns));
    EXPECT_EQ(rows, -7);  // untouched
    grid.cell(1, 0).field = 22;
    TestTitles titles;
    grid.setColumnTitles(&titles);
    std::unique_ptr<INetworkTaskItemModelTemplate> copy(grid.clone(QStringLiteral("Copy")));
    auto &clone = static_cast<CNetworkTaskItemModelTemplate &>(*copy);
    EXPECT_EQ(clone.name(), QStringLiteral("Copy"));
    EXPECT_EQ(clone.cellField(1, 0), 22);
    EXPECT_TRUE(clone.cellSpan(3, 0, rows, columns));
    // The clone is changed after copying; the source keeping 22 shows that the cells are not
    // shared.
    clone.cell(1, 0).field = 24;
    EXPECT_EQ(grid.cellField(1, 0), 22);
    // The clone uses the program's column titles, the source its own.
    EXPECT_EQ(grid.cellTitle(1, 0, false), QStringLiteral("short 22"));
    EXPECT_EQ(clone.cellTitle(1, 0, true), CModelColumnsTextData().getColumnName(24, true));
}

// Mode 1 puts the title before the text, mode 2 does so only when there is text, and an unknown
// mode such as 7 shows nothing. A cell without a field shows its literal, but only if that is a
// string.
TEST_F(TemplateFixture, ModelTextsFollowTheLabelModes) {
    CNetworkTaskItemModelTemplate grid(doc.document.get(), QStringLiteral("Standard"), 4);
    grid.cell(0, 0).field = 22;
    grid.cell(0, 0).labelMode = 1;
    grid.cell(1, 0).field = ColumnType::Notes;  // empty for the task
    grid.cell(1, 0).labelMode = 2;
    grid.cell(1, 1).field = ColumnType::Name;
    grid.cell(1, 1).labelMode = 2;
    grid.cell(2, 0).value = QStringLiteral("Critical");
    grid.cell(2, 0).font.setItalic(true);
    grid.cell(2, 1).value = 42;
    grid.cell(3, 0).field = ColumnType::Name;
    grid.cell(3, 0).labelMode = 7;
    CNetworkTaskItemModel model(task);
    // Attached while the model is still empty, so it also watches the change from 0 to 4 rows when
    // the template is set. A broken model rule aborts the run.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_FALSE(model.data(model.index(0, 0), Qt::DisplayRole).isValid());
    model.setItemTemplate(&grid);
    EXPECT_EQ(model.rowCount(), 4);
    EXPECT_EQ(model.columnCount(), 2);
    CFieldDocumentAdapter fields(doc.document.get());
    const QVariant noFormat;
    // The expected text is made at run time by the field function, so the test does not depend on
    // the date the plan starts on.
    const QString start = taskFieldText(22, task, &fields, false, &noFormat, false);
    ASSERT_FALSE(start.isEmpty());
    const CModelColumnsTextData catalogue;
    // The cell shows the short column title and the tooltip the long one, both before the same
    // text.
    EXPECT_EQ(model.data(model.index(0, 0), Qt::DisplayRole).toString(), catalogue.getColumnName(22, false) + ": " + start);
    EXPECT_EQ(model.data(model.index(0, 0), Qt::ToolTipRole).toString(), catalogue.getColumnName(22, true) + ": " + start);
    EXPECT_FALSE(model.data(model.index(1, 0), Qt::DisplayRole).isValid());  // mode 2, empty text
    EXPECT_EQ(model.data(model.index(1, 1), Qt::DisplayRole).toString(),
              catalogue.getColumnName(ColumnType::Name, false) + ": Pour concrete");
    EXPECT_EQ(model.data(model.index(2, 0), Qt::DisplayRole).toString(), QStringLiteral("Critical"));
    EXPECT_TRUE(model.data(model.index(2, 0), Qt::FontRole).value<QFont>().italic());
    EXPECT_FALSE(model.data(model.index(2, 1), Qt::DisplayRole).isValid());  // numeric literal
    // A numeric literal suppresses the font along with the text, while the alignment is still
    // answered.
    EXPECT_FALSE(model.data(model.index(2, 1), Qt::FontRole).isValid());
    EXPECT_EQ(model.data(model.index(2, 1), Qt::TextAlignmentRole).toInt(), 0x81);
    EXPECT_FALSE(model.data(model.index(3, 0), Qt::DisplayRole).isValid());  // unknown mode
    EXPECT_FALSE(model.data(model.index(2, 0), Qt::EditRole).isValid());     // no field
}

TEST_F(TemplateFixture, EditabilityFollowsTheLockAndTheFieldRules) {
    CNetworkTaskItemModelTemplate grid(doc.document.get(), QStringLiteral("Standard"), 2);
    grid.cell(0, 0).field = ColumnType::Name;
    grid.cell(0, 1).field = 22;
    CNetworkTaskItemModel model(task);
    // Assigned directly, before the tester is attached, so the tester sees the model with its grid
    // from the start.
    model.itemTemplate = &grid;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_TRUE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.flags(model.index(1, 0)) & Qt::ItemIsEditable);  // no field
    // The lock overrides the field rules: the name was editable just before and is refused while
    // it is held.
    setUpdatesLockedFlag(true);
    EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
    setUpdatesLockedFlag(false);
    doc.engine().editTaskPercentComplete(taskId, 50);
    doc.settle();
    // The edit may have replaced the task object, so both the fixture and the model are given the
    // current pointer.
    task = doc.project().GetTask(taskId);
    model.task = task;
    ASSERT_EQ(task->GetPercentComplete(), 50);
    EXPECT_FALSE(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);  // a started task keeps its start
    EXPECT_TRUE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
}

// setData() returning true means only that the edit was accepted; the document changes when the
// event loop runs the posted call.
TEST_F(TemplateFixture, EditsRunDeferredAndSurviveADeletedTask) {
    Dispatcher dispatcher;
    CNetworkTaskItemModelTemplate grid(doc.document.get(), QStringLiteral("Standard"), 1);
    grid.cell(0, 0).field = ColumnType::Name;
    CNetworkTaskItemModel model(task);
    model.itemTemplate = &grid;
    EXPECT_FALSE(model.setData(model.index(0, 0), QStringLiteral("Display"), Qt::DisplayRole));
    // Gives a wrongly posted call the chance to run, so that a count of 0 proves nothing was
    // queued.
    QCoreApplication::processEvents();
    EXPECT_EQ(dispatcher.posted, 0);
    EXPECT_TRUE(model.setData(model.index(0, 0), QStringLiteral("Pour footings"), Qt::EditRole));
    EXPECT_EQ(doc.project().GetTask(taskId)->GetName(), QStringLiteral("Pour concrete"));  // not yet
    QCoreApplication::processEvents();
    EXPECT_EQ(dispatcher.posted, 1);
    EXPECT_EQ(doc.project().GetTask(taskId)->GetName(), QStringLiteral("Pour footings"));
    // The task goes before the posted edit runs: the edit finds nothing and changes nothing.
    EXPECT_TRUE(model.setData(model.index(0, 0), QStringLiteral("Late"), Qt::EditRole));
    // The model lets go of the task before it is deleted, so it holds no dangling pointer.
    model.task = nullptr;
    doc.engine().deleteTask(taskId, true);
    doc.settle();
    // The second call did run, so the missing name below comes from the edit finding no task and
    // not from a call still waiting.
    EXPECT_EQ(dispatcher.posted, 2);
    for (ITask *left : doc.project().GetTasks())
        EXPECT_NE(left->GetName(), QStringLiteral("Late"));
}

#include "NetworkTemplateTest.moc"
