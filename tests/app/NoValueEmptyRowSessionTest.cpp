// Text typed into an empty row of a table that is no value of its column (letters in a duration,
// date, number or percentage, a list's item that does not exist, a duration the program refuses)
// makes nothing: no task or resource, no blank row above one, no undo step, and the program says
// why in the words it uses for that field. The table runs over every sheet with empty rows (the
// Gantt view, Task Sheet, Resource Sheet and the usage views' sheets) and every column that can be
// typed into there, and over the dated rows of Change Working Time, at a user's speed: a click, a second click that opens the editor, the keys,
// Return. A value the column can read still makes the row.

#include "tests/app/PlanSession.h"
#include "tests/app/ScriptedDialogs.h"
#include "tests/app/UsageGridSession.h"

#include "dialogs/objects/RateGroupModel.h"
#include "dialogs/objects/RateGroupTableView.h"
#include "dialogs/objects/ResourceInformationDlg.h"
#include "dialogs/settings/TableView.h"
#include "tests/dialogs/fields/DialogDriver.h"

#include "engine/IDocument.h"
#include "engine/IScheduleEngine.h"
#include "fields/ColumnTypes.h"
#include "model/ICalendar.h"
#include "model/IProject.h"
#include "model/IResource.h"
#include "ui/ViewIds.h"
#include "views/framework/document/MdiChild.h"
#include "views/sheet/models/BaseTableModel.h"
#include "views/sheet/table/BaseTableView.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QPoint>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

using namespace kvt::test;

