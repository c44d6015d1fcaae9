#pragma once
// CPluginString: a copy-on-write byte string over one CPluginBuffer, the text type that crosses
// module boundaries. One pointer wide; a null pointer is the empty string. Copies share the
// buffer; every changing operation first makes it private. The bytes are whatever encoding the
// filling operation says; the string never converts.

#include <cstdarg>

#include "sdk/PluginBuffer.h"

class KVT_SDK_API CPluginString {
public:
    CPluginString() = default;
    CPluginString(const char *text) { assign(text); }  // NOLINT: implicit by design, like a C string
    CPluginString(const CPluginString &other);
    CPluginString(CPluginString &&other) noexcept : m_buffer(other.m_buffer) { other.m_buffer = nullptr; }
    ~CPluginString() { CPluginBuffer::release(m_buffer); }

    CPluginString &operator=(const CPluginString &other) { return assign(other); }
    CPluginString &operator=(CPluginString &&other) noexcept;
    CPluginString &operator=(const char *text) {
        assign(text);
        return *this;
    }

    // Replaces the text with a copy of a C string; null or empty leaves the string empty.
    void assign(const char *text);
    // Shares the other's buffer; self-assignment does nothing.
    CPluginString &assign(const CPluginString &other);

    // The characters, NUL-terminated; an empty C string when empty. Never detaches.
    const char *c_str() const;
    // Writable characters (detaches); an empty C string when empty.
    char *data();
    // Writable pointer to byte i (detaches); null when i >= length.
    char *at(unsigned i);
    unsigned length() const { return m_buffer ? m_buffer->length : 0; }
    bool isEmpty() const { return length() == 0; }

    // Drops the buffer; the string becomes empty.
    void clear();
    // Makes room for n bytes of text (the buffer grows to n + n/2); the length stays.
    void reserve(unsigned n);
    // Makes a shared buffer private.
    void detach();

    CPluginString &append(const char *text);
    // Appends the first min(n, strlen(text)) bytes.
    CPluginString &append(const char *text, unsigned n);
    CPluginString &append(const CPluginString &other);
    // Appends count copies of c; c = NUL does nothing.
    CPluginString &append(char c, unsigned count);

    // printf-style formatting into the string, replacing its text. A formatting error leaves
    // the string empty.
    void format(const char *fmt, ...)
#if defined(__GNUC__) || defined(__clang__)
        __attribute__((format(printf, 2, 3)))
#endif
        ;
    void vformat(const char *fmt, va_list args);

    // Byte index of the first occurrence of pattern; -1 when absent or pattern is null.
    int find(const char *pattern) const;
    // Removes count bytes at pos (all from pos when fewer remain); false when pos >= length or
    // count = 0.
    bool erase(unsigned pos, unsigned count);
    // Replaces every occurrence of from by to; returns the number of replacements.
    int replace(const char *from, const char *to);
    // Byte comparison, as strcmp.
    int compare(const CPluginString &other) const;
    bool operator==(const CPluginString &other) const { return compare(other) == 0; }
    bool operator!=(const CPluginString &other) const { return compare(other) != 0; }

    // The buffer block (null when empty), for diagnostics.
    const CPluginBuffer *buffer() const { return m_buffer; }

private:
    // Appends n bytes from src, which may point into this string's own buffer.
    void appendBytes(const char *src, unsigned n);

    CPluginBuffer *m_buffer = nullptr;
};

static_assert(sizeof(CPluginString) == sizeof(void *), "a plug-in string is one pointer");
