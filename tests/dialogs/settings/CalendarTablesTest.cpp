// The exception and work-week tables over the calendars of real documents: rows read live from
// the calendar, new records typed into the first blank row, date moves, refusals that store
// nothing and show the calendar's text, and every stored edit one undo step that undo takes back.

#include "LiveDocumentFixture.h"
#include "TestSupport.h"

#include "dialogs/settings/ExceptionsModel.h"
#include "dialogs/settings/TableView.h"
#include "dialogs/settings/WorkWeeksModel.h"
#include "fields/EditorData.h"
#include "model/ICalendar.h"
#include "model/IProject.h"
#include "model/IResource.h"
#include "pluginhost/ProjectXmlTool.h"
#include "ui/MessageBox.h"
#include "views/sheet/editing/BaseDelegate.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace kvt::test;

namespace {

// A weekday well after today, so that no default record of the tables lands on it.
QDate comingMonday(int weeksAhead)
{
    QDate d = QDate::currentDate().addDays(7 * weeksAhead);
    while (d.dayOfWeek() != 1)
        d = d.addDays(1);
    return d;
}

Duration dayWork(const ICalendar &calendar, const QDate &date)
{
    return calendar.workTimeBetween(QDateTime(date, QTime(0, 0), Qt::UTC), QDateTime(date.addDays(1), QTime(0, 0), Qt::UTC));
}

} // namespace

class CRecordedBoxes : public IMessageBoxSink {
public:
    int exec(const CMessageBoxRequest &request) override {
        texts << request.text;
        return QMessageBox::Ok;
    }
    QStringList texts;
};

class CalendarTables : public ::testing::Test {
protected:
    void SetUp() override {
        m_previousSink = setMessageBoxSink(boxes);
        doc.undoStack().clear();
    }
    void TearDown() override { setMessageBoxSink(m_previousSink); }

    ICalendar &standard() { return *doc.project().GetCalendar(doc.project().GetCalendarID()); }

    // Imports a file into the document; false when the shared files are absent.
    bool import(const QString &relative) {
        const QString path = testDataDir() + relative;
        if (!QFileInfo::exists(path))
            return false;
        IETool::ProjectXmlTool(doc.document->GetScheduleEngine(), nullptr).importFromFile(path);
        LiveDocument::settle();
        doc.undoStack().clear();
        return true;
    }

    LiveDocument doc;
    std::shared_ptr<CRecordedBoxes> boxes = std::make_shared<CRecordedBoxes>();

private:
    std::shared_ptr<IMessageBoxSink> m_previousSink;
};


