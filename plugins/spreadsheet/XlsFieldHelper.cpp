/*
 * Converts between link type codes and their suffixes, splits predecessor entries, and escapes or
 * decodes XML text. One four-entry table serves both link directions: a code is its index, so
 * writing looks the suffix up and reading searches for it. Escaping and decoding each make a
 * single pass over UTF-16 text, and the CPluginString overloads wrap them with UTF-8 conversions.
 */
#include "plugins/spreadsheet/XlsFieldHelper.h"

#include <QStringView>

#include <cctype>
#include <utility>

// The order is the code itself (FF 0, FS 1, SF 2, SS 3), so reordering the table changes every
// link type read or written.
XlsFieldHelper::XlsFieldHelper() : m_linkTypes{QStringLiteral("FF"), QStringLiteral("FS"), QStringLiteral("SF"), QStringLiteral("SS")} {}

QString XlsFieldHelper::linkTypeText(int code) const {
    if (code == 1 || code < 0 || code > 3)
        return {};
    return m_linkTypes[code];
}

int XlsFieldHelper::parsePredecessor(const QString &entry, int *taskNumber) const {
    // "12SS" splits at position 2 into 12 and "SS", code 3. "12" has no letter, so the whole entry
    // is compared, matches no suffix and falls back to 1, the code linkTypeText writes as an empty
    // suffix.
    qsizetype pos = -1;
    for (qsizetype i = 0; i < entry.size(); ++i) {
        if (entry[i] == u'F' || entry[i] == u'S') {
            pos = i;
            break;
        }
    }
    const QString number = pos < 0 ? entry : entry.left(pos);
    bool ok = false;
    const int value = number.toInt(&ok, 10);
    if (taskNumber)
        *taskNumber = ok ? value : 0;
    const QString rest = pos < 0 ? entry : entry.mid(pos);
    for (int code = 0; code < 4; ++code) {
        if (m_linkTypes[code] == rest)
            return code;
    }
    return 1;
}

namespace {

bool isSpace(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

// The character a reference names ("&amp;" and the other four, "&#65;", "&#x41;"), as UTF-16
// units; empty when the text between "&" and ";" names none.
QString referenced(QStringView name) {
    static const std::pair<const char *, char16_t> kEntities[] = {
        {"amp", u'&'}, {"lt", u'<'}, {"gt", u'>'}, {"quot", u'"'}, {"apos", u'\''}};
    for (const auto &[entity, character] : kEntities)
        if (name == QLatin1String(entity))
            return QString(QChar(character));
    if (name.size() < 2 || name[0] != u'#')
        return {};
    const bool hex = name[1] == u'x';
    const QStringView digits = name.mid(hex ? 2 : 1);
    bool ok = !digits.isEmpty();
    // toUInt alone would also take a sign or surrounding spaces. The ASCII test comes first
    // because the cctype functions are undefined for values beyond unsigned char.
    for (const QChar c : digits)
        ok = ok && c.unicode() < 128 && (hex ? std::isxdigit(c.unicode()) : std::isdigit(c.unicode()));
    const uint code = ok ? digits.toUInt(&ok, hex ? 16 : 10) : 0;
    if (!ok || code > 0x10FFFF)
        return {};
    // Code points above 0xFFFF need two UTF-16 units: 0x1F600 becomes D83D DE00.
    if (QChar::requiresSurrogates(code)) {
        const QChar pair[2] = {QChar(QChar::highSurrogate(code)), QChar(QChar::lowSurrogate(code))};
        return QString(pair, 2);
    }
    return QString(QChar(char16_t(code)));
}

}  // namespace

QString XlsFieldHelper::escapeXml(const QString &text) {
    QString out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        switch (c.unicode()) {
        case u'&': out += QLatin1String("&amp;"); continue;
        case u'"': out += QLatin1String("&quot;"); continue;
        case u'\'': out += QLatin1String("&apos;"); continue;
        case u'<': out += QLatin1String("&lt;"); continue;
        case u'>': out += QLatin1String("&gt;"); continue;
        default: break;
        }
        // Inner spaces stay as they are: " a b " gives "&#32;a b&#32;".
        if (c == u'\r' || (isSpace(c) && (i == 0 || i == text.size() - 1)))
            out += QStringLiteral("&#%1;").arg(c.unicode());
        else
            out += c;
    }
    return out;
}

QString XlsFieldHelper::unescapeXml(const QString &text) {
    if (!text.contains(u'&'))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A reference is at most 10 characters between "&" and ";" ("#x10FFFF" and its zeros).
        const qsizetype end = text[i] == u'&' ? QStringView(text).mid(i + 1, 11).indexOf(u';') : -1;
        const QString character = end > 0 ? referenced(QStringView(text).mid(i + 1, end)) : QString();
        // Only the "&" is copied, so a reference starting later is still found: "&x&lt;" gives
        // "&x<".
        if (character.isEmpty()) {
            out += text[i];
            continue;
        }
        out += character;
        // Together with the loop's increment this passes the ";": for "&amp;" at 0, end is 3 and
        // the scan resumes at 5.
        i += end + 1;
    }
    return out;
}

CPluginString XlsFieldHelper::escapeXml(const CPluginString &text) {
    return CPluginString(escapeXml(QString::fromUtf8(text.c_str())).toUtf8().constData());
}

CPluginString XlsFieldHelper::unescapeXml(const CPluginString &text) {
    return CPluginString(unescapeXml(QString::fromUtf8(text.c_str())).toUtf8().constData());
}
