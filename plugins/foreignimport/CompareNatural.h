#pragma once
// The order of texts in indicator tests: runs of digits compare by their value (a9 before a10),
// letters without regard to case, and other characters by their low byte.

#include <QString>

// -1, 0 or 1.
int CompareNatural(const QString &a, const QString &b);
