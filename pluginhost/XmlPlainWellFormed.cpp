#include "pluginhost/XmlPlainWellFormed.h"

#include <string_view>
#include <unordered_set>
#include <vector>

namespace IETool {

namespace {

// Deeper documents are left to the full check.
constexpr std::size_t kPlainXmlMaxDepth = 1024;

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

class PlainXmlScan {
public:
    PlainXmlScan(const char *begin, const char *end) : m_at(begin), m_end(end) {}

    // Whether the scan met a comment or a CDATA section.
    bool sections() const { return m_sections; }

    bool document() {
        if (startsWith("<?") && !declaration())
            return false;
        bool rooted = false;
        while (true) {
            skipSpace();
            if (m_at == m_end)
                return rooted;
            if (startsWith("<!--")) {
                if (!comment())
                    return false;
                continue;
            }
            if (rooted || *m_at != '<' || !element())
                return false;
            rooted = true;
        }
    }

private:
    bool startsWith(std::string_view text) const {
        return std::size_t(m_end - m_at) >= text.size() && std::string_view(m_at, text.size()) == text;
    }

    // True when it skipped any white space.
    bool skipSpace() {
        const char *from = m_at;
        while (m_at != m_end && plainXmlSpace(*m_at))
            ++m_at;
        return m_at != from;
    }

    // One character of any kind, markup characters too: false for bytes that are not UTF-8 and
    // for characters left to the full check.
    bool character() {
        const auto byte = [this](std::ptrdiff_t i) { return static_cast<unsigned char>(m_at[i]); };
        const unsigned char first = byte(0);
        if (first < 0x80) {
            ++m_at;
            return plainXmlCharacter(first);
        }
        std::ptrdiff_t length = 0;
        char32_t code = 0;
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

    // An ASCII name without a prefix.
    bool name(std::string_view *out) {
        const char *from = m_at;
        if (m_at == m_end || !plainXmlNameStart(*m_at))
            return false;
        while (m_at != m_end && plainXmlNameChar(*m_at))
            ++m_at;
        if (m_at != m_end && (*m_at == ':' || static_cast<unsigned char>(*m_at) >= 0x80))
            return false;
        *out = std::string_view(from, std::size_t(m_at - from));
        return true;
    }

    // A quoted value up to its closing quote, with the check of each character it holds.
    template <class Check>
    bool quoted(std::string_view *value, Check check) {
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

    // "name", white space, "=", white space and a quoted value of plain letters, digits, "." and "-".
    bool pseudoAttribute(std::string_view name, std::string_view *value) {
        if (!startsWith(name))
            return false;
        m_at += name.size();
        skipSpace();
        if (m_at == m_end || *m_at != '=')
            return false;
        ++m_at;
        skipSpace();
        return quoted(value, [this] { return plainXmlNameChar(*m_at++); });
    }

    // <?xml version="1.0" encoding="UTF-8" standalone="yes"?>, encoding and standalone optional.
    bool declaration() {
        if (!startsWith("<?xml"))
            return false;
        m_at += 5;
        std::string_view value;
        if (!skipSpace() || !pseudoAttribute("version", &value) || value != "1.0")
            return false;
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

    // A predefined entity or a character reference to a character above, without leading zeros.
    bool reference() {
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
        if (m_at == from || *from == '0' || m_at == m_end || *m_at != ';')
            return false;
        ++m_at;
        return plainXmlCharacter(value);
    }

    // "<!--" up to the first "--", which must close it.
    bool comment() {
        m_sections = true;
        m_at += 4;
        while (m_at != m_end) {
            if (*m_at == '-' && m_end - m_at >= 2 && m_at[1] == '-') {
                if (m_end - m_at < 3 || m_at[2] != '>')
                    return false;
                m_at += 3;
                return true;
            }
            if (!character())
                return false;
        }
        return false;
    }

    bool cdata() {
        m_sections = true;
        m_at += 9;
        while (m_at != m_end) {
            if (startsWith("]]>")) {
                m_at += 3;
                return true;
            }
            if (!character())
                return false;
        }
        return false;
    }

    // From "<" to ">" or "/>": attributes apart by white space, each name once.
    bool startTag(std::string_view *tagName, bool *empty) {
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
                if (m_attributes.size() == kFewAttributes)
                    m_manyAttributes.insert(m_attributes.begin(), m_attributes.end());
            } else if (!m_manyAttributes.insert(attribute).second) {
                return false;
            }
            skipSpace();
            if (m_at == m_end || *m_at != '=')
                return false;
            ++m_at;
            skipSpace();
            std::string_view value;
            const auto valueCharacter = [this] {
                if (*m_at == '<')
                    return false;
                return *m_at == '&' ? reference() : character();
            };
            if (!quoted(&value, valueCharacter))
                return false;
            // Default namespaces the full check judges: the reserved ones are refused there.
            if (attribute == "xmlns" && value.find("w3.org") != std::string_view::npos)
                return false;
        }
    }

    bool endTag() {
        m_at += 2;
        std::string_view closed;
        if (!name(&closed) || closed != m_open.back())
            return false;
        skipSpace();
        if (m_at == m_end || *m_at != '>')
            return false;
        ++m_at;
        m_open.pop_back();
        return true;
    }

    // The root element with everything inside it.
    bool element() {
        std::string_view tagName;
        bool empty = false;
        if (!startTag(&tagName, &empty))
            return false;
        if (empty)
            return true;
        m_open.push_back(tagName);
        while (!m_open.empty()) {
            if (m_at == m_end)
                return false;
            const auto c = static_cast<unsigned char>(*m_at);
            if (c >= 0x20 && c < 0x7F && c != '<' && c != '&' && c != ']') {
                ++m_at;  // the common case: plain ASCII text
                continue;
            }
            bool ok = true;
            if (c == '<') {
                if (startsWith("</")) {
                    ok = endTag();
                } else if (startsWith("<!--")) {
                    ok = comment();
                } else if (startsWith("<![CDATA[")) {
                    ok = cdata();
                } else {
                    ok = m_open.size() < kPlainXmlMaxDepth && startTag(&tagName, &empty);
                    if (ok && !empty)
                        m_open.push_back(tagName);
                }
            } else if (c == '&') {
                ok = reference();
            } else if (c == ']') {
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

    const char *m_at;
    const char *m_end;
    bool m_sections = false;
    std::vector<std::string_view> m_open;        // names of the open elements, innermost last
    static constexpr std::size_t kFewAttributes = 16;
    std::vector<std::string_view> m_attributes;  // attribute names of the current tag (the first few)
    std::unordered_set<std::string_view> m_manyAttributes;  // all of them, once there are many
};

}  // namespace

bool isPlainWellFormedUtf8(QByteArrayView bytes, bool *sections) {
    PlainXmlScan scan(bytes.data(), bytes.data() + bytes.size());
    const bool proven = scan.document();
    if (sections)
        *sections = scan.sections();
    return proven;
}

}  // namespace IETool