TEST_F(CalendarTables, ExceptionsAreCreatedMovedAndUndoneOneStepEach)
{
    CExceptionsModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setCalendar(&doc.project(), standard().getID());
    ICalendar &calendar = standard();
    ASSERT_TRUE(calendar.exceptions().isEmpty());
    EXPECT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.rowCount(), 30);
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Finish"));
    EXPECT_TRUE(model.flags(model.index(0, 0)).testFlag(Qt::ItemIsEditable));
    EXPECT_FALSE(model.flags(model.index(1, 0)).testFlag(Qt::ItemIsEditable));
    EXPECT_TRUE(model.data(model.index(0, 1), Qt::EditRole).canConvert<CDateTimeEditData>());

    // A date typed into the first blank row's Start makes a one-date nonworking "UnNamed".
    const QDate monday = comingMonday(8);
    ASSERT_EQ(dayWork(calendar, monday), Duration(8 * 3600));
    ASSERT_TRUE(model.setData(model.index(0, 1), QVariant::fromValue(QDateTime(monday, QTime()))));
    ASSERT_EQ(calendar.exceptions().size(), 1);
    const CalendarException first = *calendar.exceptions().at(0);
    EXPECT_EQ(first.name, QStringLiteral("UnNamed"));
    EXPECT_EQ(first.start, monday);
    EXPECT_EQ(first.finish, monday);
    EXPECT_EQ(first.type, CalendarException::Daily);
    ASSERT_TRUE(first.dayCalendar());
    EXPECT_TRUE(first.dayCalendar()->shifts.isEmpty());
    EXPECT_EQ(dayWork(calendar, monday), Duration(0));
    EXPECT_EQ(doc.undoStack().count(), 1);
    EXPECT_EQ(doc.undoStack().text(0), QStringLiteral("Add new calendar exception"));
    EXPECT_EQ(model.rowCount(), 31);
    EXPECT_EQ(model.data(model.index(0, 1)).toDate(), monday);
    const auto editData = model.data(model.index(0, 2), Qt::EditRole).value<CDateTimeEditData>();
    EXPECT_EQ(editData.dateTime.date(), monday);
    EXPECT_EQ(model.rowOf(first), 0);
    EXPECT_EQ(model.idAt(0), first.id);
    EXPECT_EQ(model.idAt(1), DBOID());
    EXPECT_EQ(model.idAt(-1), DBOID());

    // A name typed into the next blank row: the day after the last finish.
    ASSERT_TRUE(model.setData(model.index(1, 0), QStringLiteral("Holiday")));
    ASSERT_EQ(calendar.exceptions().size(), 2);
    EXPECT_EQ(calendar.exceptions().at(1)->name, QStringLiteral("Holiday"));
    EXPECT_EQ(calendar.exceptions().at(1)->start, monday.addDays(1));
    EXPECT_EQ(calendar.exceptions().at(1)->finish, monday.addDays(1));
    EXPECT_EQ(dayWork(calendar, monday.addDays(1)), Duration(0));

    // The same value again stores nothing; an empty name is taken.
    const int steps = doc.undoStack().count();
    EXPECT_FALSE(model.setData(model.index(1, 0), QStringLiteral("Holiday")));
    EXPECT_EQ(doc.undoStack().count(), steps);
    ASSERT_TRUE(model.setData(model.index(1, 0), QString()));
    EXPECT_TRUE(calendar.exceptions().at(1)->name.isEmpty());
    EXPECT_EQ(doc.undoStack().text(steps), QStringLiteral("Update calendar exception"));

    // A start after the finish moves the finish with it.
    ASSERT_TRUE(model.setData(model.index(1, 1), QDate(monday.addDays(3))));
    EXPECT_EQ(calendar.exceptions().at(1)->start, monday.addDays(3));
    EXPECT_EQ(calendar.exceptions().at(1)->finish, monday.addDays(3));
    EXPECT_EQ(dayWork(calendar, monday.addDays(1)), Duration(8 * 3600));

    // Overlapping the first exception is refused with the calendar's text; nothing is stored.
    boxes->texts.clear();
    const int before = doc.undoStack().count();
    EXPECT_FALSE(model.setData(model.index(1, 1), QDate(monday)));
    EXPECT_EQ(boxes->texts, QStringList{QStringLiteral("Exception conflicts with other Exception")});
    EXPECT_EQ(doc.undoStack().count(), before);
    EXPECT_EQ(calendar.exceptions().at(1)->start, monday.addDays(3));
    // So is a date that is none: the document's rows take no exception without a start.
    EXPECT_FALSE(model.setData(model.index(1, 1), QStringLiteral("no date")));
    EXPECT_EQ(boxes->texts.size(), 2);
    EXPECT_EQ(calendar.exceptions().at(1)->start, monday.addDays(3));
    EXPECT_EQ(doc.undoStack().count(), before);

    // Undo takes the steps back one by one: the Monday works again once the first is gone.
    while (doc.undoStack().canUndo())
        doc.undoStack().undo();
    LiveDocument::settle();
    EXPECT_TRUE(calendar.exceptions().isEmpty());
    EXPECT_EQ(model.rowCount(), 30);
    EXPECT_EQ(dayWork(calendar, monday), Duration(8 * 3600));
}

