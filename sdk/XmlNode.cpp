/*
 * Edits, searches and tears down an element tree whose names and texts are pointers into counted
 * blocks. Whatever reads children or text calls parseChildren first, so markup held as text
 * becomes children when it is needed; the attribute functions use only their own array and skip
 * that step. Insertions look up a position by name and move a finished item there, which keeps the
 * order that the searches depend on. Returned children and attributes are elements of these
 * arrays, so a later insertion may move them.
 */
#include "sdk/XmlNode.h"

#include "sdk/XmlName.h"
#include "sdk/XmlNameCompare.h"

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

CXmlNode::CXmlNode(const char *name, const char *text) {
    xmlMakeNameTextBlock(name, text, m_storage, m_name, m_text);
}

CXmlNode::CXmlNode(const CXmlNode &other) {
    // Unparsed markup must have one owner: parsing writes into it.
    const_cast<CXmlNode &>(other).parseChildren();
    // The name and text pointers stay valid in the copy because it holds its own reference to the
    // block they point into.
    m_storage = other.m_storage;
    m_name = other.m_name;
    m_text = other.m_text;
    m_attributes = other.m_attributes;
    m_children = other.m_children;
}

// Needs no parsing, unlike a copy: the source loses its text pointer, so unparsed markup still has
// one owner.
CXmlNode::CXmlNode(CXmlNode &&other) noexcept
    : m_storage(std::move(other.m_storage)),
      m_name(std::exchange(other.m_name, nullptr)),
      m_text(std::exchange(other.m_text, nullptr)),
      m_attributes(std::move(other.m_attributes)),
      m_children(std::move(other.m_children)) {}

CXmlNode::~CXmlNode() {
    releaseChildren(m_children);
}

CXmlNode &CXmlNode::operator=(const CXmlNode &other) {
    // The temporary takes its references before this node lets go of anything, so other may be a
    // descendant of this node.
    if (this != &other)
        *this = CXmlNode(other);
    return *this;
}

CXmlNode &CXmlNode::operator=(CXmlNode &&other) noexcept {
    if (this != &other) {
        // Emptied first, so that the array assignment below finds no old tree to destroy.
        releaseChildren(m_children);
        m_storage = std::move(other.m_storage);
        m_name = std::exchange(other.m_name, nullptr);
        m_text = std::exchange(other.m_text, nullptr);
        m_attributes = std::move(other.m_attributes);
        m_children = std::move(other.m_children);
    }
    return *this;
}

void CXmlNode::releaseChildren(CPluginArray<CXmlNode> &children) noexcept {
    using Array = CPluginArray<CXmlNode>;
    // Null means there is nothing to tear down here: the array is empty or another holder still
    // shares it.
    CPluginBuffer *block = children.takeIfLast();
    if (!block)
        return;
    // Child arrays that die with their node are taken out before the node is destroyed and
    // handled here in turn, so a deep tree never recurses.
    std::vector<CPluginBuffer *> pending;
    for (;;) {
        CXmlNode *e = Array::elements(block);
        // Nodes go from the back, and length drops before each is destroyed, so it counts the
        // nodes still alive and is 0 when the block is released.
        while (block->length > 0) {
            CXmlNode &node = e[--block->length];
            if (CPluginBuffer *sub = node.m_children.takeIfLast()) {
                try {
                    pending.push_back(sub);
                } catch (...) {
                    // If the list cannot grow, the sub-array is released at once; an exception
                    // leaving this noexcept function would end the program.
                    Array::releaseBlock(sub);
                }
            }
            // The destructor calls releaseChildren again, but an array taken above is already gone
            // from the node, so nothing nests.
            node.~CXmlNode();
        }
        CPluginBuffer::release(block);
        if (pending.empty())
            return;
        block = pending.back();
        pending.pop_back();
    }
}

const char *CXmlNode::getName() const {
    return nameOrXml();
}

const char *CXmlNode::getText() {
    parseChildren();
    return m_text ? m_text : "";
}

int CXmlNode::getTextInt() {
    return std::atoi(getText());
}

double CXmlNode::getTextDouble() {
    return std::atof(getText());
}

void CXmlNode::setText(const char *text) {
    if (!text || !*text) {
        releaseChildren(m_children);
        // The storage stays, since the name still points into it.
        m_text = nullptr;
        return;
    }
    // The new block is built before anything is released: text may point into this node.
    CPluginBlockRef storage;
    char *name = nullptr;
    char *copy = nullptr;
    xmlMakeNameTextBlock(getName(), text, storage, name, copy);
    releaseChildren(m_children);
    // Attributes keep their own references to their storage, so dropping the node's old block
    // leaves them intact.
    m_storage = std::move(storage);
    m_name = name;
    m_text = copy;
}

