#pragma once
// What the calendar tables share: the date a cell value carries (a date, a date-time, the date
// editor's data or an ISO text) and the store step that turns the calendar's refusals into a
// message box, so no exception leaves a model's setData; the question asked before an exception
// is made to last longer than a year.

#include <QDate>
#include <QString>
#include <QVariant>

#include <functional>

// The date of a value written into a date cell; null when it holds none.
QDate calendarCellDate(const QVariant &value);

// Whether a value written into a cell holds nothing typed: a blank name (column 0) or no date (the
// date columns). An empty row's editor left with Tab or a click hands such a value in, and an
// empty row takes a record only from something typed.
bool calendarCellBlank(const QVariant &value, int column);

// Runs the store; true when it returned. A std::logic_error (the calendar's refusals) shows a
// warning with its text, anything else "Unknown error".
bool storeCalendarRecord(const std::function<void()> &store);

// The question asked before the exception named is stored from start to finish: empty when it
// lasts a year or less (or has no finish).
QString longExceptionQuestion(const QString &name, const QDate &start, const QDate &finish);