TEST_F(CalendarTables, WorkWeeksKeepTheDefaultRowAndRefuseOverlaps)
{
    CWorkWeeksModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setCalendar(&doc.project(), standard().getID());
    ICalendar &calendar = standard();
    ASSERT_TRUE(calendar.workWeeks().isEmpty());
    EXPECT_EQ(model.rowCount(), 30);
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), QStringLiteral("Default"));
    EXPECT_FALSE(model.data(model.index(0, 1)).isValid());
    EXPECT_FALSE(model.flags(model.index(0, 0)).testFlag(Qt::ItemIsEditable));
    EXPECT_TRUE(model.flags(model.index(0, 0)).testFlag(Qt::ItemIsEnabled));
    EXPECT_TRUE(model.flags(model.index(1, 0)).testFlag(Qt::ItemIsEditable));
    EXPECT_FALSE(model.flags(model.index(2, 0)).testFlag(Qt::ItemIsEditable));
    EXPECT_FALSE(model.setData(model.index(0, 0), QStringLiteral("Renamed")));
    EXPECT_EQ(model.idAt(0), calendar.stdWeek()->id);
    EXPECT_EQ(model.rowOf(*calendar.stdWeek()), 0);

    // A new week covers one date and takes all seven days from the base.
    const QDate monday = comingMonday(10);
    ASSERT_TRUE(model.setData(model.index(1, 2), QDate(monday)));
    ASSERT_EQ(calendar.workWeeks().size(), 1);
    const WorkWeek first = *calendar.workWeeks().at(0);
    EXPECT_EQ(first.name, QStringLiteral("UnNamed"));
    EXPECT_EQ(first.finish, monday);
    EXPECT_EQ(first.start, std::min(QDate::currentDate(), monday));
    for (int day = 1; day <= 7; ++day) {
        ASSERT_TRUE(first.dayCalendar(day)) << day;
        EXPECT_TRUE(first.dayCalendar(day)->useBase) << day;
    }
    EXPECT_EQ(doc.undoStack().text(0), QStringLiteral("Add new calendar work week"));
    EXPECT_EQ(model.rowCount(), 31);
    EXPECT_EQ(model.rowOf(first), 1);
    EXPECT_EQ(model.idAt(1), first.id);

    // A finish before the start moves the start to the same date.
    ASSERT_TRUE(model.setData(model.index(1, 1), QDate(monday.addDays(-3))));
    ASSERT_TRUE(model.setData(model.index(1, 2), QDate(monday.addDays(-7))));
    EXPECT_EQ(calendar.workWeeks().at(0)->start, monday.addDays(-7));
    EXPECT_EQ(calendar.workWeeks().at(0)->finish, monday.addDays(-7));

    // An empty name and a value that is no date leave the week as it was.
    const int steps = doc.undoStack().count();
    EXPECT_FALSE(model.setData(model.index(1, 0), QString()));
    EXPECT_FALSE(model.setData(model.index(1, 1), QStringLiteral("no date")));
    EXPECT_EQ(doc.undoStack().count(), steps);
    EXPECT_EQ(calendar.workWeeks().at(0)->name, QStringLiteral("UnNamed"));

    // The next new week starts the day after; moving it over the first is refused.
    ASSERT_TRUE(model.setData(model.index(2, 0), QStringLiteral("Summer")));
    ASSERT_EQ(calendar.workWeeks().size(), 2);
    EXPECT_EQ(calendar.workWeeks().at(1)->start, monday.addDays(-6));
    boxes->texts.clear();
    const int before = doc.undoStack().count();
    EXPECT_FALSE(model.setData(model.index(2, 1), QDate(monday.addDays(-7))));
    // The calendar names the refused edit.
    EXPECT_EQ(boxes->texts, QStringList{QStringLiteral("Calendar::setWorkWeek")});
    EXPECT_EQ(doc.undoStack().count(), before);
    EXPECT_EQ(calendar.workWeeks().at(1)->start, monday.addDays(-6));

    while (doc.undoStack().canUndo())
        doc.undoStack().undo();
    LiveDocument::settle();
    EXPECT_TRUE(calendar.workWeeks().isEmpty());
    EXPECT_EQ(model.rowCount(), 30);
}

