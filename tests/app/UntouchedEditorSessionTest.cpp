// Cell editors of the sheets as a person meets them: an editor opened by a second click and left
// without a key writes nothing, however it is left, on every sheet of the views (no task or
// resource made in an empty row, no undo step, the saved file as before), while a typed value still
// lands. A click on one cell while many are selected selects that cell alone and opens no editor.
// The time-phased grids of the usage views keep the same rule for their cell editors, opened by a
// double click or F2. Ctrl+A then Insert makes as many rows as the selection holds of the plan, not
// one for every empty row below it.

#include "tests/app/PlanSession.h"
#include "tests/app/ProgressSession.h"
#include "tests/app/UsageGridSession.h"

#include "engine/IDocument.h"
#include "engine/IScheduleEngine.h"
#include "fields/ColumnTypes.h"
#include "model/IAssignment.h"
#include "model/ICalendar.h"
#include "model/IProject.h"
#include "model/IResource.h"
#include "model/ITask.h"
#include "ui/ViewIds.h"
#include "views/framework/ViewGroup.h"
#include "views/framework/document/MdiChild.h"
#include "views/sheet/models/BaseTableModel.h"
#include "views/sheet/table/BaseTableView.h"
#include "views/timephased/BaseUsageTimesModel.h"
#include "views/timephased/BaseUsageTimesView.h"
#include "views/timephased/BaseUsageView.h"

#include <QApplication>
#include <QDate>
#include <QDateTime>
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

// A new plan of a few tasks and resources with the case's sheet shown; null when either did not
// come up.
CBaseTableView *filledSheet(PlanSession &session, const SheetCase &sheetCase) {
    if (!session.newPlan())
        return nullptr;
    fillPlan(session);
    return openSheet(session, sheetCase);
}

