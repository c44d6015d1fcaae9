#pragma once
// What kind of value a field holds, by field identifier. The sets overlap (a work field is also a
// duration field, a hyperlink field also a text field); custom columns belong to none of them.

#include "fields/ColumnTypes.h"

#include <QString>
#include <QTime>

bool isDateField(e_ColumnType field);
bool isWorkField(e_ColumnType field);
bool isDurationField(e_ColumnType field);
bool isCostField(e_ColumnType field);
bool isBooleanField(e_ColumnType field);
bool isHyperlinkField(e_ColumnType field);
bool isTextField(e_ColumnType field);
// With includeCodes also the fields shown as names of codes (accrual, constraint, link and
// resource types).
bool isIntegerField(e_ColumnType field, bool includeCodes);
bool isObjectNumberField(e_ColumnType field);
bool isPercentField(e_ColumnType field);
// Whether a sheet centres the field's cells by default (work, durations, variances, slacks and
// the like).
bool isCenteredField(e_ColumnType field);

// hour * 3600 + minute * 60 + second; 0 for an invalid time.
int secondsSinceMidnight(const QTime &time);

// The text of a graphical-indicator test operator 1..8 ("equals", ...); empty for other codes.
QString indicatorTestOperatorText(int code);