TEST_F(CalendarTables, ImportedCalendarsShowTheirRecords)
{
    QStringList files;
    for (const QString &folder : {QStringLiteral("/mspdi/calendar-calendars"), QStringLiteral("/mspdi/calendar-recurring-exceptions")}) {
        const QDir dir(testDataDir() + folder);
        if (!dir.exists())
            GTEST_SKIP() << missingTestDataMessage();
        for (const QString &name : dir.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name))
            files << folder + QLatin1Char('/') + name;
    }
    files << QStringLiteral("/mspdi/misc/caltest.xml");
    int records = 0;
    for (const QString &file : files) {
        SCOPED_TRACE(file.toStdString());
        doc.open(QString());
        if (!import(file))
            GTEST_SKIP() << testDataSkipReason(testDataDir() + file);
        CExceptionsModel exceptions;
        CWorkWeeksModel weeks;
        QAbstractItemModelTester exceptionsTester(&exceptions, QAbstractItemModelTester::FailureReportingMode::Fatal);
        QAbstractItemModelTester weeksTester(&weeks, QAbstractItemModelTester::FailureReportingMode::Fatal);
        const auto [begin, end] = doc.project().GetCalendars();
        for (auto it = begin; it != end; ++it) {
            ICalendar *calendar = *it;
            if (!calendar->isStoredCalendar())
                continue;
            SCOPED_TRACE(calendar->GetName().toStdString());
            ASSERT_TRUE(calendar->stdWeek());
            EXPECT_FALSE(calendar->stdWeek()->dayCalendar(0));  // slot 0 is never filled
            exceptions.setCalendar(&doc.project(), calendar->getID());
            weeks.setCalendar(&doc.project(), calendar->getID());
            ASSERT_EQ(exceptions.rowCount(), calendar->exceptions().size() + 30);
            ASSERT_EQ(weeks.rowCount(), calendar->workWeeks().size() + 30);
            for (int row = 0; row < calendar->exceptions().size(); ++row) {
                const CalendarException &e = *calendar->exceptions().at(row);
                EXPECT_EQ(exceptions.data(exceptions.index(row, 0)).toString(), e.name);
                EXPECT_EQ(exceptions.data(exceptions.index(row, 1)).toDate(), e.start);
                EXPECT_EQ(exceptions.data(exceptions.index(row, 2)).toDate(), e.finish);
                EXPECT_EQ(exceptions.rowOf(e), row);
                EXPECT_EQ(exceptions.idAt(row), e.id);
                ++records;
            }
            for (int i = 0; i < calendar->workWeeks().size(); ++i) {
                const WorkWeek &w = *calendar->workWeeks().at(i);
                EXPECT_EQ(weeks.data(weeks.index(i + 1, 0)).toString(), w.name);
                EXPECT_EQ(weeks.data(weeks.index(i + 1, 1)).toDate(), w.start);
                EXPECT_EQ(weeks.data(weeks.index(i + 1, 2)).toDate(), w.finish);
                EXPECT_EQ(weeks.rowOf(w), i + 1);
                EXPECT_FALSE(w.dayCalendar(0));
                ++records;
            }
        }

        // A new exception after the last one of the project calendar, taken back by undo.
        ICalendar &calendar = standard();
        exceptions.setCalendar(&doc.project(), calendar.getID());
        const int n = calendar.exceptions().size();
        const QDate last = n > 0 ? calendar.exceptions().last()->finish : QDate();
        ASSERT_TRUE(exceptions.setData(exceptions.index(n, 0), QStringLiteral("Closed")));
        ASSERT_EQ(calendar.exceptions().size(), n + 1);
        if (last.isValid()) {
            EXPECT_EQ(calendar.exceptions().last()->start, last.addDays(1));
        }
        EXPECT_EQ(doc.undoStack().count(), 1);
        doc.undoStack().undo();
        LiveDocument::settle();
        EXPECT_EQ(calendar.exceptions().size(), n);
    }
    EXPECT_GT(records, 0);
}

