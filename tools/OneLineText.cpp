#include "tools/OneLineText.h"

namespace {

bool standsAsItIs(char16_t code) {
    return code >= 0x20 && code != u'\\' && code != 0x7f && code != 0x85 && code != 0x2028 && code != 0x2029;
}

}  // namespace

void appendOneLineText(QString &line, QStringView text) {
    for (qsizetype at = 0; at < text.size();) {
        // The characters that stand as they are go in one append.
        qsizetype end = at;
        while (end < text.size() && standsAsItIs(text[end].unicode()))
            ++end;
        line.append(text.sliced(at, end - at));
        if (end == text.size())
            break;
        const char16_t code = text[end].unicode();
        if (code == u'\\')
            line += QLatin1String("\\\\");
        else if (code == u'\n')
            line += QLatin1String("\\n");
        else if (code == u'\r')
            line += QLatin1String("\\r");
        else if (code == u'\t')
            line += QLatin1String("\\t");
        else if (code < 0x20 || code == 0x7f)
            line += QStringLiteral("\\x%1").arg(uint(code), 2, 16, QLatin1Char('0'));
        else
            line += QStringLiteral("\\u%1").arg(uint(code), 4, 16, QLatin1Char('0'));
        at = end + 1;
    }
}

QString oneLineText(QStringView text) {
    QString line;
    line.reserve(text.size());
    appendOneLineText(line, text);
    return line;
}
