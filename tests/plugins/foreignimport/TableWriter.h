#pragma once
// Builders of table storage streams for tests and fuzz seeds: FixedMeta, format-12 VarMeta,
// Var2Data and property streams, each from a plain description.

#include <QByteArray>
#include <QtEndian>

#include <optional>
#include <vector>

namespace kvt::test {

inline void appendInt32(QByteArray &bytes, qint32 value) {
    char raw[4];
    qToLittleEndian<qint32>(value, raw);
    bytes.append(raw, 4);
}

inline void appendInt16(QByteArray &bytes, qint16 value) {
    char raw[2];
    qToLittleEndian<qint16>(value, raw);
    bytes.append(raw, 2);
}

// A FixedMeta stream: header with count, then the item bytes as given.
inline QByteArray fixedMeta(qint32 count, const QByteArray &items) {
    QByteArray bytes;
    appendInt32(bytes, qint32(0xFADFADBA));
    appendInt32(bytes, 0);
    appendInt32(bytes, count);
    appendInt32(bytes, 7);
    return bytes + items;
}

// FixedMeta items of itemSize bytes whose second 32-bit value is each offset.
inline QByteArray fixedMetaForOffsets(const std::vector<qint32> &offsets, int itemSize = 8) {
    QByteArray items;
    for (qint32 offset : offsets) {
        QByteArray item;
        appendInt32(item, 1);
        appendInt32(item, offset);
        item.append(QByteArray(itemSize - 8, '\0'));
        items += item;
    }
    return fixedMeta(qint32(offsets.size()), items);
}

struct VarItem {
    qint32 uniqueId;
    qint32 offset;
    qint16 fieldType;
};

// A format-12 VarMeta stream; count, when given, replaces the item count in the header.
inline QByteArray varMeta12(const std::vector<VarItem> &items, std::optional<qint32> count = {}) {
    QByteArray bytes;
    appendInt32(bytes, qint32(0xFADFADBA));
    appendInt32(bytes, 0);
    appendInt32(bytes, count.value_or(qint32(items.size())));
    appendInt32(bytes, 0);
    appendInt32(bytes, 0);
    appendInt32(bytes, 0);
    for (const VarItem &item : items) {
        appendInt32(bytes, item.uniqueId);
        appendInt32(bytes, item.offset);
        appendInt16(bytes, item.fieldType);
        appendInt16(bytes, 0);
    }
    return bytes;
}

struct PropEntry {
    quint32 valueSize;
    quint16 id;
    quint8 kind;
    quint8 subKind;
    quint16 shortSize;
    quint16 mode;
    QByteArray value; // written as given (callers pad)
};

// A property stream: optional tag, the 16-byte header with the entry count, the entries, then
// the deferred blocks as given.
inline QByteArray propsStream(const std::vector<PropEntry> &entries, bool tag, const QByteArray &tail = {}) {
    QByteArray bytes;
    if (tag) {
        appendInt32(bytes, 0x47424742);
        appendInt32(bytes, 3);
    }
    appendInt32(bytes, 0x11);
    appendInt32(bytes, 0x22);
    appendInt32(bytes, 0x33);
    appendInt16(bytes, qint16(entries.size()));
    appendInt16(bytes, 0);
    for (const PropEntry &entry : entries) {
        appendInt32(bytes, qint32(entry.valueSize));
        appendInt16(bytes, qint16(entry.id));
        bytes.append(char(entry.kind));
        bytes.append(char(entry.subKind));
        appendInt16(bytes, qint16(entry.shortSize));
        appendInt16(bytes, qint16(entry.mode));
        bytes += entry.value;
    }
    return bytes + tail;
}

}  // namespace kvt::test
