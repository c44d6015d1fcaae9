#pragma once
// A person's clicks on date boxes and month calendars: the pop-up button of a date box, a day of
// the month a calendar shows, a part of the date a box shows.

#include "tests/app/PlanSession.h"

#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QTest>
#include <QWindow>

namespace kvt::test {

// A person's click at the point of the widget: pressed and released there through its window, as
// the window system delivers it (the application finds the widget under the mouse, with whatever
// grab or pop-up is in force), rather than handed to the widget directly.
inline void clickThroughWindow(QWidget *widget, const QPoint &at) {
    QWidget *top = widget->window();
    QWindow *window = top->windowHandle();
    if (!window) {
        QTest::mouseClick(widget, Qt::LeftButton, {}, at);
        return;
    }
    const QPoint point = widget->mapTo(top, at);
    QTest::mouseMove(window, point);
    QTest::mousePress(window, Qt::LeftButton, {}, point);
    QTest::mouseRelease(window, Qt::LeftButton, {}, point);
}

inline void clickThroughWindow(QWidget *widget) { clickThroughWindow(widget, widget->rect().center()); }

// Clicks the date box's pop-up button, where a person opens its month.
inline void clickPopupButton(QDateTimeEdit *field) {
    QStyleOptionComboBox option;
    option.initFrom(field);
    option.editable = true;
    option.frame = true;
    option.subControls = QStyle::SC_All;
    const QRect arrow = field->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, field);
    QTest::mouseClick(field, Qt::LeftButton, {}, arrow.center());
    PlanSession::settle();
}

// A working weekday among the 8th to the 21st of the month (each appears once among a month
// calendar's cells) other than the day given.
inline QDate weekdayToClick(int year, int month, const QDate &other) {
    for (int day = 8; day <= 21; ++day) {
        const QDate date(year, month, day);
        if (date.dayOfWeek() <= 5 && date != other)
            return date;
    }
    return {};
}

// Clicks the day in the month calendar, as a person does; false when the month shown lacks it.
inline bool clickCalendarDay(QCalendarWidget *month, const QDate &day) {
    auto *view = month->findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview"));
    if (!view || month->yearShown() != day.year() || month->monthShown() != day.month() || day.day() < 8 ||
        day.day() > 21)
        return false;
    const int firstRow = month->horizontalHeaderFormat() == QCalendarWidget::NoHorizontalHeader ? 0 : 1;
    const int firstColumn = month->verticalHeaderFormat() == QCalendarWidget::NoVerticalHeader ? 0 : 1;
    for (int row = firstRow; row < view->model()->rowCount(); ++row)
        for (int column = firstColumn; column < view->model()->columnCount(); ++column) {
            const QModelIndex cell = view->model()->index(row, column);
            if (cell.data().toInt() != day.day())
                continue;
            clickThroughWindow(view->viewport(), view->visualRect(cell).center());
            PlanSession::settle();
            return month->selectedDate() == day;
        }
    return false;
}

// Clicks the box's text on its character at index (the left half of it), as a person clicks a
// part of the date.
inline void clickDateText(QDateTimeEdit *field, int index) {
    // The box's own line (its pop-up's year box has one too).
    QLineEdit *line = field->findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly);
    const int y = line->height() / 2;
    int x = 0;
    while (x < line->width() && line->cursorPositionAt(QPoint(x, y)) <= index)
        ++x;
    // From x on a click puts the cursor after the character: its left half lies just before.
    clickThroughWindow(line, QPoint(qMax(0, x - 2), y));
}

}  // namespace kvt::test

