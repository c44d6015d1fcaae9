/*
 * Implements a copy-on-write text string whose state is one counted CPluginBuffer handle; a null
 * handle is an empty string. Copies share the block, and writers first get a private one, through
 * detach() when editing in place or reserve() when growing. Text appends funnel into
 * appendBytes(), which reserves, copies, then sets the length and closing NUL. Assigning
 * characters, vformat() and replace() keep the old block alive while building the new text, since
 * their arguments may point into it.
 */
#include "sdk/PluginString.h"

#include <cstdio>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <utility>

namespace {

// Returned by c_str() and data() when there is no block, so neither gives null. It must stay zero,
// because all empty strings here share it.
char g_emptyText[1] = {0};

// The limit leaves room for the NUL: n + 1 still fits the 32-bit capacity word.
unsigned checkedLength(std::size_t n) {
    if (n > std::numeric_limits<std::uint32_t>::max() - 2)
        throw std::length_error("plug-in string too long");
    return static_cast<unsigned>(n);
}

bool pointsInto(const CPluginBuffer *buffer, const char *p) {
    if (!buffer || !p)
        return false;
    const char *begin = buffer->payload();
    return p >= begin && p < begin + buffer->capacity;
}

}  // namespace

CPluginString::CPluginString(const CPluginString &other) : m_buffer(other.m_buffer) {
    CPluginBuffer::retain(m_buffer);
}

CPluginString &CPluginString::operator=(CPluginString &&other) noexcept {
    // Without this test a self-move would release the block and then null the only handle, losing
    // the text.
    if (this != &other) {
        CPluginBuffer::release(m_buffer);
        m_buffer = other.m_buffer;
        other.m_buffer = nullptr;
    }
    return *this;
}

// Null or empty text leaves no block. If the copy throws, the string ends up empty, not with its
// former text.
void CPluginString::assign(const char *text) {
    // The text may live in this string's own buffer: keep that alive until it is copied.
    CPluginBuffer *old = m_buffer;
    m_buffer = nullptr;
    if (text && *text) {
        try {
            appendBytes(text, checkedLength(std::strlen(text)));
        } catch (...) {
            CPluginBuffer::release(old);
            throw;
        }
    }
    CPluginBuffer::release(old);
}

CPluginString &CPluginString::assign(const CPluginString &other) {
    if (this != &other && m_buffer != other.m_buffer) {
        CPluginBuffer::retain(other.m_buffer);
        CPluginBuffer::release(m_buffer);
        m_buffer = other.m_buffer;
    }
    return *this;
}

const char *CPluginString::c_str() const {
    return m_buffer ? m_buffer->payload() : g_emptyText;
}

char *CPluginString::data() {
    if (!m_buffer)
        return g_emptyText;
    // The caller may write through the result, so sharers must not see this block any more.
    detach();
    return m_buffer->payload();
}

char *CPluginString::at(unsigned i) {
    if (i >= length())
        return nullptr;
    detach();
    return m_buffer->payload() + i;
}

void CPluginString::clear() {
    CPluginBuffer::release(m_buffer);
    m_buffer = nullptr;
}

// Ensures a private block for n characters and the NUL, keeping the text; a shared block is
// replaced even if large enough. Asking for half as much again makes repeated appends reallocate
// less often: n = 3000 requests 4500 and gets capacity 4501. n = 0 does nothing, not even detach.
void CPluginString::reserve(unsigned n) {
    if (n == 0)
        return;
    const std::uint64_t needed = std::uint64_t(n) + 1;
    if (m_buffer && m_buffer->refs <= 1 && m_buffer->capacity > needed)
        return;
    std::uint64_t request = std::uint64_t(n) + n / 2;
    // The copy below takes the whole current text, so a smaller n must not shrink the block under
    // it.
    if (m_buffer && m_buffer->length > needed)
        request = m_buffer->length;
    if (request > std::numeric_limits<std::uint32_t>::max() - 1)
        throw std::length_error("plug-in string too long");
    CPluginBuffer *fresh = CPluginBuffer::allocate(static_cast<unsigned>(request));
    if (m_buffer) {
        std::memcpy(fresh->payload(), m_buffer->payload(), m_buffer->length);
        fresh->length = m_buffer->length;
    }
    fresh->payload()[fresh->length] = 0;
    CPluginBuffer::release(m_buffer);
    m_buffer = fresh;
}

void CPluginString::detach() {
    if (!m_buffer || m_buffer->refs < 2)
        return;
    // allocate() gives at least length + 1 bytes, so the NUL written below fits.
    CPluginBuffer *fresh = CPluginBuffer::allocate(m_buffer->length);
    std::memcpy(fresh->payload(), m_buffer->payload(), m_buffer->length);
    fresh->length = m_buffer->length;
    fresh->payload()[fresh->length] = 0;
    CPluginBuffer::release(m_buffer);
    m_buffer = fresh;
}

