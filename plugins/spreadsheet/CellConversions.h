#pragma once
// The conversions between project values and workbook cell texts that the export and the import
// share: durations, dates, decimals and work amounts. Texts are UTF-8; the decimal point of cell
// texts is the default locale's, that of number formats the file's own ".".

#include "sdk/PluginString.h"

#include <QString>

namespace XlsCells {

// The unit written after a duration of that format code ("d" for 7 and 39, "emo" for 12 and 44);
// "d" for codes the layout has no unit for.
QString durationUnit(int formatCode);
// The cell number format of a duration: #.###"d" or, estimated, #.###"d?" (file notation).
QString durationNumberFormat(int formatCode, bool estimated);

// "2010-05-03T08:00:00" -> "2010.05.03 08:00:00": "-" becomes "." and "T" a blank, nothing else.
QString toSheetDate(const QString &projectDate);
// "2010.03.01 08:00:00" -> "2010-03-01T08:00:00"; a text with a capital T is returned as it is;
// anything else gives an empty text.
QString parseDate(const QString &text);
// A duration cell text ("2.5d", "5d?", "90m") -> "PT<h>H<m>M<s>S" to the nearest second ("PT0H<m>M<s>S"
// for minutes; a negative one in whole hours or minutes), its format code and estimate.
QString parseDuration(const QString &text, int *format, bool *estimated);

// Six decimals, trailing zeros dropped, then cut (never rounded) after decimals digits when
// decimals > 0; the default locale's decimal point.
CPluginString formatDecimal(double value, int decimals);
QString formatDecimalText(double value, int decimals);
// "PT8H30M0S" -> "8.5 hrs".
CPluginString formatDurationHours(const QString &work);
// "8.5 hrs" -> "PT8H30M0S" (the leading number, with "." or the locale's decimal point).
QString workTextToDuration(const QString &work);

// The number at the start of text in C notation ("12.5kg" -> 12.5), 0 when there is none.
double leadingNumberC(QStringView text);
// A whole cell text read in the default locale (no group separators), then in C notation; ok
// false when it is neither.
double readNumber(const QString &text, bool *ok);

}  // namespace XlsCells
