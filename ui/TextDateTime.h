#pragma once
// The text form of a plan date-time in reports and dialogs: "Mon Jan 5 08:00:00 2009". Plan
// date-times carry Qt::UTC, and QDateTime::toString(Qt::TextDate) would add " GMT" to them; this
// writes the wall-clock date and time alone, in English day and month names whatever the locale.

#include <QDateTime>
#include <QString>

// Empty for an invalid date-time.
QString textDateTime(const QDateTime &moment);
