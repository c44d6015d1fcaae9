// Change Working Time on the real main window: Tools > Change Working Time on a new plan, a day
// made nonworking by an exception, the standard week changed, a calendar copied from Standard,
// OK; the task's dates move in sheet and chart as the calendar says, one undo takes it all back,
// save and reopen keeps it, and Cancel changes nothing.

#include "tests/app/DateBoxClicks.h"
#include "tests/app/PlanSession.h"
#include "tests/app/ProgressSession.h"
#include "tests/app/ScriptedDialogs.h"
#include "tests/support/RecordingSinks.h"

#include "dialogs/settings/CalendarClock.h"
#include "dialogs/settings/SettingsDialogRunner.h"
#include "dialogs/settings/TableView.h"
#include "fields/ColumnTypes.h"
#include "model/CalendarTypes.h"
#include "model/ICalendar.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "views/sheet/gantt/BaseGanttSheetView.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <memory>

using namespace kvt::test;

namespace {

constexpr std::int64_t CwtHours = 3600;

// Picks rows of a list view with the mouse (Ctrl adds).
void cwtPickRow(QListView *list, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const QRect rect = list->visualRect(list->model()->index(row, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, rect.center());
}

class ChangeWorkingTimeSession : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(session.newPlan());
        const int name = session.columnOf(ColumnType::Name);
        session.typeInto(1, name, QStringLiteral("Build"), Qt::Key_Tab);
        session.key(Qt::Key_A, Qt::ControlModifier);
        session.typeHere(QStringLiteral("5"), Qt::Key_Return);
        ASSERT_NE(session.task(1), nullptr);
        ASSERT_EQ(calendar().workTimeBetween(task().GetStart(), task().GetFinish()), Duration(40 * CwtHours));
    }

    ITask &task() { return *session.task(1); }
    ICalendar &calendar() { return *session.project().GetProjectCalendar(); }
    ICalendar *calendarNamed(const QString &name) {
        const auto [begin, end] = session.project().GetCalendars();
        for (auto it = begin; it != end; ++it)
            if ((*it)->GetName() == name)
                return *it;
        return nullptr;
    }
    // The Wednesday among the task's days.
    QDate wednesday() {
        for (QDate d = task().GetStart().date(); d <= task().GetFinish().date(); d = d.addDays(1))
            if (d.dayOfWeek() == 3)
                return d;
        return {};
    }

    PlanSession session;
    ScriptedDialogs dialogs;
};

}  // namespace

