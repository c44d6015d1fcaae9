#pragma once
// Builders of table storage streams for tests and fuzz seeds: FixedMeta, format-12 VarMeta,
// Var2Data and property streams, each from a plain description.

#include <QByteArray>
#include <QtEndian>

#include <QString>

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

// A format-9 VarMeta stream: the same header, items of 8 bytes (unique id in 24 bits, the field
// type in a byte, the offset).
inline QByteArray varMeta9(const std::vector<VarItem> &items) {
    QByteArray bytes;
    for (qint32 v : {qint32(0xFADFADBA), 0, qint32(items.size()), 0, 0, 0})
        appendInt32(bytes, v);
    for (const VarItem &item : items) {
        appendInt16(bytes, qint16(item.uniqueId & 0xFFFF));
        bytes.append(char((item.uniqueId >> 16) & 0xFF));
        bytes.append(char(item.fieldType));
        appendInt32(bytes, item.offset);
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


inline QByteArray doubleBytes(double v) {
    QByteArray bytes(8, '\0');
    qToLittleEndian(v, bytes.data());
    return bytes;
}

// A serialized file moniker: the ANSI path and, when not empty, the wide path after its block.
inline QByteArray fileMoniker(const QByteArray &ansi, const QString &widePath) {
    static const char clsid[16] = {3, 3, 0, 0, 0, 0, 0, 0, char(0xC0), 0, 0, 0, 0, 0, 0, 0x46};
    QByteArray bytes(clsid, 16);
    appendInt16(bytes, 0);
    appendInt32(bytes, qint32(ansi.size() + 1));
    bytes += ansi + '\0';
    QByteArray block(32, '\0');
    const int a = int(widePath.size() * 2);
    block[2] = char(0xAD);
    block[3] = char(0xDE);
    qToLittleEndian<qint32>(a + 6, block.data() + 24);
    qToLittleEndian<qint32>(a, block.data() + 28);
    bytes += block + QByteArray(2, '\0');
    return bytes + QByteArray(reinterpret_cast<const char *>(widePath.utf16()), a);
}

// Property 162 of inserted projects: each gets the entries (slot, value) given; links are placed
// after the entries and their slot-7 offsets filled in.
struct Inserted {
    int index;
    QByteArray link;          // empty: no slot 7
    std::optional<qint32> id; // slot 4
    std::vector<qint32> furtherIds;
};

inline QByteArray property162(const std::vector<Inserted> &projects) {
    std::vector<std::pair<quint16, quint32>> entries; // key, value
    QByteArray tail;
    const int entryCount = int(projects.size()) * 3;
    const int tailAt = 8 + 4 * entryCount;
    for (const Inserted &p : projects) {
        const auto slot = [&](int s, quint32 value) {
            entries.emplace_back(quint16((p.index << 6) | (s << 3) | ((value >> 16) & 7)), value & 0xFFFF);
        };
        if (!p.furtherIds.empty()) {
            slot(3, quint32(tailAt + tail.size()));
            for (qint32 id : p.furtherIds)
                appendInt32(tail, id);
        } else {
            slot(3, 0);
        }
        if (p.id) {
            slot(4, quint32(tailAt + tail.size()));
            appendInt32(tail, *p.id);
        } else {
            slot(4, 0);
        }
        if (!p.link.isEmpty()) {
            slot(7, quint32(tailAt + tail.size()));
            tail += p.link;
        } else {
            slot(0, 1);
        }
    }
    QByteArray bytes;
    appendInt32(bytes, 0);
    appendInt32(bytes, qint32(entries.size()));
    for (const auto &[key, value] : entries) {
        appendInt16(bytes, qint16(value));
        appendInt16(bytes, qint16(key));
    }
    return bytes + tail;
}

// A criteria property of one field: flag word, then the criteria bytes `gap` bytes after the
// 36-byte head.
inline QByteArray criteriaProperty(quint32 fieldId, int flags, const QByteArray &criteria, int gap = 0) {
    QByteArray bytes;
    appendInt32(bytes, 0);
    appendInt32(bytes, 1);
    appendInt32(bytes, qint32(fieldId));
    appendInt32(bytes, 16);
    appendInt32(bytes, flags);
    bytes += QByteArray(32 + gap, '\0');
    return bytes + criteria;
}

inline QByteArray numberCriterion(int image, int code, double a, std::optional<double> b = {}) {
    QByteArray bytes;
    appendInt32(bytes, image);
    appendInt32(bytes, code);
    appendInt32(bytes, 1);
    appendInt16(bytes, 0);
    bytes += doubleBytes(a);
    if (b) {
        appendInt32(bytes, 1);
        appendInt16(bytes, 0);
        bytes += doubleBytes(*b);
    }
    return bytes;
}

}  // namespace kvt::test
