#include "plugins/foreignimport/MemoryStream.h"

#include <algorithm>
#include <cstring>

CVMStream::CVMStream() : m_source(&theNullStream), m_decrypter(&theNullDecrypter) {}

CVMStream::CVMStream(CVIStream *source, int offset, int size, CVMPDecrypter *decrypter)
    : m_source(source ? source : &theNullStream), m_decrypter(decrypter ? decrypter : &theNullDecrypter) {
    const int available = m_source->IsOpen() ? m_source->Size() : 0;
    m_offset = std::clamp(offset, 0, std::max(available, 0));
    m_size = std::clamp(size, 0, available - m_offset);
    if (m_size > 0 && m_decrypter != &theNullDecrypter && m_decrypter->IsActive()) {
        m_cache.resize(m_size);
        int read = 0;
        if (m_source->Seek(FromBegin, m_offset) == m_offset)
            read = std::max(m_source->Read(m_cache.data(), m_size), 0);
        // A source that delivers less than it claims gives a shorter window, never stale bytes.
        m_cache.truncate(read);
        m_size = read;
        m_decrypter->Decrypt(m_cache.data(), m_size);
    }
}

int CVMStream::Read(void *buffer, int length) {
    length = std::min(length, m_size - m_position);
    if (length <= 0)
        return 0;
    int count = 0;
    if (m_decrypter != &theNullDecrypter && m_decrypter->IsActive()) {
        std::memcpy(buffer, m_cache.constData() + m_position, size_t(length));
        count = length;
    } else {
        if (m_source->Seek(FromBegin, m_offset + m_position) != m_offset + m_position)
            return 0;
        count = m_source->Read(buffer, length);
        if (count > 0 && m_decrypter != &theNullDecrypter)
            m_decrypter->Decrypt(static_cast<char *>(buffer), count);
    }
    if (count > 0)
        m_position += count;
    return count;
}

int CVMStream::Seek(int origin, int offset) {
    qint64 target = m_position;
    if (origin == FromCurrent)
        target = qint64(m_position) + offset;
    else if (origin == FromBegin)
        target = offset;
    else if (origin == FromEnd)
        target = qint64(m_size) + offset;
    m_position = int(std::clamp<qint64>(target, 0, m_size));
    return m_position;
}

int CVMStream::Write(const void *, int) { return -1; }
