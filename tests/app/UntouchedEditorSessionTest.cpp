// Cell editors of the sheets as a person meets them: an editor opened by a second click and left
// without a key writes nothing, however it is left, on every sheet of the views (no task or
// resource made in an empty row, no undo step, the saved file as before), while a typed value still
// lands. A click on one cell while many are selected selects that cell alone and opens no editor.

#include "tests/app/PlanSession.h"
#include "tests/app/UsageGridSession.h"

#include "engine/IDocument.h"
#include "engine/IScheduleEngine.h"
#include "fields/ColumnTypes.h"
#include "model/IProject.h"
#include "model/IResource.h"
#include "ui/ViewIds.h"
#include "views/framework/ViewGroup.h"
#include "views/framework/document/MdiChild.h"
#include "views/sheet/models/BaseTableModel.h"
#include "views/sheet/table/BaseTableView.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QTest>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <vector>

using namespace kvt::test;

namespace untouched_editor {

constexpr int kTasks = 3;

struct SheetCase {
    const char *name;
    QUuid view;               // the tool box's button; null for the Gantt view the plan opens in
    std::vector<int> fields;  // the cells tried in the empty row, by field type; the first one typed into
    const char *typed;        // what lands in the first of them
};

const std::vector<SheetCase> &sheetCases() {
    static const std::vector<SheetCase> cases{
        {"Gantt view", QUuid(), {ColumnType::Duration, 0x0016}, "2"},
        {"Task Sheet", ViewId::TaskSheetView, {ColumnType::Duration, 0x0016}, "2"},
        {"Resource Sheet", ViewId::ResourceSheetView, {0x200C, 0x200D}, "50"},
        {"Task Usage", ViewId::TaskUsageViewGroup, {ColumnType::Duration, 0x0016}, "2"},
        {"Resource Usage", ViewId::ResourceUsageViewGroup, {ColumnType::Name}, "Dora"},
    };
    return cases;
}

enum class Leave { ClickElsewhere, Tab, Return, Escape, Insert };

struct LeaveCase {
    const char *name;
    Leave way;
};

const LeaveCase kLeaves[] = {
    {"a click on another cell", Leave::ClickElsewhere},
    {"Tab", Leave::Tab},
    {"Return", Leave::Return},
    {"Escape", Leave::Escape},
    {"Insert", Leave::Insert},
};

// The sheet of the view shown now: the view itself or the left half of its group.
CBaseTableView *shownSheet(PlanSession &session) {
    QWidget *view = session.child()->activeView();
    if (auto *group = dynamic_cast<CViewGroup *>(view))
        return dynamic_cast<CBaseTableView *>(group->firstView());
    return dynamic_cast<CBaseTableView *>(view);
}

CBaseTableView *openSheet(PlanSession &session, const SheetCase &sheet) {
    if (!sheet.view.isNull() && !clickViewButton(session, sheet.view))
        return nullptr;
    CBaseTableView *table = shownSheet(session);
    if (table) {
        table->setFocus();
        PlanSession::settle();
    }
    return table;
}

// A plan of a few tasks and resources, as a test about something else than typing them has it.
void fillPlan(PlanSession &session) {
    session.addTasksOfADay(kTasks);
    IScheduleEngine &engine = *session.child()->document()->GetScheduleEngine();
    engine.insertResource(1)->SetName(QStringLiteral("Ann"));
    engine.insertResource(2)->SetName(QStringLiteral("Bob"));
    PlanSession::settle();
}

// The view column of the field, shown; -1 without one.
int columnOf(CBaseTableView &sheet, int field) {
    for (int column = 0; column < sheet.model()->columnCount(); ++column)
        if (sheet.tableModel()->columnType(sheet.sourceColumn(column)) == field && !sheet.isColumnHidden(column))
            return column;
    return -1;
}

// The first row below the sheet's objects.
int firstEmptyRow(CBaseTableView &sheet) {
    int row = sheet.model()->rowCount();
    while (row > 0 && sheet.isEmptyRow(row - 1))
        --row;
    return row;
}

void click(CBaseTableView &sheet, const QModelIndex &cell) {
    sheet.scrollTo(cell);
    QTest::mouseClick(sheet.viewport(), Qt::LeftButton, Qt::NoModifier, sheet.visualRect(cell).center());
    PlanSession::settle();
}

void keyHere(CBaseTableView &sheet, Qt::Key key) {
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : sheet.viewport(), key);
    PlanSession::settle();
}

