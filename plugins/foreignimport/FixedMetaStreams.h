#pragma once
// The "FixedMeta" stream of a table: after a 16-byte header (magic 0xFADFADBA, a value, the item
// count, a value) the items, all of one size. The size is (stream size - 16) / count, or, with a
// hint from the table reader, the smallest size from the hint up that divides the item area.

#include "plugins/foreignimport/FixStreams.h"

class CVFMetaStreams : public CVFixStreams {
public:
    static constexpr quint32 Magic = 0xFADFADBA;

    // False when the stream is not open or has no magic, when the count is negative, when no item
    // size fits, or when the items would pass the stream's end; Error() names the stream then.
    // A stream that ends inside its header throws CVIOException.
    bool Load(CVIStream *stream, int itemSizeHint, const QString &name = QStringLiteral("FixedMeta"));

    // The item size of the last Load.
    int ItemSize() const { return m_itemSize; }
    // The value at offset 12 of the header.
    int Reserved() const { return m_reserved; }

private:
    int m_itemSize = 0; // bytes per item
    int m_reserved = 0; // header value at offset 12
};