namespace no_value_empty_row {

constexpr int kTasks = 10;

struct SheetCase {
    const char *name;
    QUuid view;  // the tool box's button; null for the Gantt view the plan opens in
    bool tasks;  // rows of tasks (else of resources)
};

const SheetCase kSheets[] = {
    {"Gantt view", QUuid(), true},
    {"Task Sheet", ViewId::TaskSheetView, true},
    {"Resource Sheet", ViewId::ResourceSheetView, false},
    {"Task Usage", ViewId::TaskUsageViewGroup, true},
    {"Resource Usage", ViewId::ResourceUsageViewGroup, false},
};

// A text that is no value of a field and what the program says of it (the start of its words).
struct NoValue {
    const char *typed;
    const char *refusal;
};

const char *const kInvalidDuration = "Invalid Duration";
// The date editors read what is typed themselves and refuse it in their own words (the text
// goes on with the forms a date can be typed in).
const char *const kUnreadDate = "\"abc\" is not a date that can be read here. Type a date as ";

// "qqq" names no item of any list (a letter that starts an item would choose it).
std::string noChoice(const char *typed) {
    return std::string("\"") + typed + "\" is none of the choices of this field: choose one from its list.";
}

// By field: the texts tried in an empty row and the refusal of each. Letters are refused keys in
// most editors; "5x" and "-2" reach the duration's reading and are refused there.
const std::map<int, std::vector<NoValue>> &noValues() {
    static const std::map<int, std::vector<NoValue>> table{
        // durations and work of tasks
        {0x0018, {{"abc", kInvalidDuration}, {"5x", kInvalidDuration}, {"-2", kInvalidDuration}}},
        {0x0011, {{"abc", kInvalidDuration}, {"5x", kInvalidDuration}}},
        {0x0012, {{"abc", kInvalidDuration}}},
        {0x1014, {{"abc", kInvalidDuration}}},
        {0x0007, {{"abc", kInvalidDuration}}},
        {0x0008, {{"abc", kInvalidDuration}}},
        {0x000C, {{"abc", kInvalidDuration}}},
        {0x001B, {{"abc", kInvalidDuration}}},
        // dates of tasks
        {0x0016, {{"abc", kUnreadDate}}},
        {0x0017, {{"abc", kUnreadDate}}},
        {0x1003, {{"abc", kUnreadDate}}},
        // numbers of tasks
        {0x1004, {{"abc", "You have entered invalid task priority"}}},
        {0x100A, {{"abc", "You have entered invalid fixed cost"}}},
        {0x1018, {{"abc", "You have entered invalid completion percentage"}}},
        {0x1028, {{"abc", "You have entered invalid predecessors data"}}},
        {0x1029, {{"abc", "You have entered invalid successors data"}}},
        // lists of tasks
        {0x0013, {{"qqq", nullptr}}},
        {0x1002, {{"qqq", nullptr}}},
        {0x1005, {{"qqq", nullptr}}},
        {0x1006, {{"qqq", nullptr}}},
        {0x1008, {{"qqq", nullptr}}},
        {0x1009, {{"qqq", nullptr}}},
        // resources
        {0x200C, {{"abc", "You have entered invalid max units value"}}},
        {0x200D, {{"abc", "You have entered invalid rate value"}}},
        {0x200E, {{"abc", "You have entered invalid rate value"}}},
        {0x200F, {{"abc", "You have entered invalid cost per use value"}}},
        {0x2001, {{"qqq", nullptr}}},
        {0x2003, {{"qqq", nullptr}}},
    };
    return table;
}

// Fields where any text is a value: names, notes, links, codes and the like, and the resource
// names of a task (a new name makes the resource).
const std::set<int> &freeTextFields() {
    static const std::set<int> fields{0x0003, 0x000D, 0x000E, 0x000F, 0x0010, 0x102A, 0x2004, 0x2005,
                                      0x2006, 0x2007, 0x2008, 0x2009, 0x200A, 0x200B};
    return fields;
}

// A new plan of ten tasks of a day and two resources with the case's sheet shown, every column of
// its table shown too (as the header's column menu shows them); null when it did not come up.
CBaseTableView *planSheet(PlanSession &session, const SheetCase &sheetCase) {
    if (!session.newPlan())
        return nullptr;
    session.addTasksOfADay(kTasks);
    IScheduleEngine &engine = *session.child()->document()->GetScheduleEngine();
    engine.insertResource(1)->SetName(QStringLiteral("Ann"));
    engine.insertResource(2)->SetName(QStringLiteral("Bob"));
    PlanSession::settle();
    if (!sheetCase.view.isNull() && !clickViewButton(session, sheetCase.view))
        return nullptr;
    CBaseTableView *sheet = shownSheet(session);
    if (!sheet)
        return nullptr;
    for (int column = 0; column < sheet->model()->columnCount(); ++column)
        sheet->showColumn(column);
    sheet->setFocus();
    PlanSession::settle();
    return sheet;
}

int firstEmptyRow(CBaseTableView &sheet) {
    int row = sheet.model()->rowCount();
    while (row > 0 && sheet.isEmptyRow(row - 1))
        --row;
    return row;
}

int fieldAt(CBaseTableView &sheet, int column) { return sheet.tableModel()->columnType(sheet.sourceColumn(column)); }

int columnOf(CBaseTableView &sheet, int field) {
    for (int column = 0; column < sheet.model()->columnCount(); ++column)
        if (fieldAt(sheet, column) == field)
            return column;
    return -1;
}

// The fields the sheet lets a user type into in an empty row, in column order.
std::vector<int> emptyRowFields(CBaseTableView &sheet) {
    std::vector<int> fields;
    const int row = firstEmptyRow(sheet) + 1;
    for (int column = 0; column < sheet.model()->columnCount(); ++column)
        if (sheet.model()->index(row, column).flags() & Qt::ItemIsEditable)
            fields.push_back(fieldAt(sheet, column));
    return fields;
}

void clickCell(CBaseTableView &sheet, const QModelIndex &cell) {
    sheet.scrollTo(cell);
    QTest::mouseClick(sheet.viewport(), Qt::LeftButton, Qt::NoModifier, sheet.visualRect(cell).center());
    PlanSession::settle();
}

// A click, a second one once no double click can come (the editor opens), the keys a fifth of a
// second later, one at a time where the focus is, then Return.
bool typeIntoCell(CBaseTableView &sheet, const QModelIndex &cell, const QString &text) {
    clickCell(sheet, cell);
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    clickCell(sheet, cell);
    if (!QTest::qWaitFor([&] { return sheet.openCellEditor() != nullptr; }, 3000))
        return false;
    QTest::qWait(200);
    for (const QChar c : text) {
        QTest::keyClicks(QApplication::focusWidget(), QString(c));
        QCoreApplication::processEvents();
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    PlanSession::settle();
    QTest::qWait(100);
    PlanSession::settle();
    return true;
}

QStringList resourceNames(PlanSession &session) {
    QStringList names;
    for (const IResource *resource : session.project().GetResourcesList())
        if (resource)
            names << QStringLiteral("%1 %2").arg(resource->GetNumber()).arg(resource->GetName());
    return names;
}

std::string planState(PlanSession &session) {
    return (PlanSession::planText(session.project()).join(QLatin1Char('\n')) + QStringLiteral("\nresources: ") +
            resourceNames(session).join(QLatin1Char(',')))
        .toStdString();
}

std::vector<std::string> boxTexts(PlanSession &session) {
    std::vector<std::string> texts;
    for (const CMessageBoxRequest &box : session.boxes.shown())
        texts.push_back(box.text.toStdString());
    return texts;
}

// The rows of the sheet that show an object.
std::vector<int> objectRows(CBaseTableView &sheet) {
    std::vector<int> rows;
    for (int row = 0; row < sheet.model()->rowCount(); ++row)
        if (!sheet.isEmptyRow(row))
            rows.push_back(row);
    return rows;
}

TEST(NoValueEmptyRowSession, TextThatIsNoValueOfItsColumnMakesNoRowAndIsRefusedInWords) {
    for (const SheetCase &sheetCase : kSheets) {
        std::vector<int> fields;
        {
            PlanSession probe;
            CBaseTableView *sheet = planSheet(probe, sheetCase);
            ASSERT_NE(sheet, nullptr) << sheetCase.name;
            fields = emptyRowFields(*sheet);
        }
        ASSERT_FALSE(fields.empty()) << sheetCase.name << ": no column to type into in an empty row";
        for (const int field : fields) {
            if (freeTextFields().count(field))
                continue;
            const auto known = noValues().find(field);
            if (known == noValues().end()) {
                ADD_FAILURE() << sheetCase.name << ": no text tried for field 0x" << std::hex << field;
                continue;
            }
            for (const NoValue &noValue : known->second) {
                SCOPED_TRACE(std::string(sheetCase.name) + ", field 0x" + QString::number(field, 16).toStdString() +
                             ", typed \"" + noValue.typed + "\"");
                PlanSession session;
                CBaseTableView *sheet = planSheet(session, sheetCase);
                ASSERT_NE(sheet, nullptr);
                // The second empty row below the plan.
                const QModelIndex cell = sheet->model()->index(firstEmptyRow(*sheet) + 1, columnOf(*sheet, field));
                ASSERT_TRUE(cell.isValid());
                const std::string before = planState(session);
                const std::vector<int> rows = objectRows(*sheet);
                const int steps = session.undoStack().count();

                ASSERT_TRUE(typeIntoCell(*sheet, cell, QString::fromLatin1(noValue.typed))) << "no editor opened";
                if (QWidget *editor = sheet->openCellEditor())
                    QTest::keyClick(editor, Qt::Key_Escape);
                PlanSession::settle();

                EXPECT_EQ(planState(session), before);
                EXPECT_EQ(objectRows(*sheet), rows) << "a row was made";
                EXPECT_EQ(session.undoStack().count(), steps);
                const std::string refusal = noValue.refusal ? noValue.refusal : noChoice(noValue.typed);
                const std::vector<std::string> said = boxTexts(session);
                EXPECT_TRUE(said.size() == 1 && said.front().rfind(refusal, 0) == 0)
                    << "said: " << ::testing::PrintToString(said) << "\nexpected one saying: " << refusal;
                if (sheetCase.view.isNull())
                    EXPECT_EQ(session.disagreement(), "");
                EXPECT_EQ(session.savedCopyDisagreement(session.dir.file(QStringLiteral("refused.kvt"))), "");
            }
        }
    }
}

// A value the column reads, typed the same way, makes the row's task or resource: one step, no
// word, the saved file as the plan.
TEST(NoValueEmptyRowSession, AValueOfTheColumnStillMakesTheRow) {
    struct Typed {
        const SheetCase &sheet;
        int field;
        const char *typed;
    };
    const Typed cases[] = {
        {kSheets[0], 0x0018, "2"},  {kSheets[0], 0x1028, "3"}, {kSheets[1], 0x0018, "3d"},
        {kSheets[2], 0x200C, "50"}, {kSheets[3], 0x0018, "2"}, {kSheets[4], 0x0003, "Dora"},
    };
    for (const Typed &typed : cases) {
        SCOPED_TRACE(std::string(typed.sheet.name) + ", typed \"" + typed.typed + "\"");
        PlanSession session;
        CBaseTableView *sheet = planSheet(session, typed.sheet);
        ASSERT_NE(sheet, nullptr);
        const QModelIndex cell = sheet->model()->index(firstEmptyRow(*sheet), columnOf(*sheet, typed.field));
        ASSERT_TRUE(cell.isValid());
        const std::string before = planState(session);
        const int steps = session.undoStack().count();

        ASSERT_TRUE(typeIntoCell(*sheet, cell, QString::fromLatin1(typed.typed)));

        EXPECT_NE(planState(session), before) << "the typed value made nothing";
        EXPECT_EQ(session.undoStack().count(), steps + 1);
        EXPECT_EQ(boxTexts(session), std::vector<std::string>{});
        if (typed.sheet.view.isNull())
            EXPECT_EQ(session.disagreement(), "");
        EXPECT_EQ(session.savedCopyDisagreement(session.dir.file(QStringLiteral("typed.kvt"))), "");
    }
}

// Text pasted into the empty rows below the plan takes the same check as text typed there: lines
// that are no duration make no task, each refused in words.
TEST(NoValueEmptyRowSession, PastedTextThatIsNoValueMakesNoRow) {
    for (const SheetCase &sheetCase : kSheets) {
        if (!sheetCase.tasks)
            continue;
        SCOPED_TRACE(sheetCase.name);
        PlanSession session;
        CBaseTableView *sheet = planSheet(session, sheetCase);
        ASSERT_NE(sheet, nullptr);
        const QModelIndex cell = sheet->model()->index(firstEmptyRow(*sheet) + 1, columnOf(*sheet, 0x0018));
        ASSERT_TRUE(cell.isValid());
        const std::string before = planState(session);
        const std::vector<int> rows = objectRows(*sheet);
        const int steps = session.undoStack().count();
        QApplication::clipboard()->setText(QStringLiteral("abc\n5x\n"));

        clickCell(*sheet, cell);
        QTest::qWait(200);
        session.key(Qt::Key_V, Qt::ControlModifier);
        PlanSession::settle();
        QTest::qWait(100);
        PlanSession::settle();

        EXPECT_EQ(planState(session), before);
        EXPECT_EQ(objectRows(*sheet), rows) << "a row was made";
        EXPECT_EQ(session.undoStack().count(), steps);
        EXPECT_EQ(boxTexts(session), std::vector<std::string>(2, kInvalidDuration));
        EXPECT_EQ(session.savedCopyDisagreement(session.dir.file(QStringLiteral("pasted.kvt"))), "");
    }
}

// --- the dated tables of Change Working Time ---------------------------------------------------

struct CalendarTableCase {
    const char *name;
    int tab;            // of the dialog's tab widget
    const char *table;  // the table's object name
    int column;         // 1 start, 2 finish
};

const CalendarTableCase kCalendarTables[] = {
    {"exceptions, start", 0, "tableExceptions", 1},
    {"exceptions, finish", 0, "tableExceptions", 2},
    {"work weeks, start", 1, "tableWorkWeeks", 1},
    {"work weeks, finish", 1, "tableWorkWeeks", 2},
};

// The first row of the table without a name: the blank row a new exception or work week is typed
// into.
int firstBlankRow(QTableView &table) {
    for (int row = 0; row < table.model()->rowCount(); ++row)
        if (table.model()->index(row, 0).data().toString().isEmpty())
            return row;
    return -1;
}

// A dialog table's cell typed into as a sheet's is: a click, a second one once no double click can
// come (the editor opens), the keys a fifth of a second later where the focus is, then Return.
void typeIntoDialogCell(QTableView &table, const QModelIndex &cell, const QString &text) {
    table.scrollTo(cell);
    const QPoint at = table.visualRect(cell).center();
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, at);
    PlanSession::settle();
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, at);
    QTest::qWait(200);
    for (const QChar c : text)
        QTest::keyClicks(QApplication::focusWidget(), QString(c));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    PlanSession::settle();
    QTest::qWait(100);
    PlanSession::settle();
}

