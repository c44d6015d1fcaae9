// What a user types into a dialog's table right after a click lands whole, in every editable table
// of the dialogs (and in the network diagram's box), on the real main window with each dialog
// running its own event loop: a click on the cell already selected, the keys 150 ms later (within
// the double-click time), Return. The value is kept whole, the dialog stays open (Return ends the
// edit, not the dialog), and a click on the cell with nothing typed still opens its editor.

#include "tests/app/PlanSession.h"
#include "tests/app/ScriptedDialogs.h"
#include "tests/dialogs/fields/DialogDriver.h"

#include "app/mainwindow/MainWindowToolBox.h"
#include "app/mainwindow/MainWindowTools.h"
#include "dialogs/fields/CustomFieldsDialog.h"
#include "dialogs/fields/GraphIndicatorsDlg.h"
#include "dialogs/fields/LookupTableDlg.h"
#include "dialogs/objects/AssignResourceDialogEx.h"
#include "dialogs/objects/AssignResourceTableModelEx.h"
#include "dialogs/objects/RateGroupTableView.h"
#include "dialogs/objects/ReplaceResourceDialog.h"
#include "dialogs/objects/ReplaceResourceMdl.h"
#include "dialogs/objects/ResourceInformationDlg.h"
#include "dialogs/settings/LevelingDialog.h"
#include "dialogs/settings/SettingsDialogRunner.h"
#include "dialogs/settings/TableView.h"
#include "engine/IDocument.h"
#include "engine/IScheduleEngine.h"
#include "fields/ColumnTypes.h"
#include "model/ICalendar.h"
#include "model/IProject.h"
#include "model/IResource.h"
#include "model/ITask.h"
#include "storage/GlobalConfig.h"
#include "views/framework/document/MdiChild.h"
#include "ui/ViewIds.h"
#include "views/network/NetworkGraphTaskItem.h"
#include "views/network/NetworkTaskScene.h"
#include "views/network/NetworkTaskView.h"
#include "views/sheet/models/BaseTableModel.h"
#include "views/sheet/resource/ResourceSheetView.h"
#include "widgets/ToolButtonEx.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QGraphicsView>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>

using namespace kvt::test;

namespace {

// What one row of the table saw: the cell's text after Return, and whether the dialog was open.
struct Typed {
    // Stays empty when a play stops before its edit, so the comparison with the expected text
    // fails as well.
    QString landed;
    // Read straight after Return and before the play closes the dialog itself; read later, it
    // would be false even for a correct edit.
    bool dialogOpen = false;
    // Set inside the dialog's own callback in the plays that run one, which tells a dialog that
    // did not open from one that lost keys.
    bool played = false;
};

// Each key goes where the keyboard focus is, as a person's keys do.
void typeWhereTheFocusIs(const QString &text) {
    // The focus is looked up again for each character, because the first key can open an editor
    // that takes it. With "12", the "1" may go to the table and the "2" to the new editor.
    for (const QChar c : text) {
        QWidget *focus = QApplication::focusWidget();
        // A failed ASSERT leaves only this helper; the calling play goes on, so its dialog still
        // gets closed.
        ASSERT_NE(focus, nullptr);
        QTest::keyClicks(focus, QString(c));
    }
    QWidget *focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, Qt::Key_Return);
    PlanSession::settle();
}

// A click on the cell of a table, a second one on it a moment later (now the cell selected), then
// the text typed 150 ms after that click, within the double-click time, and Return.
void clickTwiceAndType(QAbstractItemView *table, const QModelIndex &cell, const QString &text) {
    // Scrolling comes first because the cell's rectangle is in viewport coordinates: a point taken
    // earlier would be wrong once the table had moved.
    table->scrollTo(cell);
    const QPoint at = table->visualRect(cell).center();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
    PlanSession::settle();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
    // The wait runs the event loop, unlike a plain sleep, so a delayed editor timer started by the
    // click can fire during it, just as it could under a person's hands.
    QTest::qWait(150);
    typeWhereTheFocusIs(text);
}

