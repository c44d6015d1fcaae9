/*
 * Drives a plan window the way a user would, through row clicks, typed keys, menu entries and
 * scripted dialogs, and turns a project's state into text that can be compared. The driving
 * helpers work on the PlanSession passed in and settle it after a step that changes the window, so
 * that the next step sees the result. The text helpers read the project model directly, and the
 * saved-plan checks apply the same text function to the live project and to a copy loaded from the
 * saved file. Failure is reported by a false result, a marker or difference text, or a test
 * assertion.
 */
#include "tests/app/ProgressSession.h"

#include "app/mainwindow/MainWindowTools.h"
#include "app/mainwindow/MainWindowUi.h"
#include "dialogs/objects/AssignResourceDialogEx.h"
#include "dialogs/objects/ReplaceResourceDialog.h"
#include "engine/Document.h"
#include "fields/ColumnTypes.h"
#include "model/IAssignment.h"
#include "model/IProject.h"
#include "model/IResource.h"
#include "model/ITask.h"
#include "tests/views/sheet/SheetDocumentFixture.h"
#include "views/framework/document/MdiChild.h"
#include "views/sheet/gantt/BaseGanttSheetView.h"
#include "views/sheet/models/BaseTableModel.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

namespace kvt::test {

namespace {

QString dateText(const QDateTime &date) { return date.isValid() ? date.toString(Qt::ISODate) : QStringLiteral("-"); }

}  // namespace

// Writes a line for each task number from 1 up, skipping numbers that have no task. A half-done
// task might read "2 Dig 50%/40% actual 2024-01-01T08:00:00..- through 2024-01-02T12:00:00
// {Ann=14400s}", where the dash stands for a date that is not set.
QStringList progressText(IProject &project) {
    QStringList lines;
    for (int number = 1; number <= project.GetLastTaskNumber(); ++number) {
        ITask *task = project.GetTaskByNumber(number);
        if (!task)
            continue;
        QStringList worked;
        for (const IAssignment *assignment : task->GetAssignments())
            if (const IResource *resource = assignment ? assignment->GetResource() : nullptr)
                worked << QStringLiteral("%1=%2s").arg(resource->GetName()).arg(assignment->GetActualWork().value());
        // Sorting makes the line independent of the order in which the project holds its
        // assignments, so a reload that only reorders them is no difference.
        worked.sort();
        lines << QStringLiteral("%1 %2 %3%/%4% actual %5..%6 through %7 {%8}")
                     .arg(number)
                     .arg(task->GetName())
                     .arg(task->GetPercentComplete())
                     .arg(task->GetPercentWorkComplete())
                     .arg(dateText(task->GetActualStart()), dateText(task->GetActualFinish()),
                          dateText(task->GetProgressDate()), worked.join(QLatin1Char(',')));
    }
    return lines;
}

// An empty result means that the live and the reloaded texts agree; a failed save gives a message
// instead, so it can't pass for agreement. The save goes to the given path before anything is
// compared.
std::string savedTextDisagreement(PlanSession &session, const QString &path,
                                  const std::function<QStringList(IProject &)> &text) {
    if (!session.child()->saveTo(path))
        return "the plan was not saved";
    PlanSession::settle();
    const std::shared_ptr<CBaseDocument> fresh = sheetDocumentFromSql(path, QString());
    const QStringList live = text(session.project());
    const QStringList loaded = text(*fresh->GetProject());
    if (live == loaded)
        return {};
    return "live:\n  " + live.join(QStringLiteral("\n  ")).toStdString() + "\nloaded:\n  " +
           loaded.join(QStringLiteral("\n  ")).toStdString() + "\n";
}

std::string savedProgressDisagreement(PlanSession &session, const QString &path) {
    return savedTextDisagreement(session, path,
                                 [](IProject &project) { return PlanSession::planText(project) + progressText(project); });
}

// The duration goes into whichever cell Tab reaches from the name, so the sheet must show the
// duration column there. Ctrl+A comes first so that the typing replaces what the cell holds.
void typeTask(PlanSession &session, int row, const QString &name, const QString &duration) {
    session.typeInto(row, session.columnOf(ColumnType::Name), name, Qt::Key_Tab);
    session.key(Qt::Key_A, Qt::ControlModifier);
    session.typeHere(duration, Qt::Key_Return);
}

// The ASSERT macros leave only this function, so a caller that must stop after a failure has to
// check for it itself.
void recordProgress(PlanSession &session, int taskNumber, const char *command) {
    ITask *task = session.task(taskNumber);
    ASSERT_NE(task, nullptr);
    session.clickRowHeader(session.sheet()->modelRowOfTaskId(task->GetID()));
    // The command's enabled state is refreshed after the row is selected, because the check below
    // must reflect this selection.
    session.window().OnUpdateUIState();
    QAction *action = session.action(command);
    ASSERT_NE(action, nullptr) << command;
    ASSERT_TRUE(action->isEnabled()) << command;
    action->trigger();
    PlanSession::settle();
}

// Compares names without the mnemonic mark, so "&Entry" in the menu matches "Entry". The text is a
// copy, so removing the mark leaves the action as it was. Returns false if no entry matches.
bool showTable(PlanSession &session, const QString &name) {
    session.window().OnUpdateUIState();
    QMenu *tables = session.window().ui().menuViewTables;
    for (QAction *entry : tables->actions())
        if (entry->text().remove(QLatin1Char('&')) == name) {
            // The entry's menu (and what maps its entries) lives until the entry's signal is done.
            bool goneWhileTriggering = false;
            {
                // As the connection's context object, it cuts the connection at the end of this
                // block. An entry deleted later, while the session settles, is therefore not
                // counted.
                QObject triggering;  // the watch ends with it
                QObject::connect(entry, &QObject::destroyed, &triggering, [&] { goneWhileTriggering = true; });
                entry->trigger();
            }
            EXPECT_FALSE(goneWhileTriggering) << "the menu entry was deleted while it was triggered";
            PlanSession::settle();
            return true;
        }
    return false;
}

// A missing task gives the same marker as a missing column, so the marker alone doesn't tell which
// of the two was absent.
QString sheetText(PlanSession &session, int taskNumber, int fieldType) {
    const int column = session.columnOf(fieldType);
    ITask *task = session.task(taskNumber);
    if (column < 0 || !task)
        return QStringLiteral("<no column>");
    const int row = session.sheet()->modelRowOfTaskId(task->GetID());
    return session.sheet()->model()->index(row, column).data().toString();
}

namespace {

// Clicks the named resource's row in a table whose first column holds the names.
bool clickResource(QTableView *table, const QString &name) {
    QApplication::setActiveWindow(table->window());
    for (int row = 0; row < table->model()->rowCount(); ++row) {
        const QModelIndex cell = table->model()->index(row, 0);
        if (cell.data().toString() != name)
            continue;
        // Scrolling has to come before visualRect, which gives viewport coordinates: a row out of
        // view would put the click outside the viewport.
        table->scrollTo(cell);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, table->visualRect(cell).center());
        PlanSession::settle();
        return true;
    }
    return false;
}

}  // namespace

