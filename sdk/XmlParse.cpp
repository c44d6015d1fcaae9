// Parsing markup into CXmlNode trees, in place and lazily.

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <vector>

#include "sdk/XmlNode.h"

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

char *CXmlNode::parse(CPluginBuffer *storage, char *s) {
    releaseChildren(m_children);
    m_attributes = CPluginArray<CXmlAttribute>();
    m_name = nullptr;
    m_text = nullptr;
    m_storage.reset(storage);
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
    m_name = s;
    while (!xmlIsNameTerminator(*s))
        ++s;
    if (xmlIsSpace(*s))
        *s++ = 0;
    // Attributes are gathered in document order and sorted once, so a tag with many of them
    // costs no more than its length.
    std::vector<CXmlAttribute> attributes;
    const auto keepAttributes = [&] { adoptSorted(m_attributes, attributes); };
    for (;;) {
        while (xmlIsSpace(*s))
            ++s;
        if (*s == '>')
            break;
        if (s[0] == '/' && s[1] == '>') {
            *s = 0;
            keepAttributes();
            return s + 2;
        }
        if (!*s) {
            keepAttributes();
            return s;
        }
        s = parseAttribute(s, attributes);
        if (!*s) {
            keepAttributes();
            return s;
        }
    }
    keepAttributes();
    *s++ = 0;
    while (xmlIsSpace(*s))
        ++s;
    m_text = s;
    return xmlFindElementEnd(m_name, s);
}

// Reads one attribute of a start tag at s and returns the position after it. The byte that
// ends a name ("=", white space, a lone "/") is overwritten with NUL, so names read as C
// strings; markup is never parsed twice, so nothing needs those bytes again.
char *CXmlNode::parseAttribute(char *s, std::vector<CXmlAttribute> &attributes) {
    CXmlAttribute attribute;
    attribute.m_storage.reset(m_storage.get());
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
    attributes.push_back(std::move(attribute));
    return s;
}

void CXmlNode::parseChildren() {
    if (!m_text || *m_text != '<' || m_children.count() != 0)
        return;
    char *s = m_text;
    // Children are gathered in document order and sorted once: a long run of siblings costs
    // n log n, and equal names keep their document order.
    std::vector<CXmlNode> children;
    for (;;) {
        CXmlNode child;
        char *next = child.parse(m_storage.get(), s);
        if (xmlNameLength(child.m_name) == 0)
            break;  // an end tag or the end of the markup
        children.push_back(std::move(child));
        if (!next || !*next)
            break;
        s = next;
    }
    adoptSorted(m_children, children);
    m_text = nullptr;
}

template <class T>
void CXmlNode::adoptSorted(CPluginArray<T> &array, std::vector<T> &items) {
    if (items.empty())
        return;
    std::stable_sort(items.begin(), items.end(), [](const T &a, const T &b) {
        return xmlNameCompare(a.sortName(), b.sortName()) < 0;
    });
    for (T &item : items)
        array.insertMoved(array.count(), std::move(item));
    items.clear();
}