// caltest.xml: the resources' own calendars on "Standard" (Resource One) and "Base Calendar" (Two
// and Three) have no records of their own (Three's dated periods are written in an older form that
// the import skips and reports), so their tables hold only blank rows and the default week, and
// their days are their base's. A date typed into Resource Three's table makes that day off for
// Three alone, as one undo step.
TEST_F(CalendarTables, CaltestResourceCalendarsFollowTheirBasesUntilADateIsTyped)
{
    const QString file = QStringLiteral("/mspdi/misc/caltest.xml");
    if (!import(file))
        GTEST_SKIP() << testDataSkipReason(testDataDir() + file);
    auto calendarOf = [&](const QString &resource) -> ICalendar * {
        for (IResource *r : doc.project().GetResourcesList())
            if (r && r->GetName() == resource)
                return r->GetCalendar();
        return nullptr;
    };
    auto baseName = [&](const ICalendar *calendar) {
        const ICalendar *base = doc.project().GetCalendar(calendar->baseCalendarID());
        return base ? base->GetName() : QString();
    };
    ICalendar *one = calendarOf(QStringLiteral("Resource One"));
    ICalendar *two = calendarOf(QStringLiteral("Resource Two"));
    ICalendar *three = calendarOf(QStringLiteral("Resource Three"));
    ASSERT_TRUE(one && two && three);
    EXPECT_EQ(baseName(one), QStringLiteral("Standard"));
    EXPECT_EQ(baseName(two), QStringLiteral("Base Calendar"));
    EXPECT_EQ(baseName(three), QStringLiteral("Base Calendar"));
    CExceptionsModel exceptions;
    CWorkWeeksModel weeks;
    QAbstractItemModelTester exceptionsTester(&exceptions, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester weeksTester(&weeks, QAbstractItemModelTester::FailureReportingMode::Fatal);
    for (ICalendar *calendar : {one, two, three}) {
        exceptions.setCalendar(&doc.project(), calendar->getID());
        weeks.setCalendar(&doc.project(), calendar->getID());
        EXPECT_EQ(exceptions.rowCount(), 30);
        EXPECT_EQ(weeks.rowCount(), 30);  // the default week, then blank rows
        EXPECT_EQ(calendar->workTimeDuration(QDate(2005, 11, 2)).value(), 8 * 3600);  // a Wednesday
        EXPECT_TRUE(calendar->isDayOff(QDate(2005, 11, 6)));                       // a Sunday
    }
    exceptions.setCalendar(&doc.project(), three->getID());
    ASSERT_TRUE(exceptions.setData(exceptions.index(0, 1), QVariant::fromValue(QDateTime(QDate(2005, 11, 2), QTime()))));
    EXPECT_EQ(doc.undoStack().count(), 1);
    EXPECT_TRUE(three->isDayOff(QDate(2005, 11, 2)));
    EXPECT_FALSE(two->isDayOff(QDate(2005, 11, 2)));
    EXPECT_EQ(exceptions.data(exceptions.index(0, 1)).toDate(), QDate(2005, 11, 2));
    doc.undoStack().undo();
    LiveDocument::settle();
    EXPECT_FALSE(three->isDayOff(QDate(2005, 11, 2)));
    EXPECT_TRUE(three->exceptions().isEmpty());
}

TEST_F(CalendarTables, TableViewEditsOnClickOfASelectedCellOrAKey)
{
    CTableView view;
    EXPECT_NE(qobject_cast<CSimpleTableDelegate *>(view.itemDelegate()), nullptr);
    EXPECT_EQ(view.editTriggers(), QAbstractItemView::SelectedClicked | QAbstractItemView::AnyKeyPressed);
}
