#include "pluginhost/XmlWellFormedCheck.h"

#include <QXmlStreamReader>

#include <string_view>

namespace IETool {

namespace {

using Text = std::u16string_view;

// Runs no longer than this are copied as they are.
constexpr std::size_t kShortRun = 16;

bool isValidUnit(char16_t c) { return c >= 0x20 ? c != 0xFFFE && c != 0xFFFF : c == u'\t' || c == u'\n' || c == u'\r'; }

bool isValidCharacter(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// The length of the reference text starts with when character data of any document without a
// document type declaration may hold it (a predefined entity, or a character reference of at
// most seven digits to a valid XML character); else 0.
std::size_t plainReferenceLength(Text text) {
    for (const Text name : {Text(u"&amp;"), Text(u"&lt;"), Text(u"&gt;"), Text(u"&quot;"), Text(u"&apos;")}) {
        if (text.starts_with(name))
            return name.size();
    }
    if (!text.starts_with(u"&#"))
        return 0;
    const bool hex = text.substr(2).starts_with(u'x');
    const std::size_t first = hex ? 3 : 2;
    std::size_t i = first;
    char32_t value = 0;
    for (; i < text.size() && i - first < 7; ++i) {
        const char16_t c = text[i];
        int digit = 0;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (hex && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (hex && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else
            break;
        value = value * (hex ? 16 : 10) + char32_t(digit);
    }
    if (i == first || i >= text.size() || text[i] != u';' || !isValidCharacter(value))
        return 0;
    return i + 1;
}

// Appends text with every run longer than kShortRun of valid units that are none of stops (with
// references set, plain references count as part of a run) replaced by one "x".
void appendShortened(QString &out, Text text, Text stops, bool references) {
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t start = i;
        while (i < text.size()) {
            const char16_t c = text[i];
            if (isValidUnit(c) && stops.find(c) == Text::npos) {
                ++i;
                continue;
            }
            const std::size_t reference = references && c == u'&' ? plainReferenceLength(text.substr(i)) : 0;
            if (reference == 0)
                break;
            i += reference;
        }
        if (i - start > kShortRun)
            out += u'x';
        else
            out += QStringView(text.substr(start, i - start));
        if (i == text.size())
            break;
        // The unit that ended the run, as it is; after an "&" that starts no plain reference, all
        // up to its ";" belongs to that reference and is kept as well.
        const std::size_t from = i++;
        if (references && text[from] == u'&') {
            while (i < text.size() && text[i] != u';' && text[i] != u'<' && text[i] != u'&')
                ++i;
            if (i < text.size() && text[i] == u';')
                ++i;
        }
        out += QStringView(text.substr(from, i - from));
    }
}

// Appends the section that starts text (opening, then a body up to the first close): the body
// shortened; an unterminated section runs to the end. Answers the length taken.
std::size_t appendSection(QString &out, Text text, Text opening, Text close, Text stops) {
    const std::size_t found = text.find(close, opening.size());
    const std::size_t bodyEnd = found == Text::npos ? text.size() : found;
    out += QStringView(opening);
    appendShortened(out, text.substr(opening.size(), bodyEnd - opening.size()), stops, false);
    if (found == Text::npos)
        return text.size();
    out += QStringView(close);
    return found + close.size();
}

// The length of the tag that starts text: up to the first ">" outside quoted attribute values.
std::size_t tagLength(Text text) {
    char16_t quote = 0;
    for (std::size_t i = 1; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (quote != 0) {
            if (c == quote)
                quote = 0;
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'>') {
            return i + 1;
        }
    }
    return text.size();
}

}  // namespace

QString shortenedForWellFormedCheck(const QString &source) {
    const Text text(reinterpret_cast<const char16_t *>(source.utf16()), std::size_t(source.size()));
    QString out;
    out.reserve(source.size());
    std::size_t p = 0;
    qint64 depth = 0;  // open elements, as far as the markup up to the first error tells
    while (p < text.size()) {
        const Text rest = text.substr(p);
        if (rest.front() != u'<') {
            const std::size_t length = std::min(rest.find(u'<'), rest.size());
            if (depth > 0)
                appendShortened(out, rest.substr(0, length), u"<&]>", true);
            else
                out += QStringView(rest.substr(0, length));
            p += length;
        } else if (rest.starts_with(u"<!--")) {
            p += appendSection(out, rest, u"<!--", u"-->", u"-");
        } else if (rest.starts_with(u"<![CDATA[")) {
            p += appendSection(out, rest, u"<![CDATA[", u"]]>", u"]");
        } else if (rest.starts_with(u"<?")) {
            const std::size_t close = rest.find(u"?>", 2);
            const std::size_t length = close == Text::npos ? rest.size() : close + 2;
            out += QStringView(rest.substr(0, length));
            p += length;
        } else if (rest.starts_with(u"<!")) {
            out += QStringView(rest);  // a document type declaration: entities may be declared
            break;
        } else {
            const std::size_t length = tagLength(rest);
            if (rest.starts_with(u"</"))
                --depth;
            else if (rest[length - 1] == u'>' && rest[length - 2] != u'/')
                ++depth;
            out += QStringView(rest.substr(0, length));
            p += length;
        }
    }
    return out;
}

bool isWellFormedXml(const QString &text) {
    QXmlStreamReader reader(shortenedForWellFormedCheck(text));
    bool element = false;
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement)
            element = true;
    }
    return !reader.hasError() && element;
}

}  // namespace IETool
