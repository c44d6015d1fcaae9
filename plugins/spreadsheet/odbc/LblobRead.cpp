/*
 * Hands out the bytes of a large value piece by piece: a memory block goes out whole and uncopied,
 * a file through one buffer that the next read overwrites.
 */
#include "plugins/spreadsheet/odbc/LblobRead.h"

// A null pointer or a size of zero or less puts the end at the start, so the first read already
// gives null.
lblob_read_memory::lblob_read_memory(const void *data, int size)
    : m_start(static_cast<const char *>(data)), m_current(m_start), m_end(m_start + (data && size > 0 ? size : 0)) {}

bool lblob_read_memory::reset() {
    m_current = m_start;
    return true;
}

const char *lblob_read_memory::read_chunk(int *length) {
    *length = static_cast<int>(m_end - m_current);
    if (*length == 0)
        return nullptr;
    const char *chunk = m_current;
    m_current = m_end;
    return chunk;
}

lblob_read_file::lblob_read_file(const char *path) : m_file(path ? std::fopen(path, "rb") : nullptr), m_buffer{} {}

lblob_read_file::~lblob_read_file() {
    if (m_file)
        std::fclose(m_file);
}

// The old position is put back after measuring, so a read in progress continues where it was.
int lblob_read_file::length() {
    if (!m_file)
        return 0;
    const long at = std::ftell(m_file);
    std::fseek(m_file, 0, SEEK_END);
    const long size = std::ftell(m_file);
    std::fseek(m_file, at, SEEK_SET);
    return static_cast<int>(size);
}

bool lblob_read_file::reset() { return m_file && std::fseek(m_file, 0, SEEK_SET) == 0 && std::ftell(m_file) == 0; }

const char *lblob_read_file::read_chunk(int *length) {
    *length = m_file ? static_cast<int>(std::fread(m_buffer, 1, kChunk, m_file)) : 0;
    return *length > 0 ? m_buffer : nullptr;
}