// Runs the settings dialogs (Change Working Time and its editors) in their own modal loops, the
// user's part played in that loop by the dialog's form name.
class OwnLoopRunner {
public:
    // The map is copied into the runner, but the plays in it refer to the caller's locals. The
    // runner object must therefore end before those locals do, and its destructor takes the
    // function out again.
    explicit OwnLoopRunner(std::map<QString, std::function<void(QDialog &)>> plays) {
        setSettingsDialogRunner([plays](QDialog &dialog) {
            // Queued before exec(), so it fires inside the dialog's own loop. Tying it to the
            // dialog drops the call if the dialog is destroyed first.
            QTimer::singleShot(0, &dialog, [&dialog, plays] {
                QApplication::setActiveWindow(&dialog);
                PlanSession::settle();
                // One runner can serve nested dialogs: an editor opened by a click in the first
                // dialog's play comes through here again and is found by its own form name.
                const auto play = plays.find(dialog.objectName());
                if (play != plays.end())
                    play->second(dialog);
                else
                    ADD_FAILURE() << "unexpected dialog " << dialog.objectName().toStdString();
                // Without this a dialog still open after its play, or one with no play, would keep
                // exec() from returning and the test would hang.
                if (dialog.isVisible())
                    dialog.reject();
            });
            return dialog.exec();
        });
    }
    ~OwnLoopRunner() { setSettingsDialogRunner({}); }
};

// A time as the shifts tables hold it, "7:30".
QString shownTime(const QModelIndex &cell) {
    // "H" writes the hour without a leading zero, so half past seven reads "7:30" and not "07:30".
    // A cell without a valid time gives an empty text, which matches no expected value.
    return cell.data().toTime().toString(QStringLiteral("H:mm"));
}

IResource *resourceNamed(IProject &project, const QString &name) {
    for (IResource *resource : project.GetResourcesList())
        if (resource && resource->GetName() == name)
            return resource;
    return nullptr;
}

// Tasks typed into the sheet, each given Ann at 100 %.
void tasksForAnn(PlanSession &session, const QStringList &names) {
    // Rows are counted from 1, and the assignment loop below relies on the names in rows 1, 2 and
    // 3 becoming tasks 1, 2 and 3.
    const int nameColumn = session.columnOf(ColumnType::Name);
    int row = 1;
    for (const QString &name : names) {
        // Tab ends the edit of the name and moves on to a neighbouring cell; the next two lines
        // type into wherever it has led, so this step depends on the order of the columns.
        session.typeInto(row++, nameColumn, name, Qt::Key_Tab);
        session.key(Qt::Key_A, Qt::ControlModifier);
        session.typeHere(QStringLiteral("2"), Qt::Key_Return);
    }
    IResource *ann = session.child()->document()->GetScheduleEngine()->insertResource(1);
    ann->SetName(QStringLiteral("Ann"));
    // Three tasks at 100 % ask 300 % of one person wherever they overlap, which gives the
    // levelling something to resolve.
    for (int number = 1; number <= names.size(); ++number)
        session.task(number)->AssignResource(ann->GetID(), QString(), 100.0);
    PlanSession::settle();
}

// The Assign Resources window of the plan, with the resources typed into its blank rows.
CAssignResourceDialogEx *assignWindow(PlanSession &session, const QStringList &resources) {
    // The window works on the selected task, so one is typed and its row selected before the
    // window is opened.
    session.typeInto(1, session.columnOf(ColumnType::Name), QStringLiteral("Design"), Qt::Key_Return);
    session.clickRowHeader(1);
    QAction *action = session.action("action_Assign_Resources");
    if (!action || !action->isEnabled())
        return nullptr;
    // The action is a toggle: triggering it while it is checked would close the window instead of
    // opening it.
    if (!action->isChecked())
        action->trigger();
    PlanSession::settle();
    IAssignResourcesDialog *open = session.window().tools()->assignResourcesDialog();
    auto *window = open ? dynamic_cast<CAssignResourceDialogEx *>(open->dialog()) : nullptr;
    if (!window)
        return nullptr;
    // The keys below go to the application's focus widget, which has to lie in this window and not
    // in the main one.
    QApplication::setActiveWindow(window);
    QTableView *table = window->resourcesView();
    int row = 0;
    for (const QString &name : resources) {
        // Names fill the rows from the top, the first into row 0 and the second into row 1. The
        // index is fetched anew for each, as the name before it may have changed the model.
        const QModelIndex cell = window->proxyModel()->index(row++, CAssignResourceTableModelEx::NameColumn);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(cell).center());
        PlanSession::settle();
        typeWhereTheFocusIs(name);
    }
    return window;
}