TEST_F(ChangeWorkingTimeSession, OkMovesTheTasksDatesAndOneUndoTakesItAllBack) {
    QAction *command = session.action("action_Tools_ChangeWorkingTime");
    ASSERT_NE(command, nullptr);
    ASSERT_TRUE(command->isEnabled());
    const QDateTime start = task().GetStart();
    const QDateTime finish = task().GetFinish();
    const QDate midweek = wednesday();
    ASSERT_TRUE(midweek.isValid());
    const int entries = session.undoStack().count();

    dialogs.expect(QStringLiteral("calendarDialog"), [&](QDialog &dialog) {
        // A nonworking exception typed into the table, then dated on the Wednesday in its editor.
        namedChild<QTabWidget>(&dialog, "tabWidget")->setCurrentIndex(0);
        PlanSession::settle();
        auto *exceptions = namedChild<CTableView>(&dialog, "tableExceptions");
        typeIntoTableCell(exceptions, 0, 0, QStringLiteral("Midweek"));
        EXPECT_EQ(calendar().exceptions().size(), 1);
        dialogs.expect(QStringLiteral("CalendarExceptionEditDialog"), [&](QDialog &editor) {
            EXPECT_TRUE(namedChild<QRadioButton>(&editor, "radioButtonNonworking")->isChecked());
            namedChild<QDateEdit>(&editor, "dateEditStartDate")->setDate(midweek);
            namedChild<QDateEdit>(&editor, "dateEditEndDate")->setDate(midweek);
            return pressDialogButton(editor, QDialogButtonBox::Ok);
        });
        QTest::mouseClick(exceptions->viewport(), Qt::LeftButton, {},
                          exceptions->visualRect(exceptions->model()->index(0, 0)).center());
        clickButton(namedChild<QPushButton>(&dialog, "pushButtonDetails"));

        // The standard week: Saturday 08:00-12:00.
        namedChild<QTabWidget>(&dialog, "tabWidget")->setCurrentIndex(1);
        PlanSession::settle();
        auto *weeks = namedChild<CTableView>(&dialog, "tableWorkWeeks");
        dialogs.expect(QStringLiteral("WorkingtimeEditDlg"), [&](QDialog &editor) {
            cwtPickRow(namedChild<QListView>(&editor, "listView"), 5);
            clickButton(namedChild<QRadioButton>(&editor, "radioButtonSpecific"));
            auto *shifts = namedChild<QTableView>(&editor, "tableView");
            typeIntoTableCell(shifts, 0, 0, QStringLiteral("8:00"));
            typeIntoTableCell(shifts, 0, 1, QStringLiteral("12:00"));
            EXPECT_EQ(shifts->model()->data(shifts->model()->index(0, 1)).toTime(), QTime(12, 0));
            return pressDialogButton(editor, QDialogButtonBox::Ok);
        });
        QTest::mouseClick(weeks->viewport(), Qt::LeftButton, {}, weeks->visualRect(weeks->model()->index(0, 0)).center());
        clickButton(namedChild<QPushButton>(&dialog, "pushButtonDetails"));

        // A calendar copied from Standard.
        dialogs.expect(QStringLiteral("NewCalendarDlg"), [&](QDialog &create) {
            auto *name = namedChild<QLineEdit>(&create, "lineEditCalendarName");
            name->selectAll();
            QTest::keyClicks(name, QStringLiteral("Site"));
            clickButton(namedChild<QRadioButton>(&create, "radioButtonMakeCopy"));
            return pressDialogButton(create, QDialogButtonBox::Ok);
        });
        clickButton(namedChild<QPushButton>(&dialog, "pushButtonCreateNewCalendar"));
        EXPECT_TRUE(dialogs.done());
        return pressDialogButton(dialog, QDialogButtonBox::Ok);
    });
    command->trigger();
    PlanSession::settle();
    EXPECT_TRUE(session.boxes.shown().isEmpty()) << session.boxes.shown().value(0).text.toStdString();

    // One entry; the task follows the calendar: 40 working hours, Wednesday off.
    ASSERT_EQ(session.undoStack().count(), entries + 1);
    EXPECT_EQ(session.undoStack().text(entries), QStringLiteral("Edit Calendar"));
    EXPECT_EQ(calendar().workTimeDuration(midweek), Duration(0));
    EXPECT_EQ(calendar().workTimeDuration(midweek.addDays(3)), Duration(4 * CwtHours));
    ASSERT_NE(calendarNamed(QStringLiteral("Site")), nullptr);
    EXPECT_EQ(calendarNamed(QStringLiteral("Site"))->exceptions().size(), 1);
    const QDateTime moved = task().GetFinish();
    EXPECT_GT(moved, finish);
    EXPECT_EQ(calendar().workTimeBetween(task().GetStart(), moved), Duration(40 * CwtHours));
    EXPECT_EQ(session.disagreement(), "");
    const std::string saved = session.savedCopyDisagreement(session.dir.path() + QStringLiteral("/calendar.kvt"));
    EXPECT_EQ(saved, "");

    // One undo takes it all back; redo brings it again.
    session.key(Qt::Key_Z, Qt::ControlModifier);
    PlanSession::settle();
    EXPECT_EQ(task().GetStart(), start);
    EXPECT_EQ(task().GetFinish(), finish);
    EXPECT_EQ(calendarNamed(QStringLiteral("Site")), nullptr);
    EXPECT_TRUE(calendar().exceptions().isEmpty());
    EXPECT_EQ(session.disagreement(), "");
    session.key(Qt::Key_Y, Qt::ControlModifier);
    PlanSession::settle();
    EXPECT_EQ(task().GetFinish(), moved);
    EXPECT_EQ(session.disagreement(), "");

    // The saved file reopens with the calendar and the dates.
    ASSERT_TRUE(session.openPlan(session.dir.path() + QStringLiteral("/calendar.kvt")));
    EXPECT_EQ(task().GetFinish(), moved);
    EXPECT_EQ(calendar().workTimeDuration(midweek), Duration(0));
    EXPECT_NE(calendarNamed(QStringLiteral("Site")), nullptr);
}

TEST_F(ChangeWorkingTimeSession, CancelChangesNothing) {
    const QStringList plan = session.planRows();
    const QDateTime finish = task().GetFinish();
    const int entries = session.undoStack().count();
    const int index = session.undoStack().index();
    dialogs.expect(QStringLiteral("calendarDialog"), [&](QDialog &dialog) {
        namedChild<QTabWidget>(&dialog, "tabWidget")->setCurrentIndex(0);
        PlanSession::settle();
        typeIntoTableCell(namedChild<CTableView>(&dialog, "tableExceptions"), 0, 0, QStringLiteral("Gone"));
        EXPECT_EQ(calendar().exceptions().size(), 1);
        const int listed = namedChild<QComboBox>(&dialog, "comboBoxCalendar")->count();
        dialogs.expect(QStringLiteral("NewCalendarDlg"), [&](QDialog &create) {
            return pressDialogButton(create, QDialogButtonBox::Ok);
        });
        clickButton(namedChild<QPushButton>(&dialog, "pushButtonCreateNewCalendar"));
        EXPECT_EQ(namedChild<QComboBox>(&dialog, "comboBoxCalendar")->count(), listed + 1);
        return pressDialogButton(dialog, QDialogButtonBox::Cancel);
    });
    session.action("action_Tools_ChangeWorkingTime")->trigger();
    PlanSession::settle();
    EXPECT_EQ(session.undoStack().count(), entries);
    EXPECT_EQ(session.undoStack().index(), index);
    EXPECT_TRUE(calendar().exceptions().isEmpty());
    EXPECT_EQ(calendarNamed(QStringLiteral("New_Calendar")), nullptr);
    EXPECT_EQ(task().GetFinish(), finish);
    EXPECT_EQ(session.planRows(), plan);
    EXPECT_EQ(session.disagreement(), "");
}

