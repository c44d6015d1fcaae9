#pragma once
// The variable-length values of a table ("Var2Data"): at every offset its VarMeta map lists, a
// 32-bit length (passed through the decrypter) and that many bytes, kept as a window.

#include "plugins/foreignimport/Decrypter.h"
#include "plugins/foreignimport/MemoryStream.h"

#include <vector>

class CVVMetaMap;

class CVVDataMap {
public:
    // The meta map is not owned and must outlive this map.
    explicit CVVDataMap(CVVMetaMap *meta) : m_meta(meta) {}

    // False when the stream is not open. A length that cannot be read throws CVIOException;
    // a negative length reads as 0, and a value is cut to the stream.
    bool Load(CVIStream *stream, CVMPDecrypter *decrypter);
    // The value at exactly offset, positioned at its start; theNullStream when none.
    CVIStream *GetItem(int offset);
    // The value of a row's field; theNullStream when absent.
    CVIStream *GetItem(int uniqueId, int fieldType);
    // The field types a row has values for, ascending.
    void GetFieldTypes(int uniqueId, std::vector<int> &types) const;

private:
    CVVMetaMap *m_meta;                  // not owned
    std::vector<int> m_offsets;          // ascending, each once
    std::vector<CVMStream> m_values;     // the value window at each of m_offsets
};
