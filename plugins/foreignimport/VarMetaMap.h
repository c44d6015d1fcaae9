#pragma once
// The index of a table's variable-length values ("VarMeta"): (row unique id, field type) -> offset
// of the value in "Var2Data", the list of all offsets in file order and the unique ids in
// ascending order. The item layout differs between format versions; each has its own Load.

#include "plugins/foreignimport/InputStream.h"

#include <QString>

#include <functional>
#include <vector>

class CVVMetaMap {
public:
    static constexpr quint32 Magic = 0xFADFADBA;

    virtual ~CVVMetaMap() = default;
    // Reads the stream; false (with Error()) when it is not open, has no magic, or its count does
    // not fit the stream. A stream that ends inside its header throws CVIOException.
    virtual bool Load(CVIStream *stream) = 0;

    // The offset of a pair's value; the first item of a pair wins. -1 when absent.
    int GetOffset(int uniqueId, int fieldType) const;
    // The field types a row has values for, ascending; empty for a row without values.
    void GetFieldTypes(int uniqueId, std::vector<int> &types) const;
    // The index-th unique id in ascending order; -1 out of range.
    int GetUniqueId(int index) const;
    int GetUniqueIdCount() const { return int(m_uniqueIds.size()); }
    // Every item's offset in file order, repeats included.
    const std::vector<int> &GetOffsets() const { return m_offsets; }
    const QString &Error() const { return m_error; }
    // Gives every item the field type `renumber` makes of its own; where two items of a row then
    // share a type, the one that had the lower type wins.
    void RenumberFieldTypes(const std::function<int(int)> &renumber);

protected:
    struct Item {
        int uniqueId;
        int fieldType;
        int offset;
    };
    // Starts a load: checks the stream and reads the 24-byte header; the item count, or -1 (with
    // Error()) when the stream cannot hold itemSize-byte items of that count.
    int readHeader(CVIStream *stream, int itemSize);
    // Indexes the items read, in file order.
    void index(std::vector<Item> items);
    // A whole load: the header, then count items of itemSize bytes each turned into an Item by
    // decode, then the index. False (with Error()) when the header is refused.
    bool loadItems(CVIStream *stream, int itemSize, const std::function<Item(const char *)> &decode);
    bool fail(const QString &reason);

private:
    std::vector<Item> m_items;      // sorted by (unique id, field type), first of each pair kept
    std::vector<int> m_offsets;     // every offset in file order
    std::vector<int> m_uniqueIds;   // ascending, each once
    QString m_error;                // why the last Load failed
};
