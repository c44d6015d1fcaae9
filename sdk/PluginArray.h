#pragma once
// CPluginArray<T>: a reference-counted, copy-on-write array of elements in one CPluginBuffer
// block (the length word is the element count, the capacity word the slots). One pointer wide;
// a null pointer is the empty array. Copies share the block; changing operations make it
// private first. A block that must grow gets room for half as many elements again (as strings
// do), so building a wide node is not quadratic; other modules honour the capacity word as
// they find it, since the block layout is shared.
//
// T must be relocatable bytewise (the SDK's XML node and attribute handles are) and must answer
// sortName() with the name the sorted search compares.

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "sdk/PluginBuffer.h"
#include "sdk/XmlName.h"

template <class T>
class CPluginArray {
public:
    CPluginArray() = default;
    CPluginArray(const CPluginArray &other) : m_block(other.m_block) { CPluginBuffer::retain(m_block); }
    CPluginArray(CPluginArray &&other) noexcept : m_block(other.m_block) { other.m_block = nullptr; }
    ~CPluginArray() { releaseBlock(m_block); }
    CPluginArray &operator=(const CPluginArray &other) {
        if (m_block != other.m_block) {
            CPluginBuffer::retain(other.m_block);
            releaseBlock(std::exchange(m_block, other.m_block));
        }
        return *this;
    }
    CPluginArray &operator=(CPluginArray &&other) noexcept {
        if (this != &other)
            releaseBlock(std::exchange(m_block, std::exchange(other.m_block, nullptr)));
        return *this;
    }

    unsigned count() const { return m_block ? m_block->length : 0; }

    // Element i, made writable (the array is made private first); null when i >= count.
    T *at(unsigned i) {
        if (i >= count())
            return nullptr;
        detach();
        return elements(m_block) + i;
    }
    // Element i without making the array private; null when i >= count.
    const T *constAt(unsigned i) const { return i < count() ? elements(m_block) + i : nullptr; }

    // Element i in place, without making a shared block private: only for filling in state that
    // every sharer sees alike (lazily parsed children). Null when i >= count.
    T *sharedAt(unsigned i) { return i < count() ? elements(m_block) + i : nullptr; }

    // Leaves the array in a block of its own.
    void detach() { append(0, nullptr); }

    // Copies n elements from src (null: n default elements) to the end.
    void append(unsigned n, const T *src) {
        const unsigned old = count();
        if (m_block && m_block->refs == 1 && std::uint64_t(old) + n <= m_block->capacity) {
            // Room in a private block: built in place, counted as they are made.
            T *slot = elements(m_block) + old;
            for (unsigned i = 0; i < n; ++i) {
                src ? new (slot + i) T(src[i]) : new (slot + i) T();
                ++m_block->length;
            }
            return;
        }
        if (!m_block && n == 0)
            return;
        rebuild(old, n, src, [&](T *slot, unsigned &built) { constructCopies(slot, n, src, built); });
    }

    // Leaves the array in a private block with room for n elements (the count stays), so that
    // appending up to n builds in place.
    void reserve(unsigned n) {
        const unsigned old = count();
        if (n <= old || (m_block && m_block->refs == 1 && n <= m_block->capacity))
            return;
        CPluginBuffer *fresh = CPluginBuffer::allocateElements(n, sizeof(T));
        if (old > 0 && m_block->refs == 1) {
            std::memcpy(static_cast<void *>(elements(fresh)), elements(m_block), sizeof(T) * old);
            fresh->length = old;
        } else if (old > 0) {
            try {
                copyRange(fresh, elements(m_block), old);
            } catch (...) {
                releaseBlock(fresh);
                throw;
            }
        }
        replaceBlock(fresh);
    }

    // Copies n elements from src (null: n default elements) to position pos; pos > count does
    // nothing.
    void insert(unsigned pos, unsigned n, const T *src) {
        if (pos > count() || n == 0)
            return;
        rebuild(pos, n, src, [&](T *slot, unsigned &built) { constructCopies(slot, n, src, built); });
    }