TEST_F(ChangeWorkingTimeSession, ANewExceptionStartsOnTheDayClickedAndLandsInThePlan) {
    const QDateTime start = task().GetStart();
    // A working Monday among the 8th to the 21st of the plan's first month, inside the task or
    // after it.
    QDate monday(start.date().year(), start.date().month(), 8);
    while (monday.dayOfWeek() != 1)
        monday = monday.addDays(1);
    ASSERT_GT(calendar().workTimeDuration(monday), Duration(0));
    const int entries = session.undoStack().count();

    dialogs.expect(QStringLiteral("calendarDialog"), [&](QDialog &dialog) {
        auto *month = namedChild<QCalendarWidget>(&dialog, "calendarWidget");
        if (!month)
            return int(QDialog::Rejected);
        month->setCurrentPage(monday.year(), monday.month());
        EXPECT_TRUE(clickCalendarDay(month, monday));
        QTest::mouseClick(namedChild<QTabWidget>(&dialog, "tabWidget")->tabBar(), Qt::LeftButton, {},
                          namedChild<QTabWidget>(&dialog, "tabWidget")->tabBar()->tabRect(0).center());
        PlanSession::settle();
        typeIntoTableCell(namedChild<CTableView>(&dialog, "tableExceptions"), 0, 0, QStringLiteral("Holiday"));
        EXPECT_EQ(calendar().exceptions().size(), 1);
        return pressDialogButton(dialog, QDialogButtonBox::Ok);
    });
    session.action("action_Tools_ChangeWorkingTime")->trigger();
    PlanSession::settle();
    EXPECT_TRUE(dialogs.done());
    EXPECT_TRUE(session.boxes.shown().isEmpty()) << session.boxes.shown().value(0).text.toStdString();

    // The exception is the clicked Monday, a day off now; one undo step; the plan follows it.
    ASSERT_EQ(calendar().exceptions().size(), 1);
    EXPECT_EQ(calendar().exceptions().first()->name, QStringLiteral("Holiday"));
    EXPECT_EQ(calendar().exceptions().first()->start, monday);
    EXPECT_EQ(calendar().exceptions().first()->finish, monday);
    EXPECT_EQ(calendar().workTimeDuration(monday), Duration(0));
    EXPECT_EQ(session.undoStack().count(), entries + 1);
    EXPECT_EQ(calendar().workTimeBetween(task().GetStart(), task().GetFinish()), Duration(40 * CwtHours));
    EXPECT_EQ(session.disagreement(), "");
    const QString saved = session.dir.file(QStringLiteral("holiday.kvt"));
    EXPECT_EQ(session.savedCopyDisagreement(saved), "");
    ASSERT_TRUE(session.openPlan(saved));
    EXPECT_EQ(calendar().workTimeDuration(monday), Duration(0));
}