// The field's cell in the first row below the sheet's objects; invalid when the sheet shows no
// such column or no empty row.
QModelIndex emptyRowCell(CBaseTableView &sheet, int field) {
    const int column = columnOf(sheet, field);
    return column < 0 ? QModelIndex() : sheet.model()->index(firstEmptyRow(sheet), column);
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
                CBaseTableView *sheet = filledSheet(session, sheetCase);
                ASSERT_NE(sheet, nullptr);
                const QModelIndex cell = emptyRowCell(*sheet, field);
                ASSERT_TRUE(cell.isValid()) << "the sheet shows no such column or no empty row";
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
        CBaseTableView *sheet = filledSheet(session, sheetCase);
        ASSERT_NE(sheet, nullptr);
        const QModelIndex cell = emptyRowCell(*sheet, sheetCase.fields.front());
        ASSERT_TRUE(cell.isValid()) << "the sheet shows no such column or no empty row";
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
        EXPECT_FALSE(sheet->isEmptyRow(cell.row())) << "the row stays empty";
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
        CBaseTableView *sheet = filledSheet(session, sheetCase);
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

// Click a name, Ctrl+A, then Insert with no click between: Ctrl+A selects every row of the sheet,
// the empty rows below the plan with them, and Insert makes one row for every task or resource
// selected (blank rows above them, the plan moved down by that many), one undo step; the saved
// file keeps no more.
TEST(UntouchedEditorSession, InsertAfterSelectAllMakesARowForEachObjectSelected) {
    for (const SheetCase &sheetCase : sheetCases()) {
        if (sheetCase.view == ViewId::TaskUsageViewGroup || sheetCase.view == ViewId::ResourceUsageViewGroup)
            continue;  // their rows are tasks and assignments: Insert there is not about this
        SCOPED_TRACE(sheetCase.name);
        PlanSession session;
        CBaseTableView *sheet = filledSheet(session, sheetCase);
        ASSERT_NE(sheet, nullptr);
        const int name = columnOf(*sheet, ColumnType::Name);
        ASSERT_GE(name, 0);
        const int end = firstEmptyRow(*sheet);
        const int rows = sheet->model()->rowCount();
        ASSERT_GT(rows, end + 10) << "the sheet shows no empty rows below the plan";
        const int steps = session.undoStack().count();
        auto objectRows = [&] {
            std::vector<int> found;
            for (int row = 0; row < sheet->model()->rowCount(); ++row)
                if (!sheet->isEmptyRow(row))
                    found.push_back(row);
            return found;
        };
        const std::vector<int> before = objectRows();

        click(*sheet, sheet->model()->index(before.front(), name));
        QTest::qWait(150);
        session.key(Qt::Key_A, Qt::ControlModifier);
        ASSERT_TRUE(sheet->selectionModel()->isSelected(sheet->model()->index(rows - 1, name)))
            << "Ctrl+A left the empty rows below the plan out";
        int selected = 0;
        for (const int row : before)
            selected += sheet->selectionModel()->isSelected(sheet->model()->index(row, name)) ? 1 : 0;
        ASSERT_EQ(selected, int(before.size())) << "Ctrl+A left objects out";
        QTest::qWait(150);
        session.key(Qt::Key_Insert);
        PlanSession::settle();

        // Every object moved down by the number of objects selected, blank rows where they were.
        std::vector<int> expected = before;
        for (int &row : expected)
            row += selected;
        EXPECT_EQ(objectRows(), expected) << "not one row inserted for each selected object";
        EXPECT_EQ(firstEmptyRow(*sheet), end + selected);
        EXPECT_EQ(session.undoStack().count(), steps + 1);
        EXPECT_EQ(boxTexts(session), "");
        EXPECT_EQ(session.savedCopyDisagreement(session.dir.file(QStringLiteral("inserted.kvt"))), "");
    }
}

// --- the time-phased grids of the usage views --------------------------------------------------

struct GridGroup {
    const char *name;
    QUuid id;
};

const GridGroup kGridGroups[] = {{"Task Usage", ViewId::TaskUsageViewGroup},
                                 {"Resource Usage", ViewId::ResourceUsageViewGroup}};

// The cells tried: a day whose work shows rounded (20 minutes shown as 0.33h) and an empty day of
// the assignment, both open to edits.
struct GridCell {
    const char *name;
    int dayAfterStart;  // working days after the task's start
};

const GridCell kGridCells[] = {{"a day of 0.33h", 0}, {"an empty day", 1}};

enum class GridOpen { DoubleClick, F2 };

struct GridOpenCase {
    const char *name;
    GridOpen way;
};

const GridOpenCase kGridOpens[] = {{"a double click", GridOpen::DoubleClick}, {"F2", GridOpen::F2}};

enum class GridLeave { ClickElsewhere, ClickSheet, Tab, Return, Escape };

struct GridLeaveCase {
    const char *name;
    GridLeave way;
};

const GridLeaveCase kGridLeaves[] = {
    {"a click on another grid cell", GridLeave::ClickElsewhere},
    {"a click on the usage sheet (the focus gone)", GridLeave::ClickSheet},
    {"Tab", GridLeave::Tab},
    {"Return", GridLeave::Return},
    {"Escape", GridLeave::Escape},
};

// The plan and, to the second, every assignment's work and dates.
QStringList workLines(IProject &project) {
    QStringList lines = PlanSession::planText(project);
    for (ITask *task : project.GetTasks())
        for (const IAssignment *assignment : task->GetAssignments())
            lines << QStringLiteral("%1: work %2 s, %3 to %4")
                         .arg(task->GetName())
                         .arg(assignment->GetWork().value())
                         .arg(assignment->GetStart().toString(Qt::ISODate), assignment->GetFinish().toString(Qt::ISODate));
    return lines;
}

std::string workText(IProject &project) { return workLines(project).join(QLatin1Char('\n')).toStdString(); }

QWidget *openGridEditor(CBaseUsageTimesView &grid) {
    for (QWidget *child : grid.viewport()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (child->isVisible())
            return child;
    return nullptr;
}

// Opens the grid cell's editor as a person does; true when it came up.
bool openGridCell(CBaseUsageTimesView &grid, const QModelIndex &cell, GridOpen way) {
    grid.scrollTo(cell);
    const QPoint at = grid.visualRect(cell).center();
    if (way == GridOpen::DoubleClick) {
        // A double click as the window system delivers it: press, release, press, double click,
        // release.
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, at);
    } else {
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, at);
        PlanSession::settle();
        QTest::qWait(150);
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : grid.viewport(), Qt::Key_F2);
    }
    const bool opened = QTest::qWaitFor([&] { return openGridEditor(grid) != nullptr; }, 3000);
    QTest::qWait(150);  // the user looks before the next key
    return opened;
}

// A plan typed in the program: "Dig", 20 minutes of Ann's work, then a three-day task.
void typeGridPlan(PlanSession &session) {
    typeTask(session, 1, QStringLiteral("Dig"), QStringLiteral("20m"));
    session.typeInto(1, session.columnOf(kResourceNamesColumn), QStringLiteral("Ann"), Qt::Key_Return);
    typeTask(session, 2, QStringLiteral("Fill"), QStringLiteral("3"));
    PlanSession::settle();
}

