#pragma once
// The dates a plan can hold: the years 1957 to 2053. The calendars' working-time arithmetic works
// from 1956 to 2054; a year of margin on either side lets work laid out from such a date still
// find its working time. The project XML import leaves out a date outside them, and opening a
// document keeps no date outside them that it writes itself.

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace kvt::model {

inline constexpr int kFirstSchedulableYear = 1957;
inline constexpr int kLastSchedulableYear = 2053;

// True for a date of those years, and for no date (nothing to keep out).
inline bool isSchedulableDate(const QDateTime &value) {
    static const QDateTime first(QDate(kFirstSchedulableYear, 1, 1), QTime(0, 0), Qt::UTC);
    static const QDateTime after(QDate(kLastSchedulableYear + 1, 1, 1), QTime(0, 0), Qt::UTC);
    return !value.isValid() || (value >= first && value < after);
}

}  // namespace kvt::model
