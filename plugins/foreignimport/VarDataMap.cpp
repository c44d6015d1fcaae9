#include "plugins/foreignimport/VarDataMap.h"

#include "plugins/foreignimport/IoException.h"
#include "plugins/foreignimport/VarMetaMap.h"

#include <QtEndian>

#include <algorithm>

bool CVVDataMap::Load(CVIStream *stream, CVMPDecrypter *decrypter) {
    m_offsets.clear();
    m_values.clear();
    m_contradicting = 0;
    if (!stream || !stream->IsOpen() || !m_meta)
        return false;
    if (!decrypter)
        decrypter = &theNullDecrypter;
    // Every item of one offset names the same value: each offset is read once.
    m_offsets = m_meta->GetOffsets();
    std::sort(m_offsets.begin(), m_offsets.end());
    m_offsets.erase(std::unique(m_offsets.begin(), m_offsets.end()), m_offsets.end());
    m_offsets.erase(m_offsets.begin(), std::lower_bound(m_offsets.begin(), m_offsets.end(), 0));
    m_values.reserve(m_offsets.size());
    const qint64 size = stream->Size();
    for (std::size_t i = 0; i < m_offsets.size(); ++i) {
        const int offset = m_offsets[i];
        stream->Seek(CVIStream::FromBegin, offset);
        char bytes[4];
        if (stream->Read(bytes, 4) != 4) {
            m_offsets.clear();
            m_values.clear();
            throw CVIOException(CVIOException::ReadError, "CVIStream>>int");
        }
        decrypter->Decrypt(bytes, 4);
        int length = std::max(qFromLittleEndian<qint32>(bytes), 0);
        // A value never reaches into the next one or past the stream: a longer one is cut there.
        const qint64 limit = i + 1 < m_offsets.size() ? std::min<qint64>(m_offsets[i + 1], size) : size;
        if (qint64(offset) + 4 + length > limit) {
            ++m_contradicting;
            length = int(std::max<qint64>(limit - offset - 4, 0));
        }
        m_values.emplace_back(stream, offset + 4, length, decrypter);
    }
    return true;
}

CVIStream *CVVDataMap::GetItem(int offset) {
    const auto found = std::lower_bound(m_offsets.begin(), m_offsets.end(), offset);
    if (found == m_offsets.end() || *found != offset)
        return &theNullStream;
    CVMStream &value = m_values[std::size_t(found - m_offsets.begin())];
    value.Seek(CVIStream::FromBegin, 0);
    return &value;
}

CVIStream *CVVDataMap::GetItem(int uniqueId, int fieldType) {
    return m_meta ? GetItem(m_meta->GetOffset(uniqueId, fieldType)) : &theNullStream;
}

void CVVDataMap::GetFieldTypes(int uniqueId, std::vector<int> &types) const {
    if (m_meta)
        m_meta->GetFieldTypes(uniqueId, types);
    else
        types.clear();
}
