// Parsing markup into CXmlNode trees, in place and in one pass.
//
// The markup is read once from left to right. Elements whose content is markup stay open on an
// explicit stack while their content is read; the children of every open element wait in one
// shared list, in document order, until their parent's end tag, when they move into the
// parent's array sorted by name in one go. So the time grows with the length of the markup,
// whatever the nesting depth or the count of siblings, and no depth is refused: the stack is
// bounded by the markup's length.
//
// The rules:
// - a start tag gives the name and the attributes (values unquoted, or in double, single or
//   back quotes; a quoted value runs to the same quote);
// - an element whose content, after white space, does not start with "<" holds text: it ends at
//   its own end tag, same-named elements inside counted (xmlFindElementEnd), and the text is cut
//   before that tag and the white space in front of it;
// - an element whose content starts with "<" holds children; text between them is dropped;
// - the end tag of the innermost open element closes it; any other end tag, or a "<" that names
//   nothing, ends that element's children, and the rest of it up to its own end tag is skipped;
// - the end of the markup closes every open element.
// No entity or character reference is decoded.

#include <cstring>
#include <deque>
#include <limits>
#include <stdexcept>
#include <vector>

#include "sdk/XmlNameOrder.h"
#include "sdk/XmlNode.h"
#include "sdk/XmlTreeParser.h"

char *CXmlNode::TreeParser::element(CXmlNode &root, char *s) {
    if (!s)
        return nullptr;
    while (*s && *s != '<')
        ++s;
    if (!*s)
        return nullptr;  // no element starts here
    ++s;
    if (*s == '/')
        return nullptr;  // the end tag of the enclosing element
    if (!*s)
        return s;
    CXmlNode node = newNode();
    const TagEnd end = startTag(node, s);
    if (end == TagEnd::Open) {
        s = begin(std::move(node), s);
        if (!m_open.empty())
            s = run(s);
    } else {
        m_result = std::move(node);
    }
    root = std::move(m_result);
    return s;
}

void CXmlNode::TreeParser::content(CXmlNode &node, char *s) {
    CXmlNode holder = newNode();
    holder.m_name = node.m_name;
    m_open.push_back({std::move(holder), m_children.size()});
    run(s);
    node.m_children = std::move(m_result.m_children);
}

char *CXmlNode::TreeParser::begin(CXmlNode &&node, char *s) {
    while (xmlIsSpace(*s))
        ++s;
    if (*s == '<') {
        m_open.push_back({std::move(node), m_children.size()});
        return s;
    }
    node.m_text = s;
    char *next = xmlFindElementEnd(node.m_name, s);
    keep(std::move(node));
    return next;
}

char *CXmlNode::TreeParser::run(char *s) {
    while (!m_open.empty()) {
        while (*s && *s != '<')
            ++s;
        if (!*s) {
            while (!m_open.empty())
                close();
            return s;
        }
        char *tag = s + 1;
        if (*tag == '/') {
            char *gt = tag + 1;
            while (*gt && *gt != '>')
                ++gt;
            if (xmlNameCompare(m_open.back().node.m_name, tag + 1) == 0) {
                close();
                s = *gt ? gt + 1 : gt;
                continue;
            }
        } else if (!*tag) {
            s = tag;
            continue;
        } else if (xmlNameLength(tag) > 0) {
            CXmlNode child = newNode();
            s = tag;
            if (startTag(child, s) == TagEnd::Open)
                s = begin(std::move(child), s);
            else
                m_children.push_back(std::move(child));
            continue;
        }
        // Another element's end tag, or a "<" that names nothing: the innermost element's
        // children end here.
        s = xmlFindElementEnd(m_open.back().node.m_name, s);
        close();
    }
    return s;
}

void CXmlNode::TreeParser::close() {
    Frame frame = std::move(m_open.back());
    m_open.pop_back();
    const std::size_t first = frame.firstChild;
    adopt(frame.node.m_children, m_children.begin() + std::ptrdiff_t(first), m_children.size() - first);
    m_children.resize(first);
    frame.node.m_text = nullptr;
    keep(std::move(frame.node));
}

void CXmlNode::TreeParser::keep(CXmlNode &&node) {
    if (m_open.empty())
        m_result = std::move(node);
    else
        m_children.push_back(std::move(node));
}

