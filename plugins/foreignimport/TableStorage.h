#pragma once
// The four streams of one table storage ("VarMeta", "Var2Data", "FixedMeta", "FixedData") loaded
// together, for the table readers: the variable values by (row unique id, field type) and the
// fixed rows by index.

#include "plugins/foreignimport/FixedDataStreams.h"
#include "plugins/foreignimport/FixedMetaStreams.h"
#include "plugins/foreignimport/VarDataMap.h"
#include "plugins/foreignimport/VarMetaMap.h"

#include <QString>

#include <memory>

class CompoundEntry;
class CVMPDecrypter;
class CVMPProtection;

class CTableStorage {
public:
    // Finds `storage`/`table` below the root and loads the streams in the order VarMeta,
    // Var2Data, FixedMeta (with the item-size hint), FixedData; the VarMeta layout is that of the
    // format version (9 or 12). False when a storage or stream is missing or does not load.
    bool Open(CompoundEntry &root, const QString &storage, const QString &table, int version,
              CVMPProtection &protection, int fixedItemSizeHint);
    // Why the last Open failed, naming the stream, in words.
    const QString &Error() const { return m_error; }
    // Also loads "Fixed2Meta" with its hint; false when it is missing or does not load.
    bool OpenSecondMeta(int itemSizeHint);
    // Also loads "Fixed2Meta" (its item size from its length) and the rows of "Fixed2Data" it
    // cuts, row i beside row i of the fixed data; false when either is missing or does not load.
    bool OpenSecondRows(CVMPDecrypter *decrypter);
    // The table's own stream of that name, or null.
    CVIStream *Stream(const QString &name);

    CVVDataMap &Values() { return *m_values; }
    // The unique ids and value offsets of the rows, in ascending id order.
    CVVMetaMap &MetaMap() { return *m_meta; }
    CVFDataStreams &Rows() { return m_rows; }
    CVFMetaStreams &Meta() { return m_fixedMeta; }
    CVFMetaStreams &SecondMeta() { return m_secondMeta; }
    CVFDataStreams &SecondRows() { return m_secondRows; }
    // The value of a row's field, positioned at its start; theNullStream when absent.
    CVIStream *Value(int uniqueId, int fieldType) { return m_values->GetItem(uniqueId, fieldType); }

private:
    std::unique_ptr<CVVMetaMap> m_meta;
    std::unique_ptr<CVVDataMap> m_values;
    CompoundEntry *m_table = nullptr;
    CVFMetaStreams m_fixedMeta;
    CVFMetaStreams m_secondMeta;
    CVFDataStreams m_rows;
    CVFDataStreams m_secondRows;
    QString m_error;
};