// True only if the replaced resource was found, the replace button was enabled and the new
// resource was found in the second dialog.
bool replaceResource(PlanSession &session, int taskNumber, const QString &replaced, const QString &by) {
    ITask *task = session.task(taskNumber);
    if (!task)
        return false;
    session.clickRowHeader(session.sheet()->modelRowOfTaskId(task->GetID()));
    QAction *command = session.action("action_Assign_Resources");
    if (!command || !command->isEnabled())
        return false;
    // Triggered only while unchecked, since triggering a checked command would toggle it off.
    if (!command->isChecked())
        command->trigger();
    PlanSession::settle();
    IAssignResourcesDialog *open = session.window().tools()->assignResourcesDialog();
    auto *window = open ? dynamic_cast<CAssignResourceDialogEx *>(open->dialog()) : nullptr;
    if (!window)
        return false;
    bool chosen = false;
    // Set before the button is clicked, as the click is what leads to it. It accepts even when the
    // name isn't found, so the outcome travels through "chosen".
    CAssignResourceDialogEx::setReplaceRunner([&](CReplaceResourceDialog &dialog) {
        dialog.show();
        PlanSession::settle();
        chosen = clickResource(dialog.resourcesView(), by);
        return int(QDialog::Accepted);
    });
    const bool clicked = clickResource(window->resourcesView(), replaced) && window->replaceButton()->isEnabled();
    if (clicked) {
        QTest::mouseClick(window->replaceButton(), Qt::LeftButton);
        PlanSession::settle();
    }
    // The runner holds references to this call's locals, so it must be taken out before returning.
    CAssignResourceDialogEx::setReplaceRunner({});
    window->reject();
    PlanSession::settle();
    return clicked && chosen;
}

// Names the exception in the first row, then sets the same start and end date in its details,
// which makes it a single day. The editor's handler is registered before the details button is
// clicked, so it is ready when the editor opens.
void typeDayOff(ScriptedDialogs &dialogs, QDialog &dialog, const QString &name, const QDate &day) {
    namedChild<QTabWidget>(&dialog, "tabWidget")->setCurrentIndex(0);
    PlanSession::settle();
    auto *exceptions = namedChild<QTableView>(&dialog, "tableExceptions");
    typeIntoTableCell(exceptions, 0, 0, name);
    dialogs.expect(QStringLiteral("CalendarExceptionEditDialog"), [day](QDialog &editor) {
        namedChild<QDateEdit>(&editor, "dateEditStartDate")->setDate(day);
        namedChild<QDateEdit>(&editor, "dateEditEndDate")->setDate(day);
        return pressDialogButton(editor, QDialogButtonBox::Ok);
    });
    // Makes the first row current again after the typing, so that the details button acts on the
    // exception just named.
    QTest::mouseClick(exceptions->viewport(), Qt::LeftButton, {},
                      exceptions->visualRect(exceptions->model()->index(0, 0)).center());
    clickButton(namedChild<QPushButton>(&dialog, "pushButtonDetails"));
}

bool addDayOff(PlanSession &session, const QString &name, const QDate &day) {
    ScriptedDialogs dialogs;
    // The handler registers a further expectation on the same object while it runs, so done() at
    // the end covers both the calendar dialog and the exception editor.
    dialogs.expect(QStringLiteral("calendarDialog"), [&](QDialog &dialog) {
        typeDayOff(dialogs, dialog, name, day);
        return pressDialogButton(dialog, QDialogButtonBox::Ok);
    });
    QAction *command = session.action("action_Tools_ChangeWorkingTime");
    if (!command || !command->isEnabled())
        return false;
    command->trigger();
    PlanSession::settle();
    return dialogs.done();
}

}  // namespace kvt::test
