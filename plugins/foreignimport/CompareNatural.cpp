#include "plugins/foreignimport/CompareNatural.h"

namespace {

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

int sign(int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

int compareLowBytes(QChar a, QChar b) { return sign(int(qint8(a.unicode() & 0xFF)) - int(qint8(b.unicode() & 0xFF))); }

// Compares the digit runs at i and j; leaves both on the last digit of their runs.
int compareDigitRuns(const QString &a, qsizetype &i, const QString &b, qsizetype &j) {
    const auto scan = [](const QString &s, qsizetype at, qsizetype &zerosEnd, qsizetype &end) {
        zerosEnd = at;
        while (zerosEnd < s.size() && s[zerosEnd] == QLatin1Char('0'))
            ++zerosEnd;
        end = zerosEnd;
        while (end < s.size() && isDigit(s[end]))
            ++end;
    };
    qsizetype aZeros, aEnd, bZeros, bEnd;
    scan(a, i, aZeros, aEnd);
    scan(b, j, bZeros, bEnd);
    int result = sign(int(aEnd - aZeros) - int(bEnd - bZeros));
    for (qsizetype k = 0; result == 0 && k < aEnd - aZeros; ++k)
        result = sign(a[aZeros + k].unicode() - b[bZeros + k].unicode());
    if (result == 0)
        result = sign(int(bZeros - j) - int(aZeros - i));
    i = aEnd - 1;
    j = bEnd - 1;
    return result;
}

}  // namespace

int CompareNatural(const QString &a, const QString &b) {
    if (a.isEmpty() && b.isEmpty())
        return 0;
    if (a.isEmpty())
        return -1;
    if (b.isEmpty())
        return 1;
    const bool aWord = a[0].isLetterOrNumber(), bWord = b[0].isLetterOrNumber();
    if (aWord != bWord)
        return aWord ? 1 : -1;
    qsizetype i = 0, j = 0;
    for (;;) {
        const QChar x = a[i], y = b[j];
        if (isDigit(x) && isDigit(y)) {
            if (const int result = compareDigitRuns(a, i, b, j))
                return result;
        } else if (isDigit(x) != isDigit(y)) {
            return isDigit(x) ? -1 : 1;
        } else {
            const bool xLetter = x.isLetter(), yLetter = y.isLetter();
            if (xLetter != yLetter)
                return xLetter ? 1 : -1;
            const int result = xLetter ? compareLowBytes(x.toUpper(), y.toUpper()) : compareLowBytes(x, y);
            if (result)
                return result;
        }
        ++i;
        ++j;
        const bool aEnd = i >= a.size(), bEnd = j >= b.size();
        if (aEnd && bEnd)
            return 0;
        if (aEnd)
            return -1;
        if (bEnd)
            return 1;
    }
}
