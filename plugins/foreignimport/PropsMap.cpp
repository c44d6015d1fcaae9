#include "plugins/foreignimport/PropsMap.h"

#include <QtEndian>

#include <algorithm>
#include <exception>

namespace {

qint64 roundedUpToEven(qint64 value) { return (value + 1) & ~qint64(1); }

}  // namespace

CVPropsMap::CVPropsMap(CVIStream *source, CVMPDecrypter *decrypter)
    : CVMStream(source, 0, source && source->IsOpen() ? source->Size() : 0, decrypter) {}

bool CVPropsMap::Load(bool expectTag) {
    m_values.clear();
    m_idKeys.clear();
    m_ids.clear();
    if (!IsOpen())
        return false;
    try {
        const qint64 size = Size();
        Seek(FromBegin, 0);
        if (expectTag) {
            unsigned int tag = 0;
            *this >> tag;
            if (tag == Tag) {
                int unused = 0;
                *this >> unused;
            } else {
                Seek(FromBegin, 0);
            }
        }
        unsigned int unused32 = 0;
        unsigned short count = 0, unused16 = 0;
        *this >> unused32 >> unused32 >> unused32 >> count >> unused16;
        qint64 position = Tell();
        std::vector<int> deferred;
        std::set<Key> placeholders;
        const auto window = [this](qint64 offset, qint64 length) {
            return CVMStream(this, int(std::min<qint64>(offset, Size())), int(std::clamp<qint64>(length, 0, Size())));
        };
        for (int read = 0; read < count && position < size; ++read) {
            unsigned char header[12];
            // An entry header cut off by the end of the stream ends the entries.
            if (Read(header, 12) != 12)
                break;
            const quint32 valueSize = qFromLittleEndian<quint32>(header);
            const quint16 id = qFromLittleEndian<quint16>(header + 4);
            const quint8 kind = header[6];
            const quint8 subKind = header[7];
            const quint16 shortSize = qFromLittleEndian<quint16>(header + 8);
            const quint16 mode = qFromLittleEndian<quint16>(header + 10);
            const qint64 length = (kind != 0 && kind != 0x40 && shortSize != 0) ? shortSize : valueSize;
            const Key key(id + kind * 0x10000u + subKind * 0x1000000u, shortSize + mode * 0x10000u);
            const qint64 after = position + 12;
            if ((kind == 0x10 && subKind == 0 && shortSize == 0 && mode == 0) || (kind == 0x40 && subKind == 0) ||
                (kind != 0 && kind != 0x40) || (kind == 0 && shortSize != 0)) {
                // Values reachable by key only, padded to an even length.
                const qint64 padded = roundedUpToEven(length);
                m_values.emplace(key, window(after, std::min(padded, size - after)));
                position = after + padded;
            } else if (mode == 1) {
                // A placeholder whose value follows the entries as a length-prefixed block.
                if (m_values.emplace(key, window(after, std::min<qint64>(4, size - after))).second)
                    placeholders.insert(key);
                m_idKeys.emplace(id, key);
                deferred.push_back(id);
                position = after + 4;
            } else {
                const qint64 available = std::min(length, size - after);
                if (available != 0) {
                    if (kind == 0x40)
                        m_idKeys.erase(id);
                    m_values.emplace(key, window(after, available));
                    m_idKeys.emplace(id, key);
                }
                position = roundedUpToEven(after + length);
                if (position >= size)
                    break;
            }
            Seek(FromBegin, int(std::min(position, size)));
        }

        // Deferred blocks, in ascending id order of the placeholders.
        std::size_t next = 0;
        for (const auto &[id, key] : m_idKeys) {
            if (position < size && next < deferred.size() && id == deferred[next]) {
                Seek(FromBegin, int(position));
                int length = 0;
                *this >> length;
                const qint64 blockLength = std::clamp<qint64>(length, 0, size - (position + 4));
                if (placeholders.count(key))
                    m_values[key] = window(position + 4, blockLength);
                position += blockLength + 4;
                ++next;
            }
            m_ids.push_back(id);
        }
    } catch (const std::exception &) {
        return false;
    }
    return true;
}

CVIStream *CVPropsMap::GetItem(Key key) {
    const auto found = m_values.find(key);
    if (found == m_values.end())
        return &theNullStream;
    found->second.Seek(FromBegin, 0);
    return &found->second;
}

CVIStream *CVPropsMap::GetItem(int id) {
    const auto found = m_idKeys.find(id);
    return found == m_idKeys.end() ? &theNullStream : GetItem(found->second);
}

std::vector<CVPropsMap::Key> CVPropsMap::Keys() const {
    std::vector<Key> keys;
    keys.reserve(m_values.size());
    for (const auto &entry : m_values)
        keys.push_back(entry.first);
    return keys;
}
