#pragma once
// The time texts typed into the shift tables: hours, one separator, minutes and optionally one
// more separator and seconds ("9:30", "09.30", "9 30", "9:30:15"). The whole text must match
// (surrounding blanks aside); hours run 0-23, minutes and seconds 0-59. Anything else gives the
// null time.

#include <QString>
#include <QTime>

QTime parseShiftTime(const QString &text);
