// Change Working Time and its editors over real documents: every edit one undo step inside the
// dialog's macro, OK one "Edit Calendar" entry whose undo and redo move the working time, Cancel
// that leaves calendars and undo stack as they were, the exception and work-week editors storing
// what they show, new calendars, and the month view over imported calendars.

#include "LiveDocumentFixture.h"
#include "TestSupport.h"
#include "tests/support/RecordingSinks.h"

#include "dialogs/settings/CalendarClock.h"
#include "dialogs/settings/CalendarExceptionEditDlg.h"
#include "dialogs/settings/CalendarMainDialog.h"
#include "dialogs/settings/CalendarWidget.h"
#include "dialogs/settings/CalendarWorkWeekEditDlg.h"
#include "dialogs/settings/ExceptionsModel.h"
#include "dialogs/settings/NewCalendarDialog.h"
#include "dialogs/settings/SettingsDialogRunner.h"
#include "dialogs/settings/TableView.h"
#include "dialogs/settings/WorkWeeksModel.h"
#include "model/ICalendar.h"
#include "model/ITask.h"
#include "model/ModelEnums.h"
#include "model/IResource.h"
#include "pluginhost/ProjectXmlTool.h"
#include "ui/MessageBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QTableView>
#include <QTextEdit>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace kvt::test;

namespace {

// The fixture's clock returns this date, so code that asks the calendar clock for today gets 1
// March 2027 whatever day the tests run. Many expected dates are worked out from it, so moving it
// off a Monday shifts the weekday reasoning in the tests below.
const QDate Today(2027, 3, 1);    // a Monday
const QDate Week(2027, 3, 8);     // the Monday of the week the edits aim at
const QDate Wednesday = Week.addDays(2);

// The tests write dates in UTC throughout, so the machine's time zone and summer time cannot move
// a day boundary.
QDateTime midnight(const QDate &date) { return QDateTime(date, QTime(0, 0), Qt::UTC); }

// Measures from Monday 00:00 to the next Monday 00:00, so all of Sunday counts. With five days of
// 8 hours the result is 40 hours, and each edit in the tests shows up as a difference from that
// figure.
Duration weekWork(const ICalendar &calendar) { return calendar.workTimeBetween(midnight(Week), midnight(Week.addDays(7))); }

// Durations are compared in seconds: 40 * 3600 = 144000 is the ordinary week. The 64-bit type
// keeps the products from being worked out in int.
constexpr std::int64_t HourSeconds = 3600;

// Searches the whole tree under the parent by object name and type, so a widget of another class
// with the same name does not match. A miss records a failure naming the widget and still returns
// null, because gtest's ASSERT macros cannot be used in a function that returns a value. Callers
// dereference the result at once, so the names must follow the forms.
template <typename W>
W *dialogChild(QObject *parent, const char *name) {
    W *found = parent->findChild<W *>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// The dialogs the working-time dialogs open, answered by what each test queues per form name.
class DialogScript {
public:
    // Replaces the process-wide dialog runner with a lookup by the dialog's object name. The int a
    // play returns is handed back to the code that opened the dialog as its result. A dialog
    // without a queued play fails the test and is answered with Rejected, so the run goes on
    // instead of waiting for a user. The lambda holds this, so the script must stay at its address
    // while installed.
    DialogScript() {
        setSettingsDialogRunner([this](QDialog &dialog) {
            auto it = m_plays.find(dialog.objectName());
            if (it == m_plays.end() || it->second.empty()) {
                ADD_FAILURE() << "unexpected dialog " << dialog.objectName().toStdString();
                return int(QDialog::Rejected);
            }
            // The play leaves the queue before it runs. A play that itself opens another dialog of
            // the same form then gets the next entry, and the vector can change without pulling
            // the running function away.
            auto play = std::move(it->second.front());
            it->second.erase(it->second.begin());
            ++shown[dialog.objectName()];
            return play(dialog);
        });
    }
    // The runner still points at this object, so it has to be emptied before the object goes.
    ~DialogScript() { setSettingsDialogRunner({}); }

    // Plays for one form run in the order they were queued. The order between different forms is
    // not checked. A play must be queued before the click that opens its dialog, because the
    // dialog runs inside that click.
    void expect(const QString &form, std::function<int(QDialog &)> play) { m_plays[form].push_back(std::move(play)); }
    // A used form keeps its key with an empty vector, so each vector has to be looked at; testing
    // whether the map is empty would report leftovers that are not there.
    bool done() const {
        for (const auto &[form, plays] : m_plays)
            if (!plays.empty())
                return false;
        return true;
    }

    std::map<QString, int> shown;

private:
    std::map<QString, std::vector<std::function<int(QDialog &)>>> m_plays;
};

// Presses OK of the dialog's button box (the dialog decides whether it closes).
int pressOk(QDialog &dialog) {
    // click() runs the connected slots before it returns, so the result can be read straight away.
    // A dialog that refuses and stays open still has result 0, which equals Rejected; the
    // duplicate-name test relies on that.
    dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok)->click();
    return dialog.result();
}

}  // namespace

// Answers each message box with Ok at once and keeps its text, so no window blocks the run and a
// test can check which messages appeared, and in what order.
class CCalendarDialogBoxes : public IMessageBoxSink {
public:
    int exec(const CMessageBoxRequest &request) override {
        texts << request.text;
        return QMessageBox::Ok;
    }
    QStringList texts;
};

// Gives each test its own document, message sink and dialog script. Members are destroyed in
// reverse order, so the script, declared last of the three, takes its runner away while the
// document still exists.
class CalendarDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink that was set before is kept and put back in TearDown, so tests from other
        // fixtures do not write into this one's list.
        m_previousSink = setMessageBoxSink(boxes);
        setCalendarClock([] { return Today; });
        // Tests count entries from zero and read entry 0, so whatever setting up the document left
        // on the stack has to go.
        doc.undoStack().clear();
    }
    void TearDown() override {
        setCalendarClock({});
        setMessageBoxSink(m_previousSink);
    }

    // Looks the calendar up by the project's current calendar id on each call. The tests call it
    // again after undo, redo, Cancel or opening another document, so those checks do not lean on a
    // reference taken earlier. The project must have that calendar, as the pointer is dereferenced
    // unchecked.
    ICalendar &standard() { return *doc.project().GetCalendar(doc.project().GetCalendarID()); }
    // Returns the first calendar with exactly this name, or null when there is none; tests use the
    // null to tell whether a calendar was created.
    ICalendar *calendarNamed(const QString &name) {
        const auto [begin, end] = doc.project().GetCalendars();
        for (auto it = begin; it != end; ++it)
            if (*it && (*it)->GetName() == name)
                return *it;
        return nullptr;
    }
    // Each entry joins id and name, as in "1:Standard". Comparing two such lists therefore also
    // catches a calendar that came back after undo under another id or in another order, which
    // names alone would hide.
    QStringList calendarNames() {
        QStringList names;
        const auto [begin, end] = doc.project().GetCalendars();
        for (auto it = begin; it != end; ++it)
            names << QString::number((*it)->getID().value()) + QLatin1Char(':') + (*it)->GetName();
        return names;
    }

    // Imports a file into a fresh document; a file that cannot be read fails with the path, the
    // system's reason and what its folder holds at that moment.
    ::testing::AssertionResult import(const QString &relative) {
        const QString path = testDataDir() + relative;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return ::testing::AssertionFailure()
                   << path.toStdString() << ": " << file.errorString().toStdString() << "; its folder holds: "
                   << QDir(QFileInfo(path).path()).entryList(QDir::Files).join(QStringLiteral(", ")).toStdString();
        // The open above was a probe for a readable file. The import gets the path and not this
        // handle, so the handle is closed first.
        file.close();
        doc.open(QString());
        IETool::ProjectXmlTool(doc.document->GetScheduleEngine(), nullptr).importFromFile(path);
        LiveDocument::settle();
        // Emptied after the import has settled, so entry 0 seen later can come only from the
        // dialog under test.
        doc.undoStack().clear();
        return ::testing::AssertionSuccess();
    }

    // The texts of the commands inside the stack's entry.
    static std::string childTexts(const QUndoStack &stack, int index) {
        QStringList texts;
        const QUndoCommand *entry = stack.command(index);
        for (int i = 0; entry && i < entry->childCount(); ++i)
            texts << entry->child(i)->text();
        return texts.join(QLatin1Char('|')).toStdString();
    }

    LiveDocument doc;
    std::shared_ptr<CCalendarDialogBoxes> boxes = std::make_shared<CCalendarDialogBoxes>();
    DialogScript script;