TEST_F(ChangeWorkingTimeSession, CancelKeepsTheUndoAndRedoHistory) {
    // Build half done, then an edit typed and undone: Redo is offered.
    recordProgress(session, 1, "action_50_percent");
    ASSERT_EQ(task().GetPercentComplete(), 50);
    const QStringList progress = progressText(session.project());
    const int name = session.columnOf(ColumnType::Name);
    session.typeInto(2, name, QStringLiteral("Paint"), Qt::Key_Return);
    ASSERT_NE(session.task(2), nullptr);
    session.sheet()->setFocus();
    session.key(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(session.task(2), nullptr);
    ASSERT_TRUE(session.undoStack().canRedo());
    const int entries = session.undoStack().count();
    const int index = session.undoStack().index();
    const QStringList plan = session.planRows();

    // The dialog opened, looked at and cancelled.
    dialogs.expect(QStringLiteral("calendarDialog"), [&](QDialog &dialog) {
        namedChild<QTabWidget>(&dialog, "tabWidget")->setCurrentIndex(0);
        PlanSession::settle();
        return pressDialogButton(dialog, QDialogButtonBox::Cancel);
    });
    session.action("action_Tools_ChangeWorkingTime")->trigger();
    PlanSession::settle();
    EXPECT_TRUE(dialogs.done());
    EXPECT_EQ(session.undoStack().count(), entries);
    EXPECT_EQ(session.undoStack().index(), index);
    EXPECT_TRUE(session.undoStack().canRedo());
    EXPECT_EQ(session.planRows(), plan);
    EXPECT_EQ(progressText(session.project()), progress);
    EXPECT_EQ(session.disagreement(), "");

    // Ctrl+Y still brings the undone edit back.
    session.sheet()->setFocus();
    session.key(Qt::Key_Y, Qt::ControlModifier);
    ASSERT_NE(session.task(2), nullptr);
    EXPECT_EQ(session.task(2)->GetName(), QStringLiteral("Paint"));
    EXPECT_EQ(session.disagreement(), "");
    EXPECT_EQ(savedProgressDisagreement(session, session.dir.file(QStringLiteral("redone.kvt"))), "");
}

TEST_F(ChangeWorkingTimeSession, CancelAfterEditsInTheDialogKeepsTheUndoAndRedoHistory) {
    // Two edits typed into the sheet, the second undone: Redo brings it back, Undo takes the first.
    const int name = session.columnOf(ColumnType::Name);
    session.typeInto(2, name, QStringLiteral("Paint"), Qt::Key_Return);
    session.typeInto(3, name, QStringLiteral("Clean"), Qt::Key_Return);
    ASSERT_NE(session.task(3), nullptr);
    const QStringList twoTasks = session.planRows();
    session.sheet()->setFocus();
    session.key(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(session.task(3), nullptr);
    ASSERT_TRUE(session.undoStack().canRedo());
    const int entries = session.undoStack().count();
    const int index = session.undoStack().index();
    const QStringList plan = session.planRows();
    const QStringList chart = session.chartItems();
    const QDateTime finish = task().GetFinish();
    const QDate midweek = wednesday();
    ASSERT_TRUE(midweek.isValid());

    // A day off on the Wednesday and a new calendar, then Cancel.
    dialogs.expect(QStringLiteral("calendarDialog"), [&](QDialog &dialog) {
        typeDayOff(dialogs, dialog, QStringLiteral("Midweek"), midweek);
        dialogs.expect(QStringLiteral("NewCalendarDlg"), [&](QDialog &create) {
            return pressDialogButton(create, QDialogButtonBox::Ok);
        });
        clickButton(namedChild<QPushButton>(&dialog, "pushButtonCreateNewCalendar"));
        EXPECT_EQ(calendar().workTimeDuration(midweek), Duration(0));
        return pressDialogButton(dialog, QDialogButtonBox::Cancel);
    });
    session.action("action_Tools_ChangeWorkingTime")->trigger();
    PlanSession::settle();
    EXPECT_TRUE(dialogs.done());

    // Everything as before the dialog: the plan, the chart, both histories.
    EXPECT_TRUE(calendar().exceptions().isEmpty());
    EXPECT_EQ(calendarNamed(QStringLiteral("New_Calendar")), nullptr);
    EXPECT_EQ(task().GetFinish(), finish);
    EXPECT_EQ(session.planRows(), plan);
    EXPECT_EQ(session.chartItems(), chart);
    EXPECT_EQ(session.undoStack().count(), entries);
    EXPECT_EQ(session.undoStack().index(), index);
    EXPECT_TRUE(session.undoStack().canRedo());
    EXPECT_EQ(session.disagreement(), "");

    // Ctrl+Y brings the undone task back, and the saved file has it.
    session.sheet()->setFocus();
    session.key(Qt::Key_Y, Qt::ControlModifier);
    PlanSession::settle();
    ASSERT_NE(session.task(3), nullptr);
    EXPECT_EQ(session.task(3)->GetName(), QStringLiteral("Clean"));
    EXPECT_EQ(session.planRows(), twoTasks);
    EXPECT_EQ(session.disagreement(), "");
    EXPECT_EQ(session.savedCopyDisagreement(session.dir.file(QStringLiteral("redone.kvt"))), "");

    // Ctrl+Z twice takes back the redone task and the step before it.
    session.key(Qt::Key_Z, Qt::ControlModifier);
    session.key(Qt::Key_Z, Qt::ControlModifier);
    PlanSession::settle();
    EXPECT_EQ(session.task(3), nullptr);
    EXPECT_EQ(session.task(2), nullptr);
    EXPECT_EQ(session.disagreement(), "");
}

TEST_F(ChangeWorkingTimeSession, OkAfterAnUndoIsOneStepThatUndoesAndRedoes) {
    const int name = session.columnOf(ColumnType::Name);
    session.typeInto(2, name, QStringLiteral("Paint"), Qt::Key_Return);
    ASSERT_NE(session.task(2), nullptr);
    session.sheet()->setFocus();
    session.key(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(session.task(2), nullptr);
    ASSERT_TRUE(session.undoStack().canRedo());
    const int index = session.undoStack().index();
    const QStringList plan = session.planRows();
    const QDateTime finish = task().GetFinish();
    const QDate midweek = wednesday();
    ASSERT_TRUE(midweek.isValid());

    dialogs.expect(QStringLiteral("calendarDialog"), [&](QDialog &dialog) {
        typeDayOff(dialogs, dialog, QStringLiteral("Midweek"), midweek);
        return pressDialogButton(dialog, QDialogButtonBox::Ok);
    });
    session.action("action_Tools_ChangeWorkingTime")->trigger();
    PlanSession::settle();
    EXPECT_TRUE(dialogs.done());

    // One new step in place of the undone one; the Wednesday is off and the task ends later.
    ASSERT_EQ(session.undoStack().count(), index + 1);
    EXPECT_EQ(session.undoStack().text(index), QStringLiteral("Edit Calendar"));
    EXPECT_FALSE(session.undoStack().canRedo());
    EXPECT_EQ(calendar().workTimeDuration(midweek), Duration(0));
    const QDateTime moved = task().GetFinish();
    EXPECT_GT(moved, finish);
    EXPECT_EQ(session.disagreement(), "");
    const QString saved = session.dir.file(QStringLiteral("midweek.kvt"));
    EXPECT_EQ(session.savedCopyDisagreement(saved), "");

    // Undo and redo of that step.
    session.sheet()->setFocus();
    session.key(Qt::Key_Z, Qt::ControlModifier);
    PlanSession::settle();
    EXPECT_TRUE(calendar().exceptions().isEmpty());
    EXPECT_EQ(task().GetFinish(), finish);
    EXPECT_EQ(session.planRows(), plan);
    EXPECT_EQ(session.disagreement(), "");
    session.key(Qt::Key_Y, Qt::ControlModifier);
    PlanSession::settle();
    EXPECT_EQ(calendar().workTimeDuration(midweek), Duration(0));
    EXPECT_EQ(task().GetFinish(), moved);
    EXPECT_EQ(session.disagreement(), "");
    ASSERT_TRUE(session.openPlan(saved));
    EXPECT_EQ(task().GetFinish(), moved);
    EXPECT_EQ(calendar().workTimeDuration(midweek), Duration(0));
}

namespace {

// Clicks the date cell of the selected row and types the text and Return a moment later, as a
// person does: each key goes where the focus is, the first to the table if the click's editor has
// not opened yet (a click on the selected row waits the double-click time for a second one).
void typeDateCell(QTableView *table, int row, int column, const QString &text) {
    const QModelIndex cell = table->model()->index(row, column);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(cell).center());
    QTest::qWait(150);
    for (const QChar c : text) {
        QWidget *focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClicks(focus, QString(c));
    }
    QWidget *editor = QApplication::focusWidget();
    ASSERT_TRUE(editor && editor != table) << "no editor opened";
    QTest::keyClick(editor, Qt::Key_Return);
    PlanSession::settle();
}

}  // namespace

TEST_F(ChangeWorkingTimeSession, AnExceptionsDatesTypedWholeLandAndAnUnreadableOneIsRefused) {
    const QDateTime finish = task().GetFinish();
    const QDate midweek = wednesday();
    ASSERT_TRUE(midweek.isValid());
    const int entries = session.undoStack().count();
    QStringList refusals;
    QDate afterArrow;
    const bool stepsDown = midweek.addDays(1).day() > 1;

    dialogs.expect(QStringLiteral("calendarDialog"), [&](QDialog &dialog) {
        namedChild<QTabWidget>(&dialog, "tabWidget")->setCurrentIndex(0);
        PlanSession::settle();
        auto *exceptions = namedChild<CTableView>(&dialog, "tableExceptions");
        typeIntoTableCell(exceptions, 0, 0, QStringLiteral("Midweek"));
        ICalendar &days = calendar();
        EXPECT_EQ(days.exceptions().size(), 1);
        // The finish typed as "d MMM yyyy", then the start in ISO form.
        typeDateCell(exceptions, 0, 2, midweek.addDays(1).toString(QStringLiteral("d MMM yyyy")));
        typeDateCell(exceptions, 0, 1, midweek.toString(QStringLiteral("yyyy-MM-dd")));
        if (!days.exceptions().isEmpty()) {
            EXPECT_EQ(days.exceptions().first()->start, midweek);
            EXPECT_EQ(days.exceptions().first()->finish, midweek.addDays(1));
        }
        // A text that reads as no date is refused in words; the finish stays.
        const int shownBefore = int(session.boxes.shown().size());
        typeDateCell(exceptions, 0, 2, QStringLiteral("24 Foo 2026"));
        PlanSession::settle();
        for (qsizetype i = shownBefore; i < session.boxes.shown().size(); ++i)
            refusals.append(session.boxes.shown().at(i).text);
        if (!days.exceptions().isEmpty())
            EXPECT_EQ(days.exceptions().first()->finish, midweek.addDays(1));
        // The arrow keys still step a section: the finish's first section (its day) one down,
        // Return; one up when that day is a month's first, where a day cannot go down.
        const QModelIndex cell = exceptions->model()->index(0, 2);
        QTest::mouseClick(exceptions->viewport(), Qt::LeftButton, {}, exceptions->visualRect(cell).center());
        // The editor opens once the double-click time has passed (later on a busy machine).
        QTest::qWaitFor([&] { return QApplication::focusWidget() != exceptions; }, 5000);
        QWidget *editor = QApplication::focusWidget();
        if (editor && editor != exceptions) {
            QTest::keyClick(editor, stepsDown ? Qt::Key_Down : Qt::Key_Up);
            QTest::keyClick(editor, Qt::Key_Return);
            PlanSession::settle();
        } else {
            ADD_FAILURE() << "a click on the selected cell opened no editor";
        }
        if (!days.exceptions().isEmpty())
            afterArrow = days.exceptions().first()->finish;
        return pressDialogButton(dialog, QDialogButtonBox::Ok);
    });
    session.action("action_Tools_ChangeWorkingTime")->trigger();
    PlanSession::settle();
    EXPECT_TRUE(dialogs.done());

    ASSERT_EQ(refusals.size(), 1);
    EXPECT_TRUE(refusals.first().contains(QStringLiteral("24 Foo 2026"))) << refusals.first().toStdString();
    // The day section stepped moved the finish from what was typed, the way the arrow went.
    EXPECT_NE(afterArrow, midweek.addDays(1));
    if (stepsDown)
        EXPECT_LT(afterArrow, midweek.addDays(1));
    else
        EXPECT_GT(afterArrow, midweek.addDays(1));

    // The exception is in the plan: the Wednesday is off, the task ends later; one undo step.
    ASSERT_EQ(calendar().exceptions().size(), 1);
    EXPECT_EQ(calendar().exceptions().first()->start, midweek);
    EXPECT_EQ(calendar().workTimeDuration(midweek), Duration(0));
    EXPECT_GT(task().GetFinish(), finish);
    EXPECT_EQ(session.undoStack().count(), entries + 1);
    EXPECT_EQ(session.disagreement(), "");
    const QString saved = session.dir.file(QStringLiteral("typed.kvt"));
    EXPECT_EQ(session.savedCopyDisagreement(saved), "");
    ASSERT_TRUE(session.openPlan(saved));
    EXPECT_EQ(calendar().workTimeDuration(midweek), Duration(0));
}

// A new exception's Finish follows its Start while the Finish is not typed: a Start typed years
// back makes a single date there, not every day from it to the day the row was made. Dates that
// would make an exception last longer than a year are asked about once, in a box that runs its
// own event loop as a real one does: No keeps the exception as it was, Yes stores the dates.
// The plan, one undo step and the saved file follow.
TEST_F(ChangeWorkingTimeSession, ANewExceptionsFinishFollowsItsStartAndAYearLongOneIsAskedAbout) {
    MessageBoxRecorder boxes;
    boxes.sink->modal = true;
    boxes.sink->answers = {QMessageBox::No, QMessageBox::Yes};
    const QDateTime start = task().GetStart();
    const QDateTime finish = task().GetFinish();
    const int entries = session.undoStack().count();
    const auto dates = [this] {
        const CalendarExceptionList &list = calendar().exceptions();
        return list.size() == 1 ? list.first()->start.toString(Qt::ISODate) + QLatin1Char(' ') +
                                      list.first()->finish.toString(Qt::ISODate)
                                : QStringLiteral("%1 exceptions").arg(list.size());
    };
    struct Step {
        int column;  // 1 Start, 2 Finish
        const char *typed;
        const char *dates;  // the exception's dates after it
        int questions;      // questions asked so far
    };
    const Step steps[] = {
        {1, "24 Nov 2008", "2008-11-24 2008-11-24", 0},
        {1, "1 Dec 2008", "2008-12-01 2008-12-01", 0},
        {2, "1 Dec 2010", "2008-12-01 2008-12-01", 1},  // asked, No
        {2, "3 Dec 2008", "2008-12-01 2008-12-03", 1},
        {1, "2 Dec 2008", "2008-12-02 2008-12-03", 1},  // the Finish typed no longer follows
        {2, "1 Dec 2010", "2008-12-02 2010-12-01", 2},  // asked, Yes
    };
    dialogs.expect(QStringLiteral("calendarDialog"), [&](QDialog &dialog) {
        namedChild<QTabWidget>(&dialog, "tabWidget")->setCurrentIndex(0);
        PlanSession::settle();
        auto *exceptions = namedChild<CTableView>(&dialog, "tableExceptions");
        for (const Step &step : steps) {
            SCOPED_TRACE(step.typed);
            typeDateCell(exceptions, 0, step.column, QString::fromLatin1(step.typed));
            PlanSession::settle();
            // The window manager gives the dialog back the focus once a question box is gone.
            QApplication::setActiveWindow(&dialog);
            EXPECT_EQ(dates(), QString::fromLatin1(step.dates));
            EXPECT_EQ(boxes.shown().size(), step.questions);
            EXPECT_EQ(boxes.sink->nestedLoops, step.questions);
        }
        EXPECT_TRUE(dialog.isVisible());
        return pressDialogButton(dialog, QDialogButtonBox::Ok);
    });
    session.action("action_Tools_ChangeWorkingTime")->trigger();
    PlanSession::settle();
    EXPECT_TRUE(dialogs.done());
    ASSERT_EQ(boxes.shown().size(), 2);
    for (const CMessageBoxRequest &question : boxes.shown()) {
        EXPECT_EQ(question.icon, QMessageBox::Question);
        EXPECT_TRUE(question.text.contains(QStringLiteral("UnNamed"))) << question.text.toStdString();
    }

    // The exception lies years before the plan: the task keeps its dates; one undo step.
    EXPECT_EQ(dates(), QStringLiteral("2008-12-02 2010-12-01"));
    EXPECT_EQ(task().GetStart(), start);
    EXPECT_EQ(task().GetFinish(), finish);
    EXPECT_EQ(session.undoStack().count(), entries + 1);
    EXPECT_EQ(session.disagreement(), "");
    const QString saved = session.dir.file(QStringLiteral("long-exception.kvt"));
    EXPECT_EQ(session.savedCopyDisagreement(saved), "");
    ASSERT_TRUE(session.openPlan(saved));
    EXPECT_EQ(dates(), QStringLiteral("2008-12-02 2010-12-01"));
}

// A row of the exceptions or the work weeks table holds a record only when something is typed
// into it: the name typed, Tab, the start typed (or Tab over it), Tab over the finish on to the
// empty row below, then OK (or first a click back on the row typed) stores the one record typed,
// not a second, unnamed one on the day after it.
TEST_F(ChangeWorkingTimeSession, TabbingOnToTheEmptyRowBelowStoresNothingThere) {
    // New records start on the dialogs' today, a Monday here.
    setCalendarClock([] { return QDate(2008, 11, 24); });
    const std::shared_ptr<void> clock(nullptr, [](void *) { setCalendarClock({}); });
    const QDate nextDay(2008, 11, 25);
    struct Case {
        const char *table;
        int tab;
        int firstRow;  // the first empty row
        const char *name;
        const char *start;  // typed, or null: Tab over it
        int tabs;           // Tab pressed after the start: 2 ends on the empty row's name, 4 on its finish
        bool clickBack;     // a click on the row typed before OK
        const char *stored;
    };
    const Case cases[] = {
        {"tableExceptions", 0, 0, "Holiday", "2008-11-24", 2, false, "Holiday 2008-11-24 2008-11-24"},
        {"tableExceptions", 0, 0, "Holiday", "2008-11-24", 2, true, "Holiday 2008-11-24 2008-11-24"},
        {"tableExceptions", 0, 0, "Holiday", "2008-11-24", 4, false, "Holiday 2008-11-24 2008-11-24"},
        {"tableExceptions", 0, 0, "Holiday", "2008-11-24", 4, true, "Holiday 2008-11-24 2008-11-24"},
        {"tableWorkWeeks", 1, 1, "Short week", nullptr, 2, false, "Short week 2008-11-24 2008-11-24"},
        {"tableWorkWeeks", 1, 1, "Short week", nullptr, 2, true, "Short week 2008-11-24 2008-11-24"},
        {"tableWorkWeeks", 1, 1, "Short week", nullptr, 4, false, "Short week 2008-11-24 2008-11-24"},
        {"tableWorkWeeks", 1, 1, "Short week", nullptr, 4, true, "Short week 2008-11-24 2008-11-24"},
    };
    const auto stored = [this](const char *table) {
        QStringList rows;  // a line each: name, start, finish
        if (QLatin1String(table) == QLatin1String("tableExceptions")) {
            for (const CalendarExceptionPtr &exception : calendar().exceptions())
                rows << exception->name + QLatin1Char(' ') + exception->start.toString(Qt::ISODate) +
                            QLatin1Char(' ') + exception->finish.toString(Qt::ISODate);
        } else {
            for (const WorkWeekPtr &week : calendar().workWeeks())
                rows << week->name + QLatin1Char(' ') + week->start.toString(Qt::ISODate) + QLatin1Char(' ') +
                            week->finish.toString(Qt::ISODate);
        }
        return rows.join(QLatin1Char('\n')).toStdString();
    };
    const Duration workday = calendar().workTimeDuration(nextDay);
    ASSERT_GT(workday, Duration(0));
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.table) + ", Tab " + std::to_string(c.tabs) + " times" +
                     (c.clickBack ? ", a click on the row typed" : ", OK"));
        ASSERT_EQ(stored(c.table), "");
        const int entries = session.undoStack().count();
        const QDateTime taskStart = task().GetStart();
        const QDateTime taskFinish = task().GetFinish();
        dialogs.expect(QStringLiteral("calendarDialog"), [&](QDialog &dialog) {
            namedChild<QTabWidget>(&dialog, "tabWidget")->setCurrentIndex(c.tab);
            PlanSession::settle();
            auto *table = namedChild<CTableView>(&dialog, c.table);
            typeIntoTableCell(table, c.firstRow, 0, QString::fromLatin1(c.name), Qt::Key_Tab);
            // The start's editor is open: the date typed, Tab to the finish, Tab on to the empty
            // row below, and on through its name and start to its finish.
            for (int tab = 0; tab < c.tabs; ++tab) {
                QWidget *editor = QApplication::focusWidget();
                if (tab < 2)
                    EXPECT_NE(qobject_cast<QDateTimeEdit *>(editor), nullptr);
                if (!editor || editor == table) {
                    ADD_FAILURE() << "no editor open after Tab " << tab;
                    break;
                }
                if (tab == 0 && c.start)
                    QTest::keyClicks(editor, QString::fromLatin1(c.start));
                QTest::keyClick(editor, Qt::Key_Tab);
                PlanSession::settle();
            }
            EXPECT_EQ(table->currentIndex().row(), c.firstRow + 1);
            EXPECT_EQ(table->currentIndex().column(), c.tabs - 2);
            if (c.clickBack) {
                QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                                  table->visualRect(table->model()->index(c.firstRow, 0)).center());
                PlanSession::settle();
            }
            return pressDialogButton(dialog, QDialogButtonBox::Ok);
        });
        session.action("action_Tools_ChangeWorkingTime")->trigger();
        PlanSession::settle();
        EXPECT_TRUE(dialogs.done());
        EXPECT_TRUE(session.boxes.shown().isEmpty()) << session.boxes.shown().value(0).text.toStdString();

        // The record typed, one undo step; the day after it keeps its working time, and the
        // task its dates.
        EXPECT_EQ(stored(c.table), c.stored);
        EXPECT_EQ(calendar().workTimeDuration(nextDay), workday);
        EXPECT_EQ(task().GetStart(), taskStart);
        EXPECT_EQ(task().GetFinish(), taskFinish);
        EXPECT_EQ(session.undoStack().count(), entries + 1);
        EXPECT_EQ(session.disagreement(), "");
        const QString saved = session.dir.file(QStringLiteral("typed-row.kvt"));
        EXPECT_EQ(session.savedCopyDisagreement(saved), "");
        ASSERT_TRUE(session.openPlan(saved));
        EXPECT_EQ(stored(c.table), c.stored);
        EXPECT_EQ(calendar().workTimeDuration(nextDay), workday);

        // The next case starts from a new plan with the task.
        ASSERT_TRUE(session.newPlan());
        session.typeInto(1, session.columnOf(ColumnType::Name), QStringLiteral("Build"), Qt::Key_Tab);
        session.key(Qt::Key_A, Qt::ControlModifier);
        session.typeHere(QStringLiteral("5"), Qt::Key_Return);
        ASSERT_NE(session.task(1), nullptr);
    }
}