std::string calendarState(PlanSession &session) {
    const ICalendar *calendar = session.project().GetProjectCalendar();
    if (!calendar)
        return "no calendar";
    return std::to_string(calendar->exceptions().size()) + " exceptions, " +
           std::to_string(calendar->workWeeks().size()) + " work weeks";
}

// Letters typed into the start or finish of a blank row in Change Working Time make no exception
// and no work week, and the date editor says why; OK then stores nothing.
TEST(NoValueEmptyRowSession, LettersInADateOfABlankCalendarRowMakeNothing) {
    for (const CalendarTableCase &tableCase : kCalendarTables) {
        SCOPED_TRACE(tableCase.name);
        PlanSession session;
        ASSERT_TRUE(session.newPlan());
        session.addTasksOfADay(kTasks);
        const std::string before = calendarState(session);
        const std::string plan = planState(session);
        const int steps = session.undoStack().count();
        ScriptedDialogs dialogs;
        std::string inDialog;
        dialogs.expect(QStringLiteral("calendarDialog"), [&](QDialog &dialog) {
            QApplication::setActiveWindow(&dialog);
            namedChild<QTabWidget>(&dialog, "tabWidget")->setCurrentIndex(tableCase.tab);
            PlanSession::settle();
            auto *table = namedChild<CTableView>(&dialog, tableCase.table);
            const int row = table ? firstBlankRow(*table) : -1;
            if (row < 0) {
                ADD_FAILURE() << "no blank row";
                return pressDialogButton(dialog, QDialogButtonBox::Cancel);
            }
            typeIntoDialogCell(*table, table->model()->index(row, tableCase.column), QStringLiteral("abc"));
            inDialog = calendarState(session);
            EXPECT_TRUE(table->model()->index(row, 0).data().toString().isEmpty()) << "the row was filled";
            return pressDialogButton(dialog, QDialogButtonBox::Ok);
        });
        session.action("action_Tools_ChangeWorkingTime")->trigger();
        PlanSession::settle();
        EXPECT_TRUE(dialogs.done());

        EXPECT_EQ(inDialog, before);
        EXPECT_EQ(calendarState(session), before);
        EXPECT_EQ(planState(session), plan);
        EXPECT_EQ(session.undoStack().count(), steps);
        const std::vector<std::string> said = boxTexts(session);
        EXPECT_TRUE(said.size() == 1 && said.front().rfind(kUnreadDate, 0) == 0)
            << "said: " << ::testing::PrintToString(said);
        EXPECT_EQ(session.savedCopyDisagreement(session.dir.file(QStringLiteral("calendar.kvt"))), "");
    }
}

