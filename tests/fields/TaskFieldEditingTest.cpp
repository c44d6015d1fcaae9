/*
 * Checks which task fields may be edited, which editor data they get and which calls an entered
 * value leads to. The fixture wires a fake project, engine and task to one call log and one undo
 * stack, so an edit can be read back as text through steps(). Most tests walk a table of rows:
 * clear what was recorded, hand a value to setTaskFieldValue, then compare undo steps and
 * warnings. The remaining tests change the task, the held modifier keys or the settings first.
 * Steps are compared in order, so the sequence of calls is part of what is tested.
 */
#include "EditingFakes.h"

#include "fields/DataTableModel.h"
#include "fields/EditorData.h"
#include "fields/TaskFieldEditing.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <functional>

using namespace kvt::test;

namespace {

// Fixed in UTC so that the expected call texts end in "Z" and do not shift with the time zone of
// the machine.
const QDateTime kDay(QDate(2024, 3, 5), QTime(9, 0), Qt::UTC);

// List data whose current item has the key.
QVariant comboOf(const QVariant &key) {
    IDataTablePtr table = CDataTableModel::create();
    CDataTableModel::of(table)->resetSize(1, 2);
    CDataTableModel::of(table)->setCellValue(0, 0, key.toString());
    CDataTableModel::of(table)->setCellValue(0, 1, key);
    CComboBoxEditorData data(false, QString(), table);
    data.setCurrentIndex(0);
    return QVariant::fromValue(data);
}

// Reduces editor data to a word the tables can hold. An invalid variant gives "none", meaning no
// editor; data of an unlisted type gives "other", which matches no row and so fails the
// comparison.
QString kindOf(const QVariant &data) {
    if (!data.isValid())
        return QStringLiteral("none");
    if (holdsEditorData<CComboBoxEditorData>(data))
        return QStringLiteral("combo");
    if (holdsEditorData<CLineEditEditorData>(data))
        return QStringLiteral("line");
    if (holdsEditorData<CSpinBoxEditorData>(data))
        return QStringLiteral("spin");
    if (holdsEditorData<CDateTimeEditData>(data))
        return QStringLiteral("date");
    if (holdsEditorData<CHyperLinkEditData>(data))
        return QStringLiteral("hyperlink");
    return QStringLiteral("other");
}

// Task 5 (identifier 20), assigned, from Monday 4 March 2024 09:00 to Friday 18:00, in a project
// with tasks 1-4 (identifiers 11-14) and the resources Welder and Crane.
class TaskFieldEditingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Number and date texts are read by locale, so the default is pinned before any value is
        // parsed. It applies to the whole process, which is why TearDown sets it again.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // Ties recorded calls to the undo stack; steps() reads them from there, while log.calls
        // keeps the plain list.
        log.stack = &stack;
        document.project = &project;
        document.engine = &engine;
        document.stack = &stack;
        document.config = &config;
        for (int number = 1; number <= 4; ++number) {
            // The identifier is the number plus 10, so the two can't be confused: typing "3" as a
            // predecessor must yield identifier 13. The vector owns the tasks through pointers, so
            // the raw addresses in the project stay valid while it grows.
            others.push_back(std::make_unique<CEditTask>(&log, number + 10, number));
            project.tasks.append(others.back().get());
        }
        // Comes after the four others, so that its position in the list agrees with its number, 5.
        project.tasks.append(&task);
        project.resources = {&placeholder, &welder, &crane};
        project.calendars = {&calendar};
        // Work fields such as 7 and 4119 are refused for an unassigned task, so the table needs an
        // assigned one.
        task.unassigned = false;
        task.start = QDateTime(QDate(2024, 3, 4), QTime(9, 0), Qt::UTC);
        task.finish = QDateTime(QDate(2024, 3, 8), QTime(18, 0), Qt::UTC);
    }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    // The top-level undo steps so far: "text[children]" for a macro, else the call.
    QStringList steps() const {
        QStringList result;
        for (int i = 0; i < stack.count(); ++i) {
            const QUndoCommand *command = stack.command(i);
            QStringList children;
            for (int c = 0; c < command->childCount(); ++c)
                children << command->child(c)->text();
            result << (children.isEmpty() ? command->text()
                                          : command->text() + QLatin1Char('[') + children.join(QLatin1Char(',')) + QLatin1Char(']'));
        }
        return result;
    }
    // Drops what was recorded but leaves the task and services.modifiers as they are. The Alt key
    // test relies on this: it sets the modifier once and clears between its edits.
    void clear() {
        stack.clear();
        log.calls.clear();
        services.warnings.clear();
    }

    // Declared first, and so destroyed last, because the members below are given its address.
    CallLog log;
    CKvtUndoStack stack;
    CMapConfig config;
    CEditProject project;
    CEditEngine engine{&log, &project};
    CEditDocument document;
    // Collects the warning texts and supplies the modifier keys that an edit sees.
    CRecordingFieldServices services;
    CEditCalendar calendar{&log, 1, QStringLiteral("Standard")};
    CEditResource placeholder{&log, 1, QStringLiteral("UNASSIGNED"), EResourceType::Work};
    CEditResource welder{&log, 2, QStringLiteral("Welder"), EResourceType::Work};
    CEditResource crane{&log, 3, QStringLiteral("Crane"), EResourceType::Work};
    CEditTask task{&log, 20, 5};
    std::vector<std::unique_ptr<CEditTask>> others;
};

