#pragma once
// The "FixedData" stream of a table: the rows' records, each starting at the offset its FixedMeta
// item names (the second 32-bit value of the item) and reaching to the next higher named offset or
// to the stream's end. Offsets past the stream or negative make no row, so row numbers need not
// equal meta item numbers: FindOffset leads from an offset to its row.

#include "plugins/foreignimport/Decrypter.h"
#include "plugins/foreignimport/FixStreams.h"

#include <utility>
#include <vector>

class CVFMetaStreams;

class CVFDataStreams : public CVFixStreams {
public:
    // False when the stream is not open or a meta item is shorter than 8 bytes.
    bool Load(CVFMetaStreams *meta, CVIStream *data, CVMPDecrypter *decrypter,
              const QString &name = QStringLiteral("FixedData"));
    // The row that starts at offset (the first one made there); -1 when none.
    int FindOffset(int offset) const;

private:
    std::vector<std::pair<int, int>> m_starts; // ascending start offsets, each with its first row
};