// --- the cost rate tables of Resource Information -----------------------------------------------

struct RateCase {
    const char *name;
    int field;  // the column's field
    const char *refusal;
};

const RateCase kRateCases[] = {
    {"standard rate", CRateGroupModel::StandardRateColumnType, "You have entered invalid rate value"},
    {"overtime rate", CRateGroupModel::OvertimeRateColumnType, "You have entered invalid rate value"},
    {"cost per use", CRateGroupModel::CostPerUseColumnType, "You have entered invalid cost per use value"},
    {"effective start", CRateGroupModel::StartColumnType, "You have entered invalid date"},
};

// Letters typed into a blank row of a resource's cost rate table make no rate, and the field's
// words say why; OK then stores nothing.
TEST(NoValueEmptyRowSession, LettersInABlankCostRateRowMakeNoRate) {
    for (const RateCase &rateCase : kRateCases) {
        SCOPED_TRACE(rateCase.name);
        PlanSession session;
        CBaseTableView *sheet = planSheet(session, kSheets[2]);
        ASSERT_NE(sheet, nullptr);
        const QModelIndex ann = sheet->model()->index(0, columnOf(*sheet, ColumnType::Name));
        const std::string before = planState(session);
        const int steps = session.undoStack().count();
        clickCell(*sheet, ann);
        bool played = false;
        whenModal<CResourceInformationDlg>([&](CResourceInformationDlg *dialog) {
            played = true;
            QApplication::setActiveWindow(dialog);
            namedChild<QTabWidget>(dialog, "tabWidget")->setCurrentIndex(1);
            PlanSession::settle();
            auto *rates = namedChild<QTabWidget>(dialog, "rateGroupsTabWidget");
            auto *table = rates ? rates->currentWidget()->findChild<CRateGroupTableView *>() : nullptr;
            auto *model = table ? dynamic_cast<CRateGroupModel *>(table->model()) : nullptr;
            int column = -1;
            for (int c = 0; model && c < model->columnCount(); ++c)
                if (model->columnTypeAt(c) == rateCase.field)
                    column = c;
            if (!table || column < 0) {
                ADD_FAILURE() << "no rate table or no such column";
                dialog->reject();
                return;
            }
            // Row 0 is the resource's rate; row 1 is blank.
            typeIntoDialogCell(*table, table->model()->index(1, column), QStringLiteral("abc"));
            for (int c = 0; c < model->columnCount(); ++c)
                EXPECT_EQ(table->model()->index(1, c).data().toString(), QString()) << "a rate was made";
            auto *buttons = dialog->findChild<QDialogButtonBox *>();
            if (buttons && buttons->button(QDialogButtonBox::Ok))
                QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
            else
                dialog->reject();
        });
        QTest::mouseDClick(sheet->viewport(), Qt::LeftButton, {}, sheet->visualRect(ann).center());
        PlanSession::settle();
        EXPECT_TRUE(played);

        EXPECT_EQ(planState(session), before);
        EXPECT_EQ(session.undoStack().count(), steps);
        const std::vector<std::string> said = boxTexts(session);
        EXPECT_TRUE(said.size() == 1 && said.front().rfind(rateCase.refusal, 0) == 0)
            << "said: " << ::testing::PrintToString(said) << "\nexpected one saying: " << rateCase.refusal;
        EXPECT_EQ(session.savedCopyDisagreement(session.dir.file(QStringLiteral("rates.kvt"))), "");
    }
}

}  // namespace no_value_empty_row