// The step that closes an edit. It also follows a refused or ignored value, but is absent for the
// name and hyperlink fields (3, 13, 14, 15), for an unknown field and when an exception is thrown.
const QString kMark = QStringLiteral("markProjectModified(1)");

// Rows are filled by position, so the order of these members must match the braces in the table.
struct EditRow {
    e_ColumnType field;
    bool withoutTask;     // canEditTaskField with a null task
    bool withTask;        // canEditTaskField with the fixture's task
    const char *editor;   // kind of taskFieldData
    QVariant value;       // handed to setTaskFieldValue
    QStringList steps;    // undo steps afterwards (macros with their calls)
};

// Runs one ordinary value per field through the whole path. Links show the translation of numbers:
// " 3 " as predecessor is trimmed, found as task 3 and linked as 13>20, while "4" as successor
// gives 20>14, the predecessor standing first in both. Fields 13 and 14 each set the other as
// well, in opposite order.
TEST_F(TaskFieldEditingTest, EditingTable) {
    const QString day = QStringLiteral("2024-03-05T09:00:00Z");
    // Durations arrive in seconds, with a day of 8 hours. A bare number means hours for work and
    // days for durations: "3" in field 7 is 3 * 3600 = 10800, but in field 24 it is 3 * 28800 =
    // 86400. A unit overrides this, so "1d" of work in field 12 is 28800.
    const EditRow rows[] = {
        {3, true, true, "line", QStringLiteral("Build"), {QStringLiteral("SetName(Build)")}},
        {7, false, true, "spin", QStringLiteral("3"), {QStringLiteral("Edit Task Actual Work[SetActualWork(10800)]"), kMark}},
        {8, false, true, "spin", QStringLiteral("2h"), {QStringLiteral("Edit Task Remaining Work[SetRemainingWork(7200)]"), kMark}},
        {12, false, true, "spin", QStringLiteral("1d"), {QStringLiteral("Edit Task Regular Work[SetWork(28800)]"), kMark}},
        {27, false, true, "spin", QStringLiteral("1"), {QStringLiteral("Edit Task overtime Work[SetPlannedOvertimeWork(3600)]"), kMark}},
        {13, true, true, "hyperlink", QStringLiteral("http://x"), {QStringLiteral("SetHyperlink(http://x)"), QStringLiteral("SetHyperlinkAddress(http://x)")}},
        {14, true, true, "hyperlink", QStringLiteral("http://y"), {QStringLiteral("SetHyperlinkAddress(http://y)"), QStringLiteral("SetHyperlink(http://y)")}},
        {15, true, true, "hyperlink", QStringLiteral("s"), {QStringLiteral("SetHyperlinkSubAddress(s)")}},
        {16, true, true, "line", QStringLiteral("n"), {QStringLiteral("SetNotes(n)"), kMark}},
        {17, true, true, "spin", QStringLiteral("2"), {QStringLiteral("Edit Task Remaining Duration[SetRemainingDuration(57600)]"), kMark}},
        {18, true, true, "spin", QStringLiteral("1"), {QStringLiteral("Edit Task Actual Duration[SetActualDuration(28800)]"), kMark}},
        {19, true, true, "combo", comboOf(1), {QStringLiteral("SetFixedCostAccrual(1)"), kMark}},
        {22, true, true, "date", kDay, {QStringLiteral("SetStart(%1)").arg(day), kMark}},
        {23, true, true, "date", kDay, {QStringLiteral("SetFinish(%1)").arg(day), kMark}},
        {24, true, true, "spin", QStringLiteral("3"), {QStringLiteral("Edit Task Duration[SetDuration(86400,1),SetDurationFormat(7),SetEstimated(0)]"), kMark}},
        {4098, true, true, "combo", comboOf(4), {QStringLiteral("SetConstraintType(4)"), kMark}},
        {4099, true, true, "date", kDay, {QStringLiteral("SetConstraintDate(%1)").arg(day), kMark}},
        {4100, true, true, "line", QStringLiteral("700"), {QStringLiteral("SetPriority(700)"), kMark}},
        {4101, true, true, "combo", comboOf(true), {QStringLiteral("SetEstimated(1)"), kMark}},
        {4102, true, true, "combo", comboOf(true), {QStringLiteral("SetMilestone(1)"), kMark}},
        {4103, true, true, "none", QStringLiteral("3"), {kMark}},
        {4104, true, true, "combo", comboOf(true), {QStringLiteral("SetRollup(1)"), kMark}},
        {4105, true, true, "combo", comboOf(true), {QStringLiteral("SetIgnoreResourceCalendar(1)"), kMark}},
        {4106, true, true, "line", QStringLiteral("12.5"), {QStringLiteral("SetFixedCost(12.5)"), kMark}},
        {4116, true, true, "spin", QStringLiteral("4"), {QStringLiteral("Edit Task Total Duration[SetTotalDuration(115200)]"), kMark}},
        {4117, false, true, "line", QStringLiteral("50"), {QStringLiteral("SetPercentComplete(50)"), kMark}},
        {4119, false, true, "line", QStringLiteral("100 %"), {QStringLiteral("SetPercentWorkComplete(100)"), kMark}},
        {4120, true, true, "line", QStringLiteral("20%"), {QStringLiteral("SetPhysicalPercentComplete(20)"), kMark}},
        {4136, true, true, "line", QStringLiteral(" 3 "), {QStringLiteral("t20.AddPredecessors(13>20/1/0)"), kMark}},
        {4137, true, true, "line", QStringLiteral("4"), {QStringLiteral("t20.AddSuccessors(20>14/1/0)"), kMark}},
        {4138, true, true, "combo", QStringLiteral("Crane"), {QStringLiteral("Assign Resource(s)[AssignResource(3,,100),recalculate]"), kMark}},
        {4147, false, true, "date", kDay, {QStringLiteral("SetActualStart(%1)").arg(day), kMark}},
        // Done on its actual finish: the working time after it off the task's end, its work up to it done.
        {4148, false, true, "date", kDay,
         {QStringLiteral("Edit Task Actual Finish Date[ResizeTask(%1,2024-03-08T18:00:00Z,3),ResizeTaskProgress(%1),"
                         "SetActualFinish(%1)]")
              .arg(day),
          kMark}},
    };
    for (const EditRow &row : rows) {
        SCOPED_TRACE(row.field);
        clear();
        EXPECT_TRUE(isEditableTaskField(row.field));
        // With no task the answer is false for work (7, 8, 12, 27), for percentages 4117 and 4119
        // and for the actual dates 4147 and 4148.
        EXPECT_EQ(canEditTaskField(row.field, nullptr), row.withoutTask);
        EXPECT_EQ(canEditTaskField(row.field, &task), row.withTask);
        // Asked before the value is set, so the row's own edit can't influence the editor. Field
        // 4103 shows that editable does not imply an editor: it gives "none", and its value leads
        // to the mark alone.
        EXPECT_EQ(kindOf(taskFieldData(row.field, &task, &document, false, nullptr, nullptr, {})),
                  QString::fromLatin1(row.editor));
        setTaskFieldValue(row.field, &task, &document, row.value);
        EXPECT_EQ(steps(), row.steps) << steps().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(services.warnings.isEmpty()) << services.warnings.join(QLatin1Char('|')).toStdString();
    }
}