TEST(UntouchedEditorSession, AGridEditorLeftUntouchedWritesNothing) {
    for (const GridGroup &group : kGridGroups) {
        SCOPED_TRACE(group.name);
        PlanSession session;
        ASSERT_TRUE(session.newPlan());
        typeGridPlan(session);
        ITask *dig = session.task(1);
        ASSERT_TRUE(dig && dig->GetAssignments().size() == 1);
        const DBOID assignment = dig->GetAssignments().first()->GetID();
        CViewGroup *views = openViewGroup(session, group.id);
        ASSERT_NE(views, nullptr);
        auto *sheet = dynamic_cast<CBaseUsageView *>(views->firstView());
        auto *grid = dynamic_cast<CBaseUsageTimesView *>(views->secondView());
        ASSERT_TRUE(sheet && grid);
        ASSERT_TRUE(session.child()->saveTo(session.dir.file(QStringLiteral("grid.kvt"))));
        PlanSession::settle();
        ASSERT_FALSE(session.child()->isWindowModified());
        const std::string before = workText(session.project());
        const int steps = session.undoStack().count();
        const int stepIndex = session.undoStack().index();

        for (const GridCell &gridCell : kGridCells) {
            for (const GridOpenCase &open : kGridOpens) {
                for (const GridLeaveCase &leave : kGridLeaves) {
                    SCOPED_TRACE(std::string(gridCell.name) + ", opened by " + open.name + ", left by " + leave.name);
                    const QModelIndex cell =
                        workCellOf(*sheet, *grid, assignment, workingDayOf(*dig, gridCell.dayAfterStart));
                    ASSERT_TRUE(cell.isValid());
                    ASSERT_TRUE(cell.flags() & Qt::ItemIsEditable);
                    ASSERT_EQ(cell.data().toString(), gridCell.dayAfterStart == 0 ? QStringLiteral("0.33h") : QString());

                    ASSERT_TRUE(openGridCell(*grid, cell, open.way)) << "no editor opened";
                    switch (leave.way) {
                    case GridLeave::ClickElsewhere: {
                        const QModelIndex other = grid->model()->index(cell.row(), cell.column() + 3);
                        grid->scrollTo(other);
                        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                                          grid->visualRect(other).center());
                        break;
                    }
                    case GridLeave::ClickSheet: {
                        const QModelIndex name = sheet->model()->index(0, columnOf(*sheet, ColumnType::Name));
                        QTest::mouseClick(sheet->viewport(), Qt::LeftButton, Qt::NoModifier,
                                          sheet->visualRect(name).center());
                        break;
                    }
                    case GridLeave::Tab:
                        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                        break;
                    case GridLeave::Return:
                        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                        break;
                    case GridLeave::Escape:
                        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                        break;
                    }
                    PlanSession::settle();
                    // An editor Tab opened in the next cell is left with Escape.
                    if (QWidget *editor = openGridEditor(*grid))
                        QTest::keyClick(editor->focusProxy() ? editor->focusProxy() : editor, Qt::Key_Escape);
                    PlanSession::settle();
                    EXPECT_EQ(openGridEditor(*grid), nullptr) << "an editor stays open";

                    EXPECT_EQ(workText(session.project()), before);
                    EXPECT_EQ(session.undoStack().count(), steps);
                    EXPECT_EQ(session.undoStack().index(), stepIndex);
                    EXPECT_FALSE(session.child()->isWindowModified()) << "the plan is marked changed";
                    EXPECT_EQ(boxTexts(session), "");
                    session.boxes.sink->shown.clear();
                    grid->setFocus();
                    PlanSession::settle();
                }
            }
        }
        EXPECT_EQ(savedTextDisagreement(session, session.dir.file(QStringLiteral("left.kvt")), workLines), "");
    }
}

// Hours typed into an editor opened by a double click or F2 land: that day's work, one undo step.
TEST(UntouchedEditorSession, WorkTypedIntoAGridEditorStillLands) {
    for (const GridGroup &group : kGridGroups) {
        for (const GridOpenCase &open : kGridOpens) {
            SCOPED_TRACE(std::string(group.name) + ", opened by " + open.name);
            PlanSession session;
            ASSERT_TRUE(session.newPlan());
            typeGridPlan(session);
            ITask *dig = session.task(1);
            ASSERT_TRUE(dig && dig->GetAssignments().size() == 1);
            IAssignment *ann = dig->GetAssignments().first();
            const DBOID assignment = ann->GetID();
            CViewGroup *views = openViewGroup(session, group.id);
            ASSERT_NE(views, nullptr);
            auto *sheet = dynamic_cast<CBaseUsageView *>(views->firstView());
            auto *grid = dynamic_cast<CBaseUsageTimesView *>(views->secondView());
            ASSERT_TRUE(sheet && grid);
            const QDate day = workingDayOf(*dig, 1);
            const QModelIndex cell = workCellOf(*sheet, *grid, assignment, day);
            ASSERT_TRUE(cell.isValid());
            const int steps = session.undoStack().count();

            ASSERT_TRUE(openGridCell(*grid, cell, open.way));
            for (const QChar c : QStringLiteral("2h")) {
                QTest::keyClicks(QApplication::focusWidget(), QString(c));
                QCoreApplication::processEvents();
            }
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            PlanSession::settle();

            EXPECT_EQ(workCellOf(*sheet, *grid, assignment, day).data().toString(), QStringLiteral("2.00h"));
            EXPECT_EQ(ann->GetWork().value(), 20 * 60 + 2 * 3600);
            EXPECT_EQ(session.undoStack().count(), steps + 1);
            EXPECT_EQ(session.undoStack().undoText(), QStringLiteral("Edit Work"));
            EXPECT_EQ(boxTexts(session), "");
            EXPECT_EQ(savedTextDisagreement(session, session.dir.file(QStringLiteral("typed.kvt")), workLines), "");
        }
    }
}

}  // namespace untouched_editor