private:
    std::shared_ptr<IMessageBoxSink> m_previousSink;
};

// Selects a row of one of the dialog's tables as a click does, on its tab.
void clickRow(CCalendarMainDialog &dialog, const char *table, int row) {
    // The tests press the same Details and Delete buttons for both tables, so the matching tab and
    // row must be current before such a press. The exceptions are on tab 0, the work weeks on tab
    // 1.
    auto *tabs = dialog.findChild<QTabWidget *>(QStringLiteral("tabWidget"));
    tabs->setCurrentIndex(QByteArray(table) == "tableExceptions" ? 0 : 1);
    auto *view = dialog.findChild<CTableView *>(QString::fromLatin1(table));
    const QModelIndex cell = view->model()->index(row, 0);
    view->setCurrentIndex(cell);
    // Setting the current index from code does not emit clicked, as a mouse press would. It is
    // emitted by hand so that the dialog's handler for clicks runs too.
    emit view->clicked(cell);
}

// Follows one week's hours through the dialog: 40 at the start, 32 with Wednesday off, 36 with a
// Saturday shift. A task of 40 hours shows that the schedule moves with the calendar on OK, on
// undo and on redo.
TEST_F(CalendarDialogs, OkKeepsEveryEditAsOneEntryWhoseUndoAndRedoMoveTheWorkingTime) {
    ICalendar &calendar = standard();
    ASSERT_EQ(weekWork(calendar), Duration(40 * HourSeconds));
    const QStringList before = calendarNames();
    // A five-day task that starts on the Monday of the week (working 09:00-13:00, 14:00-18:00).
    doc.addTasks(1);
    // 40 hours at 8 a day from Monday 8 March 09:00 fill five days, so the finish is Friday 12
    // March 18:00. The constraint below fixes the start, which leaves the calendar as the one
    // thing that can move the finish.
    doc.engine().editTaskDuration(doc.id(1), Duration(40 * HourSeconds), false);
    doc.engine().editTaskConstraintType(doc.id(1), ETaskConstraintType::StartNoEarlierThan);
    doc.engine().editTaskConstraintDate(doc.id(1), QDateTime(Week, QTime(9, 0), Qt::UTC));
    LiveDocument::settle();
    const QDateTime fridayEvening(Week.addDays(4), QTime(18, 0), Qt::UTC);
    ASSERT_EQ(doc.task(1)->GetFinish().toString(Qt::ISODate), fridayEvening.toString(Qt::ISODate))
        << doc.task(1)->GetStart().toString(Qt::ISODate).toStdString();
    // The task edits leave entries of their own; without this the count of one after OK would not
    // hold.
    doc.undoStack().clear();

    // The true selects the mode that lists calendars, shown by page 1 of the stacked widget; the
    // resource test passes false and gets page 0. With a default DBOID the dialog opens on the
    // project's calendar. It is kept on the heap so that it can be destroyed before the stack is
    // examined.
    auto dialog = std::make_unique<CCalendarMainDialog>(doc.document.get(), nullptr, true, DBOID());
    EXPECT_EQ(dialog->calendarId(), calendar.getID());
    EXPECT_EQ(dialogChild<QStackedWidget>(dialog.get(), "stackedWidget")->currentIndex(), 1);
    // The dialog is not shown here, so isVisible would be false for each child. isVisibleTo asks
    // whether the child would appear if the dialog did.
    EXPECT_FALSE(dialogChild<QComboBox>(dialog.get(), "comboBoxBaseCalendar2")->isVisibleTo(dialog.get()));
    // Today lies before the plan: the dialog opens at the plan's first day, not on empty weeks.
    EXPECT_EQ(dialogChild<QLabel>(dialog.get(), "labelDate")->text(), Week.toString(Qt::TextDate));
    EXPECT_EQ(dialogChild<QCalendarWidget>(dialog.get(), "calendarWidget")->selectedDate(), Week);
    EXPECT_TRUE(dialogChild<QTextEdit>(dialog.get(), "textBasedOn")->toPlainText().startsWith(QStringLiteral("Default work week")));

    // A nonworking Wednesday typed into the exceptions table: one working day less.
    auto *exceptions = dialogChild<CTableView>(dialog.get(), "tableExceptions");
    // The calendar has no exceptions yet, so row 0 is the blank row, and writing into it adds a
    // record. Typing just the start in column 1 is enough: the exception covers one day, is named
    // UnNamed and has no shifts, so 40 - 8 = 32 hours remain.
    ASSERT_TRUE(exceptions->model()->setData(exceptions->model()->index(0, 1), QVariant::fromValue(midnight(Wednesday))));
    EXPECT_EQ(weekWork(calendar), Duration(32 * HourSeconds));
    dialog->DateSelected(Wednesday);
    EXPECT_TRUE(dialogChild<QTextEdit>(dialog.get(), "textWorkingTime")->toPlainText().contains(QStringLiteral("Nonworking day")));
    EXPECT_TRUE(dialogChild<QTextEdit>(dialog.get(), "textBasedOn")->toPlainText().startsWith(QStringLiteral("Exception UnNamed")));
    // Picking a date in the month view also moves the table to the exception that decides that
    // date.
    EXPECT_EQ(exceptions->currentIndex().row(), 0);

    // A work week over that week, its Saturday working 08:00-12:00 through the editor.
    auto *weeks = dialogChild<CTableView>(dialog.get(), "tableWorkWeeks");
    // Row 0 is the default week, so the blank row is row 1. Writing the name adds the work week,
    // and the two dates that follow each update it; the child texts checked after OK show these
    // steps one by one.
    ASSERT_TRUE(weeks->model()->setData(weeks->model()->index(1, 0), QStringLiteral("Saturday shift")));
    ASSERT_TRUE(weeks->model()->setData(weeks->model()->index(1, 1), QVariant::fromValue(midnight(Week))));
    // The finish is the last day covered: 8 March plus 6 is Sunday 14 March, so the whole measured
    // week falls inside.
    ASSERT_TRUE(weeks->model()->setData(weeks->model()->index(1, 2), QVariant::fromValue(midnight(Week.addDays(6)))));
    script.expect(QStringLiteral("WorkingtimeEditDlg"), [](QDialog &editor) {
        auto *days = dialogChild<QListView>(&editor, "listView");
        days->setCurrentIndex(days->model()->index(5, 0));  // Saturday alone
        emit days->clicked(days->currentIndex());
        // The shift cells below are filled after this choice, which leaves the table enabled.
        // Column 0 takes the start and column 1 the finish.
        dialogChild<QRadioButton>(&editor, "radioButtonSpecific")->setChecked(true);
        EXPECT_TRUE(dialogChild<QTableView>(&editor, "tableView")->isEnabled());
        QAbstractItemModel *shifts = dialogChild<QTableView>(&editor, "tableView")->model();
        EXPECT_TRUE(shifts->setData(shifts->index(0, 0), QStringLiteral("8:00")));
        EXPECT_TRUE(shifts->setData(shifts->index(0, 1), QStringLiteral("12:00")));
        return pressOk(editor);
    });
    clickRow(*dialog, "tableWorkWeeks", 1);
    EXPECT_TRUE(dialogChild<QPushButton>(dialog.get(), "pushButtonDetails")->isEnabled());
    dialogChild<QPushButton>(dialog.get(), "pushButtonDetails")->click();
    // Monday, Tuesday, Thursday and Friday give 32 hours and Saturday adds 4. Wednesday stays off
    // although the work week covers it, so the exception wins over the work week.
    EXPECT_EQ(weekWork(calendar), Duration(36 * HourSeconds));

    // A new base calendar works 56 hours a week; a copy of Standard takes its records, no base.
    script.expect(QStringLiteral("NewCalendarDlg"), [](QDialog &create) {
        EXPECT_EQ(dialogChild<QLineEdit>(&create, "lineEditCalendarName")->text(), QStringLiteral("New_Calendar"));
        EXPECT_TRUE(dialogChild<QRadioButton>(&create, "radioButtonNewBase")->isChecked());
        EXPECT_FALSE(dialogChild<QComboBox>(&create, "comboBoxCopyOfCalendar")->isEnabled());
        dialogChild<QLineEdit>(&create, "lineEditCalendarName")->setText(QStringLiteral("Round"));
        return pressOk(create);
    });
    script.expect(QStringLiteral("NewCalendarDlg"), [](QDialog &create) {
        dialogChild<QLineEdit>(&create, "lineEditCalendarName")->setText(QStringLiteral("Copy"));
        // No source calendar is picked, so the one already chosen in the list is copied. The 36
        // hours checked below show that it is the calendar being edited, with the changes made so
        // far in this dialog.
        dialogChild<QRadioButton>(&create, "radioButtonMakeCopy")->setChecked(true);
        EXPECT_TRUE(dialogChild<QComboBox>(&create, "comboBoxCopyOfCalendar")->isEnabled());
        return pressOk(create);
    });
    dialogChild<QPushButton>(dialog.get(), "pushButtonCreateNewCalendar")->click();
    dialogChild<QPushButton>(dialog.get(), "pushButtonCreateNewCalendar")->click();
    ASSERT_TRUE(script.done());
    ICalendar *round = calendarNamed(QStringLiteral("Round"));
    ICalendar *copy = calendarNamed(QStringLiteral("Copy"));
    ASSERT_TRUE(round && copy);
    EXPECT_TRUE(round->isBaseCalendar());
    // Seven days of 8 hours make 56. Day 7 is Sunday, as days are numbered from Monday as 1, and
    // it has the same two shifts as a working day.
    EXPECT_EQ(weekWork(*round), Duration(56 * HourSeconds));
    EXPECT_EQ(round->stdWeek()->dayCalendar(7)->shifts,
              (QList<TimeShift>{{QTime(9, 0), QTime(13, 0)}, {QTime(14, 0), QTime(18, 0)}}));
    EXPECT_TRUE(copy->isBaseCalendar());
    EXPECT_EQ(copy->exceptions().size(), 1);
    EXPECT_EQ(copy->workWeeks().size(), 1);
    // The copied exception must have an id of its own, or the two calendars would share one record
    // key.
    EXPECT_NE(copy->exceptions().at(0)->id, calendar.exceptions().at(0)->id);
    EXPECT_EQ(weekWork(*copy), Duration(36 * HourSeconds));
    auto *list = dialogChild<QComboBox>(dialog.get(), "comboBoxCalendar");
    // New calendars go to the end of the list, and creating one does not switch the dialog to it.
    EXPECT_EQ(list->itemText(list->count() - 1), QStringLiteral("Copy"));
    EXPECT_EQ(dialog->calendarId(), calendar.getID());  // the shown calendar stays
    EXPECT_TRUE(boxes->texts.isEmpty()) << boxes->texts.join(QLatin1Char('|')).toStdString();

    dialogChild<QDialogButtonBox>(dialog.get(), "buttonBox")->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // The dialog is destroyed first, so the stack is read in the state it leaves behind.
    dialog.reset();
    QUndoStack &stack = doc.undoStack();
    // The edits went into the model one at a time while the dialog was open. They still count as
    // one entry because the dialog's macro holds them as children.
    ASSERT_EQ(stack.count(), 1);
    EXPECT_EQ(stack.text(0), QStringLiteral("Edit Calendar"));
    // The order follows the steps above. The exception takes one command. The work week takes one
    // add and three updates: start, finish and the editor's Saturday. "Round" takes two commands.
    // "Copy" takes the same two and then one each for the copied exception and the copied work
    // week.
    EXPECT_EQ(childTexts(stack, 0),
              "Add new calendar exception|Add new calendar work week|Update calendar work week|"
              "Update calendar work week|Update calendar work week|Add Calendar|Update calendar default work week|"
              "Add Calendar|Update calendar default work week|Add new calendar exception|Add new calendar work week");

    // Wednesday off and four hours on Saturday: the task ends after the first shift of the next
    // Monday (09:00-13:00).
    LiveDocument::settle();
    // The 40 hours run as 8 each on Monday, Tuesday, Thursday and Friday, 4 on Saturday, and the
    // last 4 on Monday 15 March from 09:00 to 13:00.
    const QDateTime mondayNoon(Week.addDays(7), QTime(13, 0), Qt::UTC);
    EXPECT_EQ(doc.task(1)->GetFinish().toString(Qt::ISODate), mondayNoon.toString(Qt::ISODate));

    stack.undo();
    LiveDocument::settle();
    EXPECT_EQ(weekWork(standard()), Duration(40 * HourSeconds));
    // The lists hold ids as well as names, so this shows that undo removed both new calendars and
    // left the earlier ones under their ids.
    EXPECT_EQ(calendarNames(), before);
    EXPECT_EQ(doc.task(1)->GetFinish().toString(Qt::ISODate), fridayEvening.toString(Qt::ISODate));
    stack.redo();
    LiveDocument::settle();
    EXPECT_EQ(weekWork(standard()), Duration(36 * HourSeconds));
    EXPECT_EQ(doc.task(1)->GetFinish().toString(Qt::ISODate), mondayNoon.toString(Qt::ISODate));
    // Redo has to recreate the calendar, not just its record in a list: the next check reads its
    // 56 hours again.
    ASSERT_NE(calendarNamed(QStringLiteral("Round")), nullptr);
    EXPECT_EQ(weekWork(*calendarNamed(QStringLiteral("Round"))), Duration(56 * HourSeconds));
    doc.expectEqualsFreshLoad();
}