struct RefusedRow {
    e_ColumnType field;
    QVariant value;
    const char *warning;
};

// A refused value gives exactly one warning and no call on the task, yet the project is still
// marked as modified.
TEST_F(TaskFieldEditingTest, RefusedValuesWarnAndChangeNothing) {
    // The rows probe the limits: 101 lies just above the percentage range, 400 nines exceed what a
    // double can hold, and "3;,5" has two separators in a row. An empty text is refused for 4117,
    // although a missing value there counts as 0 in the next test.
    const RefusedRow rows[] = {
        {24, QStringLiteral("abc"), "Invalid Duration"},
        {7, QStringLiteral("abc"), "Invalid Duration"},
        {17, QStringLiteral("-2"), "Invalid Duration"},
        {4116, QStringLiteral("x"), "Invalid Duration"},
        {4099, QStringLiteral("not a date"), "You have entered invalid constraint date"},
        {4100, QStringLiteral("-5"), "You have entered invalid task priority"},
        {4100, QStringLiteral("high"), "You have entered invalid task priority"},
        {4106, QStringLiteral("12,5"), "You have entered invalid fixed cost"},
        {4106, QStringLiteral("-1"), "You have entered invalid fixed cost"},
        {4106, QStringLiteral(" 12"), "You have entered invalid fixed cost"},
        {4106, QString(400, QLatin1Char('9')), "You have entered invalid fixed cost"},
        {4117, QStringLiteral("101"), "You have entered invalid completion percentage"},
        {4117, QString(), "You have entered invalid completion percentage"},
        {4120, QStringLiteral("5.5"), "You have entered invalid completion percentage"},
        {4136, QStringLiteral("3;,5"), "You have entered invalid predecessors data"},
        {4137, QStringLiteral("a"), "You have entered invalid successors data"},
        {4147, QStringLiteral("nonsense"), "You have entered invalid date"},
        {22, QStringLiteral("nonsense"), "You have entered invalid date"},
        {23, QStringLiteral("2024-13-45"), "You have entered invalid date"},
        // A list's value typed or pasted as a text that names none of its items.
        {4105, QStringLiteral("maybe"), "\"maybe\" is none of the choices of this field: choose one from its list."},
        {19, QStringLiteral("Later"), "\"Later\" is none of the choices of this field: choose one from its list."},
        {4098, QStringLiteral("Soon"), "\"Soon\" is none of the choices of this field: choose one from its list."},
    };
    for (const RefusedRow &row : rows) {
        SCOPED_TRACE(row.field);
        // Cut to 20 characters, or the 400-digit cost would flood the failure message.
        SCOPED_TRACE(row.value.toString().left(20).toStdString());
        clear();
        setTaskFieldValue(row.field, &task, &document, row.value);
        EXPECT_EQ(steps(), QStringList({kMark}));
        EXPECT_EQ(services.warnings, QStringList({QString::fromLatin1(row.warning)}));
    }
}

