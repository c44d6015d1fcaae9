#include "plugins/spreadsheet/WorkbookText.h"

#include "plugins/spreadsheet/Workbook.h"

#include <QStringList>

#include <algorithm>

namespace WorkbookText {

namespace {

// The character of the escape "_xHHHH_" at i, or -1 when none starts there.
int escapeAt(const QString &text, qsizetype i) {
    if (i + 7 > text.size() || text[i] != u'_' || text[i + 1] != u'x' || text[i + 6] != u'_')
        return -1;
    int code = 0;
    for (qsizetype k = i + 2; k < i + 6; ++k) {
        const char16_t c = text[k].unicode();
        const int digit = c >= u'0' && c <= u'9' ? c - u'0' : c >= u'A' && c <= u'F' ? c - u'A' + 10 : c >= u'a' && c <= u'f' ? c - u'a' + 10 : -1;
        if (digit < 0)
            return -1;
        code = code * 16 + digit;
    }
    return code;
}

// How much of the text an .xlsx cell holds: the longest start whose form toXlsxText writes (6
// characters more for each escape look-alike wholly inside it) is at most the cell's length;
// *xlsxLength is the length of the whole text's form.
qsizetype xlsxCellEnd(const QString &text, qsizetype *xlsxLength) {
    qsizetype escapes = 0;  // look-alikes wholly inside the first p characters
    qsizetype end = -1;
    for (qsizetype p = 1; p <= text.size(); ++p) {
        if (p >= 7 && escapeAt(text, p - 7) >= 0)
            ++escapes;
        if (end < 0 && p + 6 * escapes > Worksheet::kMaxTextLength)
            end = p - 1;
    }
    *xlsxLength = text.size() + 6 * escapes;
    return end < 0 ? text.size() : end;
}

}  // namespace

bool isUnstorable(char16_t unit) {
    return (unit < 0x20 && unit != u'\t' && unit != u'\n' && unit != u'\r') || unit == 0xFFFE || unit == 0xFFFF;
}

Fitted fit(const QString &text, Length length) {
    Fitted fitted;
    const qsizetype size = text.size();
    // The common case costs one pass and no copy.
    bool clean = true;
    for (qsizetype i = 0; i < size && clean; ++i) {
        const char16_t unit = text[i].unicode();
        clean = !isUnstorable(unit) && !QChar::isSurrogate(unit);
    }
    if (clean) {
        fitted.text = text;
    } else {
        fitted.text.reserve(size);
        for (qsizetype i = 0; i < size; ++i) {
            const char16_t unit = text[i].unicode();
            if (QChar::isHighSurrogate(unit) && i + 1 < size && QChar::isLowSurrogate(text[i + 1].unicode())) {
                fitted.text += text[i];
                fitted.text += text[++i];
                continue;
            }
            if (isUnstorable(unit) || QChar::isSurrogate(unit)) {
                if (!fitted.leftOut.contains(QChar(unit)))
                    fitted.leftOut += QChar(unit);
                continue;
            }
            fitted.text += text[i];
        }
    }
    qsizetype end = fitted.text.size();
    if (length == CutToXlsxCell && fitted.text.contains(QLatin1String("_x"))) {
        qsizetype xlsxLength = 0;
        end = xlsxCellEnd(fitted.text, &xlsxLength);
        if (end < fitted.text.size() && xlsxLength > fitted.text.size())
            fitted.xlsxCutFrom = xlsxLength;
    } else if (length != KeepLength) {
        end = std::min(end, qsizetype(Worksheet::kMaxTextLength));
    }
    if (end < fitted.text.size()) {
        fitted.cutFrom = fitted.text.size();
        if (end > 0 && fitted.text[end - 1].isHighSurrogate())
            --end;  // the pair would be split: it goes whole
        fitted.text.truncate(end);
    }
    return fitted;
}

QString toXlsxText(const QString &text) {
    if (!text.contains(QLatin1String("_x")))
        return text;
    QString out;
    out.reserve(text.size() + 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (escapeAt(text, i) >= 0)
            out += QLatin1String("_x005F_");
        else
            out += text[i];
    }
    return out;
}

QString fromXlsxText(const QString &text) {
    if (!text.contains(QLatin1String("_x")))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int code = escapeAt(text, i);
        if (code >= 0 && !isUnstorable(char16_t(code)) && !QChar::isSurrogate(char32_t(code))) {
            out += QChar(char16_t(code));
            i += 6;
        } else {
            out += text[i];
        }
    }
    return out;
}

QString codePoints(const QString &characters) {
    QStringList names;
    for (const QChar c : characters)
        names << QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
    return names.join(QStringLiteral(", "));
}

}  // namespace WorkbookText
