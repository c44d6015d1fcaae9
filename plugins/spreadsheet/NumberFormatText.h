#pragma once
// The text a number shows under a number format (file notation, "." decimal point, "," grouping),
// written with the default locale's decimal point and group separator. Covers General, digit
// placeholders (0 # ?), one decimal point, grouping, "%", quoted and escaped literals and "_x"
// spacing, in the first section (negative numbers get a "-"). Other formats show as General.

#include <QString>

namespace NumberFormatText {
QString render(double value, const QString &format);
// The code of a built-in number format (the ids workbooks use without writing the code); empty
// for General and for ids without one.
QString builtInFormat(int id);
}
