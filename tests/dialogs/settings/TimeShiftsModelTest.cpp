// The shift tables of an exception and of the selected days of a work week: rows and blank
// reserve, which rows can be edited, typed times appended or set, multi-day cells, and the copy
// rule (the record edited gets fresh day objects; whoever held the old ones keeps them).

#include "dialogs/settings/ExceptionTimeShiftsModel.h"
#include "dialogs/settings/TableView.h"
#include "dialogs/settings/WorkWeekTimeShiftsModel.h"

#include <QApplication>
#include <QTest>

#include <QAbstractItemModelTester>

#include <gtest/gtest.h>

namespace {

QTime hm(int h, int m) { return QTime(h, m); }

DayCalendar dayOf(std::initializer_list<TimeShift> shifts, bool useBase = false)
{
    DayCalendar day;
    day.useBase = useBase;
    for (const TimeShift &s : shifts)
        day.shifts.append(s);
    return day;
}

bool editable(const QAbstractItemModel &model, int row, int column = 0)
{
    return model.flags(model.index(row, column)).testFlag(Qt::ItemIsEditable);
}

} // namespace

TEST(ExceptionTimeShifts, TypedTimesAppendThenSetTheShift)
{
    auto exception = std::make_shared<CalendarException>();
    exception->setDayCalendar(DayCalendar());
    const DayCalendarPtr original = exception->dayCalendar();
    CExceptionTimeShiftsModel model(nullptr, exception->dayCalendar(), exception.get(), exception);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);

    EXPECT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.rowCount(), 20);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Start"));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("End"));
    EXPECT_EQ(model.headerData(4, Qt::Vertical).toInt(), 5);
    EXPECT_TRUE(editable(model, 0));
    EXPECT_FALSE(editable(model, 1));
    EXPECT_FALSE(model.setData(model.index(1, 0), QStringLiteral("8:00")));

    ASSERT_TRUE(model.setData(model.index(0, 0), QStringLiteral("8:00")));
    ASSERT_EQ(exception->dayCalendar()->shifts, QList<TimeShift>{TimeShift(hm(8, 0), hm(8, 0))});
    EXPECT_EQ(model.rowCount(), 21);
    EXPECT_TRUE(editable(model, 1));
    EXPECT_FALSE(editable(model, 2));

    ASSERT_TRUE(model.setData(model.index(0, 1), QStringLiteral("12:00")));
    EXPECT_EQ(exception->dayCalendar()->shifts, QList<TimeShift>{TimeShift(hm(8, 0), hm(12, 0))});
    EXPECT_EQ(model.data(model.index(0, 0)).toTime(), hm(8, 0));
    EXPECT_EQ(model.data(model.index(0, 1)).toTime(), hm(12, 0));
    EXPECT_FALSE(model.data(model.index(0, 0), Qt::EditRole).isValid());  // the editor starts empty
    EXPECT_FALSE(model.data(model.index(1, 0)).isValid());

    // Other roles change nothing; the record held before the edits is untouched.
    EXPECT_FALSE(model.setData(model.index(0, 0), QStringLiteral("7:00"), Qt::DisplayRole));
    EXPECT_TRUE(original->shifts.isEmpty());
}

TEST(ExceptionTimeShifts, AnUnreadableTimeIsKeptAsTheNullTime)
{
    // The editor drops such rows when it closes; the table shows the row empty until then.
    auto exception = std::make_shared<CalendarException>();
    CExceptionTimeShiftsModel model(nullptr, {}, exception.get(), exception);
    ASSERT_TRUE(model.setData(model.index(0, 0), QStringLiteral("9:65")));
    ASSERT_EQ(exception->dayCalendar()->shifts.size(), 1);
    EXPECT_FALSE(exception->dayCalendar()->shifts.at(0).start.isValid());
}