TEST_F(CalendarDialogs, CancelLeavesCalendarsUndoStackAndWorkingTimeAsBefore) {
    // Two earlier edits on the stack: an exception on the Wednesday and a dated work week.
    ICalendar &calendar = standard();
    CalendarException holiday;
    holiday.name = QStringLiteral("Holiday");
    holiday.start = holiday.finish = Wednesday;
    // A DayCalendar without shifts and without useBase stands for a nonworking day, so this
    // holiday takes 8 hours out of the week.
    holiday.setDayCalendar(DayCalendar{});
    calendar.addException(holiday);
    WorkWeek late;
    late.name = QStringLiteral("Late");
    late.start = Week.addDays(14);
    late.finish = Week.addDays(20);
    // An empty DayCalendar would mean a day off, so useBase is set for all seven days to leave
    // their hours alone. The dated week runs from 22 to 28 March, outside the span weekWork
    // measures, so the 32 hours below come from the holiday alone.
    DayCalendar fromBase;
    fromBase.useBase = true;
    for (int day = 1; day <= 7; ++day)
        late.setDayCalendar(day, fromBase);
    calendar.addWorkWeek(late);
    LiveDocument::settle();
    QUndoStack &stack = doc.undoStack();
    ASSERT_EQ(stack.count(), 2);
    stack.undo();  // an entry to redo stays there
    stack.redo();
    // Names, rows and hours are saved as plain values before the dialog opens, so the checks after
    // Cancel compare against the state before it and not against live objects.
    const QStringList names = calendarNames();
    const QStringList rows = doc.allRows();
    const Duration work = weekWork(calendar);
    ASSERT_EQ(work, Duration(32 * HourSeconds));

    {
        // Lives in its own block so that it is destroyed before the checks on the stack. Each edit
        // in here changes the real calendar at once, as the checks in between show, so Cancel has
        // to take the changes back and not merely drop a copy.
        CCalendarMainDialog dialog(doc.document.get(), nullptr, true, DBOID());
        // Delete the exception, give the standard week a working Saturday, make a calendar.
        clickRow(dialog, "tableExceptions", 0);
        EXPECT_TRUE(dialogChild<QPushButton>(&dialog, "pushButtonDelete")->isEnabled());
        dialogChild<QPushButton>(&dialog, "pushButtonDelete")->click();
        EXPECT_TRUE(calendar.exceptions().isEmpty());
        // After the delete no stored exception is selected, so the button must go off; otherwise a
        // second press would have no record to work on.
        EXPECT_FALSE(dialogChild<QPushButton>(&dialog, "pushButtonDelete")->isEnabled());
        script.expect(QStringLiteral("WorkingtimeEditDlg"), [](QDialog &editor) {
            EXPECT_FALSE(dialogChild<QRadioButton>(&editor, "radioButtonBase")->isEnabled());  // a base calendar
            auto *days = dialogChild<QListView>(&editor, "listView");
            days->setCurrentIndex(days->model()->index(5, 0));
            emit days->clicked(days->currentIndex());
            EXPECT_TRUE(dialogChild<QRadioButton>(&editor, "radioButtonNonWorking")->isChecked());
            dialogChild<QRadioButton>(&editor, "radioButtonSpecific")->setChecked(true);
            QAbstractItemModel *shifts = dialogChild<QTableView>(&editor, "tableView")->model();
            shifts->setData(shifts->index(0, 0), QStringLiteral("8:00"));
            shifts->setData(shifts->index(0, 1), QStringLiteral("12:00"));
            return pressOk(editor);
        });
        clickRow(dialog, "tableWorkWeeks", 0);
        // A double click on a week opens the same editor as the Details button does for it. As
        // with clicked, the signal is emitted by hand.
        emit dialogChild<CTableView>(&dialog, "tableWorkWeeks")->doubleClicked(dialogChild<CTableView>(&dialog, "tableWorkWeeks")->currentIndex());
        // Deleting the holiday brought the week back to 40 hours, and the default week's new
        // Saturday shift adds 4.
        EXPECT_EQ(weekWork(calendar), Duration(44 * HourSeconds));
        // The standard week cannot be deleted.
        dialogChild<QPushButton>(&dialog, "pushButtonDelete")->click();
        EXPECT_EQ(boxes->texts, QStringList{QStringLiteral("You can't delete default work week")});
        ASSERT_TRUE(calendar.stdWeek());
        // The dated week deleted too.
        clickRow(dialog, "tableWorkWeeks", 1);
        dialogChild<QPushButton>(&dialog, "pushButtonDelete")->click();
        EXPECT_TRUE(calendar.workWeeks().isEmpty());
        // pressOk serves as the play itself: the dialog is accepted untouched and the calendar
        // gets the suggested name New_Calendar.
        script.expect(QStringLiteral("NewCalendarDlg"), pressOk);
        dialogChild<QPushButton>(&dialog, "pushButtonCreateNewCalendar")->click();
        ASSERT_NE(calendarNamed(QStringLiteral("New_Calendar")), nullptr);
        dialogChild<QDialogButtonBox>(&dialog, "buttonBox")->button(QDialogButtonBox::Cancel)->click();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
    LiveDocument::settle();
    EXPECT_EQ(calendarNames(), names);
    EXPECT_EQ(stack.count(), 2);
    // The index equals the count, so both earlier entries are in effect and nothing is left to
    // redo. A cancelled macro that stayed on the stack in any form would show in one of the two
    // numbers.
    EXPECT_EQ(stack.index(), 2);
    EXPECT_EQ(weekWork(standard()), work);
    EXPECT_EQ(standard().exceptions().size(), 1);
    EXPECT_EQ(standard().workWeeks().size(), 1);
    EXPECT_EQ(doc.allRows(), rows);
    // The last earlier entry added the dated work week, so one undo must remove it. This shows
    // that the commands on the stack still fit the calendars after the rollback.
    stack.undo();  // the earlier entries still work
    LiveDocument::settle();
    EXPECT_TRUE(standard().workWeeks().isEmpty());
}

TEST_F(CalendarDialogs, ARefusalAfterAnEditorsOkIsShownAndTheMacroStaysWhole) {
    ICalendar &calendar = standard();
    CCalendarMainDialog dialog(doc.document.get(), nullptr, true, DBOID());
    auto *exceptions = dialogChild<CTableView>(&dialog, "tableExceptions");
    // Typing a name into the blank row is enough to add an exception, just as typing a start date
    // is in the first test.
    ASSERT_TRUE(exceptions->model()->setData(exceptions->model()->index(0, 0), QStringLiteral("Closed")));
    ASSERT_EQ(calendar.exceptions().size(), 1);
    // Copied by value, because the dialog changes the calendar's own record and a pointer would
    // compare it with itself.
    const CalendarException stored = *calendar.exceptions().at(0);
    // Ending after 0 occurrences: the calendar refuses, the dialog shows it and goes on.
    script.expect(QStringLiteral("CalendarExceptionEditDialog"), [](QDialog &editor) {
        dialogChild<QRadioButton>(&editor, "radioButtonEnd_After")->setChecked(true);
        dialogChild<QSpinBox>(&editor, "spinBoxOccurrences")->setValue(0);
        return pressOk(editor);
    });
    clickRow(dialog, "tableExceptions", 0);
    dialogChild<QPushButton>(&dialog, "pushButtonDetails")->click();
    // The editor itself accepted the value, so this one message comes from storing the result.
    // Finish and occurrences still have their old values, which means the refused record was not
    // partly written.
    ASSERT_EQ(boxes->texts.size(), 1);
    EXPECT_EQ(calendar.exceptions().at(0)->finish, stored.finish);
    EXPECT_EQ(calendar.exceptions().at(0)->occurrences, stored.occurrences);
    // A second edit after the refusal, then OK: one entry with both good steps.
    script.expect(QStringLiteral("CalendarExceptionEditDialog"), [](QDialog &editor) {
        dialogChild<QRadioButton>(&editor, "radioButtonDaily")->setChecked(true);
        dialogChild<QSpinBox>(&editor, "spinBoxDayRecurrence")->setValue(3);
        dialogChild<QDateEdit>(&editor, "dateEditEndDate")->setDate(Today.addDays(9));
        return pressOk(editor);
    });
    // The row is still current after the refusal, so Details works again without another click on
    // the table.
    dialogChild<QPushButton>(&dialog, "pushButtonDetails")->click();
    EXPECT_EQ(calendar.exceptions().at(0)->type, int(CalendarException::EveryNDays));
    EXPECT_EQ(calendar.exceptions().at(0)->period, 3);
    dialogChild<QDialogButtonBox>(&dialog, "buttonBox")->button(QDialogButtonBox::Ok)->click();
    ASSERT_EQ(doc.undoStack().count(), 1);
    // The refused edit leaves no child behind. The entry holds the add from the typed name and the
    // one update that went through, and a single undo takes back both.
    EXPECT_EQ(childTexts(doc.undoStack(), 0), "Add new calendar exception|Update calendar exception");
    doc.undoStack().undo();
    LiveDocument::settle();
    EXPECT_TRUE(standard().exceptions().isEmpty());
}

TEST_F(CalendarDialogs, ADuplicateNameIsShownAndTheNewCalendarDialogStaysOpen) {
    CCalendarMainDialog dialog(doc.document.get(), nullptr, true, DBOID());
    const QString taken = standard().GetName();
    int baseCalendars = 0;
    // Counted from the project and not written as a fixed number, so the check on the copy list
    // follows whatever calendars the document starts with.
    const auto [begin, end] = doc.project().GetCalendars();
    for (auto it = begin; it != end; ++it)
        baseCalendars += (*it)->isBaseCalendar() ? 1 : 0;
    const int listed = dialogChild<QComboBox>(&dialog, "comboBoxCalendar")->count();
    script.expect(QStringLiteral("NewCalendarDlg"), [&](QDialog &create) {
        // Only base calendars can be copied.
        EXPECT_EQ(dialogChild<QComboBox>(&create, "comboBoxCopyOfCalendar")->count(), baseCalendars);
        dialogChild<QLineEdit>(&create, "lineEditCalendarName")->setText(taken);
        // Rejected here means that the dialog is still open with result 0. The play then goes on
        // with the same dialog, enters a free name and presses OK again, all within one opening.
        EXPECT_EQ(pressOk(create), QDialog::Rejected);
        EXPECT_FALSE(create.isHidden() && create.result() == QDialog::Accepted);
        EXPECT_EQ(boxes->texts.size(), 1);
        EXPECT_TRUE(boxes->texts.value(0).contains(QStringLiteral("Calendar with this name already exist")));
        dialogChild<QLineEdit>(&create, "lineEditCalendarName")->setText(QStringLiteral("Night"));
        return pressOk(create);
    });
    // The play for the second press of the create button: it closes the dialog without a calendar,
    // so the count after that press must stay at one more than at the start.
    script.expect(QStringLiteral("NewCalendarDlg"), [&](QDialog &create) {
        create.reject();  // Cancel creates nothing
        return create.result();
    });
    const int calendars = calendarNames().size();
    dialogChild<QPushButton>(&dialog, "pushButtonCreateNewCalendar")->click();
    EXPECT_EQ(calendarNames().size(), calendars + 1);
    dialogChild<QPushButton>(&dialog, "pushButtonCreateNewCalendar")->click();
    EXPECT_EQ(calendarNames().size(), calendars + 1);
    EXPECT_EQ(dialogChild<QComboBox>(&dialog, "comboBoxCalendar")->count(), listed + 1);
    dialogChild<QDialogButtonBox>(&dialog, "buttonBox")->button(QDialogButtonBox::Ok)->click();
    ASSERT_EQ(doc.undoStack().count(), 1);
    // Only "Night" left commands. Neither the refused name nor the cancelled dialog adds a child
    // to the entry.
    EXPECT_EQ(childTexts(doc.undoStack(), 0), "Add Calendar|Update calendar default work week");
}

namespace {

// The fields a stored exception keeps, as text; the month of a monthly-on-day pattern is left out
// (that pattern ignores it, and the editor stores 1).
QString recordText(const CalendarException &e) {
    // An exception without a day calendar and one whose day has no shifts both end in empty
    // brackets, so the two compare equal.
    QStringList shifts;
    if (e.dayCalendar())
        for (const TimeShift &shift : e.dayCalendar()->shifts)
            shifts << shift.start.toString() + QLatin1Char('-') + shift.finish.toString();
    // With a valid finish the occurrence count prints as x0, because the finish decides the end:
    // counts of 5 and 0 then compare equal. The month counts for types 2 and 3, the day for 2 and
    // 4, item and position for 3 and 5, and the days of the week for Weekly alone.
    return QStringLiteral("%1 %2..%3 x%4 type %5 period %6 days %7 item %8 pos %9 month %10 day %11 [%12]")
        .arg(e.name, e.start.toString(Qt::ISODate), e.finish.toString(Qt::ISODate))
        .arg(e.finish.isValid() ? 0 : e.occurrences)
        .arg(e.type)
        .arg(e.period)
        .arg(e.type == CalendarException::Weekly ? e.daysOfWeek : 0)
        .arg(e.type == 3 || e.type == 5 ? e.monthItem : 0)
        .arg(e.type == 3 || e.type == 5 ? e.monthPosition : 0)
        .arg(e.type == 2 || e.type == 3 ? e.monthMonth : 0)
        .arg(e.type == 2 || e.type == 4 ? e.monthDay : 0)
        .arg(shifts.join(QLatin1Char(',')));
}

// Every day's working seconds over the years the records of the files use.
QList<qint64> everyDayWork(const ICalendar &calendar) {
    QList<qint64> work;
    // The end is exclusive, so the last day is 31 December 2030. That makes 31 years with 8 leap
    // days, or 11323 values, and two lists can be compared day by day.
    for (QDate d(2000, 1, 1); d < QDate(2031, 1, 1); d = d.addDays(1))
        work << calendar.workTimeDuration(d).value();
    return work;
}

// Returns paths that start at the test data folder, because import puts that folder in front
// again. The names are sorted, so last() picks the same file on each run. A missing folder gives
// an empty list, on which the tests skip.
QStringList filesIn(const QString &folder) {
    QStringList files;
    const QDir dir(testDataDir() + folder);
    for (const QString &name : dir.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name))
        files << folder + QLatin1Char('/') + name;
    return files;
}

}  // namespace