CXmlNode::TreeParser::TagEnd CXmlNode::TreeParser::startTag(CXmlNode &node, char *&s) {
    node.m_name = s;
    while (!xmlIsNameTerminator(*s))
        ++s;
    if (xmlIsSpace(*s))
        *s++ = 0;
    m_attributes.clear();
    TagEnd end = TagEnd::Truncated;
    for (;;) {
        while (xmlIsSpace(*s))
            ++s;
        if (*s == '>') {
            *s++ = 0;
            end = TagEnd::Open;
            break;
        }
        if (s[0] == '/' && s[1] == '>') {
            *s = 0;
            s += 2;
            end = TagEnd::Closed;
            break;
        }
        if (!*s)
            break;
        s = attribute(s);
        if (!*s)
            break;
    }
    adopt(node.m_attributes, m_attributes.data(), m_attributes.size());
    m_attributes.clear();
    return end;
}

// Reads one attribute of a start tag at s and returns the position after it. The byte that
// ends a name ("=", white space, a lone "/") is overwritten with NUL, so names read as C
// strings; markup is never parsed twice, so nothing needs those bytes again.
char *CXmlNode::TreeParser::attribute(char *s) {
    CXmlAttribute attribute;
    attribute.m_storage = m_storage;
    attribute.m_name = s;
    const char *start = s;
    while (!xmlIsNameTerminator(*s))
        ++s;
    if (*s == '=') {
        *s++ = 0;
        while (xmlIsSpace(*s))
            ++s;
        if (*s == '"' || *s == '\'' || *s == '`') {
            const char quote = *s++;
            attribute.m_value = s;
            while (*s && *s != quote)
                ++s;
            if (*s)
                *s++ = 0;
        } else {
            attribute.m_value = s;
            while (!xmlIsNameTerminator(*s))
                ++s;
            if (xmlIsSpace(*s))
                *s++ = 0;
        }
    } else if (xmlIsSpace(*s)) {
        *s++ = 0;
    } else if (*s == '/' && s[1] != '>') {
        *s++ = 0;
        if (s == start + 1)
            return s;  // a lone "/" inside a start tag names nothing
    }
    if (xmlNameLength(attribute.m_name) == 0)
        attribute.m_name = nullptr;
    m_attributes.push_back(std::move(attribute));
    return s;
}

template <class T, class Items>
void CXmlNode::TreeParser::adopt(CPluginArray<T> &array, Items items, std::size_t n) {
    if (n == 0)
        return;
    if (n > std::numeric_limits<unsigned>::max())
        throw std::length_error("XML element too wide");
    const std::vector<unsigned> &order =
        m_order.sort(unsigned(n), [items](unsigned i) { return sortNameOf(items[i]); });
    array.reserve(unsigned(n));
    for (const unsigned i : order)
        array.insertMoved(array.count(), std::move(items[i]));
}

bool CXmlNode::setXml(const char *text, unsigned len) {
    *this = CXmlNode();
    if (!text)
        return false;
    const std::size_t size = len ? len : std::strlen(text);
    if (size == 0)
        return false;
    if (size > std::numeric_limits<std::uint32_t>::max() - 1)
        throw std::length_error("XML document too large");
    const auto bytes = static_cast<unsigned>(size + 1);
    CPluginBlockRef storage;
    storage.adopt(CPluginBuffer::allocateExact(bytes));
    char *markup = storage.get()->payload();
    std::memcpy(markup, text, size);
    markup[size] = 0;
    storage.get()->length = bytes;
    return parse(storage.get(), markup) != nullptr;
}

bool CXmlNode::setXml(CPluginString &&text) {
    *this = CXmlNode();
    if (text.isEmpty())
        return false;
    char *markup = text.data();  // private from here: the parse writes into it
    CPluginBlockRef storage(const_cast<CPluginBuffer *>(text.buffer()));
    text.clear();
    return parse(storage.get(), markup) != nullptr;
}

char *CXmlNode::parse(CPluginBuffer *storage, char *s) {
    TreeParser parser(storage);
    *this = CXmlNode();
    m_storage.reset(storage);
    return parser.element(*this, s);
}

void CXmlNode::parseChildren() {
    if (!m_text || *m_text != '<' || m_children.count() != 0)
        return;
    TreeParser(m_storage.get()).content(*this, m_text);
    m_text = nullptr;
}
