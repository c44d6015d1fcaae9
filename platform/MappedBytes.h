#pragma once
// kvt::platform::MappedBytes: a copy of some bytes in pages mapped apart from the heap, given back
// to the system as soon as the copy goes. For a large text held a short while in a process whose
// heap keeps what it frees (HeapReuse.h): its pages do not stay behind in the heap once it is
// gone. Where the system maps no such pages it is an ordinary heap block.
//   kvt::platform::MappedBytes piece(text, length);  // std::bad_alloc when no memory is to be had
//   use(piece.data(), piece.size());
//   piece = {};                                       // the pages go back now

#include <cstddef>

namespace kvt::platform {

class MappedBytes {
public:
    MappedBytes() = default;
    MappedBytes(const char *data, std::size_t size);
    MappedBytes(MappedBytes &&other) noexcept;
    MappedBytes &operator=(MappedBytes &&other) noexcept;
    MappedBytes(const MappedBytes &) = delete;
    MappedBytes &operator=(const MappedBytes &) = delete;
    ~MappedBytes();

    const char *data() const { return m_data; }
    std::size_t size() const { return m_size; }

private:
    void release() noexcept;

    char *m_data = nullptr;
    std::size_t m_size = 0;
};

}  // namespace kvt::platform
