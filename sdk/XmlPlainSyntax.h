#pragma once
// The plain form of XML, read from UTF-8 bytes: an optional XML declaration (version 1.0,
// encoding UTF-8), elements and attributes with ASCII names without prefixes, character data with
// the predefined entities and character references, comments and CDATA sections. Any conforming
// reader judges a document of this form alike. A cursor over [at, end): each check steps over what
// it accepts and answers false for anything outside the form as well as for any error ("not
// proven"): a document type declaration, a processing instruction, a namespace prefix, a name or a
// character it does not know to be fine.

#include "sdk/SdkExport.h"

#include <cstddef>
#include <string_view>
#include <unordered_set>
#include <vector>

class KVT_SDK_LOCAL XmlPlainSyntax {
public:
    // Deeper documents are not proven.
    static constexpr std::size_t kMaxDepth = 1024;

    XmlPlainSyntax(const char *at, const char *end) : m_at(at), m_end(end) {}

    const char *at() const { return m_at; }
    void setAt(const char *at) { m_at = at; }
    bool atEnd() const { return m_at == m_end; }
    bool startsWith(std::string_view text) const {
        return std::size_t(m_end - m_at) >= text.size() && std::string_view(m_at, text.size()) == text;
    }

    // Steps over c when it comes next.
    bool accept(char c);
    // True when it skipped any white space.
    bool skipSpace();
    // One character of any kind, markup characters too: false for bytes that are not UTF-8 and
    // for characters outside the form.
    bool character();
    // An ASCII name without a prefix.
    bool name(std::string_view *out);
    // <?xml version="1.0" encoding="UTF-8" standalone="yes"?>, encoding and standalone optional.
    bool declaration();
    // At "&": a predefined entity, or a character reference without leading zeros.
    bool reference();
    // At "<!--": up to the first "--", which must close it.
    bool comment();
    // At "<![CDATA[": up to the first "]]>".
    bool cdata();
    // Character data up to the next "<" or the end: characters, references, no "]]>".
    bool text();
    // At "<" of a start tag: up to ">" or "/>", attributes apart by white space, each name once.
    bool startTag(std::string_view *tagName, bool *empty);
    // At "</": the end tag of the element named open, a name that startTag accepted.
    bool endTag(std::string_view open);

private:
    // Characters up to the first close, which it steps over; false at the end or a bad character.
    bool charactersUntil(std::string_view close);
    // A quoted value up to its closing quote, with the check of each character it holds.
    template <class Check>
    bool quoted(std::string_view *value, Check check);
    // "name", white space, "=", white space and a quoted value of plain letters, digits, "." and "-".
    bool pseudoAttribute(std::string_view name, std::string_view *value);

    const char *m_at;
    const char *m_end;
    static constexpr std::size_t kFewAttributes = 16;
    std::vector<std::string_view> m_attributes;  // attribute names of the current tag (the first few)
    std::unordered_set<std::string_view> m_manyAttributes;  // all of them, once there are many
};