    // Moves one element into position pos (pos > count does nothing); value is left empty.
    // Returns the element in the array, or null.
    T *insertMoved(unsigned pos, T &&value) {
        if (pos > count())
            return nullptr;
        rebuild(pos, 1, &value, [&](T *slot, unsigned &built) {
            new (slot) T(std::move(value));
            built = 1;
        });
        return elements(m_block) + pos;
    }

    // Removes min(n, count - pos) elements at pos; pos >= count or n = 0 does nothing.
    void removeAt(unsigned pos, unsigned n) {
        const unsigned old = count();
        if (pos >= old || n == 0)
            return;
        if (n > old - pos)
            n = old - pos;
        if (n == old) {
            releaseBlock(std::exchange(m_block, nullptr));
            return;
        }
        if (m_block->refs == 1) {
            T *e = elements(m_block);
            for (unsigned i = pos + n; i-- > pos;)
                e[i].~T();
            std::memmove(static_cast<void *>(e + pos), e + pos + n, sizeof(T) * (old - pos - n));
            m_block->length = old - n;
            return;
        }
        CPluginBuffer *fresh = CPluginBuffer::allocateElements(old - n, sizeof(T));
        try {
            copyRange(fresh, elements(m_block), pos);
            copyRange(fresh, elements(m_block) + pos + n, old - pos - n);
        } catch (...) {
            releaseBlock(fresh);
            throw;
        }
        replaceBlock(fresh);
    }

    // Sorted search by name (xmlNameCompare of sortName()). Returns true with pos at the element
    // found; otherwise false with pos at the insertion position.
    bool find(const char *name, unsigned &pos) const {
        const unsigned n = count();
        pos = 0;
        if (n == 0)
            return false;
        const T *e = elements(m_block);
        const int last = xmlNameCompare(e[n - 1].sortName(), name);
        if (last == 0) {
            pos = n - 1;
            return true;
        }
        if (last < 0) {
            pos = n;
            return false;
        }
        if (n == 1)
            return false;
        unsigned lo = 0;
        unsigned hi = n - 2;
        while (lo <= hi) {
            const unsigned mid = (lo + hi + 1) / 2;
            pos = mid;
            const int c = xmlNameCompare(e[mid].sortName(), name);
            if (c == 0)
                return true;
            if (c < 0) {
                lo = mid + 1;
                pos = lo;
            } else {
                if (mid == 0)
                    return false;
                hi = mid - 1;
            }
        }
        return false;
    }

    // Gives up this handle. When it was the last one, the block is returned still holding its
    // elements, for the caller to destroy (deep trees are torn down without recursion);
    // otherwise the count is just dropped and null is returned.
    CPluginBuffer *takeIfLast() {
        CPluginBuffer *block = std::exchange(m_block, nullptr);
        if (block && block->refs == 1)
            return block;
        CPluginBuffer::release(block);
        return nullptr;
    }

    static T *elements(CPluginBuffer *block) { return reinterpret_cast<T *>(block->payload()); }
    static const T *elements(const CPluginBuffer *block) {
        return reinterpret_cast<const T *>(block->payload());
    }

    // Drops a handle on a block; the last one destroys the elements, last to first.
    static void releaseBlock(CPluginBuffer *block) {
        if (!block)
            return;
        if (block->refs == 1) {
            T *e = elements(block);
            while (block->length > 0)
                e[--block->length].~T();
        }
        CPluginBuffer::release(block);
    }

    // The block (null when empty), for diagnostics.
    const CPluginBuffer *block() const { return m_block; }

private:
    // Copy-constructs n elements at slot (default ones when src is null); built counts them.
    static void constructCopies(T *slot, unsigned n, const T *src, unsigned &built) {
        for (; built < n; ++built)
            src ? new (slot + built) T(src[built]) : new (slot + built) T();
    }

