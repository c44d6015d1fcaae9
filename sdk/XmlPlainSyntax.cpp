/*
 * Proves markup piece by piece with a single cursor, m_at, which moves over whatever a check
 * accepts; it builds no tree and leaves the markup unchanged. A caller alternates text(), which
 * stops at "<" or the end, with startTag() or endTag(), which step over their opening bytes
 * without testing them. Both rest on the smaller checks for names, quoted values, references and
 * UTF-8 characters. A failed check can leave the cursor part way through a piece, so false means
 * giving up or placing the cursor anew with setAt(). Names come back as views into the markup and
 * live only as long as it does.
 */
#include "sdk/XmlPlainSyntax.h"

#include <cstddef>
#include <string_view>

namespace {

bool plainXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool plainXmlNameStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }

bool plainXmlNameChar(char c) { return plainXmlNameStart(c) || (c >= '0' && c <= '9') || c == '.' || c == '-'; }

// XML characters, less the ones any reader might judge otherwise: DEL and the C1 controls, and
// the non-characters.
bool plainXmlCharacter(char32_t c) {
    if (c < 0x20)
        return c == 0x9 || c == 0xA || c == 0xD;
    if (c >= 0x7F && c <= 0x9F)
        return false;
    // Surrogates, then the non-characters. The mask catches the last two code points of every
    // plane: 0x1FFFF & 0xFFFE is 0xFFFE, as it is for 0xFFFE itself.
    if ((c >= 0xD800 && c <= 0xDFFF) || (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE)
        return false;
    return c <= 0x10FFFF;
}

bool asciiEqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

}  // namespace

bool XmlPlainSyntax::accept(char c) {
    if (m_at == m_end || *m_at != c)
        return false;
    ++m_at;
    return true;
}

bool XmlPlainSyntax::skipSpace() {
    const char *from = m_at;
    while (m_at != m_end && plainXmlSpace(*m_at))
        ++m_at;
    return m_at != from;
}

// Decodes one UTF-8 sequence; the cursor must not be at the end, since the first byte is read
// untested. E2 82 AC gives 0x02, then 0x82, then 0x20AC.
bool XmlPlainSyntax::character() {
    const auto byte = [this](std::ptrdiff_t i) { return static_cast<unsigned char>(m_at[i]); };
    const unsigned char first = byte(0);
    if (first < 0x80) {
        ++m_at;
        return plainXmlCharacter(first);
    }
    std::ptrdiff_t length = 0;
    char32_t code = 0;
    // Narrowed for four lead bytes: E0 and F0 would otherwise admit overlong forms, ED the
    // surrogates, and F4 values above 0x10FFFF. C0 and C1 are no lead bytes at all, as they could
    // only encode ASCII the long way.
    unsigned char low = 0x80, high = 0xBF;  // the second byte's range
    if (first >= 0xC2 && first <= 0xDF) {
        length = 2;
        code = first & 0x1F;
    } else if (first >= 0xE0 && first <= 0xEF) {
        length = 3;
        code = first & 0x0F;
        low = first == 0xE0 ? 0xA0 : 0x80;
        high = first == 0xED ? 0x9F : 0xBF;
    } else if (first >= 0xF0 && first <= 0xF4) {
        length = 4;
        code = first & 0x07;
        low = first == 0xF0 ? 0x90 : 0x80;
        high = first == 0xF4 ? 0x8F : 0xBF;
    } else {
        return false;
    }
    // The length test has to come first: it keeps byte(1), and the loop below, from reading past
    // m_end.
    if (m_end - m_at < length || byte(1) < low || byte(1) > high)
        return false;
    for (std::ptrdiff_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return false;
        code = (code << 6) | (byte(i) & 0x3F);
    }
    m_at += length;
    return plainXmlCharacter(code);
}

bool XmlPlainSyntax::name(std::string_view *out) {
    const char *from = m_at;
    if (m_at == m_end || !plainXmlNameStart(*m_at))
        return false;
    while (m_at != m_end && plainXmlNameChar(*m_at))
        ++m_at;
    // A name that runs on into a colon or a non-ASCII byte is refused whole, so "a:b" is not
    // handed back as "a".
    if (m_at != m_end && (*m_at == ':' || static_cast<unsigned char>(*m_at) >= 0x80))
        return false;
    *out = std::string_view(from, std::size_t(m_at - from));
    return true;
}

// check is called with the cursor on a character of the value and must step over it when it
// answers true, or the loop would not advance. value is set only once the closing quote is found,
// and excludes both quotes.
template <class Check>
bool XmlPlainSyntax::quoted(std::string_view *value, Check check) {
    if (m_at == m_end || (*m_at != '"' && *m_at != '\''))
        return false;
    const char quote = *m_at++;
    const char *from = m_at;
    while (m_at != m_end && *m_at != quote) {
        if (!check())
            return false;
    }
    if (m_at == m_end)
        return false;
    *value = std::string_view(from, std::size_t(m_at - from));
    ++m_at;
    return true;
}

bool XmlPlainSyntax::pseudoAttribute(std::string_view name, std::string_view *value) {
    if (!startsWith(name))
        return false;
    m_at += name.size();
    skipSpace();
    if (!accept('='))
        return false;
    skipSpace();
    return quoted(value, [this] { return plainXmlNameChar(*m_at++); });
}