// The dialog running its own event loop, as it does for a user: after a click on a day of the month
// view, or a name typed into the exceptions table and ended with Return, one click on OK or on
// Cancel closes it.
TEST_F(ChangeWorkingTimeSession, OneClickOnOkOrCancelClosesTheDialogAfterAClickInTheMonthOrACellEdit) {
    setSettingsDialogRunner({});
    const struct {
        const char *what;
        bool clickDay;     // a day of the month view clicked first
        bool typeInTable;  // a name typed into the exceptions table, ended with Return, after the day
        QDialogButtonBox::StandardButton button;
    } cases[] = {
        {"nothing done, then Cancel", false, false, QDialogButtonBox::Cancel},
        {"a day clicked, then Cancel", true, false, QDialogButtonBox::Cancel},
        {"a day clicked, then OK", true, false, QDialogButtonBox::Ok},
        {"a day clicked and a cell edit ended with Return, then Cancel", true, true, QDialogButtonBox::Cancel},
        {"a day clicked and a cell edit ended with Return, then OK", true, true, QDialogButtonBox::Ok},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const int entries = session.undoStack().count();
        const int exceptions = int(calendar().exceptions().size());
        bool seen = false;
        bool closedAtOnce = false;
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog || dialog->objectName() != QStringLiteral("calendarDialog"))
                return;
            seen = true;
            auto *month = namedChild<QCalendarWidget>(dialog, "calendarWidget");
            const QDate day = weekdayToClick(month->yearShown(), month->monthShown(), month->selectedDate());
            if (c.clickDay)
                EXPECT_TRUE(clickCalendarDay(month, day));
            if (c.typeInTable) {
                auto *tabs = namedChild<QTabWidget>(dialog, "tabWidget");
                QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(0).center());
                PlanSession::settle();
                typeIntoTableCell(namedChild<CTableView>(dialog, "tableExceptions"), 0, 0, QStringLiteral("Holiday"));
            }
            QTest::qWait(150);
            clickThroughWindow(namedChild<QDialogButtonBox>(dialog, "buttonBox")->button(c.button));
            PlanSession::settle();
            closedAtOnce = !dialog->isVisible();
            if (dialog->isVisible())
                dialog->reject();
        });
        session.action("action_Tools_ChangeWorkingTime")->trigger();
        PlanSession::settle();
        ASSERT_TRUE(seen) << "no dialog came up";
        EXPECT_TRUE(closedAtOnce) << "a second click was needed";
        const bool kept = c.typeInTable && c.button == QDialogButtonBox::Ok;
        EXPECT_EQ(session.undoStack().count(), entries + (kept ? 1 : 0));
        EXPECT_EQ(int(calendar().exceptions().size()), exceptions + (kept ? 1 : 0));
        EXPECT_TRUE(session.boxes.shown().isEmpty()) << session.boxes.shown().value(0).text.toStdString();
        EXPECT_EQ(session.disagreement(), "");
    }
}
