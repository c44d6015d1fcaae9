// The date-range dialog: it opens on today and tomorrow (or on valid dates passed in), keeps the
// start before the end whichever side the user picks, and pairs each calendar with its date edit.

#include "widgets/DatesRangeDlg.h"

#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>

namespace {

struct RangeParts {
    explicit RangeParts(CDatesRangeDlg &dialog)
        : fromCalendar(dialog.findChild<QCalendarWidget *>(QStringLiteral("clFrom"))),
          toCalendar(dialog.findChild<QCalendarWidget *>(QStringLiteral("clTo"))),
          fromEdit(dialog.findChild<QDateEdit *>(QStringLiteral("deFrom"))),
          toEdit(dialog.findChild<QDateEdit *>(QStringLiteral("deTo"))) {}
    QCalendarWidget *fromCalendar;
    QCalendarWidget *toCalendar;
    QDateEdit *fromEdit;
    QDateEdit *toEdit;
};

TEST(DatesRangeDlg, OpensOnTodayAndTomorrowUnlessValidDatesArePassedIn) {
    const QDate today = QDate::currentDate();
    struct Case {
        QDate start, end, shownStart, shownEnd;
    };
    const Case cases[] = {
        {QDate(), QDate(), today, today.addDays(1)},
        {QDate(2030, 3, 4), QDate(), today, today.addDays(1)},
        {QDate(2030, 3, 4), QDate(2030, 3, 1), today, today.addDays(1)},  // not in order
        {QDate(2030, 3, 4), QDate(2030, 4, 1), QDate(2030, 3, 4), QDate(2030, 4, 1)},
    };
    for (const Case &c : cases) {
        CDatesRangeDlg dialog(nullptr, c.start, c.end);
        RangeParts parts(dialog);
        EXPECT_EQ(dialog.windowTitle(), "Sets the tasks date range");
        EXPECT_EQ(parts.fromCalendar->selectedDate(), c.shownStart);
        EXPECT_EQ(parts.fromEdit->date(), c.shownStart);
        EXPECT_EQ(parts.toCalendar->selectedDate(), c.shownEnd);
        EXPECT_EQ(parts.toEdit->date(), c.shownEnd);
        EXPECT_EQ(dialog.startDate(), c.shownStart);
        EXPECT_EQ(dialog.endDate(), c.shownEnd);
    }
}

TEST(DatesRangeDlg, KeepsTheStartBeforeTheEnd) {
    CDatesRangeDlg dialog(nullptr, QDate(2030, 3, 10), QDate(2030, 3, 20));
    RangeParts parts(dialog);
    // A start before the end leaves the end alone.
    parts.fromEdit->setDate(QDate(2030, 3, 12));
    EXPECT_EQ(parts.fromCalendar->selectedDate(), QDate(2030, 3, 12));
    EXPECT_EQ(dialog.endDate(), QDate(2030, 3, 20));
    // A start on the end moves the end to the day after.
    parts.fromEdit->setDate(QDate(2030, 3, 20));
    EXPECT_EQ(dialog.endDate(), QDate(2030, 3, 21));
    EXPECT_EQ(parts.toEdit->date(), QDate(2030, 3, 21));
    // A click on a start after the end, in the calendar.
    parts.fromCalendar->setSelectedDate(QDate(2030, 5, 1));
    emit parts.fromCalendar->clicked(QDate(2030, 5, 1));
    EXPECT_EQ(parts.fromEdit->date(), QDate(2030, 5, 1));
    EXPECT_EQ(dialog.endDate(), QDate(2030, 5, 2));
    // An end on or before the start moves the start to the day before.
    parts.toEdit->setDate(QDate(2030, 4, 1));
    EXPECT_EQ(parts.toCalendar->selectedDate(), QDate(2030, 4, 1));
    EXPECT_EQ(dialog.startDate(), QDate(2030, 3, 31));
    EXPECT_EQ(parts.fromEdit->date(), QDate(2030, 3, 31));
    // An end after the start leaves the start alone.
    parts.toEdit->setDate(QDate(2030, 6, 1));
    EXPECT_EQ(dialog.startDate(), QDate(2030, 3, 31));
}

TEST(DatesRangeDlg, TypedDatesSelectTheirCalendarAndCancelRejects) {
    CDatesRangeDlg dialog(nullptr, QDate(), QDate());
    RangeParts parts(dialog);
    dialog.show();
    parts.toEdit->setFocus();
    parts.toEdit->setSelectedSection(QDateTimeEdit::YearSection);
    QTest::keyClicks(parts.toEdit, QStringLiteral("2040"));
    EXPECT_EQ(parts.toCalendar->selectedDate().year(), 2040);
    EXPECT_EQ(dialog.endDate(), parts.toEdit->date());
    dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel)->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

}  // namespace