void CXmlNode::setText(int value) {
    // The longest value, -2147483648, takes 11 characters and a NUL.
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    setText(text);
}

void CXmlNode::setText(unsigned value) {
    char text[16];
    std::snprintf(text, sizeof text, "%u", value);
    setText(text);
}

unsigned CXmlNode::childCount() {
    parseChildren();
    return m_children.count();
}

CXmlNode *CXmlNode::childAt(unsigned i) {
    parseChildren();
    return m_children.at(i);
}

void CXmlNode::removeChildAt(unsigned i) {
    parseChildren();
    m_children.removeAt(i, 1);
}

CXmlNode *CXmlNode::insertSorted(CXmlNode &&node) {
    // Must come before the lookup: children still held as markup would be missing from the array,
    // and the position would be wrong.
    parseChildren();
    unsigned pos = 0;
    if (m_children.find(node.getName(), pos))
        ++pos;
    return m_children.insertMoved(pos, std::move(node));
}

CXmlNode *CXmlNode::addChild(const char *name, const char *text) {
    return insertSorted(CXmlNode(name, text));
}

CXmlNode *CXmlNode::insertChild(const CXmlNode &node) {
    return insertSorted(CXmlNode(node));
}

// Segments are used in place, because "/" ends a name for both the lookup and the new node's copy.
// "a//b/" with subpath "c" visits a, b, c; null or empty paths return this node.
CXmlNode *CXmlNode::findOrCreatePath(const char *path, const char *subpath) {
    CXmlNode *node = this;
    for (const char *p : {path, subpath}) {
        if (!p)
            continue;
        for (;;) {
            while (*p == '/')
                ++p;
            if (!*p)
                break;
            // Repeated at each level, as a node on the way may still hold its children as markup.
            node->parseChildren();
            unsigned pos = 0;
            if (node->m_children.find(p, pos))
                node = node->m_children.at(pos);
            else
                node = node->m_children.insertMoved(pos, CXmlNode(p, nullptr));
            while (*p && *p != '/')
                ++p;
        }
    }
    return node;
}

CXmlNode *CXmlNode::firstChild(const char *name) {
    parseChildren();
    const unsigned count = m_children.count();
    if (count == 0)
        return nullptr;
    CXmlNode *const children = m_children.at(0);
    // The names are read and compared inline: a reader asks for many fields of each element.
    unsigned low = 0;
    unsigned high = count;
    // Names before low sort below name, and names from high on do not, so low ends at the first of
    // several equals: in a, b, b, c a search for b ends at 1.
    while (low < high) {
        const unsigned middle = (low + high) / 2;
        if (xmlNameCompareInline(children[middle].nameOrXml(), name) < 0)
            low = middle + 1;
        else
            high = middle;
    }
    // When every name sorts below the wanted one, low equals count and there is no element to
    // read.
    return low < count && xmlNameCompareInline(children[low].nameOrXml(), name) == 0 ? children + low : nullptr;
}

CXmlNode *CXmlNode::findChild(const char *name) {
    struct Frame {
        CXmlNode *node;
        unsigned next;
    };
    std::vector<Frame> stack{{this, 0}};
    while (!stack.empty()) {
        Frame &frame = stack.back();
        // The index advances before the push below, which may move the frames and leave this
        // reference dangling.
        CXmlNode *child = frame.node->childAt(frame.next++);
        if (!child) {
            stack.pop_back();
            continue;
        }
        // A child is compared before its own subtree and before its later siblings, so a match
        // deep under the first child wins over the second child.
        if (child->hasName(name))
            return child;
        stack.push_back({child, 0});
    }
    return nullptr;
}

CXmlAttribute *CXmlNode::addAttribute(const CXmlAttribute &attribute) {
    // The argument may be an element of this same array, which the insertion can shift.
    CXmlAttribute copy(attribute);
    unsigned pos = 0;
    if (m_attributes.find(copy.getName(), pos))
        ++pos;
    return m_attributes.insertMoved(pos, std::move(copy));
}

CXmlAttribute *CXmlNode::setAttribute(const char *name, const char *value) {
    return addAttribute(CXmlAttribute(name, value));
}

CXmlAttribute *CXmlNode::attribute(const char *name) {
    unsigned pos = 0;
    if (m_attributes.find(name, pos))
        return m_attributes.at(pos);
    // The new attribute reports hasValue as false, just like one set to an empty string.
    return m_attributes.insertMoved(pos, CXmlAttribute(name, nullptr));
}