struct ValueRow {
    e_ColumnType field;
    QVariant value;
    QStringList steps;
};

// Separates a missing value (invalid QVariant) from an empty text. For the start, field 22, the
// first changes nothing while the second sets constraint type 2; for the constraint date, 4099,
// both clear it.
TEST_F(TaskFieldEditingTest, EmptyValuesAndFlags) {
    // List fields accept an item's text as well as list data: " prorated " is trimmed and becomes
    // key 3. A plain number 4 is neither, so it is ignored without a warning. Field 4999 is
    // unknown and does not even produce the mark.
    const ValueRow rows[] = {
        {22, QVariant(), {kMark}},
        {22, QString(), {QStringLiteral("SetConstraintType(2)"), kMark}},
        {23, QDateTime(), {QStringLiteral("SetConstraintType(2)"), kMark}},
        {4099, QString(), {QStringLiteral("SetConstraintDate(null)"), kMark}},
        {4099, QVariant(), {QStringLiteral("SetConstraintDate(null)"), kMark}},
        {4099, QStringLiteral("2024-03-05T09:00:00"), {QStringLiteral("SetConstraintDate(2024-03-05T09:00:00Z)"), kMark}},
        {4106, QString(), {QStringLiteral("SetFixedCost(0)"), kMark}},
        {4106, QStringLiteral("12."), {QStringLiteral("SetFixedCost(12)"), kMark}},
        {4117, QVariant(), {QStringLiteral("SetPercentComplete(0)"), kMark}},
        {4100, QVariant(), {kMark}},
        {24, QVariant(), {kMark}},
        // A cleared cell (Delete gives no value), or "NA" as an empty date cell reads: the actual
        // date is cleared.
        {4147, QVariant(), {QStringLiteral("SetActualStart(null)"), kMark}},
        {4147, QString(), {QStringLiteral("SetActualStart(null)"), kMark}},
        {4147, QStringLiteral(" NA "), {QStringLiteral("SetActualStart(null)"), kMark}},
        {4148, QStringLiteral("n/a"), {QStringLiteral("SetActualFinish(null)"), kMark}},
        {4148, QVariant(), {QStringLiteral("SetActualFinish(null)"), kMark}},
        {4101, QVariant(true), {QStringLiteral("SetEstimated(1)"), kMark}},
        {4101, QStringLiteral("No"), {QStringLiteral("SetEstimated(0)"), kMark}},
        {4104, QStringLiteral("true"), {QStringLiteral("SetRollup(1)"), kMark}},
        // A list's item named by its text, as a paste gives it.
        {19, QStringLiteral(" prorated "), {QStringLiteral("SetFixedCostAccrual(3)"), kMark}},
        {4098, QStringLiteral("Must start on"), {QStringLiteral("SetConstraintType(7)"), kMark}},
        {4098, 4, {kMark}},  // not list data
        {4999, QStringLiteral("x"), {}},
    };
    for (const ValueRow &row : rows) {
        SCOPED_TRACE(row.field);
        clear();
        setTaskFieldValue(row.field, &task, &document, row.value);
        EXPECT_EQ(steps(), row.steps);
        // Ignored values must stay silent too, unlike the refused ones above.
        EXPECT_TRUE(services.warnings.isEmpty());
    }
    clear();
    // Without a task or without a document the function returns before making any call, the mark
    // included.
    setTaskFieldValue(16, nullptr, &document, QStringLiteral("x"));
    setTaskFieldValue(16, &task, nullptr, QStringLiteral("x"));
    EXPECT_TRUE(log.calls.isEmpty());
}

