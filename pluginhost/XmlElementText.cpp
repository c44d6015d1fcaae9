/*
 * Turns text into the UTF-8 content of an XML element. Text that would come out unchanged is found
 * first and converted directly; the rest goes unit by unit through a loop that picks an entity, a
 * character reference or the unit itself. What XML cannot hold is judged in one place, so the
 * test, the filter and the loop agree on it.
 */
#include "pluginhost/XmlElementText.h"

namespace IETool {

namespace {

bool isSpace(char16_t unit) { return unit == u' ' || unit == u'\t' || unit == u'\n' || unit == u'\r'; }

// Whether the unit at i is half of a surrogate pair with no other half beside it.
bool isLoneSurrogate(const QString &text, qsizetype i) {
    const char16_t unit = text[i].unicode();
    if (QChar::isHighSurrogate(unit))
        return i + 1 >= text.size() || !QChar::isLowSurrogate(text[i + 1].unicode());
    if (QChar::isLowSurrogate(unit))
        return i == 0 || !QChar::isHighSurrogate(text[i - 1].unicode());
    return false;
}

bool isUnstorableAt(const QString &text, qsizetype i) {
    return isUnstorableInXml(text[i].unicode()) || isLoneSurrogate(text, i);
}

// Whether the text goes as it is: nothing to escape, refer to or leave out.
bool isPlain(const QString &text) {
    // Every unit the loop in xmlElementText would change must be caught here, or it goes out
    // unescaped. A tab or line feed inside the text passes, since only those at an end need a
    // reference.
    const qsizetype size = text.size();
    if (size == 0)
        return true;
    if (isSpace(text.front().unicode()) || isSpace(text.back().unicode()))
        return false;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = text[i].unicode();
        if (unit == u'&' || unit == u'"' || unit == u'\'' || unit == u'<' || unit == u'>' || unit == u'\r' ||
            isUnstorableInXml(unit) || isLoneSurrogate(text, i))
            return false;
    }
    return true;
}

void appendReference(QString &out, char16_t unit) {
    out += QLatin1String("&#");
    out += QString::number(unit);
    out += u';';
}

}  // namespace

bool isUnstorableInXml(char16_t unit) {
    return (unit < 0x20 && unit != u'\t' && unit != u'\n' && unit != u'\r') || unit == 0xFFFE || unit == 0xFFFF;
}

QString storableXmlText(const QString &text, QString *leftOut) {
    qsizetype i = 0;
    while (i < text.size() && !isUnstorableAt(text, i))
        ++i;
    if (i == text.size())
        return text;
    // Units are judged in the source text, not in kept, so two halves parted by a dropped
    // character are both dropped and never join into a new pair.
    QString kept = text.left(i);
    for (; i < text.size(); ++i) {
        if (!isUnstorableAt(text, i)) {
            kept += text[i];
            continue;
        }
        // The list is added to, not cleared, so one string can gather from several calls.
        if (leftOut && !leftOut->contains(text[i]))
            *leftOut += text[i];
    }
    return kept;
}

QByteArray xmlElementText(const QString &text, Unstorable unstorable, QString *leftOut) {
    if (isPlain(text))
        return text.toUtf8();
    // What is left out goes first, so that the white space then at either end is kept.
    const QString kept = unstorable == Unstorable::LeaveOut ? storableXmlText(text, leftOut) : text;
    const qsizetype size = kept.size();
    QString out;
    out.reserve(size + 16);
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = kept[i].unicode();
        switch (unit) {
        case u'&': out += QLatin1String("&amp;"); continue;
        case u'"': out += QLatin1String("&quot;"); continue;
        case u'\'': out += QLatin1String("&apos;"); continue;
        case u'<': out += QLatin1String("&lt;"); continue;
        case u'>': out += QLatin1String("&gt;"); continue;
        default: break;
        }
        // The unstorable test matters for Unstorable::Refer, where U+0001 becomes "&#1;"; after
        // LeaveOut nothing in kept meets it.
        if (unit == u'\r' || (isSpace(unit) && (i == 0 || i == size - 1)) || isUnstorableAt(kept, i))
            appendReference(out, unit);
        else
            out += kept[i];
    }
    return out.toUtf8();
}

}  // namespace IETool