// Opens the cell's editor as a person does: a click, then, once no double click can come, a
// second one; true when the editor came up.
bool openBySecondClick(CBaseTableView &sheet, const QModelIndex &cell) {
    click(sheet, cell);
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    click(sheet, cell);
    const bool opened = QTest::qWaitFor([&] { return sheet.openCellEditor() != nullptr; }, 3000);
    QTest::qWait(150);  // the user looks before the next key
    return opened;
}

QStringList resourceNames(PlanSession &session) {
    QStringList names;
    for (const IResource *resource : session.project().GetResourcesList())
        if (resource)
            names << resource->GetName();
    return names;
}

std::string planState(PlanSession &session) {
    return (PlanSession::planText(session.project()).join(QLatin1Char('\n')) + QStringLiteral("\nresources: ") +
            resourceNames(session).join(QLatin1Char(',')))
        .toStdString();
}

std::string boxTexts(PlanSession &session) {
    QStringList texts;
    for (const CMessageBoxRequest &box : session.boxes.shown())
        texts << box.text;
    return texts.join(QLatin1Char('\n')).toStdString();
}

TEST(UntouchedEditorSession, AnEditorLeftUntouchedWritesNothingOnEverySheet) {
    for (const SheetCase &sheetCase : sheetCases()) {
        for (const int field : sheetCase.fields) {
            for (const LeaveCase &leave : kLeaves) {
                SCOPED_TRACE(std::string(sheetCase.name) + ", field " + std::to_string(field) + ", left by " +
                             leave.name);
                PlanSession session;
                ASSERT_TRUE(session.newPlan());
                fillPlan(session);
                CBaseTableView *sheet = openSheet(session, sheetCase);
                ASSERT_NE(sheet, nullptr);
                const int column = columnOf(*sheet, field);
                ASSERT_GE(column, 0) << "the sheet shows no such column";
                const int row = firstEmptyRow(*sheet);
                const QModelIndex cell = sheet->model()->index(row, column);
                ASSERT_TRUE(cell.isValid()) << "the sheet has no empty row";
                const std::string before = planState(session);
                const int steps = session.undoStack().count();
                const int stepIndex = session.undoStack().index();

                ASSERT_TRUE(openBySecondClick(*sheet, cell)) << "no editor opened";
                switch (leave.way) {
                case Leave::ClickElsewhere:
                    click(*sheet, sheet->model()->index(0, columnOf(*sheet, ColumnType::Name)));
                    break;
                case Leave::Tab:
                    keyHere(*sheet, Qt::Key_Tab);
                    break;
                case Leave::Return:
                    keyHere(*sheet, Qt::Key_Return);
                    break;
                case Leave::Escape:
                    keyHere(*sheet, Qt::Key_Escape);
                    break;
                case Leave::Insert:
                    session.key(Qt::Key_Insert);
                    break;
                }
                // An editor the way of leaving opened in the next cell is left with Escape.
                QTest::qWait(QApplication::doubleClickInterval() + 100);
                PlanSession::settle();
                if (QWidget *editor = sheet->openCellEditor())
                    QTest::keyClick(editor, Qt::Key_Escape);
                PlanSession::settle();

                EXPECT_EQ(planState(session), before);
                if (leave.way != Leave::Insert) {
                    EXPECT_EQ(session.undoStack().count(), steps);
                    EXPECT_EQ(session.undoStack().index(), stepIndex);
                }
                EXPECT_EQ(boxTexts(session), "");
                EXPECT_EQ(session.savedCopyDisagreement(session.dir.file(QStringLiteral("left.kvt"))), "");
            }
        }
    }
}