TEST_F(TaskFieldEditingTest, SummaryTasksKeepTheirFlagsAndDurations) {
    // One child is enough to make the task a summary. The pointer is borrowed from others, which
    // keeps ownership.
    task.children = {others[0].get()};
    for (e_ColumnType field : {4101, 4102, 4104, 4105, 17, 18}) {
        SCOPED_TRACE(field);
        clear();
        // The comparison with 100 merely splits the list: the four flags, above 4100, get list
        // data, and durations 17 and 18 get a text. Both are valid input for an ordinary task, so
        // the bare mark is due to the child.
        setTaskFieldValue(field, &task, &document, field > 100 ? comboOf(true) : QVariant(QStringLiteral("2")));
        EXPECT_EQ(steps(), QStringList({kMark}));
    }
}

// With Alt held, a new start keeps the finish by changing the duration, and a new finish resizes
// the task instead of calling SetFinish.
TEST_F(TaskFieldEditingTest, AltKeyKeepsTheFinishOrResizes) {
    services.modifiers = Qt::AltModifier;
    // The two dates lie on either side of the task's finish, 8 March 18:00, because the outcome
    // depends on the side.
    const QDateTime before(QDate(2024, 3, 5), QTime(18, 0), Qt::UTC);
    const QDateTime after(QDate(2024, 3, 11), QTime(18, 0), Qt::UTC);
    setTaskFieldValue(22, &task, &document, before);
    // The duration is set before the start. From 5 March 18:00 to 8 March 18:00 are 72 hours, 72 *
    // 3600 = 259200 seconds.
    EXPECT_EQ(steps(), QStringList({QStringLiteral("SetDuration(259200,1)"), QStringLiteral("SetStart(2024-03-05T18:00:00Z)"), kMark}));
    clear();
    setTaskFieldValue(22, &task, &document, after);
    // This start lies after the finish, so no span remains to be kept and the start simply moves.
    EXPECT_EQ(steps(), QStringList({QStringLiteral("SetStart(2024-03-11T18:00:00Z)"), kMark}));
    clear();
    setTaskFieldValue(23, &task, &document, before);
    // The range runs from the earlier to the later date. Moving the finish back puts the new date
    // first and passes 3; moving it forward, below, puts the old finish first and passes 2.
    EXPECT_EQ(steps(), QStringList({QStringLiteral("ResizeTask(2024-03-05T18:00:00Z,2024-03-08T18:00:00Z,3)"), kMark}));
    clear();
    setTaskFieldValue(23, &task, &document, after);
    EXPECT_EQ(steps(), QStringList({QStringLiteral("ResizeTask(2024-03-08T18:00:00Z,2024-03-11T18:00:00Z,2)"), kMark}));
    clear();
    // Another modifier must not trigger the resize, so the plain SetFinish returns.
    services.modifiers = Qt::ShiftModifier;
    setTaskFieldValue(23, &task, &document, before);
    EXPECT_EQ(steps(), QStringList({QStringLiteral("SetFinish(2024-03-05T18:00:00Z)"), kMark}));
}

