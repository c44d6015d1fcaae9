#pragma once
// The short texts after a duration amount, by duration unit code modulo 64: "m", "h", "d", "w",
// "mo", "y" and "%" for the odd codes 1 to 13 (1 is "%"), "e" in front for their elapsed forms
// (the next even code), and "?" after for the codes 32 higher (estimated).

#include <QString>

// The suffix of a unit code; empty for codes that have none.
const QString &UnitSuffix(int code);
