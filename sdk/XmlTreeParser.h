#pragma once
// The parser behind CXmlNode::parse and CXmlNode::parseWellFormed: its reading rules are described
// in XmlParse.cpp, the proving reading in XmlParseWellFormed.cpp. Private to the SDK's sources.

#include "sdk/PluginBuffer.h"
#include "sdk/XmlAttribute.h"
#include "sdk/XmlName.h"
#include "sdk/XmlNameOrder.h"
#include "sdk/XmlNode.h"
#include "sdk/XmlPlainSyntax.h"

#include <cstddef>
#include <deque>
#include <string_view>
#include <vector>

class CXmlNode::TreeParser {
public:
    explicit TreeParser(CPluginBuffer *storage) : m_storage(storage) {}

    // Parses one element at s into root, which is empty and holds the storage; returns as
    // CXmlNode::parse does.
    char *element(CXmlNode &root, char *s);
    // Parses the markup at s (it starts with "<") as the content of node, into its children.
    void content(CXmlNode &node, char *s);
    // Parses the document from s to end into root, which is empty and holds the storage, while
    // proving it well-formed (XmlParseWellFormed.cpp); false when it is not proven.
    bool wellFormedDocument(CXmlNode &root, char *s, char *end);

private:
    struct Frame {
        CXmlNode node;
        std::size_t firstChild;  // where its children begin in m_children
    };
    enum class TagEnd { Open, Closed, Truncated };

    CXmlNode newNode() const {
        CXmlNode node;
        node.m_storage = m_storage;
        return node;
    }
    // Reads the start tag whose name begins at s into node and leaves s after the tag (at the
    // NUL when the markup ends inside it).
    TagEnd startTag(CXmlNode &node, char *&s);
    char *attribute(char *s);
    // Opens node when its content (at s) is markup; otherwise gives it its text and keeps it as a
    // child (or as the result). Returns where reading goes on.
    char *begin(CXmlNode &&node, char *s);
    // Reads content until every open element is closed; returns the position after the last end
    // tag, or the NUL.
    char *run(char *s);
    // Closes the innermost open element: its children are sorted into it, and it becomes a child
    // of the element below, or the result.
    void close();
    // A finished node: a child of the innermost open element, or the result when none is open.
    void keep(CXmlNode &&node);
    // sortName(), read here without a call through the symbol table.
    static const char *sortNameOf(const CXmlNode &node) { return node.nameOrXml(); }
    static const char *sortNameOf(const CXmlAttribute &attribute) { return attribute.sortName(); }
    // Moves n items, sorted by name, into an empty array.
    template <class T, class Items>
    void adopt(CPluginArray<T> &array, Items items, std::size_t n);

    // The proving reading: each reads what its namesake above reads, and checks it first.
    // name: the element's name as its checked start tag gives it.
    // Checks the start tag at s, then reads it into node, leaving s after it; false when the
    // check refuses the tag or the reading ends elsewhere than the check.
    bool wellFormedStartTag(XmlPlainSyntax &syntax, char *&s, CXmlNode &node, std::string_view *name, TagEnd *end);
    bool wellFormedRoot(XmlPlainSyntax &syntax, char *&s);
    char *wellFormedBegin(XmlPlainSyntax &syntax, CXmlNode &&node, std::string_view name, char *s);
    bool wellFormedRun(XmlPlainSyntax &syntax, char *&s, std::size_t outer);
    char *wellFormedElementEnd(XmlPlainSyntax &syntax, std::string_view name, char *s);
    // Elements open, as the document counts them (the declaration's node is none).
    std::size_t openElements() const { return m_open.size() - m_outer; }

    CPluginBlockRef m_storage;  // kept for the whole parse, whatever the caller's node releases
    std::deque<Frame> m_open;         // open elements whose content is markup, innermost last
    std::deque<CXmlNode> m_children;  // their children so far; deques grow without copying
    std::vector<CXmlAttribute> m_attributes;
    XmlNameOrder m_order;
    CXmlNode m_result;
    std::size_t m_outer = 0;                    // open frames that are no elements (proving only)
    std::vector<std::string_view> m_openNames;  // names of the elements in m_open (proving only)
    std::vector<std::string_view> m_textOpen;   // elements open inside a text (proving only)
};
