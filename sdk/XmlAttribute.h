#pragma once
// CXmlAttribute: one attribute of an XML element, three words: a counted reference to the block
// holding its characters, the name (up to its terminator; null = no name) and the NUL-terminated
// value (null = no value). Copies share the block.

#include <utility>

#include "sdk/PluginBuffer.h"

class KVT_SDK_API CXmlAttribute {
public:
    CXmlAttribute() = default;
    // An attribute with its own block holding the name (up to its terminator) and the value.
    CXmlAttribute(const char *name, const char *value);
    CXmlAttribute(const CXmlAttribute &other) = default;
    CXmlAttribute(CXmlAttribute &&other) noexcept
        : m_storage(std::move(other.m_storage)),
          m_name(std::exchange(other.m_name, nullptr)),
          m_value(std::exchange(other.m_value, nullptr)) {}
    CXmlAttribute &operator=(const CXmlAttribute &other) = default;
    CXmlAttribute &operator=(CXmlAttribute &&other) noexcept {
        if (this != &other) {
            m_storage = std::move(other.m_storage);
            m_name = std::exchange(other.m_name, nullptr);
            m_value = std::exchange(other.m_value, nullptr);
        }
        return *this;
    }

    // The name, read up to its terminator; an empty C string when unnamed.
    const char *getName() const { return m_name ? m_name : ""; }
    // The value; an empty C string when there is none.
    const char *getValue() const { return m_value ? m_value : ""; }
    bool hasValue() const { return m_value != nullptr; }
    // The name the sorted arrays compare.
    const char *sortName() const { return getName(); }

private:
    friend class CXmlNode;

    CPluginBlockRef m_storage;  // block holding the name and value characters
    char *m_name = nullptr;     // first character of the name inside the storage; null = no name
    char *m_value = nullptr;    // NUL-terminated value inside the storage; null = no value
};

static_assert(sizeof(CXmlAttribute) == 3 * sizeof(void *), "an attribute is three words");

// Builds one exact block holding a name (up to its terminator) and a NUL, then a text and its
// NUL; name and text are pointed at inside it (null when empty). Nothing is allocated when both
// are empty. The block is handed to storage.
KVT_SDK_LOCAL void xmlMakeNameTextBlock(const char *name, const char *text, CPluginBlockRef &storage,
                                        char *&namePtr, char *&textPtr);