    // Copy-constructs n elements from src at the end of fresh.
    static void copyRange(CPluginBuffer *fresh, const T *src, unsigned n) {
        T *e = elements(fresh);
        for (unsigned i = 0; i < n; ++i) {
            new (e + fresh->length) T(src[i]);
            ++fresh->length;
        }
    }

    // Puts n new elements made by make(slot, built) at pos. A private block with room takes
    // them in place (unless their source lies inside it); otherwise a new block is built: the
    // old elements before pos, the new ones, then the rest, with old elements moved bytewise out
    // of a private block and copied out of a shared one. The new elements are made before any
    // old one moves, because their source may live in the old block.
    template <class Make>
    void rebuild(unsigned pos, unsigned n, const void *source, Make make) {
        const unsigned old = count();
        if (m_block && m_block->refs == 1 && std::uint64_t(old) + n <= m_block->capacity &&
            !inBlock(source)) {
            T *e = elements(m_block);
            std::memmove(static_cast<void *>(e + pos + n), e + pos, sizeof(T) * (old - pos));
            makeOrUndo(e + pos, make, [&] {
                std::memmove(static_cast<void *>(e + pos), e + pos + n, sizeof(T) * (old - pos));
            });
            m_block->length = old + n;
            return;
        }
        const std::uint64_t needed = std::uint64_t(old) + n;
        const std::uint64_t grown = std::uint64_t(old) + old / 2;
        const std::uint64_t slotCount = std::min<std::uint64_t>(std::max(needed, grown), 0xFFFFFFFFu);
        CPluginBuffer *fresh = CPluginBuffer::allocateElements(static_cast<unsigned>(slotCount), sizeof(T));
        T *e = elements(fresh);
        makeOrUndo(e + pos, make, [&] { CPluginBuffer::release(fresh); });
        if (old == 0) {
            fresh->length = n;
        } else if (m_block->refs == 1) {
            std::memcpy(static_cast<void *>(e), elements(m_block), sizeof(T) * pos);
            std::memcpy(static_cast<void *>(e + pos + n), elements(m_block) + pos, sizeof(T) * (old - pos));
            fresh->length = old + n;
        } else {
            // Copies may fail part-way: gather the new elements at the end first, then copy the
            // old ones around them, so the block always holds a counted prefix of live elements.
            T *tail = e + pos;
            try {
                copyRange(fresh, elements(m_block), pos);  // slots before pos; tail untouched
                fresh->length = pos + n;                   // the new elements are live
                copyRange(fresh, elements(m_block) + pos, old - pos);
            } catch (...) {
                if (fresh->length < pos) {
                    for (unsigned i = n; i-- > 0;)
                        tail[i].~T();
                }
                releaseBlock(fresh);
                throw;
            }
        }
        replaceBlock(fresh);
    }

    // Runs make(slot, built); when it throws, destroys the elements it built, runs undo and
    // rethrows.
    template <class Make, class Undo>
    static void makeOrUndo(T *slot, Make &make, Undo undo) {
        unsigned built = 0;
        try {
            make(slot, built);
        } catch (...) {
            while (built > 0)
                slot[--built].~T();
            undo();
            throw;
        }
    }

    bool inBlock(const void *p) const {
        if (!m_block || !p)
            return false;
        const char *begin = m_block->payload();
        const char *q = static_cast<const char *>(p);
        return q >= begin && q < begin + std::size_t(m_block->capacity) * sizeof(T);
    }

    // Keeps fresh; the old block is released (its elements were moved out when it was private).
    void replaceBlock(CPluginBuffer *fresh) {
        CPluginBuffer *old = std::exchange(m_block, fresh);
        if (old && old->refs == 1)
            old->length = 0;
        releaseBlock(old);
    }

    CPluginBuffer *m_block = nullptr;
};