TEST_F(TaskFieldEditingTest, RefusalsPassOnWithoutRecalculation) {
    // Task 3 exists but 99 does not. The whole entry fails, and no link is made for the valid half
    // either.
    EXPECT_THROW(setTaskFieldValue(4136, &task, &document, QStringLiteral("3;99")), std::logic_error);
    EXPECT_THROW(setTaskFieldValue(4137, &task, &document, QStringLiteral("0")), std::logic_error);
    EXPECT_TRUE(log.calls.isEmpty());
    // Stands in for a task that rejects a change midway: field 4116 is set inside a macro, so the
    // exception leaves while that macro is being built.
    class CRefusingTask : public CEditTask {
    public:
        using CEditTask::CEditTask;
        void SetTotalDuration(Duration) override { throw std::logic_error("refused"); }
    } refusing(&log, 30, 9);
    EXPECT_THROW(setTaskFieldValue(4116, &refusing, &document, QStringLiteral("1")), std::logic_error);
    // Neither a macro without content nor the mark may remain on the stack after the exception.
    EXPECT_EQ(stack.count(), 0);
    EXPECT_TRUE(log.calls.isEmpty());
}

// The change is applied to a fresh task before the question is asked, so a row reads as "in this
// state, is the field editable".
struct RuleRow {
    e_ColumnType field;
    std::function<void(CEditTask &)> change;
    bool editable;
};

TEST_F(TaskFieldEditingTest, EditRulesFollowTheTask) {
    // Some rows form pairs that pin a rule to one field: 10 percent complete locks the start (22)
    // but not the finish (23), and 5 percent work complete locks predecessors (4136) but not
    // successors (4137). Fields 4 and 4999 are refused with no change at all.
    const RuleRow rows[] = {
        {7, [](CEditTask &t) { t.unassigned = true; }, false},
        {17, [](CEditTask &t) { t.milestone = true; }, false},
        {18, [this](CEditTask &t) { t.children = {others[0].get()}; }, false},
        {22, [](CEditTask &t) { t.percentComplete = 10; }, false},
        {23, [this](CEditTask &t) { t.children = {others[0].get()}; }, false},
        {23, [](CEditTask &t) { t.percentComplete = 10; }, true},
        {4117, [this](CEditTask &t) { t.children = {others[0].get()}; }, false},
        {4119, [](CEditTask &t) { t.unassigned = true; }, false},
        {4136, [](CEditTask &t) { t.percentWorkComplete = 5; }, false},
        {4137, [](CEditTask &t) { t.percentWorkComplete = 5; }, true},
        {4, [](CEditTask &) {}, false},
        {4999, [](CEditTask &) {}, false},
    };
    for (const RuleRow &row : rows) {
        SCOPED_TRACE(row.field);
        // Built anew for each row, since a child or a percentage left by an earlier row would lock
        // later fields for the wrong reason.
        CEditTask probe(&log, 40, 8);
        probe.unassigned = false;
        row.change(probe);
        EXPECT_EQ(canEditTaskField(row.field, &probe), row.editable);
        // A field that can't be edited must not offer an editor, so both functions have to agree.
        if (!row.editable)
            EXPECT_FALSE(taskFieldData(row.field, &probe, &document, false, nullptr, nullptr, {}).isValid());
    }
    EXPECT_FALSE(isEditableTaskField(4));
}

