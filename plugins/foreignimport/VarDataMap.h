#pragma once
// The variable-length values of a table ("Var2Data"): at every offset its VarMeta map lists, a
// 32-bit length (passed through the decrypter) and that many bytes, kept as a window. A length
// that reaches into the next value or past the stream is cut there and counted.

#include "plugins/foreignimport/Decrypter.h"
#include "plugins/foreignimport/MemoryStream.h"

#include <vector>

class CVVMetaMap;

class CVVDataMap {
public:
    // The meta map is not owned and must outlive this map.
    explicit CVVDataMap(CVVMetaMap *meta) : m_meta(meta) {}

    // False when the stream is not open. A length that cannot be read throws CVIOException;
    // a negative length reads as 0.
    bool Load(CVIStream *stream, CVMPDecrypter *decrypter);
    // The value at exactly offset, positioned at its start; theNullStream when none.
    CVIStream *GetItem(int offset);
    // The value of a row's field; theNullStream when absent.
    CVIStream *GetItem(int uniqueId, int fieldType);
    // The field types a row has values for, ascending.
    void GetFieldTypes(int uniqueId, std::vector<int> &types) const;
    // Values whose stored length contradicts the offsets: it reached into the next value or past
    // the end of the stream (a damaged stream) and was cut there.
    int ContradictingLengths() const { return m_contradicting; }

private:
    CVVMetaMap *m_meta;                  // not owned
    std::vector<int> m_offsets;          // ascending, each once
    std::vector<CVMStream> m_values;     // the value window at each of m_offsets
    int m_contradicting = 0;
};
