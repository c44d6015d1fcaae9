#pragma once
// The view definitions of a file ("CTable", "CFilter", "CGrouping" below "   212" or "   29") for
// tests: definitions with their fixed record (id, name, the grouping kind), meta byte and values.

#include "CompoundWriter.h"
#include "TableWriter.h"

#include <algorithm>
#include <optional>

#include <QString>
#include <QtEndian>

#include <map>
#include <vector>

namespace kvt::test {

struct ViewRow {
    qint32 key;
    QString name;
    qint16 kind = 0;               // offset 108: 0 a task grouping
    quint8 menuByte = 0x08;        // byte 8 of FixedMeta; 0x08 show in menu
    int recordSize = 110;
    int metaSize = 9;
    std::map<qint16, QByteArray> values{};
};

inline QByteArray viewText(const QString &text) {
    return QByteArray(reinterpret_cast<const char *>(text.utf16()), int(text.size() * 2)) + QByteArray(2, '\0');
}

struct ViewColumn {
    quint32 field;
    quint8 width = 10;
    quint16 titleAlign = 0;
    quint16 dataAlign = 0;
    QString title = {};
};

// A table definition: head, the column entries, then the titles they point at. The stored count
// is the columns less one unless given.
inline QByteArray tableDefinition(qint32 uid, quint8 rowHeight, const std::vector<ViewColumn> &columns,
                                  std::optional<quint16> storedCount = {}) {
    QByteArray head, titles;
    appendInt32(head, uid);
    appendInt16(head, qint16(storedCount ? *storedCount : quint16(columns.size() - 1)));
    head.append(char(rowHeight));
    head.append('\0');
    const int titlesAt = 8 + 12 * int(columns.size());
    for (const ViewColumn &c : columns) {
        QByteArray entry(12, '\0');
        qToLittleEndian<quint32>(c.field, entry.data());
        entry[4] = char(c.width);
        if (!c.title.isEmpty()) {
            qToLittleEndian<quint16>(quint16(titlesAt + titles.size()), entry.data() + 6);
            titles += viewText(c.title);
        }
        qToLittleEndian<quint16>(c.titleAlign, entry.data() + 8);
        qToLittleEndian<quint16>(c.dataAlign, entry.data() + 10);
        head += entry;
    }
    return head + titles;
}

inline QByteArray filterDefinition(quint32 flags, const QString &kind) {
    QByteArray bytes(20, '\0');
    qToLittleEndian<quint32>(flags, bytes.data());
    qToLittleEndian<qint32>(20, bytes.data() + 16);
    return bytes + viewText(kind);
}

struct GroupCriterionEntry {
    quint32 field;
    quint8 ascending = 1;
    quint8 assignment = 0;
    quint8 color = 0;
    quint8 pattern = 0;
    qint16 index = 0;
};

// A grouping definition; size, when given, cuts or pads the value to that many bytes.
inline QByteArray groupingDefinition(quint8 summary, qint8 count, quint8 assignments,
                                     const std::vector<GroupCriterionEntry> &criteria, int size = -1) {
    QByteArray bytes(8, '\0');
    bytes[4] = char(summary);
    bytes[6] = char(count);
    bytes[7] = char(assignments);
    for (const GroupCriterionEntry &c : criteria) {
        QByteArray entry(48, '\0');
        qToLittleEndian<quint32>(c.field, entry.data());
        entry[4] = char(c.ascending);
        entry[5] = char(c.assignment);
        entry[12] = char(c.color);
        entry[13] = char(c.pattern);
        qToLittleEndian<qint16>(c.index, entry.data() + 14);
        bytes += entry;
    }
    if (size >= 0)
        bytes = bytes.leftJustified(size, '\0', true);
    return bytes;
}

// The streams of one view storage table ("CTable", "CFilter" or "CGrouping") by path.
inline std::map<QString, QByteArray> viewTableStreams(const QString &name, const std::vector<ViewRow> &rows,
                                                      int version = 12) {
    QByteArray fixed, var, meta;
    std::vector<VarItem> items;
    for (const ViewRow &row : rows) {
        QByteArray metaItem(std::max(row.metaSize, 9), '\0');
        qToLittleEndian<qint32>(qint32(fixed.size()), metaItem.data() + 4);
        metaItem[8] = char(row.menuByte);
        meta += metaItem.left(row.metaSize);
        QByteArray record(std::max(row.recordSize, 110), '\0');
        qToLittleEndian<qint32>(row.key, record.data());
        const QByteArray title = viewText(row.name);
        record.replace(4, std::min<int>(int(title.size()), 104), title.left(104));
        qToLittleEndian<qint16>(row.kind, record.data() + 108);
        fixed += record.left(row.recordSize);
        for (const auto &[field, value] : row.values) {
            items.push_back({row.key, qint32(var.size()), field});
            appendInt32(var, qint32(value.size()));
            var += value;
        }
    }
    const QString table = (version == 9 ? QStringLiteral("   29/") : QStringLiteral("   212/")) + name + QLatin1Char('/');
    return {{table + QStringLiteral("Var2Data"), var},
            {table + QStringLiteral("FixedMeta"), fixedMeta(qint32(rows.size()), meta)},
            {table + QStringLiteral("FixedData"), fixed},
            {table + QStringLiteral("VarMeta"), version == 9 ? varMeta9(items) : varMeta12(items)}};
}

inline void addViewTable(CompoundWriter &writer, const QString &name, const std::vector<ViewRow> &rows,
                         int version = 12) {
    for (const auto &[path, bytes] : viewTableStreams(name, rows, version))
        writer.addStream(path, bytes);
}

// The three view tables with no definitions, as a file that keeps none has them.
inline void addEmptyViewTables(CompoundWriter &writer, int version = 12) {
    for (const char *name : {"CTable", "CFilter", "CGrouping"})
        addViewTable(writer, QString::fromLatin1(name), {}, version);
}

}  // namespace kvt::test
