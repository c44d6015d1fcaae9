#pragma once
// The reference-counted heap block shared by strings, arrays and XML storage across modules.
//
// A block is this header immediately followed by its payload. The header layout is part of the
// plug-in interface: every module reads and writes it directly. A block remembers the routine of
// the module that allocated it, and the last release, in whatever module it happens, calls that
// routine. A module therefore stays loaded while any block it allocated is alive.
//
// Reference counts are plain integers: a block is used by one thread at a time.

#include <cstddef>
#include <cstdint>

#include "sdk/SdkExport.h"

struct KVT_SDK_API CPluginBuffer {
    using FreeCallback = void (*)(void *block);

    FreeCallback freeBlock;  // frees the whole block; the allocating module's routine; null = never freed
    std::uint32_t length;    // strings: text bytes without the NUL; arrays: constructed elements;
                             // XML storage: bytes in use, terminators included
    std::uint32_t capacity;  // strings and XML storage: payload bytes; arrays: element slots
    std::int32_t refs;       // handles sharing the block; 1 after allocation

    char *payload() { return reinterpret_cast<char *>(this + 1); }
    const char *payload() const { return reinterpret_cast<const char *>(this + 1); }

    // String text block for n bytes: capacity 2560 when n < 2560, else n + 1; length 0.
    static KVT_SDK_LOCAL CPluginBuffer *allocate(unsigned n);
    // Block of exactly n payload bytes (XML storage); null for n = 0.
    static KVT_SDK_LOCAL CPluginBuffer *allocateExact(unsigned n);
    // Block of exactly n element slots of elementSize bytes each (arrays); null for n = 0.
    static KVT_SDK_LOCAL CPluginBuffer *allocateElements(unsigned n, std::size_t elementSize);

    // Adds a handle; null is ignored.
    static void retain(CPluginBuffer *block) {
        if (block)
            ++block->refs;
    }
    // Drops a handle and returns the new count; at 0 the block's own free routine is called.
    // Null gives 0.
    static int release(CPluginBuffer *block);

    // This module's free routine, as stored in the blocks it allocates.
    static KVT_SDK_LOCAL FreeCallback moduleFreeCallback();
    // Blocks allocated by this module and not yet freed (diagnostics and tests).
    static KVT_SDK_LOCAL unsigned liveBlocks();
};

static_assert(sizeof(CPluginBuffer) == (sizeof(void *) == 4 ? 16 : 24),
              "the block header is part of the plug-in interface");
static_assert(sizeof(CPluginBuffer) % alignof(void *) == 0, "payload must stay pointer-aligned");

// One counted handle on a block: the storage field of XML nodes and attributes. One pointer wide.
class KVT_SDK_API CPluginBlockRef {
public:
    CPluginBlockRef() = default;
    // Takes a new handle on block.
    explicit CPluginBlockRef(CPluginBuffer *block) : m_block(block) { CPluginBuffer::retain(block); }
    CPluginBlockRef(const CPluginBlockRef &other) : m_block(other.m_block) { CPluginBuffer::retain(m_block); }
    CPluginBlockRef(CPluginBlockRef &&other) noexcept : m_block(other.m_block) { other.m_block = nullptr; }
    ~CPluginBlockRef() { CPluginBuffer::release(m_block); }
    CPluginBlockRef &operator=(const CPluginBlockRef &other) {
        reset(other.m_block);
        return *this;
    }
    CPluginBlockRef &operator=(CPluginBlockRef &&other) noexcept {
        if (this != &other) {
            CPluginBuffer::release(m_block);
            m_block = other.m_block;
            other.m_block = nullptr;
        }
        return *this;
    }
    // Points at block (taking a handle) and drops the previous one.
    void reset(CPluginBuffer *block = nullptr) {
        CPluginBuffer::retain(block);
        CPluginBuffer::release(m_block);
        m_block = block;
    }
    // Takes over a handle the caller already holds (a fresh allocation), dropping the previous one.
    void adopt(CPluginBuffer *block) {
        CPluginBuffer::release(m_block);
        m_block = block;
    }
    CPluginBuffer *get() const { return m_block; }

private:
    CPluginBuffer *m_block = nullptr;
};
