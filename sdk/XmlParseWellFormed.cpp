// The proving reading of a whole document (CXmlNode::parseWellFormed): the tree parse builds,
// built in the same pass that proves the document well-formed.
//
// Each piece of markup is checked (XmlPlainSyntax) before parse's reading takes it: a start tag,
// whose name and attributes parse then reads in place; an end tag, which must close the innermost
// element by its exact name; the character data between them, which parse skips or keeps as
// text. An element holding text runs to its end tag as xmlFindElementEnd finds it, the elements
// inside it counted by their checked tags, and its text is cut as xmlFindElementEnd cuts it.
// Outside the root only white space may stand, after an optional XML declaration, which parse
// reads as the node "?xml" holding the root. A comment, a CDATA section, a processing instruction
// or a document type declaration leaves the document unproven.

#include <cstddef>
#include <string_view>
#include <utility>

#include "sdk/XmlName.h"
#include "sdk/XmlNode.h"
#include "sdk/XmlPlainSyntax.h"
#include "sdk/XmlTreeParser.h"

namespace {

// s moved to where the check stands.
char *advancedTo(char *s, const XmlPlainSyntax &syntax) {
    return s + (syntax.at() - s);
}

}  // namespace

bool CXmlNode::TreeParser::wellFormedDocument(CXmlNode &root, char *s, char *end) {
    XmlPlainSyntax syntax(s, end);
    m_outer = 0;
    if (syntax.startsWith("<?")) {
        if (!syntax.declaration())
            return false;
        // parse reads the declaration as an element holding what follows it.
        CXmlNode node = newNode();
        ++s;
        if (startTag(node, s) != TagEnd::Open || s != syntax.at())
            return false;
        m_open.push_back({std::move(node), m_children.size()});
        m_outer = 1;
    }
    syntax.skipSpace();
    s = advancedTo(s, syntax);
    if (syntax.atEnd() || *s != '<' || !wellFormedRoot(syntax, s))
        return false;
    syntax.setAt(s);
    syntax.skipSpace();
    if (!syntax.atEnd())
        return false;
    while (!m_open.empty())
        close();
    root = std::move(m_result);
    return true;
}

bool CXmlNode::TreeParser::wellFormedStartTag(XmlPlainSyntax &syntax, char *&s, CXmlNode &node,
                                              std::string_view *name, TagEnd *end) {
    bool empty = false;
    syntax.setAt(s);
    if (!syntax.startTag(name, &empty))
        return false;
    node = newNode();
    ++s;
    *end = startTag(node, s);
    return s == syntax.at();
}

bool CXmlNode::TreeParser::wellFormedRoot(XmlPlainSyntax &syntax, char *&s) {
    std::string_view name;
    CXmlNode node;
    TagEnd end = TagEnd::Truncated;
    if (!wellFormedStartTag(syntax, s, node, &name, &end))
        return false;
    if (end != TagEnd::Open) {
        keep(std::move(node));
        return true;
    }
    s = wellFormedBegin(syntax, std::move(node), name, s);
    return s && wellFormedRun(syntax, s, m_outer);
}

char *CXmlNode::TreeParser::wellFormedBegin(XmlPlainSyntax &syntax, CXmlNode &&node, std::string_view name,
                                            char *s) {
    while (xmlIsSpace(*s))
        ++s;
    if (*s == '<') {
        m_open.push_back({std::move(node), m_children.size()});
        m_openNames.push_back(name);
        return s;
    }
    node.m_text = s;
    char *next = wellFormedElementEnd(syntax, name, s);
    if (!next)
        return nullptr;
    keep(std::move(node));
    return next;
}

bool CXmlNode::TreeParser::wellFormedRun(XmlPlainSyntax &syntax, char *&s, std::size_t outer) {
    while (m_open.size() > outer) {
        syntax.setAt(s);
        if (!syntax.text() || syntax.atEnd())
            return false;
        s = advancedTo(s, syntax);
        if (s[1] == '/') {
            if (!syntax.endTag(m_openNames.back()))
                return false;
            m_openNames.pop_back();
            close();
            s = advancedTo(s, syntax);
            continue;
        }
        std::string_view name;
        CXmlNode child;
        TagEnd end = TagEnd::Truncated;
        if (openElements() >= XmlPlainSyntax::kMaxDepth || !wellFormedStartTag(syntax, s, child, &name, &end))
            return false;
        if (end == TagEnd::Open) {
            s = wellFormedBegin(syntax, std::move(child), name, s);
            if (!s)
                return false;
        } else {
            keep(std::move(child));
        }
    }
    return true;
}

char *CXmlNode::TreeParser::wellFormedElementEnd(XmlPlainSyntax &syntax, std::string_view name, char *s) {
    char *const text = s;
    const std::size_t depth = openElements() + 1;  // this element counted
    m_textOpen.clear();
    for (;;) {
        syntax.setAt(s);
        if (!syntax.text() || syntax.atEnd())
            return nullptr;
        s = advancedTo(s, syntax);
        if (s[1] == '/') {
            char *const tag = s;
            if (!syntax.endTag(m_textOpen.empty() ? name : m_textOpen.back()))
                return nullptr;
            s = advancedTo(s, syntax);
            if (!m_textOpen.empty()) {
                m_textOpen.pop_back();
                continue;
            }
            char *cut = tag;
            while (cut > text && (cut[-1] == ' ' || cut[-1] == '\t' || cut[-1] == '\n'))
                --cut;
            *cut = 0;
            return s;
        }
        std::string_view tagName;
        bool empty = false;
        if (depth + m_textOpen.size() >= XmlPlainSyntax::kMaxDepth || !syntax.startTag(&tagName, &empty))
            return nullptr;
        if (!empty)
            m_textOpen.push_back(tagName);
        s = advancedTo(s, syntax);
    }
}

bool CXmlNode::parseWellFormed(CPluginBuffer *storage, char *markup, std::size_t length) {
    TreeParser parser(storage);
    *this = CXmlNode();
    m_storage.reset(storage);
    if (parser.wellFormedDocument(*this, markup, markup + length))
        return true;
    *this = CXmlNode();
    return false;
}
