/*
 * Packs a name and a text into one counted block, the storage that attributes and nodes are built
 * on, and aims the caller's two pointers into it.
 */
#include "sdk/XmlAttribute.h"

#include <cstring>
#include <limits>
#include <stdexcept>

#include "sdk/XmlName.h"

void xmlMakeNameTextBlock(const char *name, const char *text, CPluginBlockRef &storage,
                          char *&namePtr, char *&textPtr) {
    const std::size_t a = xmlNameLength(name);
    const std::size_t b = text ? std::strlen(text) : 0;
    if (a == 0 && b == 0) {
        storage.adopt(nullptr);
        namePtr = textPtr = nullptr;
        return;
    }
    // The two NULs must fit the 32-bit length as well, so the limit is lowered by 2.
    if (a + b > std::numeric_limits<std::uint32_t>::max() - 2)
        throw std::length_error("XML text too long");
    const auto size = static_cast<unsigned>(a + b + 2);
    CPluginBuffer *block = CPluginBuffer::allocateExact(size);
    block->length = size;
    char *p = block->payload();
    std::memcpy(p, name ? name : "", a);
    p[a] = 0;
    std::memcpy(p + a + 1, text ? text : "", b);
    p[a + 1 + b] = 0;
    // For "id" and "7" the block has 5 bytes with the text at offset 3; an empty part gets null,
    // not a pointer to its NUL.
    namePtr = a > 0 ? p : nullptr;
    textPtr = b > 0 ? p + a + 1 : nullptr;
    // The sources may live in the old storage: it goes only now.
    storage.adopt(block);
}

CXmlAttribute::CXmlAttribute(const char *name, const char *value) {
    xmlMakeNameTextBlock(name, value, m_storage, m_name, m_value);
}