TEST(WorkWeekTimeShifts, SelectedDaysShowWhatTheyShareAndTakeEditsTogether)
{
    auto week = std::make_shared<WorkWeek>();
    week->setDayCalendar(1, dayOf({{hm(9, 0), hm(13, 0)}, {hm(14, 0), hm(18, 0)}}));
    week->setDayCalendar(2, dayOf({{hm(9, 0), hm(13, 0)}}));
    week->setDayCalendar(3, dayOf({}, true));
    const WorkWeek before = *week;  // shares the day objects
    CWorkWeekTimeShiftsModel model(nullptr, week->dayCalendar(1), week.get(), week);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);

    EXPECT_EQ(model.rowCount(), 20);
    EXPECT_FALSE(model.data(model.index(0, 0)).isValid());
    model.addSelectedDay(1);
    model.addSelectedDay(2);
    model.addSelectedDay(1);
    EXPECT_EQ(model.selectedDays(), (QList<int>{1, 2}));
    EXPECT_EQ(model.rowCount(), 22);
    EXPECT_EQ(model.data(model.index(0, 0)).toTime(), hm(9, 0));
    EXPECT_EQ(model.data(model.index(0, 1)).toTime(), hm(13, 0));
    EXPECT_FALSE(model.data(model.index(1, 0)).isValid());
    EXPECT_FALSE(model.data(model.index(1, 1)).isValid());
    EXPECT_TRUE(editable(model, 2));
    EXPECT_FALSE(editable(model, 3));

    ASSERT_TRUE(model.setData(model.index(1, 0), QStringLiteral("15:00")));
    EXPECT_EQ(week->dayCalendar(1)->shifts,
              (QList<TimeShift>{{hm(9, 0), hm(13, 0)}, {hm(15, 0), hm(18, 0)}}));
    EXPECT_EQ(week->dayCalendar(2)->shifts,
              (QList<TimeShift>{{hm(9, 0), hm(13, 0)}, {hm(15, 0), hm(15, 0)}}));
    EXPECT_EQ(model.data(model.index(1, 0)).toTime(), hm(15, 0));
    EXPECT_FALSE(model.data(model.index(1, 1)).isValid());

    // The week copied before the edit still sees the old days.
    EXPECT_EQ(before.dayCalendar(1)->shifts.size(), 2);
    EXPECT_EQ(before.dayCalendar(1)->shifts.at(1).start, hm(14, 0));
    EXPECT_EQ(before.dayCalendar(2)->shifts.size(), 1);
}

TEST(WorkWeekTimeShifts, ABaseDayGainingAShiftStopsUsingTheBase)
{
    auto week = std::make_shared<WorkWeek>();
    week->setDayCalendar(3, dayOf({}, true));
    CWorkWeekTimeShiftsModel model(nullptr, week->dayCalendar(1), week.get(), week);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.addSelectedDay(3);
    model.addSelectedDay(6);  // never filled: starts as an empty day
    ASSERT_TRUE(model.setData(model.index(0, 0), QStringLiteral("10:00")));
    for (int day : {3, 6}) {
        ASSERT_TRUE(week->dayCalendar(day)) << day;
        EXPECT_FALSE(week->dayCalendar(day)->useBase) << day;
        EXPECT_EQ(week->dayCalendar(day)->shifts, QList<TimeShift>{TimeShift(hm(10, 0), hm(10, 0))}) << day;
    }
    EXPECT_FALSE(week->dayCalendar(0));

    model.clearSelectedDays();
    EXPECT_EQ(model.rowCount(), 20);
    EXPECT_FALSE(model.setData(model.index(1, 0), QStringLiteral("11:00")));
}

TEST(ExceptionTimeShifts, TypingIntoTheTableViewAddsAndSetsTheShift)
{
    auto exception = std::make_shared<CalendarException>();
    CExceptionTimeShiftsModel model(nullptr, {}, exception.get(), exception);
    CTableView view;
    view.setModel(&model);
    view.resize(400, 300);
    view.show();
    QApplication::setActiveWindow(&view);
    view.setFocus();
    // The first key opens the editor with that key in it; the rest goes to the editor.
    const auto type = [&](int row, int column, const QString &text) {
        view.setCurrentIndex(model.index(row, column));
        QTest::keyClick(&view, text.at(0).toLatin1());
        QWidget *editor = QApplication::focusWidget();
        ASSERT_NE(editor, &view);
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, text.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();  // the closed editor goes away
    };
    type(0, 0, QStringLiteral("8:00"));
    type(0, 1, QStringLiteral("12.00"));
    ASSERT_TRUE(exception->dayCalendar());
    EXPECT_EQ(exception->dayCalendar()->shifts, QList<TimeShift>{TimeShift(QTime(8, 0), QTime(12, 0))});
}
