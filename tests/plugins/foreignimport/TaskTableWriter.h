#pragma once
// A format-12 task table ("   112/TBkndTask") for tests and benchmarks: rows with their fixed
// record (written as given, cut to its size), meta flags and variable values.

#include "CompoundWriter.h"
#include "TableWriter.h"

#include <QString>

#include <map>
#include <vector>

namespace kvt::test {

struct TaskRow {
    qint32 key;
    qint32 id;
    qint32 parent = 0;
    quint32 metaFlags = 0;     // 32-bit word at offset 8 of FixedMeta
    quint8 skip = 0;           // byte 0 of FixedMeta; bit 0x02: deleted
    quint32 customFlags = 0;   // 32-bit word at offset 37 of FixedMeta
    int recordSize = 240;
    std::map<int, QByteArray> fixed{};     // extra bytes of the fixed record by offset
    std::map<qint16, QByteArray> values{}; // variable values by field id
};

inline QByteArray int16Bytes(qint16 v) {
    QByteArray b;
    appendInt16(b, v);
    return b;
}
inline QByteArray int32Bytes(qint32 v) {
    QByteArray b;
    appendInt32(b, v);
    return b;
}

// The task table of format 12, or of format 9 ("   19", its VarMeta layout).
inline void addTaskTable(CompoundWriter &writer, const std::vector<TaskRow> &rows, int version = 12) {
    QByteArray fixed, var, meta;
    std::vector<VarItem> items;
    for (const TaskRow &row : rows) {
        QByteArray metaItem(47, '\0');
        metaItem[0] = char(row.skip);
        qToLittleEndian<qint32>(qint32(fixed.size()), metaItem.data() + 4);
        qToLittleEndian<quint32>(row.metaFlags, metaItem.data() + 8);
        qToLittleEndian<quint32>(row.customFlags, metaItem.data() + 37);
        meta += metaItem;
        QByteArray record(std::max(row.recordSize, 240), '\0');
        qToLittleEndian<qint32>(row.key, record.data());
        qToLittleEndian<qint32>(row.id, record.data() + 4);
        qToLittleEndian<qint32>(row.parent, record.data() + 36);
        for (const auto &[at, bytes] : row.fixed)
            record.replace(at, bytes.size(), bytes);
        fixed += record.left(row.recordSize);
        for (const auto &[field, value] : row.values) {
            items.push_back({row.key, qint32(var.size()), field});
            appendInt32(var, qint32(value.size()));
            var += value;
        }
    }
    const QString table = version == 9 ? QStringLiteral("   19/TBkndTask/") : QStringLiteral("   112/TBkndTask/");
    writer.addStream(table + QStringLiteral("Var2Data"), var);
    writer.addStream(table + QStringLiteral("FixedMeta"), fixedMeta(qint32(rows.size()), meta));
    writer.addStream(table + QStringLiteral("FixedData"), fixed);
    writer.addStream(table + QStringLiteral("Props"), propsStream({}, true));
    writer.addStream(table + QStringLiteral("VarMeta"), version == 9 ? varMeta9(items) : varMeta12(items));
}

struct LinkRow {
    qint32 from;
    qint32 to;
    qint16 type = 1;
    qint16 lagUnit = 7;
    qint32 lag = 0;   // tenths of a minute
    qint32 live = 0;  // first word of the meta item: 0 for a live row
};

// The link table ("TBkndCons") of a storage ("   112" or "   19"). The records are written in
// reverse order so that they are found by their offsets, not by their position.
inline void addLinkTable(CompoundWriter &writer, const std::vector<LinkRow> &links,
                         const QString &storage = QStringLiteral("   112")) {
    QByteArray meta, data;
    std::vector<qint32> offsets(links.size());
    for (std::size_t i = links.size(); i-- > 0;) {
        offsets[i] = qint32(data.size());
        QByteArray record(20, '\0');
        qToLittleEndian<qint32>(links[i].from, record.data() + 4);
        qToLittleEndian<qint32>(links[i].to, record.data() + 8);
        qToLittleEndian<qint16>(links[i].type, record.data() + 12);
        qToLittleEndian<qint16>(links[i].lagUnit, record.data() + 14);
        qToLittleEndian<qint32>(links[i].lag, record.data() + 16);
        data += record;
    }
    for (std::size_t i = 0; i < links.size(); ++i) {
        QByteArray item(10, '\0');
        qToLittleEndian<qint32>(links[i].live, item.data());
        qToLittleEndian<qint32>(offsets[i], item.data() + 4);
        meta += item;
    }
    writer.addStream(storage + QStringLiteral("/TBkndCons/FixedMeta"), fixedMeta(qint32(links.size()), meta));
    writer.addStream(storage + QStringLiteral("/TBkndCons/FixedData"), data);
}

}  // namespace kvt::test
