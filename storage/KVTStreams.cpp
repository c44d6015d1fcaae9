/*
 * Holds the content of the three stream kinds in memory behind one read and write interface. Reads
 * are all or nothing: a range that leaves the content returns 0 and copies nothing. Summary and
 * baseline streams take each write as their complete new content, while the database stream is
 * written at offsets like a file and manages its own growing block. That block comes from malloc
 * or realloc and must be released with free.
 */
#include "storage/KVTStreams.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// A read is served only when the whole range lies inside the content.
bool rangeInside(std::int64_t length, std::int64_t offset, std::int64_t size) {
    // Compares with size - offset instead of adding, so large values cannot overflow. For a size
    // of 1000 and an offset of 900, a length of 100 passes and 101 fails; a length of 0 at offset
    // 1000 passes.
    return length >= 0 && offset >= 0 && offset <= size && length <= size - offset;
}

}  // namespace

// The field is zeroed first, since all of its bytes go into the file. A longer name is cut so that
// the last byte stays zero.
CKVTStream::CKVTStream(std::int32_t kind, const char *storedName) : m_kind(kind) {
    std::memset(m_storedName, 0, sizeof(m_storedName));
    if (storedName)
        std::strncpy(m_storedName, storedName, KVT_STREAM_NAME_SIZE - 1);
}

// --- summary ---------------------------------------------------------------------------------

CKVTStreamSummary::CKVTStreamSummary(const char *storedName)
    : CKVTStream(KVT_STREAM_SUMMARY, storedName) {}

std::int64_t CKVTStreamSummary::size() const { return static_cast<std::int64_t>(m_text.size()); }

std::int64_t CKVTStreamSummary::read(char *dest, std::int64_t length, std::int64_t offset) const {
    if (!rangeInside(length, offset, size()))
        return 0;
    std::memcpy(dest, m_text.data() + offset, static_cast<size_t>(length));
    return length;
}

// The offset is ignored: the text is replaced as a whole.
std::int64_t CKVTStreamSummary::write(const char *src, std::int64_t length, std::int64_t) {
    if (length < 0 || length > KVT_STREAM_MAX_SIZE)
        return 0;
    m_text.assign(src, static_cast<size_t>(length));
    return length;
}

void CKVTStreamSummary::clear() { m_text.clear(); }

// --- database --------------------------------------------------------------------------------

CKVTStreamDatabase::CKVTStreamDatabase(const char *storedName)
    : CKVTStream(KVT_STREAM_DATABASE, storedName) {}

CKVTStreamDatabase::~CKVTStreamDatabase() { std::free(m_data); }

std::int64_t CKVTStreamDatabase::size() const { return m_size; }

std::int64_t CKVTStreamDatabase::read(char *dest, std::int64_t length, std::int64_t offset) const {
    if (!rangeInside(length, offset, m_size))
        return 0;
    if (length > 0)
        std::memcpy(dest, m_data + offset, static_cast<size_t>(length));
    return length;
}

// Capacity grows in 512-byte steps past the end of the write, and at least by half of what is
// held, so that an image written page by page is copied a logarithmic number of times.
bool CKVTStreamDatabase::reserve(std::int64_t end) {
    if (end <= m_capacity)
        return true;
    if (end > KVT_STREAM_MAX_SIZE)
        return false;
    // An end of 1000 asks for 1024 bytes. With 8192 held, an end of 8200 gives 8704 by steps, but
    // half as much again gives 12288, which wins.
    std::int64_t wanted = (end / 512 + 1) * 512;
    wanted = std::max(wanted, m_capacity + m_capacity / 2);
    wanted = std::min<std::int64_t>(wanted, KVT_STREAM_MAX_SIZE);
    // The result is kept apart from m_data because a failed realloc leaves the old block valid;
    // content and capacity then stay unchanged.
    char *grown = static_cast<char *>(std::realloc(m_data, static_cast<size_t>(wanted)));
    if (!grown)
        return false;
    m_data = grown;
    m_capacity = wanted;
    return true;
}

std::int64_t CKVTStreamDatabase::write(const char *src, std::int64_t length, std::int64_t offset) {
    if (length < 0 || offset < 0 || offset > KVT_STREAM_MAX_SIZE - length)
        return 0;
    const std::int64_t end = offset + length;
    if (!reserve(end))
        return 0;
    if (offset > m_size)  // a write past the end leaves no stale bytes in the gap
        std::memset(m_data + m_size, 0, static_cast<size_t>(offset - m_size));
    if (length > 0)
        std::memcpy(m_data + offset, src, static_cast<size_t>(length));
    // Overwriting inside the content does not shorten it; only a write past the end moves the
    // size.
    m_size = std::max(m_size, end);
    return length;
}

// Prepares n bytes for the caller to fill completely. A larger block is allocated fresh without
// copying, so earlier content is lost, and new bytes are uninitialized. If allocation fails, the
// old content remains.
char *CKVTStreamDatabase::resizeForLoad(std::int64_t n) {
    if (n < 0 || n > KVT_STREAM_MAX_SIZE)
        return nullptr;
    if (n > m_capacity) {
        char *fresh = static_cast<char *>(std::malloc(static_cast<size_t>(std::max<std::int64_t>(n, 1))));
        if (!fresh)
            return nullptr;
        std::free(m_data);
        m_data = fresh;
        m_capacity = n;
    }
    m_size = n;
    return m_data;
}

// The pointer is reset with the sizes, so that a later write allocates anew and the destructor
// does not free the block twice.
void CKVTStreamDatabase::clear() {
    std::free(m_data);
    m_data = nullptr;
    m_capacity = 0;
    m_size = 0;
}

// --- baseline --------------------------------------------------------------------------------

CKVTStreamBaseline::CKVTStreamBaseline(const char *storedName)
    : CKVTStream(KVT_STREAM_BASELINE, storedName) {}

std::int64_t CKVTStreamBaseline::size() const { return m_data.size(); }

std::int64_t CKVTStreamBaseline::read(char *dest, std::int64_t length, std::int64_t offset) const {
    if (!rangeInside(length, offset, size()))
        return 0;
    if (length > 0)
        std::memcpy(dest, m_data.constData() + offset, static_cast<size_t>(length));
    return length;
}

// Replaces the whole blob with a copy of src and ignores the offset.
std::int64_t CKVTStreamBaseline::write(const char *src, std::int64_t length, std::int64_t) {
    if (length < 0 || length > KVT_STREAM_MAX_SIZE)
        return 0;
    m_data = QByteArray(src, static_cast<qsizetype>(length));
    return length;
}

void CKVTStreamBaseline::clear() {}