void CPluginString::appendBytes(const char *src, unsigned n) {
    if (n == 0)
        return;
    const std::uint64_t total = std::uint64_t(length()) + n;
    const unsigned newLength = checkedLength(total);
    // Appending a part of this string to itself: hold the source buffer while reserve replaces it.
    CPluginBuffer *keep = pointsInto(m_buffer, src) ? m_buffer : nullptr;
    // The extra handle also makes the block count as shared, so reserve() builds a new one and
    // leaves the source bytes untouched.
    CPluginBuffer::retain(keep);
    try {
        reserve(newLength);
    } catch (...) {
        CPluginBuffer::release(keep);
        throw;
    }
    std::memmove(m_buffer->payload() + m_buffer->length, src, n);
    m_buffer->length = newLength;
    m_buffer->payload()[newLength] = 0;
    CPluginBuffer::release(keep);
}

CPluginString &CPluginString::append(const char *text) {
    if (text && *text)
        appendBytes(text, checkedLength(std::strlen(text)));
    return *this;
}

// Takes at most n bytes and stops at an earlier NUL, so text needs no terminator within those n.
CPluginString &CPluginString::append(const char *text, unsigned n) {
    if (text && *text && n > 0)
        appendBytes(text, static_cast<unsigned>(::strnlen(text, n)));
    return *this;
}

CPluginString &CPluginString::append(const CPluginString &other) {
    if (other.m_buffer)
        appendBytes(other.m_buffer->payload(), other.m_buffer->length);
    return *this;
}

CPluginString &CPluginString::append(char c, unsigned count) {
    // A NUL would be counted in the length yet end the text for c_str() readers.
    if (c == 0 || count == 0)
        return *this;
    const unsigned newLength = checkedLength(std::uint64_t(length()) + count);
    reserve(newLength);
    std::memset(m_buffer->payload() + m_buffer->length, c, count);
    m_buffer->length = newLength;
    m_buffer->payload()[newLength] = 0;
    return *this;
}

void CPluginString::format(const char *fmt, ...) {
    va_list args;
    va_start(args, fmt);
    try {
        vformat(fmt, args);
    } catch (...) {
        va_end(args);
        throw;
    }
    va_end(args);
}

void CPluginString::vformat(const char *fmt, va_list args) {
    // The arguments may point into this string's own text: the old buffer lives until the end.
    CPluginString old(std::move(*this));
    if (!fmt || !*fmt)
        return;
    reserve(checkedLength(std::uint64_t(std::strlen(fmt)) * 4 + 1024));
    va_list again;
    // The first vsnprintf uses up args, so a second pass needs its own copy.
    va_copy(again, args);
    int written = std::vsnprintf(m_buffer->payload(), m_buffer->capacity, fmt, args);
    if (written > 0 && static_cast<std::uint64_t>(written) >= m_buffer->capacity) {
        // The output did not fit: grow to the length the C library reports and format again.
        try {
            reserve(checkedLength(static_cast<std::uint64_t>(written) + 1));
        } catch (...) {
            va_end(again);
            throw;
        }
        written = std::vsnprintf(m_buffer->payload(), m_buffer->capacity, fmt, again);
    }
    va_end(again);
    // Failed or empty output leaves the string empty; the former text is not restored.
    if (written <= 0 || static_cast<std::uint64_t>(written) >= m_buffer->capacity) {
        clear();
        return;
    }
    m_buffer->length = static_cast<std::uint32_t>(written);
    m_buffer->payload()[written] = 0;
}

// Returns the byte offset of the first match, or -1; an empty pattern matches at 0.
int CPluginString::find(const char *pattern) const {
    if (!pattern)
        return -1;
    const char *text = c_str();
    const char *hit = std::strstr(text, pattern);
    return hit ? static_cast<int>(hit - text) : -1;
}

bool CPluginString::erase(unsigned pos, unsigned count) {
    const unsigned len = length();
    if (pos >= len || count == 0)
        return false;
    detach();
    // Comparing with len - pos avoids overflow in pos + count. For "abcdef", pos 2 and count 3
    // move one byte, giving "abf".
    const unsigned removed = count < len - pos ? count : len - pos;
    char *p = m_buffer->payload();
    std::memmove(p + pos, p + pos + removed, len - pos - removed);
    m_buffer->length = len - removed;
    p[m_buffer->length] = 0;
    return true;
}

// Scans left to right without rescanning inserted text: "aa" to "b" in "aaa" gives "ba" and
// returns 1. A null to deletes the matches. Without a match the block stays as it is, still shared
// if it was.
int CPluginString::replace(const char *from, const char *to) {
    if (!from || !*from || !m_buffer)
        return 0;
    const std::size_t fromLength = std::strlen(from);
    const char *text = m_buffer->payload();
    const std::size_t len = m_buffer->length;
    CPluginString result;
    int replacements = 0;
    std::size_t copiedUpTo = 0;
    std::size_t i = 0;
    while (i + fromLength <= len) {
        if (std::memcmp(text + i, from, fromLength) == 0) {
            result.appendBytes(text + copiedUpTo, static_cast<unsigned>(i - copiedUpTo));
            result.append(to);
            ++replacements;
            i += fromLength;
            copiedUpTo = i;
        } else {
            ++i;
        }
    }
    if (replacements > 0) {
        result.appendBytes(text + copiedUpTo, static_cast<unsigned>(len - copiedUpTo));
        *this = std::move(result);
    }
    return replacements;
}

int CPluginString::compare(const CPluginString &other) const {
    return std::strcmp(c_str(), other.c_str());
}