// Opens each exception of each listed calendar and presses OK without touching a field. Anything
// the editor loads wrongly or cannot show would come back changed, either in the record's text or
// in some day's hours.
TEST_F(CalendarDialogs, EveryImportedRecurrenceOpensInTheEditorAndStoresBackUnchanged) {
    const QStringList files = filesIn(QStringLiteral("/mspdi/calendar-recurring-exceptions")) +
                              filesIn(QStringLiteral("/mspdi/calendar-calendars"));
    if (files.isEmpty())
        GTEST_SKIP() << missingTestDataMessage();
    std::set<int> types;
    for (const QString &file : files) {
        SCOPED_TRACE(file.toStdString());
        ASSERT_TRUE(import(file));
        // Created after the import and destroyed at the end of the round, so no dialog is left on
        // the old document when the next import opens a new one.
        CCalendarMainDialog dialog(doc.document.get(), nullptr, true, DBOID());
        auto *list = dialogChild<QComboBox>(&dialog, "comboBoxCalendar");
        for (int i = 0; i < list->count(); ++i) {
            list->setCurrentIndex(i);
            ICalendar *calendar = doc.project().GetCalendar(dialog.calendarId());
            ASSERT_NE(calendar, nullptr);
            SCOPED_TRACE(calendar->GetName().toStdString());
            // Catches what recordText leaves out: if a skipped field did matter, some day's hours
            // would differ.
            const QList<qint64> before = everyDayWork(*calendar);
            for (int row = 0; row < calendar->exceptions().size(); ++row) {
                // Taken by value before OK stores the record. The row in the table and the index
                // in exceptions() are used as the same number, so an untouched record must also
                // keep its place.
                const CalendarException stored = *calendar->exceptions().at(row);
                types.insert(stored.type);
                script.expect(QStringLiteral("CalendarExceptionEditDialog"), pressOk);
                clickRow(dialog, "tableExceptions", row);
                dialogChild<QPushButton>(&dialog, "pushButtonDetails")->click();
                EXPECT_EQ(recordText(*calendar->exceptions().at(row)).toStdString(), recordText(stored).toStdString());
            }
            EXPECT_TRUE(boxes->texts.isEmpty()) << boxes->texts.join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(everyDayWork(*calendar), before);
        }
        ASSERT_TRUE(script.done());
    }
    // The files hold every kind of pattern.
    EXPECT_EQ(types, (std::set<int>{1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(CalendarDialogs, ImportedCalendarsAreListedWithTheirBasesAndTheMonthViewShowsTheirExceptions) {
    const QStringList calendars = filesIn(QStringLiteral("/mspdi/calendar-calendars"));
    const QStringList recurring = filesIn(QStringLiteral("/mspdi/calendar-recurring-exceptions"));
    if (calendars.isEmpty() || recurring.isEmpty())
        GTEST_SKIP() << missingTestDataMessage();
    int derived = 0, exceptionDays = 0, resourceCalendars = 0;
    for (const QString &file : {calendars.last(), recurring.last()}) {
        SCOPED_TRACE(file.toStdString());
        ASSERT_TRUE(import(file));
        CCalendarMainDialog dialog(doc.document.get(), nullptr, true, DBOID());
        auto *list = dialogChild<QComboBox>(&dialog, "comboBoxCalendar");
        auto *basePicker = dialogChild<QComboBox>(&dialog, "comboBoxBaseCalendar2");
        auto *month = dialogChild<CCalendarWidget>(&dialog, "calendarWidget");
        for (int i = 0; i < list->count(); ++i) {
            const DBOID id(list->itemData(i).toInt());
            // The calendar with id 2 must not be offered in the list, and the search for a
            // resource's calendar below leaves the same id out.
            EXPECT_NE(id, DBOID(2));
            ICalendar *calendar = doc.project().GetCalendar(id);
            ASSERT_NE(calendar, nullptr);
            EXPECT_EQ(list->itemText(i), dialog.calendarDisplayName(id));
            if (calendar->GetName().isEmpty())
                EXPECT_TRUE(list->itemText(i).contains(QStringLiteral(" (calendar for resource "))) << list->itemText(i).toStdString();
            list->setCurrentIndex(i);
            // Entry 0 has no child commands, so choosing a calendar in the list has not written to
            // the document. Going through the list would otherwise fill the macro with edits
            // nobody made.
            EXPECT_EQ(childTexts(doc.undoStack(), 0), "") << "showing a calendar changes nothing";
            // Only a calendar that is not a base calendar has a base to choose, so the picker is
            // visible for those alone, and its item data holds the id of the current base.
            EXPECT_EQ(basePicker->isVisibleTo(&dialog), !calendar->isBaseCalendar());
            if (!calendar->isBaseCalendar()) {
                ++derived;
                EXPECT_EQ(DBOID(basePicker->currentData().toInt()), calendar->baseCalendarID());
            }
            for (const CalendarExceptionPtr &exception : calendar->exceptions()) {
                // The first date the exception decides.
                QDate first;
                // Tries up to two years of dates from the exception's start. The third element of
                // the tuple returned by dayCalendar is the id of the record that decides the day,
                // so a date where something else wins is passed over.
                for (QDate d = exception->start; !first.isValid() && d < exception->start.addYears(2); d = d.addDays(1))
                    if (std::get<2>(calendar->dayCalendar(d)) == exception->id)
                        first = d;
                // Another record may decide all the dates tried. Such an exception has no day to
                // look at in the month view and is left out of the count.
                if (!first.isValid())
                    continue;
                EXPECT_EQ(month->levelBrush(first).color(), QColor(Qt::green)) << exception->name.toStdString();
                dialog.DateSelected(first);
                EXPECT_TRUE(dialogChild<QTextEdit>(&dialog, "textBasedOn")->toPlainText().startsWith(QStringLiteral("Exception ") + exception->name));
                // The row is asked from the model by record, so this check does not assume that
                // the table lists exceptions in the calendar's order.
                EXPECT_EQ(dialogChild<CTableView>(&dialog, "tableExceptions")->currentIndex().row(),
                          static_cast<CExceptionsModel *>(dialogChild<CTableView>(&dialog, "tableExceptions")->model())->rowOf(*exception));
                ++exceptionDays;
            }
        }

        // A resource's calendar: the resource mode names it and offers no base change.
        const IResource *owner = nullptr;
        // The loop does not stop at a match, so the last resource with a derived calendar of its
        // own is used.
        for (const IResource *resource : doc.project().GetResourcesList())
            if (resource && resource->GetCalendar() && !resource->GetCalendar()->isBaseCalendar() && resource->GetCalendarID() != DBOID(2))
                owner = resource;
        if (!owner)
            continue;
        ++resourceCalendars;
        // False selects the resource mode for the given calendar. Its base is shown but cannot be
        // changed.
        CCalendarMainDialog forResource(doc.document.get(), nullptr, false, owner->GetCalendarID());
        EXPECT_EQ(dialogChild<QStackedWidget>(&forResource, "stackedWidget")->currentIndex(), 0);
        EXPECT_EQ(dialogChild<QLabel>(&forResource, "labelCalendarName")->text(), forResource.calendarDisplayName(owner->GetCalendarID()));
        EXPECT_FALSE(dialogChild<QComboBox>(&forResource, "comboBoxBaseCalendar")->isEnabled());
        EXPECT_EQ(DBOID(dialogChild<QComboBox>(&forResource, "comboBoxBaseCalendar")->currentData().toInt()),
                  owner->GetCalendar()->baseCalendarID());
    }
    // The checks above sit inside loops and conditions that may not run at all. These three
    // counters make sure that the two files together reached each kind of check at least once.
    EXPECT_GT(derived, 0);
    EXPECT_GT(exceptionDays, 0);
    EXPECT_GT(resourceCalendars, 0);
}

TEST_F(CalendarDialogs, TheMonthViewColoursDaysByTheLevelThatDecidesThem) {
    ICalendar &calendar = standard();
    CalendarException holiday;
    // The tags and the ampersand test that the name is escaped. If the text view read it as HTML,
    // its plain text would come back without the tags and the check on textBasedOn would fail.
    holiday.name = QStringLiteral("<b>Fish & Chips</b>");
    holiday.start = holiday.finish = Wednesday;
    DayCalendar morning;
    morning.shifts = {TimeShift(QTime(8, 0), QTime(12, 0))};
    holiday.setDayCalendar(morning);
    calendar.addException(holiday);
    WorkWeek later;
    later.name = QStringLiteral("Later");
    later.start = Week.addDays(7);
    later.finish = Week.addDays(13);
    DayCalendar fromBase;
    fromBase.useBase = true;
    for (int day = 1; day <= 7; ++day)
        later.setDayCalendar(day, fromBase);
    // Has to come after the loop, which sets all seven days to the base and would overwrite
    // Monday.
    later.setDayCalendar(1, morning);
    calendar.addWorkWeek(later);
    CCalendarMainDialog dialog(doc.document.get(), nullptr, true, DBOID());
    auto *month = dialogChild<CCalendarWidget>(&dialog, "calendarWidget");
    // White marks a working day of the default week and gray a nonworking one, green an exception,
    // and yellow a day decided by a dated work week: here Monday 15 March with its own morning
    // shift.
    EXPECT_EQ(month->levelBrush(Week).color(), QColor(Qt::white));
    EXPECT_EQ(month->levelBrush(Week.addDays(5)).color(), QColor(Qt::gray));  // Saturday
    EXPECT_EQ(month->levelBrush(Wednesday).color(), QColor(Qt::green));     // working exception
    EXPECT_EQ(month->levelBrush(Week.addDays(7)).color(), QColor(Qt::yellow));
    // The name goes into the HTML as text.
    dialog.DateSelected(Wednesday);
    EXPECT_TRUE(dialogChild<QTextEdit>(&dialog, "textBasedOn")->toPlainText().startsWith(QStringLiteral("Exception <b>Fish & Chips</b>")));
    EXPECT_TRUE(dialogChild<QTextEdit>(&dialog, "textWorkingTime")->toPlainText().startsWith(QStringLiteral("08:00:00 to 12:00:00")));
    // Emits the month view's signal as a mouse click would. Both the marked date and the label
    // must follow, while DateSelected above was called directly.
    emit month->clicked(Week.addDays(1));
    EXPECT_EQ(month->markedDate(), Week.addDays(1));
    EXPECT_EQ(dialogChild<QLabel>(&dialog, "labelDate")->text(), Week.addDays(1).toString(Qt::TextDate));
}

// --- the editors on their own ----------------------------------------------------------------

TEST_F(CalendarDialogs, TheExceptionEditorLoadsAndStoresEachKindOfPattern) {
    // One editor scenario. stored adjusts the default record before it goes into the calendar,
    // play works the open editor, and check looks at the record the calendar holds after OK.
    struct Case {
        const char *what;
        std::function<void(CalendarException &)> stored;
        std::function<void(QDialog &)> play;
        std::function<void(const CalendarException &)> check;
    };
    const Case cases[] = {
        {"nonworking opens with the table disabled; working times enable it",
         [](CalendarException &) {},
         [](QDialog &d) {
             EXPECT_TRUE(dialogChild<QRadioButton>(&d, "radioButtonNonworking")->isChecked());
             EXPECT_FALSE(dialogChild<QTableView>(&d, "tableView")->isEnabled());
             dialogChild<QRadioButton>(&d, "radioButtonWorkingTimes")->setChecked(true);
             EXPECT_TRUE(dialogChild<QTableView>(&d, "tableView")->isEnabled());
             QAbstractItemModel *shifts = dialogChild<QTableView>(&d, "tableView")->model();
             shifts->setData(shifts->index(0, 0), QStringLiteral("8:00"));
             shifts->setData(shifts->index(0, 1), QStringLiteral("12:00"));
         },
         [](const CalendarException &e) {
             EXPECT_EQ(e.dayCalendar()->shifts, QList<TimeShift>{TimeShift(QTime(8, 0), QTime(12, 0))});
         }},
        {"end after 5 occurrences keeps the finish null",
         [](CalendarException &e) {
             // A null finish means that the number of occurrences ends the pattern. The end date
             // box still needs some date and shows 1 March, but it is disabled and OK must not
             // write that date into the record.
             e.finish = QDate();
             e.occurrences = 5;
         },
         [](QDialog &d) {
             EXPECT_TRUE(dialogChild<QRadioButton>(&d, "radioButtonEnd_After")->isChecked());
             EXPECT_EQ(dialogChild<QSpinBox>(&d, "spinBoxOccurrences")->value(), 5);
             EXPECT_FALSE(dialogChild<QDateEdit>(&d, "dateEditEndDate")->isEnabled());
             EXPECT_EQ(dialogChild<QDateEdit>(&d, "dateEditEndDate")->date(), Today);
         },
         [](const CalendarException &e) {
             EXPECT_FALSE(e.finish.isValid());
             EXPECT_EQ(e.occurrences, 5);
         }},
        {"an end before the start stores the start",
         [](CalendarException &) {},
         [](QDialog &d) { dialogChild<QDateEdit>(&d, "dateEditEndDate")->setDate(Today.addDays(-3)); },
         [](const CalendarException &e) { EXPECT_EQ(e.finish, Today); }},
        {"a weekly pattern shows its days; unchecking all checks Monday",
         [](CalendarException &e) {
             e.type = CalendarException::Weekly;
             // Each day has a bit, with Monday as 1: 2 is Tuesday and 8 is Thursday. Monday's box
             // is therefore clear when the editor opens.
             e.daysOfWeek = 2 | 8;
             e.finish = Today.addDays(30);
         },
         [this](QDialog &d) {
             EXPECT_TRUE(dialogChild<QRadioButton>(&d, "radioButtonWeekly")->isChecked());
             EXPECT_EQ(dialogChild<QStackedWidget>(&d, "stackedWidget")->currentIndex(), 1);
             EXPECT_FALSE(dialogChild<QCheckBox>(&d, "checkBoxMonday")->isChecked());
             EXPECT_TRUE(dialogChild<QCheckBox>(&d, "checkBoxTuesday")->isChecked());
             EXPECT_TRUE(dialogChild<QCheckBox>(&d, "checkBoxThursday")->isChecked());
             // Loading the record sets the boxes from code, and that must not bring up the message
             // about having no day checked.
             EXPECT_TRUE(boxes->texts.isEmpty());
             dialogChild<QCheckBox>(&d, "checkBoxTuesday")->setChecked(false);
             // Thursday is the last day checked, so clearing it brings up the message and checks
             // Monday. With Sunday added afterwards the mask is 1 | 64 = 65.
             dialogChild<QCheckBox>(&d, "checkBoxThursday")->setChecked(false);
             EXPECT_EQ(boxes->texts, QStringList{QStringLiteral("You must check at least one day of week in this type exception")});
             EXPECT_TRUE(dialogChild<QCheckBox>(&d, "checkBoxMonday")->isChecked());
             dialogChild<QCheckBox>(&d, "checkBoxSunday")->setChecked(true);
         },
         [](const CalendarException &e) { EXPECT_EQ(e.daysOfWeek, 1 | 64); }},
        {"a yearly 29 February shows 29.02; as a monthly day 30 it is no longer tied to February",
         [](CalendarException &e) {
             e.type = CalendarException::YearlyOnDay;
             e.monthMonth = 2;
             e.monthDay = 29;
             e.finish = Today.addYears(3);
         },
         [](QDialog &d) {
             EXPECT_EQ(dialogChild<QDateEdit>(&d, "dateEditOn")->text(), QStringLiteral("29.02"));
             dialogChild<QRadioButton>(&d, "radioButtonMonthly")->setChecked(true);
             EXPECT_EQ(dialogChild<QStackedWidget>(&d, "stackedWidget")->currentIndex(), 2);
             // February has no 30th, so keeping month 2 from the yearly pattern would clash with
             // this day. The monthly record is stored with month 1, as that pattern does not use
             // the month.
             dialogChild<QSpinBox>(&d, "spinBoxDay")->setValue(30);
         },
         [](const CalendarException &e) {
             EXPECT_EQ(e.type, int(CalendarException::MonthlyOnDay));
             EXPECT_EQ(e.monthDay, 30);
             EXPECT_EQ(e.monthMonth, 1);
         }},
        {"the third Friday of every second month",
         [](CalendarException &e) { e.finish = Today.addYears(1); },
         [](QDialog &d) {
             dialogChild<QRadioButton>(&d, "radioButtonMonthly")->setChecked(true);
             dialogChild<QRadioButton>(&d, "radioButtonThe")->setChecked(true);
             EXPECT_FALSE(dialogChild<QSpinBox>(&d, "spinBoxDay")->isEnabled());
             // The position is stored as the list index, so index 2 is the third. The weekday is
             // stored one higher than its index: 4 is Friday in the list and 5 in the record.
             dialogChild<QComboBox>(&d, "comboBoxDayPosition")->setCurrentIndex(2);
             dialogChild<QComboBox>(&d, "comboBoxDayWeek")->setCurrentIndex(4);
             dialogChild<QSpinBox>(&d, "spinBoxMonth_2")->setValue(2);
         },
         [](const CalendarException &e) {
             EXPECT_EQ(e.type, int(CalendarException::MonthlyOnWeekday));
             EXPECT_EQ(e.monthPosition, 2);
             EXPECT_EQ(e.monthItem, 5);
             EXPECT_EQ(e.period, 2);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        boxes->texts.clear();
        doc.open(QString());
        ICalendar &calendar = standard();
        CalendarException record;
        record.name = QStringLiteral("Case");
        record.start = record.finish = Today;
        record.setDayCalendar(DayCalendar{});
        // Runs after the defaults are set, so a scenario names only what differs from a nonworking
        // exception on 1 March.
        c.stored(record);
        calendar.addException(record);
        const CalendarException stored = *calendar.exceptions().at(0);
        CCalendarMainDialog dialog(doc.document.get(), nullptr, true, DBOID());
        script.expect(QStringLiteral("CalendarExceptionEditDialog"), [&](QDialog &editor) {
            c.play(editor);
            return pressOk(editor);
        });
        clickRow(dialog, "tableExceptions", 0);
        dialogChild<QPushButton>(&dialog, "pushButtonDetails")->click();
        ASSERT_TRUE(script.done());
        // The weekly scenario brings up its own message on purpose, and that text does not contain
        // the word "calendar". Filtering on the word lets it pass while refusals that mention a
        // calendar still fail the test.
        const QStringList refusals = boxes->texts.filter(QStringLiteral("calendar"), Qt::CaseInsensitive);
        EXPECT_TRUE(refusals.isEmpty()) << refusals.join(QLatin1Char('|')).toStdString();
        c.check(*calendar.exceptions().at(0));
    }

    // Cancel leaves the stored exception as it was, also after shifts were typed.
    doc.open(QString());
    CalendarException record;
    record.name = QStringLiteral("Kept");
    record.start = record.finish = Today;
    record.setDayCalendar(DayCalendar{});
    standard().addException(record);
    const QString before = recordText(*standard().exceptions().at(0));
    CCalendarMainDialog dialog(doc.document.get(), nullptr, true, DBOID());
    script.expect(QStringLiteral("CalendarExceptionEditDialog"), [](QDialog &editor) {
        dialogChild<QRadioButton>(&editor, "radioButtonWorkingTimes")->setChecked(true);
        QAbstractItemModel *shifts = dialogChild<QTableView>(&editor, "tableView")->model();
        shifts->setData(shifts->index(0, 0), QStringLiteral("8:00"));
        // Closes the editor after a shift was typed. The edited times must stay in the editor, as
        // the caller sees Rejected.
        editor.reject();
        return editor.result();
    });
    clickRow(dialog, "tableExceptions", 0);
    dialogChild<QPushButton>(&dialog, "pushButtonDetails")->click();
    EXPECT_EQ(recordText(*standard().exceptions().at(0)), before);
}

TEST_F(CalendarDialogs, TheWorkWeekEditorSortsDropsUnreadableTimesAndKeepsWholeDays) {
    WorkWeek week;
    DayCalendar office;
    office.shifts = {TimeShift(QTime(9, 0), QTime(13, 0))};
    DayCalendar off;
    DayCalendar fromBase;
    fromBase.useBase = true;
    // Sets up one day of each kind: Monday with its own shift, Tuesday to Friday from the base,
    // Saturday and Sunday off. The editor must tell all three apart.
    week.setDayCalendar(1, office);
    for (int day = 2; day <= 5; ++day)
        week.setDayCalendar(day, fromBase);
    week.setDayCalendar(6, off);
    week.setDayCalendar(7, off);
    // The editor works on this copy, so the results are read from it, and the original week serves
    // at the end to show that nothing was written through.
    auto copy = std::make_shared<WorkWeek>(week);
    CCalendarWorkWeekEditDlg editor(nullptr, true, copy.get(), copy);
    auto *days = dialogChild<QListView>(&editor, "listView");
    QAbstractItemModel *shifts = dialogChild<QTableView>(&editor, "tableView")->model();
    // Monday opens selected with its own times.
    EXPECT_EQ(days->currentIndex().row(), 0);
    EXPECT_TRUE(dialogChild<QRadioButton>(&editor, "radioButtonSpecific")->isChecked());
    EXPECT_TRUE(dialogChild<QTableView>(&editor, "tableView")->isEnabled());
    EXPECT_EQ(shifts->data(shifts->index(0, 0)).toTime(), QTime(9, 0));
    // Saturday and Sunday, both off: "nonworking" and they stay so.
    days->selectionModel()->select(days->model()->index(5, 0), QItemSelectionModel::ClearAndSelect);
    // Adds Sunday to the selection; ClearAndSelect would replace Saturday. Both days are off, so
    // the editor can show one common choice for them.
    days->selectionModel()->select(days->model()->index(6, 0), QItemSelectionModel::Select);
    emit days->clicked(days->model()->index(6, 0));
    EXPECT_TRUE(dialogChild<QRadioButton>(&editor, "radioButtonNonWorking")->isChecked());
    EXPECT_TRUE(copy->dayCalendar(6)->shifts.isEmpty());
    EXPECT_FALSE(copy->dayCalendar(6)->useBase);
    // Saturday gets a later shift first, then an earlier one and a row that does not parse.
    days->selectionModel()->select(days->model()->index(5, 0), QItemSelectionModel::ClearAndSelect);
    emit days->clicked(days->model()->index(5, 0));
    dialogChild<QRadioButton>(&editor, "radioButtonSpecific")->setChecked(true);
    // The shifts are typed out of order. On storing they must come out sorted, 09:00 before 14:00,
    // and the third row must vanish because 25:00 is not a time.
    shifts->setData(shifts->index(0, 0), QStringLiteral("14:00"));
    shifts->setData(shifts->index(0, 1), QStringLiteral("18:00"));
    shifts->setData(shifts->index(1, 0), QStringLiteral("9:00"));
    shifts->setData(shifts->index(1, 1), QStringLiteral("13:00"));
    shifts->setData(shifts->index(2, 0), QStringLiteral("25:00"));
    // Sunday a whole day (00:00-00:00).
    days->selectionModel()->select(days->model()->index(6, 0), QItemSelectionModel::ClearAndSelect);
    emit days->clicked(days->model()->index(6, 0));
    dialogChild<QRadioButton>(&editor, "radioButtonSpecific")->setChecked(true);
    // Only the start is typed, and the shift is stored as 00:00 to 00:00, which stands for the
    // full day. It must not be dropped as an empty span.
    shifts->setData(shifts->index(0, 0), QStringLiteral("0:00"));
    // Tuesday back from the base: selecting it alone checks "base".
    days->selectionModel()->select(days->model()->index(1, 0), QItemSelectionModel::ClearAndSelect);
    emit days->clicked(days->model()->index(1, 0));
    EXPECT_TRUE(dialogChild<QRadioButton>(&editor, "radioButtonBase")->isChecked());
    pressOk(editor);
    EXPECT_EQ(editor.result(), QDialog::Accepted);
    EXPECT_EQ(copy->dayCalendar(6)->shifts,
              (QList<TimeShift>{{QTime(9, 0), QTime(13, 0)}, {QTime(14, 0), QTime(18, 0)}}));
    EXPECT_EQ(copy->dayCalendar(7)->shifts, (QList<TimeShift>{{QTime(0, 0), QTime(0, 0)}}));
    EXPECT_TRUE(copy->dayCalendar(2)->useBase);
    // Monday was shown but not edited, so its single shift must come through OK unchanged.
    EXPECT_EQ(copy->dayCalendar(1)->shifts, office.shifts);
    // The source week was never touched.
    EXPECT_TRUE(week.dayCalendar(6)->shifts.isEmpty());

    // In a base calendar the base choice is off.
    auto other = std::make_shared<WorkWeek>(week);
    // The second argument says whether the days may be taken from a base calendar; with false that
    // choice is disabled.
    CCalendarWorkWeekEditDlg baseEditor(nullptr, false, other.get(), other);
    EXPECT_FALSE(dialogChild<QRadioButton>(&baseEditor, "radioButtonBase")->isEnabled());
}

// The exception editor asks before it stores dates that make an exception take in every date of
// more than a year, once per OK, in a box that runs its own event loop as a real one does: No
// keeps the editor open and the exception as it was, Yes stores the dates. The end date of an
// exception whose Finish follows its Start keeps to the Start typed.
TEST_F(CalendarDialogs, TheExceptionEditorAsksBeforeAYearOfEveryDateAndAFollowingEndKeepsToTheStart) {
    kvt::test::MessageBoxRecorder questions;
    questions.sink->modal = true;
    // The answers are used in order, so the first OK that asks gets No and the second gets Yes.
    questions.sink->answers = {QMessageBox::No, QMessageBox::Yes};
    CalendarException record;
    record.name = QStringLiteral("Flood");
    record.start = record.finish = Today;
    record.setDayCalendar(DayCalendar{});
    const QDate yearsBack = Today.addYears(-3);
    // Types a date whole into a date box of the editor, then Tab.
    const auto typeDate = [](QDialog &editor, const char *box, const QDate &date) {
        auto *edit = dialogChild<QDateEdit>(&editor, box);
        edit->setFocus();
        QTest::keyClicks(edit, date.toString(QStringLiteral("d MMM yyyy")));
        QTest::keyClick(edit, Qt::Key_Tab);
    };
    {
        CCalendarExceptionEditDlg editor(nullptr, &record);
        // With this set, the end date moves along to 1 March 2024 and does not count as edited by
        // the user. The exception stays one day long, and leaving with reject asks no question.
        editor.setFinishFollowsStart(true);
        editor.show();
        QApplication::setActiveWindow(&editor);
        typeDate(editor, "dateEditStartDate", yearsBack);
        EXPECT_EQ(dialogChild<QDateEdit>(&editor, "dateEditEndDate")->date(), yearsBack);
        EXPECT_FALSE(editor.finishEdited());
        editor.reject();
    }
    EXPECT_TRUE(questions.shown().isEmpty());

    CCalendarExceptionEditDlg editor(nullptr, &record);
    editor.show();
    QApplication::setActiveWindow(&editor);
    typeDate(editor, "dateEditStartDate", yearsBack);
    // Without the follow setting the end stays at 1 March 2027. The exception now runs from 1
    // March 2024 over 1096 dates, well past a year, which makes OK ask.
    EXPECT_EQ(dialogChild<QDateEdit>(&editor, "dateEditEndDate")->date(), Today);
    EXPECT_NE(pressOk(editor), int(QDialog::Accepted));
    EXPECT_TRUE(editor.isVisible());
    ASSERT_EQ(questions.shown().size(), 1);
    EXPECT_EQ(questions.sink->nestedLoops, 1);
    EXPECT_TRUE(questions.shown().first().text.contains(QStringLiteral("Flood")));
    // After No the record must still have its old start, so the question has to come before
    // anything is written to it.
    EXPECT_EQ(record.start, Today);
    EXPECT_EQ(pressOk(editor), int(QDialog::Accepted));
    // The second OK asks again although the dates did not change, since an earlier No is not
    // remembered. Each question ran one event loop of its own, which gives two of both.
    EXPECT_EQ(questions.shown().size(), 2);
    EXPECT_EQ(questions.sink->nestedLoops, 2);
    EXPECT_EQ(record.start, yearsBack);
    EXPECT_EQ(record.finish, Today);
}