// Looks in the first column only and gives -1 when the name is missing, which callers must test
// before making an index from the row.
int rowNamed(QAbstractItemModel *model, const QString &name) {
    for (int row = 0; row < model->rowCount(); ++row)
        if (model->index(row, 0).data().toString() == name)
            return row;
    return -1;
}

using Play = std::function<void(PlanSession &, Typed &)>;

// A play opens its table, types, fills in the Typed it is given and closes what it opened. It must
// be finished with both references when it returns, as they belong to one turn of the loop at the
// end.
struct TableCase {
    const char *table;
    Play play;
    const char *landed;  // the cell's text afterwards
};

}  // namespace

TEST(DialogTablesTypingSession, KeysTypedRightAfterAClickLandWholeAndReturnEndsOnlyTheEdit) {
    // With no stored value this reads as 3, so the restore below then writes 3.
    const QVariant levelingMode = CGlobalConfig::instance().GetProperty(QStringLiteral("@leveling_calculation"), 3);
    // The pointer is null but its deleter still runs when the scope ends, which makes it a guard
    // that works after a failed ASSERT too. The mode is captured by value, as it was before the
    // cases changed it.
    const std::shared_ptr<void> restore(nullptr, [levelingMode](void *) {
        CGlobalConfig::instance().SetProperty(QStringLiteral("@leveling_calculation"), levelingMode);
        CAssignResourceDialogEx::setReplaceRunner({});
    });

    const TableCase cases[] = {
        {"Change Working Time, exceptions",
         [](PlanSession &session, Typed &typed) {
             // Installed before the action is triggered and alive until the trigger returns, which
             // is after the dialog has closed.
             OwnLoopRunner runner({{QStringLiteral("calendarDialog"), [&](QDialog &dialog) {
                 typed.played = true;
                 namedChild<QTabWidget>(&dialog, "tabWidget")->setCurrentIndex(0);
                 PlanSession::settle();
                 auto *table = namedChild<CTableView>(&dialog, "tableExceptions");
                 // Typing a name into the blank first row creates the exception whose start is
                 // edited next.
                 typeIntoTableCell(table, 0, 0, QStringLiteral("Holiday"));
                 // The row typed is the selected one: its start clicked, the date typed at once.
                 const QModelIndex start = table->model()->index(0, 1);
                 QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(start).center());
                 QTest::qWait(150);
                 typeWhereTheFocusIs(QStringLiteral("24 Nov 2008"));
                 typed.dialogOpen = dialog.isVisible();
                 // The value is compared in the ISO form it converts to, so "24 Nov 2008" typed
                 // must read 2008-11-24. A lost first key would leave "4 Nov 2008", which is also
                 // a date but a different one.
                 typed.landed = start.data().toString();
             }}});
             session.action("action_Tools_ChangeWorkingTime")->trigger();
             PlanSession::settle();
         },
         "2008-11-24"},
        {"Change Working Time, work weeks",
         [](PlanSession &session, Typed &typed) {
             OwnLoopRunner runner({{QStringLiteral("calendarDialog"), [&](QDialog &dialog) {
                 typed.played = true;
                 namedChild<QTabWidget>(&dialog, "tabWidget")->setCurrentIndex(1);
                 PlanSession::settle();
                 auto *table = namedChild<CTableView>(&dialog, "tableWorkWeeks");
                 // Row 0 is already taken by an existing work week, so the new one goes into row
                 // 1. Its name is then typed over: losing the first key would leave "inter", and
                 // adding to the old text would give "SummerWinter".
                 typeIntoTableCell(table, 1, 0, QStringLiteral("Summer"));
                 const QModelIndex name = table->model()->index(1, 0);
                 QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(name).center());
                 QTest::qWait(150);
                 typeWhereTheFocusIs(QStringLiteral("Winter"));
                 typed.dialogOpen = dialog.isVisible();
                 typed.landed = name.data().toString();
             }}});
             session.action("action_Tools_ChangeWorkingTime")->trigger();
             PlanSession::settle();
         },
         "Winter"},
        {"Resource Information, cost rate table",
         [](PlanSession &session, Typed &typed) {
             session.child()->document()->GetScheduleEngine()->insertResource(1)->SetName(QStringLiteral("Ann"));
             session.child()->showView(ViewId::ResourceSheetView, false);
             PlanSession::settle();
             auto *resources = session.child()->findChild<CResourceSheetView *>();
             ASSERT_NE(resources, nullptr);
             QModelIndex cell;
             // The search stops at the first visible name column; hidden ones are skipped because
             // a click needs a cell that is on the screen.
             for (int column = 0; column < resources->model()->columnCount() && !cell.isValid(); ++column)
                 if (resources->tableModel()->columnType(column) == ColumnType::Name &&
                     !resources->isColumnHidden(column))
                     cell = resources->model()->index(0, column);
             ASSERT_TRUE(cell.isValid());
             QTest::mouseClick(resources->viewport(), Qt::LeftButton, {}, resources->visualRect(cell).center());
             PlanSession::settle();
             // Set up before the double-click further down, which opens the dialog and does not
             // return while its modal loop runs.
             whenModal<CResourceInformationDlg>([&](CResourceInformationDlg *dialog) {
                 typed.played = true;
                 QApplication::setActiveWindow(dialog);
                 namedChild<QTabWidget>(dialog, "tabWidget")->setCurrentIndex(1);
                 PlanSession::settle();
                 auto *rates = namedChild<QTabWidget>(dialog, "rateGroupsTabWidget");
                 // The search is limited to the page now shown, since the tables of other rate
                 // groups would be found by the same type.
                 auto *table = rates ? rates->currentWidget()->findChild<CRateGroupTableView *>() : nullptr;
                 if (table) {
                     const QModelIndex standard = table->model()->index(0, 2);
                     clickTwiceAndType(table, standard, QStringLiteral("12"));
                     typed.dialogOpen = dialog->isVisible();
                     // Only the part before the first point is kept, so decimals and whatever
                     // follows them do not matter: "12.00" gives "12". A text without a point is
                     // kept whole.
                     typed.landed = standard.data().toString().section(QLatin1Char('.'), 0, 0);
                 } else {
                     // Recorded without leaving the callback, so that the reject() below is still
                     // reached and the modal loop ends.
                     ADD_FAILURE() << "no rate table";
                 }
                 dialog->reject();
             });
             QTest::mouseDClick(resources->viewport(), Qt::LeftButton, {}, resources->visualRect(cell).center());
             PlanSession::settle();
         },
         "12"},
        {"Assign Resources",
         [](PlanSession &session, Typed &typed) {
             CAssignResourceDialogEx *window = assignWindow(session, {QStringLiteral("Ann")});
             ASSERT_NE(window, nullptr);
             typed.played = true;
             const QModelIndex name = window->proxyModel()->index(0, CAssignResourceTableModelEx::NameColumn);
             // The new name is typed over "Ann", so a lost first key would rename the resource to
             // "ea" and the lookup below would find nothing.
             clickTwiceAndType(window->resourcesView(), name, QStringLiteral("Bea"));
             typed.dialogOpen = window->isVisible();
             // Asks the project and not the cell, which shows that the edit reached the plan
             // itself and was not just displayed.
             typed.landed = resourceNamed(session.project(), QStringLiteral("Bea")) ? QStringLiteral("Bea") : QString();
             window->reject();
             PlanSession::settle();
         },
         "Bea"},
        {"Replace Resource",
         [](PlanSession &session, Typed &typed) {
             CAssignResourceDialogEx *window = assignWindow(session, {QStringLiteral("Ann"), QStringLiteral("Bob")});
             ASSERT_NE(window, nullptr);
             QTableView *table = window->resourcesView();
             // Ann's row is searched for at each call, because assigning her may reorder the rows
             // between the two uses.
             const auto clickAnn = [&] {
                 int row = -1;
                 for (int r = 0; r < window->proxyModel()->rowCount() && row < 0; ++r)
                     if (window->proxyModel()->index(r, 0).data().toString() == QStringLiteral("Ann"))
                         row = r;
                 const QModelIndex ann = window->proxyModel()->index(row, 0);
                 QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(ann).center());
                 PlanSession::settle();
             };
             clickAnn();
             // Ann is assigned to the task first, so that there is an assignment for Replace to
             // work on.
             QTest::mouseClick(window->assignButton(), Qt::LeftButton);
             PlanSession::settle();
             // As in the settings runner, the play is queued before exec() and runs inside it.
             // What it captures by reference stays alive because this play is waiting in the click
             // on Replace meanwhile.
             CAssignResourceDialogEx::setReplaceRunner([&](CReplaceResourceDialog &replace) {
                 QTimer::singleShot(0, &replace, [&] {
                     typed.played = true;
                     QApplication::setActiveWindow(&replace);
                     PlanSession::settle();
                     QTableView *listed = replace.resourcesView();
                     const int bob = rowNamed(listed->model(), QStringLiteral("Bob"));
                     if (bob >= 0) {
                         const QModelIndex units = listed->model()->index(bob, CReplaceResourceMdl::UnitsColumn);
                         clickTwiceAndType(listed, units, QStringLiteral("50"));
                         typed.dialogOpen = replace.isVisible();
                         // The cell shows "50" as "50%", so the expected text also proves that the
                         // entry was accepted as units. A lost first key would show "0%".
                         typed.landed = units.data().toString();
                     } else {
                         ADD_FAILURE() << "no Bob";
                     }
                     if (replace.isVisible())
                         replace.reject();
                 });
                 return replace.exec();
             });
             // The click on Assign may have moved the selection, so Ann is selected again before
             // Replace is pressed.
             clickAnn();
             QTest::mouseClick(window->replaceButton(), Qt::LeftButton);
             PlanSession::settle();
             window->reject();
             PlanSession::settle();
         },
         "50%"},
        {"Level Resources, commands",
         [](PlanSession &session, Typed &typed) {
             // The mode is set outright so that the case does not depend on a value stored
             // earlier; the guard at the top of the test puts the old one back.
             CGlobalConfig::instance().SetProperty(QStringLiteral("@leveling_calculation"), 3);
             tasksForAnn(session, {QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Gamma")});
             whenModal<CLevelingDialog>([&](CLevelingDialog *dialog) {
                 typed.played = true;
                 QApplication::setActiveWindow(dialog);
                 PlanSession::settle();
                 auto *commands = namedChild<QTableView>(dialog, "tableViewCommands");
                 if (commands && commands->model()->rowCount() > 0) {
                     const QModelIndex duration = commands->model()->index(0, 2);
                     clickTwiceAndType(commands, duration, QStringLiteral("4"));
                     typed.dialogOpen = dialog->isVisible();
                     // A bare number is taken in hours here: "4" typed reads "4 h" afterwards.
                     typed.landed = duration.data().toString();
                 } else {
                     ADD_FAILURE() << "no commands";
                 }
                 dialog->reject();
             });
             session.action("action_Tools_Level_resources")->trigger();
             PlanSession::settle();
         },
         "4 h"},
        {"Network Diagram, box table",
         [](PlanSession &session, Typed &typed) {
             const int nameColumn = session.columnOf(ColumnType::Name);
             session.typeInto(1, nameColumn, QStringLiteral("Survey"));
             session.typeInto(2, nameColumn, QStringLiteral("Permits"));
             QToolButtonEx *button = session.window().ui().toolBox->viewButton(ViewId::NetworkTaskView);
             ASSERT_NE(button, nullptr);
             QTest::mouseClick(button, Qt::LeftButton);
             PlanSession::settle();
             auto *diagram = session.child()->findChild<CNetworkTaskView *>();
             ASSERT_NE(diagram, nullptr);
             CNetWorkTaskSceneEx *scene = diagram->scene();
             QGraphicsView *view = diagram->graphicsView();
             CBaseNetworkGraphTaskItem *box = scene->findItemByNumber(2);
             ASSERT_NE(box, nullptr);
             const QPointF inside = box->pos() + box->outline().boundingRect().center();
             // The view must scroll before the scene point is mapped, as the mapping changes with
             // the scroll position and a click outside the viewport would miss the box.
             view->ensureVisible(QRectF(inside, QSizeF(1, 1)));
             QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->mapFromScene(inside));
             PlanSession::settle();
             typed.played = true;
             // The name cell: a click makes it current, the next one waits for the keys.
             const QPoint name =
                 view->mapFromScene(box->pos() + box->tableRect().topLeft() + QRectF(box->cells().front().rect).center());
             // The point adds up three offsets: the cell within the table, the table within the
             // box, and the box within the scene. It is computed after the box was clicked and the
             // view had settled, and serves both clicks.
             QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, name);
             PlanSession::settle();
             QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, name);
             QTest::qWait(150);
             typeWhereTheFocusIs(QStringLiteral("Pour"));
             // There is no dialog in this case, so the flag means that the diagram is still shown
             // and that Return has closed the box's in-place editor.
             typed.dialogOpen = diagram->isVisible() && !scene->isInplaceEditing();
             // Read from the task, whose name must have changed from "Permits" to "Pour" as a
             // whole.
             typed.landed = session.task(2)->GetName();
         },
         "Pour"},
        {"Change Working Time, an exception's working times",
         [](PlanSession &session, Typed &typed) {
             // Two plays are nested: the Details click in the first opens the editor, whose play
             // runs and closes it before that click returns. Then the calendar dialog is closed in
             // turn.
             OwnLoopRunner runner(
                 {{QStringLiteral("calendarDialog"),
                   [&](QDialog &dialog) {
                       namedChild<QTabWidget>(&dialog, "tabWidget")->setCurrentIndex(0);
                       PlanSession::settle();
                       auto *table = namedChild<CTableView>(&dialog, "tableExceptions");
                       typeIntoTableCell(table, 0, 0, QStringLiteral("Short day"));
                       // The click selects the exception just typed, which is the one Details
                       // opens.
                       QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                                         table->visualRect(table->model()->index(0, 0)).center());
                       clickButton(namedChild<QPushButton>(&dialog, "pushButtonDetails"));
                   }},
                  {QStringLiteral("CalendarExceptionEditDialog"), [&](QDialog &editor) {
                       typed.played = true;
                       // Working times are chosen before the shifts table is touched, since the
                       // times typed belong to that choice.
                       clickButton(namedChild<QRadioButton>(&editor, "radioButtonWorkingTimes"));
                       auto *shifts = namedChild<QTableView>(&editor, "tableView");
                       const QModelIndex from = shifts->model()->index(0, 0);
                       clickTwiceAndType(shifts, from, QStringLiteral("7:30"));
                       typed.dialogOpen = editor.isVisible();
                       typed.landed = shownTime(from);
                   }}});
             session.action("action_Tools_ChangeWorkingTime")->trigger();
             PlanSession::settle();
         },
         "7:30"},
        {"Change Working Time, a work week's times",
         [](PlanSession &session, Typed &typed) {
             OwnLoopRunner runner(
                 {{QStringLiteral("calendarDialog"),
                   [&](QDialog &dialog) {
                       namedChild<QTabWidget>(&dialog, "tabWidget")->setCurrentIndex(1);
                       PlanSession::settle();
                       auto *weeks = namedChild<CTableView>(&dialog, "tableWorkWeeks");
                       // The work week already present in row 0 is used, so nothing has to be
                       // typed before Details is pressed.
                       QTest::mouseClick(weeks->viewport(), Qt::LeftButton, {},
                                         weeks->visualRect(weeks->model()->index(0, 0)).center());
                       clickButton(namedChild<QPushButton>(&dialog, "pushButtonDetails"));
                   }},
                  {QStringLiteral("WorkingtimeEditDlg"), [&](QDialog &editor) {
                       typed.played = true;
                       auto *days = namedChild<QListView>(&editor, "listView");
                       // A day is selected first, the second in the list, because the times
                       // entered in the editor apply to the selected day.
                       QTest::mouseClick(days->viewport(), Qt::LeftButton, {},
                                         days->visualRect(days->model()->index(1, 0)).center());
                       clickButton(namedChild<QRadioButton>(&editor, "radioButtonSpecific"));
                       auto *shifts = namedChild<QTableView>(&editor, "tableView");
                       const QModelIndex from = shifts->model()->index(0, 0);
                       // The first shift's start is typed over. Losing the first key would leave
                       // ":30", and losing the colon "730", neither of which is the expected text.
                       clickTwiceAndType(shifts, from, QStringLiteral("7:30"));
                       typed.dialogOpen = editor.isVisible();
                       typed.landed = shownTime(from);
                   }}});
             session.action("action_Tools_ChangeWorkingTime")->trigger();
             PlanSession::settle();
         },
         "7:30"},
        {"Custom Fields, lookup table",
         [](PlanSession &session, Typed &typed) {
             whenModal<CCustomFieldsDialog>([&](CCustomFieldsDialog *fields) {
                 // The inner wait is set up before the button that opens the lookup dialog is
                 // clicked. That click returns once the lookup dialog is rejected, and only then
                 // is the outer dialog rejected, so the two loops end from the inside out.
                 whenModal<CLookupTableDlg>([&](CLookupTableDlg *lookup) {
                     typed.played = true;
                     QApplication::setActiveWindow(lookup);
                     PlanSession::settle();
                     auto *table = namedChild<QTableView>(lookup, "tvLookup");
                     const QModelIndex value = table->model()->index(0, 0);
                     clickTwiceAndType(table, value, QStringLiteral("Low"));
                     typed.dialogOpen = lookup->isVisible();
                     typed.landed = value.data().toString();
                     lookup->reject();
                 });
                 clickButton(namedChild<QPushButton>(fields, "btnLookup"));
                 PlanSession::settle();
                 fields->reject();
             });
             session.action("action_Custom_Fields")->trigger();
             PlanSession::settle();
         },
         "Low"},
        {"Custom Fields, graphical indicators",
         [](PlanSession &session, Typed &typed) {
             whenModal<CCustomFieldsDialog>([&](CCustomFieldsDialog *fields) {
                 whenModal<CGraphIndicatorsDlg>([&](CGraphIndicatorsDlg *indicators) {
                     typed.played = true;
                     QApplication::setActiveWindow(indicators);
                     PlanSession::settle();
                     auto *table = indicators->findChild<QTableView *>(QStringLiteral("tvGraph"));
                     ASSERT_NE(table, nullptr);
                     const QModelIndex value = table->model()->index(0, 1);
                     // Two digits are needed to show a loss: with the first key gone the cell
                     // would read "6".
                     clickTwiceAndType(table, value, QStringLiteral("16"));
                     typed.dialogOpen = indicators->isVisible();
                     typed.landed = value.data().toString();
                     indicators->reject();
                 });
                 clickButton(namedChild<QPushButton>(fields, "btnGraphicalInds"));
                 PlanSession::settle();
                 fields->reject();
             });
             session.action("action_Custom_Fields")->trigger();
             PlanSession::settle();
         },
         "16"},
    };

    for (const TableCase &c : cases) {
        SCOPED_TRACE(c.table);
        // A fresh session for each case keeps the tasks, resources and calendars typed by one play
        // out of the next.
        PlanSession session;
        ASSERT_TRUE(session.newPlan());
        Typed typed;
        // A failed ASSERT inside a play leaves only that play, so the three checks below still run
        // and report under the table's name.
        c.play(session, typed);
        EXPECT_TRUE(typed.played);
        EXPECT_EQ(typed.landed.toStdString(), c.landed);
        EXPECT_TRUE(typed.dialogOpen) << "Return went past the edit";
    }
}
