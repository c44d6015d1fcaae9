/*
 * Holds a copy of bytes in anonymous private pages where the platform has mmap, and in a heap
 * array elsewhere. A null pointer with size zero is the empty state, and release brings every
 * object back to it.
 */
#include "platform/MappedBytes.h"

#include <cstring>
#include <new>
#include <utility>

#if defined(__unix__) || defined(__APPLE__)
#include <sys/mman.h>
#define KVT_MAPPED_PAGES 1
#endif

namespace kvt::platform {

MappedBytes::MappedBytes(const char *data, std::size_t size) {
    // mmap refuses a length of zero, so an empty copy stays null and data is not read.
    if (size == 0)
        return;
#if defined(KVT_MAPPED_PAGES)
    void *pages = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED)
        throw std::bad_alloc();
    m_data = static_cast<char *>(pages);
#else
    m_data = new char[size];
#endif
    m_size = size;
    std::memcpy(m_data, data, size);
}

MappedBytes::MappedBytes(MappedBytes &&other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)), m_size(std::exchange(other.m_size, 0)) {}

MappedBytes &MappedBytes::operator=(MappedBytes &&other) noexcept {
    // Without this test a self-move would release the very bytes it is to keep.
    if (this != &other) {
        release();
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
    }
    return *this;
}

MappedBytes::~MappedBytes() { release(); }

void MappedBytes::release() noexcept {
    if (!m_data)
        return;
#if defined(KVT_MAPPED_PAGES)
    // Unmapping needs the length, so m_size is reset only afterwards.
    munmap(m_data, m_size);
#else
    delete[] m_data;
#endif
    m_data = nullptr;
    m_size = 0;
}

}  // namespace kvt::platform
