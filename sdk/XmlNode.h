#pragma once
// CXmlNode: a light XML element tree whose names and texts point into shared blocks; the tree
// type that crosses module boundaries. Five words: storage, name, text, attributes, children.
//
// Children and attributes are kept sorted by name ignoring case (xmlNameCompare). Parsed ones keep
// document order among equal names; names added later keep insertion order only while they are
// the last names of the array. Parsing builds the whole element tree in one pass over the markup,
// with an explicit stack (no recursion, whatever the depth). It writes NULs into the one storage
// block that holds the whole document, and every parsed node and attribute holds its own
// reference to that block. A node whose text was set to markup (beginning with "<") has that
// markup parsed into children when children or text are first read.
//
// Copies share storage, attributes and children. Copying a node first parses such markup, so it
// always has exactly one node that may parse it.
//
// Nothing is escaped or unescaped: texts and values stay byte for byte as they stand. Callers
// that put arbitrary text into nodes escape it themselves.

#include "sdk/PluginArray.h"
#include "sdk/PluginString.h"
#include "sdk/XmlAttribute.h"
#include "sdk/XmlName.h"

#include <cstddef>
#include <vector>

class KVT_SDK_API CXmlNode {
public:
    CXmlNode() = default;
    // A node with a private block holding the name (up to its terminator) and the text.
    CXmlNode(const char *name, const char *text);
    CXmlNode(const CXmlNode &other);
    CXmlNode(CXmlNode &&other) noexcept;
    ~CXmlNode();
    CXmlNode &operator=(const CXmlNode &other);
    CXmlNode &operator=(CXmlNode &&other) noexcept;

    // Replaces the node by the element parsed from a copy of len bytes of text (len = 0: up to
    // its NUL). False for an empty text or when no element could be read from it. A leading
    // "<?xml ...?>" declaration becomes the node "?xml" with the root element as its child.
    bool setXml(const char *text, unsigned len = 0);
    // The same for a whole text, parsed where it stands instead of in a copy: the tree keeps the
    // text's block (made private first when it is shared), and the text is left empty. A large
    // document then takes its text and its tree, not a second text.
    bool setXml(CPluginString &&text);
    // Parses one element and its whole subtree starting in markup, which lies inside storage;
    // returns the position after the element, the NUL when the markup ends first, or null at an
    // end tag or when no element starts. The node is reset first.
    char *parse(CPluginBuffer *storage, char *markup);
    // Parses the whole document of length bytes at markup, which lies inside storage and ends
    // with a NUL at markup[length], and proves it well-formed in the same pass. True when it is a
    // document of the plain form (sdk/XmlPlainSyntax.h) without comments or CDATA sections: the
    // node is then what parse reads there. False for anything else: the node is empty and the
    // markup partly overwritten.
    bool parseWellFormed(CPluginBuffer *storage, char *markup, std::size_t length);
    // Parses a text that is markup into children (once).
    void parseChildren();

    // The name, or "xml" when unnamed. Read it up to its terminator (xmlNameLength).
    const char *getName() const;
    // True when the names compare equal ignoring case.
    bool hasName(const char *name) const { return xmlNameCompare(getName(), name) == 0; }
    // The text, after parsing children; an empty C string when none (also for markup content).
    const char *getText();
    int getTextInt();
    double getTextDouble();
    // Replaces the content (children included); null or empty leaves no text. An unnamed node is
    // named "xml" by this.
    void setText(const char *text);
    void setText(int value);
    void setText(unsigned value);

    unsigned childCount();
    // Child i, made writable; null when i >= childCount().
    CXmlNode *childAt(unsigned i);
    void removeChildAt(unsigned i);
    // The direct child of that name, created empty when missing; a name with "/" is a path.
    CXmlNode *child(const char *name) { return findOrCreatePath(name, nullptr); }
    // Walks path, then subpath, one "/"-separated segment at a time; missing elements are
    // created empty. Runs of "/" are skipped. Returns the node reached.
    CXmlNode *findOrCreatePath(const char *path, const char *subpath = nullptr);
    // Always inserts a new child in name order and returns it.
    CXmlNode *addChild(const char *name, const char *text = nullptr);
    // Inserts a copy of node in name order (an unnamed node sorts as "xml") and returns it.
    CXmlNode *insertChild(const CXmlNode &node);
    // The first direct child of that name (compared as hasName compares), found by bisection in
    // the sorted children; null when there is none. Nothing is created.
    CXmlNode *firstChild(const char *name);
    // Depth-first search below the node (the node itself is not compared); null when absent.
    CXmlNode *findChild(const char *name);

    unsigned attributeCount() const { return m_attributes.count(); }
    // Attribute i, made writable; null when i >= attributeCount().
    CXmlAttribute *attributeAt(unsigned i) { return m_attributes.at(i); }
    // Inserts a copy in name order and returns it.
    CXmlAttribute *addAttribute(const CXmlAttribute &attribute);
    // Inserts a new attribute in name order; an existing one of the same name stays.
    CXmlAttribute *setAttribute(const char *name, const char *value);
    // The attribute of that name, created without a value when missing.
    CXmlAttribute *attribute(const char *name);

    // The node and its subtree as markup: depth spaces of indent, one more per level, LF line
    // ends. An unnamed node is written as "xml".
    CPluginString toString(int depth = 0);

    // The name the sorted arrays compare.
    const char *sortName() const { return getName(); }

private:
    class TreeParser;  // the one-pass parser (XmlTreeParser.h)

    // getName() read inline, for the loops that compare many names (parsing, firstChild).
    const char *nameOrXml() const { return m_name && !xmlIsNameTerminator(m_name[0]) ? m_name : "xml"; }

    CXmlNode *insertSorted(CXmlNode &&node);
    // Drops a child array; a tree that dies with it is torn down without recursion.
    static void releaseChildren(CPluginArray<CXmlNode> &children) noexcept;

    CPluginBlockRef m_storage;                // block holding the name and text characters
    char *m_name = nullptr;                   // element name inside the storage; null = unnamed
    char *m_text = nullptr;                   // NUL-terminated text or unparsed inner markup; null = none
    CPluginArray<CXmlAttribute> m_attributes; // sorted by name
    CPluginArray<CXmlNode> m_children;        // sorted by name
};

static_assert(sizeof(CXmlNode) == 5 * sizeof(void *), "a node is five words");