// With no task, editors start from defaults: an invalid date, the project's calendar and a
// preselected list item. Column 0 of the current item is its text, column 1 its key.
TEST_F(TaskFieldEditingTest, EditorsWithoutATask) {
    const QVariant start = taskFieldData(22, nullptr, &document, false, nullptr, nullptr, {});
    ASSERT_TRUE(holdsEditorData<CDateTimeEditData>(start));
    EXPECT_FALSE(start.value<CDateTimeEditData>().dateTime.isValid());
    EXPECT_EQ(start.value<CDateTimeEditData>().calendarId, DBOID(1));
    // Passing true as the fourth argument leaves the calendar out, even though the project has
    // one.
    EXPECT_FALSE(isValid(taskFieldData(22, nullptr, &document, true, nullptr, nullptr, {}).value<CDateTimeEditData>().calendarId));
    const auto constraint = taskFieldData(4098, nullptr, &document, false, nullptr, nullptr, {}).value<CComboBoxEditorData>();
    EXPECT_EQ(constraint.currentValue(0).toString(), QStringLiteral("Start no earlier than"));
    const auto accrual = taskFieldData(19, nullptr, &document, false, nullptr, nullptr, {}).value<CComboBoxEditorData>();
    EXPECT_EQ(accrual.currentValue(1).toInt(), 3);
    const auto flag = taskFieldData(4101, nullptr, &document, false, nullptr, nullptr, {}).value<CComboBoxEditorData>();
    EXPECT_EQ(flag.currentValue(0).toString(), QStringLiteral("No"));
    // Agrees with the table above, where work field 7 is not editable without a task.
    EXPECT_FALSE(taskFieldData(7, nullptr, &document, false, nullptr, nullptr, {}).isValid());
}

TEST_F(TaskFieldEditingTest, EditorDetails) {
    GlobalSettingsGuard settings;
    settings.set(QStringLiteral("@duration_precision"), 4, 2);
    // Three days of 8 hours, 86400 seconds, which the editor has to show as 3.
    task.duration = Duration(3 * 8 * 3600);
    const auto duration = taskFieldData(24, &task, &document, false, nullptr, nullptr, {}).value<CSpinBoxEditorData>();
    EXPECT_EQ(duration.decimals, 4);
    EXPECT_EQ(duration.value.toInt(), 3);

    task.milestone = true;
    const auto yes = taskFieldData(4102, &task, &document, false, nullptr, nullptr, {}).value<CComboBoxEditorData>();
    // Stops the test if the list is not two rows long, since the next line reads from it.
    ASSERT_EQ(yes.items->getRowCount(), 2);
    EXPECT_EQ(yes.items->getData(0, 0).toString(), QStringLiteral("No"));
    EXPECT_EQ(yes.currentIndex, 1);
    EXPECT_EQ(yes.row, -1);

    const auto predecessors = taskFieldData(4136, &task, &document, false, nullptr, nullptr, {}).value<CLineEditEditorData>();
    // Digits separated by single ";" or ",", with a trailing separator or an empty text allowed.
    // The pattern limits typing only: the setter also takes " 3 " with blanks, which does not
    // match it.
    EXPECT_EQ(predecessors.pattern, QStringLiteral("^(\\d+[;,])*(\\d+)*$"));
    EXPECT_FALSE(predecessors.spellCheck);
    EXPECT_TRUE(taskFieldData(16, &task, &document, false, nullptr, nullptr, {}).value<CLineEditEditorData>().spellCheck);
}

// Covers the resource list, whose text may name several resources with their units while its items
// name one each.
TEST_F(TaskFieldEditingTest, ResourceListEditor) {
    CEditAssignment onCrane(&log, &crane, 100), onWelder(&log, &welder, 50);
    task.assignments = {&onCrane};
    auto combo = taskFieldData(4138, &task, &document, false, nullptr, nullptr, {}).value<CComboBoxEditorData>();
    EXPECT_TRUE(combo.editable);
    ASSERT_EQ(combo.items->getRowCount(), 2);  // without the placeholder
    EXPECT_EQ(combo.currentValue(0).toString(), QStringLiteral("Crane"));

    task.assignments = {&onCrane, &onWelder};
    combo = taskFieldData(4138, &task, &document, false, nullptr, nullptr, {}).value<CComboBoxEditorData>();
    // Two assignments match no single item, so no row is current and the text carries both. Units
    // of 100 are left out, while 50 appears as "[50%]".
    EXPECT_EQ(combo.currentIndex, -1);
    EXPECT_EQ(combo.text, QStringLiteral("Crane;Welder [50%]"));

    // The chosen item's text is applied.
    combo.setCurrentIndex(1);
    clear();
    setTaskFieldValue(4138, &task, &document, QVariant::fromValue(combo));
    // The text "Crane" replaces the whole set: Welder (2) is unassigned, and Crane's existing
    // assignment is kept with its units set to 100, the value used when none is given.
    // Recalculation comes last, inside the same macro.
    EXPECT_EQ(steps(), QStringList({QStringLiteral("Assign Resource(s)[UnassignResource(2),a3.SetUnits(100),recalculate]"), kMark}));
}

}  // namespace