bool XmlPlainSyntax::declaration() {
    if (!startsWith("<?xml"))
        return false;
    m_at += 5;
    std::string_view value;
    // The white space is required, so a target that merely begins with "xml", such as "<?xml-a",
    // is refused.
    if (!skipSpace() || !pseudoAttribute("version", &value) || value != "1.0")
        return false;
    // Remembers whether white space precedes the next part. With none after the version, both
    // optional parts are passed over and only "?>" can follow; standalone before encoding fails
    // the same way.
    bool spaced = skipSpace();
    if (spaced && startsWith("encoding")) {
        if (!pseudoAttribute("encoding", &value) || !asciiEqualsIgnoringCase(value, "UTF-8"))
            return false;
        spaced = skipSpace();
    }
    if (spaced && startsWith("standalone")) {
        if (!pseudoAttribute("standalone", &value) || (value != "yes" && value != "no"))
            return false;
        skipSpace();
    }
    if (!startsWith("?>"))
        return false;
    m_at += 2;
    return true;
}

bool XmlPlainSyntax::reference() {
    ++m_at;
    for (const std::string_view entity : {"amp;", "lt;", "gt;", "quot;", "apos;"}) {
        if (startsWith(entity)) {
            m_at += entity.size();
            return true;
        }
    }
    if (!startsWith("#"))
        return false;
    ++m_at;
    const bool hex = startsWith("x");
    if (hex)
        ++m_at;
    const int base = hex ? 16 : 10;
    // Enough digits for the highest code point, 10FFFF or 1114111, and few enough that value
    // cannot overflow. A longer number leaves a digit where ";" must stand. "&#x41;" gives 4 * 16
    // + 1 = 65.
    const std::ptrdiff_t most = hex ? 6 : 7;
    const char *from = m_at;
    char32_t value = 0;
    for (; m_at != m_end && m_at - from < most; ++m_at) {
        const char c = *m_at;
        int digit = 0;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            break;
        value = value * char32_t(base) + char32_t(digit);
    }
    // The empty case is tested first because from may then equal m_end and must not be read.
    if (m_at == from || *from == '0' || !accept(';'))
        return false;
    return plainXmlCharacter(value);
}

bool XmlPlainSyntax::charactersUntil(std::string_view close) {
    while (m_at != m_end) {
        if (startsWith(close)) {
            m_at += close.size();
            return true;
        }
        if (!character())
            return false;
    }
    return false;
}

bool XmlPlainSyntax::comment() {
    m_at += 4;
    // The first "--" ends the comment and must be followed by ">".
    return charactersUntil("--") && accept('>');
}

bool XmlPlainSyntax::cdata() {
    m_at += 9;
    return charactersUntil("]]>");
}

bool XmlPlainSyntax::text() {
    while (m_at != m_end) {
        const auto c = static_cast<unsigned char>(*m_at);
        if (c >= 0x20 && c < 0x7F && c != '<' && c != '&' && c != ']') {
            ++m_at;  // the common case: plain ASCII text
            continue;
        }
        if (c == '<')
            return true;
        bool ok = true;
        if (c == '&') {
            ok = reference();
        } else if (c == ']') {
            // Only one bracket is stepped over, so that in "]]]>" the forbidden "]]>" is still
            // found from the second one.
            ok = !startsWith("]]>");
            ++m_at;
        } else {
            ok = character();
        }
        if (!ok)
            return false;
    }
    return true;
}

bool XmlPlainSyntax::startTag(std::string_view *tagName, bool *empty) {
    ++m_at;
    if (!name(tagName))
        return false;
    m_attributes.clear();
    m_manyAttributes.clear();
    while (true) {
        const bool spaced = skipSpace();
        if (m_at == m_end)
            return false;
        if (*m_at == '>') {
            ++m_at;
            *empty = false;
            return true;
        }
        if (*m_at == '/') {
            if (m_end - m_at < 2 || m_at[1] != '>')
                return false;
            m_at += 2;
            *empty = true;
            return true;
        }
        std::string_view attribute;
        // White space must separate attributes: a="1"b="2" is refused at b.
        if (!spaced || !name(&attribute))
            return false;
        // A few names are compared in a row; a tag with many takes the set, so that each
        // name costs the same however many came before it.
        if (m_attributes.size() < kFewAttributes) {
            for (const std::string_view seen : m_attributes) {
                if (seen == attribute)
                    return false;
            }
            m_attributes.push_back(attribute);
            // On the sixteenth name the set receives all sixteen; from the seventeenth on, only
            // the set is consulted and extended. Both containers are emptied at each tag, so a
            // name may recur in another element.
            if (m_attributes.size() == kFewAttributes)
                m_manyAttributes.insert(m_attributes.begin(), m_attributes.end());
        } else if (!m_manyAttributes.insert(attribute).second) {
            return false;
        }
        skipSpace();
        if (!accept('='))
            return false;
        skipSpace();
        std::string_view value;
        // A raw "<" is refused in a value while ">" may stand. A reference cannot carry the cursor
        // past the closing quote, because no accepted reference contains a quote character.
        const auto valueCharacter = [this] {
            if (*m_at == '<')
                return false;
            return *m_at == '&' ? reference() : character();
        };
        if (!quoted(&value, valueCharacter))
            return false;
        // Default namespaces a full reader judges: the reserved ones are refused there.
        if (attribute == "xmlns" && value.find("w3.org") != std::string_view::npos)
            return false;
    }
}

// The match is byte for byte, so "</Item>" does not close "item", and no white space may stand
// before the name. Nesting is proven only if the caller passes the innermost open element's name.
bool XmlPlainSyntax::endTag(std::string_view open) {
    m_at += 2;
    // open is a checked name: the end tag names it when open's bytes come next and only white
    // space before ">" after them (a byte that would go on a name is refused there).
    if (!startsWith(open))
        return false;
    m_at += open.size();
    skipSpace();
    return accept('>');
}
