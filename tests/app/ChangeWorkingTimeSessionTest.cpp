// Change Working Time on the real main window: Tools > Change Working Time on a new plan, a day
// made nonworking by an exception, the standard week changed, a calendar copied from Standard,
// OK; the task's dates move in sheet and chart as the calendar says, one undo takes it all back,
// save and reopen keeps it, and Cancel changes nothing.

#include "tests/app/PlanSession.h"
#include "tests/app/ScriptedDialogs.h"

#include "dialogs/settings/TableView.h"
#include "fields/ColumnTypes.h"
#include "model/ICalendar.h"
#include "model/IProject.h"
#include "model/ITask.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QUndoStack>

#include <gtest/gtest.h>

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
