#pragma once
// A property stream ("Props", "Props9", "Props12"): entries of a 12-byte header and a value,
// found by their 8-byte key and, for some kinds, by their 16-bit id. The map is itself a window
// over the whole stream, decrypted once where the decrypter is active; the values are windows
// inside it.

#include "plugins/foreignimport/MemoryStream.h"

#include <map>
#include <set>
#include <utility>
#include <vector>

class CVPropsMap : public CVMStream {
public:
    // The optional tag in front of a table's property stream.
    static constexpr quint32 Tag = 0x47424742;
    // An entry's key: id + kind << 16 + sub-kind << 24, and short size + mode << 16.
    using Key = std::pair<quint32, quint32>;

    // The source is not owned; a null decrypter pointer means theNullDecrypter.
    CVPropsMap(CVIStream *source, CVMPDecrypter *decrypter);
    CVPropsMap(const CVPropsMap &) = delete;
    CVPropsMap &operator=(const CVPropsMap &) = delete;

    // Parses the stream; expectTag lets a leading tag (and the value after it) be skipped. False
    // when the stream is not open or a header or deferred length cannot be read.
    bool Load(bool expectTag);
    // The value of a key, positioned at its start; theNullStream when absent.
    CVIStream *GetItem(Key key);
    CVIStream *GetItem(quint32 first, quint32 second) { return GetItem(Key(first, second)); }
    // The value of a property id; theNullStream when absent.
    CVIStream *GetItem(int id);

    // Every key, in ascending order, and every id.
    std::vector<Key> Keys() const;
    const std::vector<int> &Ids() const { return m_ids; }

private:
    std::map<Key, CVMStream> m_values; // key -> value window over this map
    std::map<int, Key> m_idKeys;       // property id -> key of its value
    std::vector<int> m_ids;            // ids of m_idKeys, ascending
};
