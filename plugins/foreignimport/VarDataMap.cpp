#include "plugins/foreignimport/VarDataMap.h"

#include "plugins/foreignimport/IoException.h"
#include "plugins/foreignimport/VarMetaMap.h"

#include <QtEndian>

#include <algorithm>

bool CVVDataMap::Load(CVIStream *stream, CVMPDecrypter *decrypter) {
    m_values.clear();
    if (!stream || !stream->IsOpen() || !m_meta)
        return false;
    if (!decrypter)
        decrypter = &theNullDecrypter;
    for (int offset : m_meta->GetOffsets()) {
        if (offset < 0 || m_values.count(offset))
            continue;
        stream->Seek(CVIStream::FromBegin, offset);
        char bytes[4];
        if (stream->Read(bytes, 4) != 4)
            throw CVIOException(CVIOException::ReadError, "CVIStream>>int");
        decrypter->Decrypt(bytes, 4);
        const int length = std::max(qFromLittleEndian<qint32>(bytes), 0);
        m_values.emplace(offset, CVMStream(stream, offset + 4, length, decrypter));
    }
    return true;
}

CVIStream *CVVDataMap::GetItem(int offset) {
    const auto found = m_values.find(offset);
    if (found == m_values.end())
        return &theNullStream;
    found->second.Seek(CVIStream::FromBegin, 0);
    return &found->second;
}

CVIStream *CVVDataMap::GetItem(int uniqueId, int fieldType) {
    return m_meta ? GetItem(m_meta->GetOffset(uniqueId, fieldType)) : &theNullStream;
}