TEST(UntouchedEditorSession, ATypedValueInAnEmptyRowStillLandsOnEverySheet) {
    for (const SheetCase &sheetCase : sheetCases()) {
        SCOPED_TRACE(sheetCase.name);
        PlanSession session;
        ASSERT_TRUE(session.newPlan());
        fillPlan(session);
        CBaseTableView *sheet = openSheet(session, sheetCase);
        ASSERT_NE(sheet, nullptr);
        const int column = columnOf(*sheet, sheetCase.fields.front());
        ASSERT_GE(column, 0);
        const int row = firstEmptyRow(*sheet);
        const QModelIndex cell = sheet->model()->index(row, column);
        ASSERT_TRUE(cell.isValid());
        const std::string before = planState(session);
        const int steps = session.undoStack().count();

        ASSERT_TRUE(openBySecondClick(*sheet, cell));
        for (const QChar c : QString::fromLatin1(sheetCase.typed)) {
            QTest::keyClicks(QApplication::focusWidget(), QString(c));
            QCoreApplication::processEvents();
        }
        keyHere(*sheet, Qt::Key_Return);
        PlanSession::settle();

        EXPECT_NE(planState(session), before) << "the typed value made nothing";
        EXPECT_FALSE(sheet->isEmptyRow(row)) << "the row stays empty";
        EXPECT_EQ(session.undoStack().count(), steps + 1);
        EXPECT_EQ(session.savedCopyDisagreement(session.dir.file(QStringLiteral("typed.kvt"))), "");
    }
}

// Click a task's name, Ctrl+A, then click one cell: that cell alone is selected and no editor
// opens; Insert then inserts one row, and its Start cell's editor shows no refusal of a start.
TEST(UntouchedEditorSession, AClickAfterSelectAllSelectsThatCellAlone) {
    for (const SheetCase &sheetCase : sheetCases()) {
        SCOPED_TRACE(sheetCase.name);
        PlanSession session;
        ASSERT_TRUE(session.newPlan());
        fillPlan(session);
        CBaseTableView *sheet = openSheet(session, sheetCase);
        ASSERT_NE(sheet, nullptr);
        const int name = columnOf(*sheet, ColumnType::Name);
        const int other = columnOf(*sheet, sheetCase.fields.front());
        ASSERT_GE(name, 0);
        ASSERT_GE(other, 0);
        const std::string before = planState(session);

        click(*sheet, sheet->model()->index(0, name));
        QTest::qWait(150);
        session.key(Qt::Key_A, Qt::ControlModifier);
        ASSERT_GT(sheet->selectionModel()->selectedIndexes().size(), 1) << "Ctrl+A selected nothing more";
        QTest::qWait(QApplication::doubleClickInterval() + 100);
        const QModelIndex cell = sheet->model()->index(1, other);
        click(*sheet, cell);
        QTest::qWait(QApplication::doubleClickInterval() + 200);
        PlanSession::settle();

        EXPECT_EQ(sheet->openCellEditor(), nullptr) << "the click opened an editor";
        EXPECT_EQ(sheet->selectionModel()->selectedIndexes(), QModelIndexList{cell});
        EXPECT_EQ(sheet->currentIndex(), cell);
        EXPECT_EQ(planState(session), before);

        // Insert makes at most one row where the cell is, not one for every row of the sheet.
        const int filled = firstEmptyRow(*sheet);
        QTest::qWait(150);
        session.key(Qt::Key_Insert);
        EXPECT_LE(firstEmptyRow(*sheet), filled + 1) << "more than one row inserted";
        EXPECT_FALSE(sheet->isEmptyRow(2)) << "more than one row inserted";
        EXPECT_EQ(boxTexts(session), "");
        EXPECT_EQ(session.savedCopyDisagreement(session.dir.file(QStringLiteral("inserted.kvt"))), "");
    }
}

}  // namespace untouched_editor
