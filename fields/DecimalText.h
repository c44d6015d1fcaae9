#pragma once
// Numbers as the sheets show them: fixed notation in the user's locale without group separators,
// optionally with the trailing zeros of the fraction (and a bare decimal point) dropped.

#include <QString>

// Without trim: the number in fixed notation with `precision` decimals. With trim: an exact zero
// is "0"; otherwise, for precision > 0, trailing "0" characters of the fraction are dropped and
// then the decimal point when nothing is left behind it ("2.50" -> "2.5", "3.00" -> "3").
QString formatDecimalTrimmed(double value, int precision, bool trim);
