#pragma once
// A format-12 resource table ("   112/TBkndRsc") for tests and benchmarks: rows with their fixed
// record, meta flags and variable values, written as the table's six streams.

#include "CompoundWriter.h"
#include "TableWriter.h"

#include <QString>

#include <map>
#include <vector>

namespace kvt::test {

struct ResourceRow {
    qint32 key;
    qint32 id;
    qint16 unitCode = 1;           // standard-rate unit; also decides the type
    double standardRate = 0;       // per hour
    double overtimeRate = 0;
    double costPerUse = 0;         // hundredths
    double maxUnits = 10000;       // hundredths of a percent
    qint16 accrual = 3;            // code plus one
    quint32 secondMetaWord = 0;    // bit 0x10: cost resource
    quint8 metaFlags = 0;          // byte 0 of FixedMeta; bit 0x02: deleted
    int recordSize = 188;
    std::map<qint16, QByteArray> values{}; // variable values by field id
    std::map<int, QByteArray> fixedBytes{}; // bytes written over the fixed record, by offset
};

inline QByteArray utf16Value(const QString &text) {
    return QByteArray(reinterpret_cast<const char *>(text.utf16()), int(text.size() * 2)) + QByteArray(2, '\0');
}

// An availability value: count n (n - 1 entries are read), entries of (units, start in tenths).
inline QByteArray availabilityValue(qint16 count, const std::vector<std::pair<double, qint32>> &entries) {
    QByteArray bytes;
    appendInt16(bytes, count);
    appendInt16(bytes, 0);
    appendInt16(bytes, 8);
    appendInt16(bytes, 0);
    for (const auto &[units, start] : entries) {
        QByteArray entry(20, '\0');
        qToLittleEndian<double>(units, entry.data());
        qToLittleEndian<qint32>(start, entry.data() + 16);
        bytes += entry;
    }
    return bytes;
}

struct PayRateEntry {
    double standard;
    qint16 standardUnit;
    double overtime;
    qint16 overtimeUnit;
    double costPerUse; // hundredths
    qint32 from;       // tenths of minutes after the reference date
};

inline QByteArray costRateValue(const std::vector<PayRateEntry> &rates) {
    QByteArray bytes;
    appendInt16(bytes, qint16(rates.size()));
    bytes += QByteArray(14, '\0');
    for (const PayRateEntry &rate : rates) {
        QByteArray entry(44, '\0');
        qToLittleEndian<double>(rate.standard, entry.data());
        qToLittleEndian<qint16>(rate.standardUnit, entry.data() + 8);
        qToLittleEndian<double>(rate.overtime, entry.data() + 16);
        qToLittleEndian<qint16>(rate.overtimeUnit, entry.data() + 24);
        qToLittleEndian<double>(rate.costPerUse, entry.data() + 32);
        qToLittleEndian<qint32>(rate.from, entry.data() + 40);
        bytes += entry;
    }
    return bytes;
}

// Adds the resource table's streams to a writer, in the layout of format 12 or 9 (which has no
// Fixed2Meta and no table Props).
inline void addResourceTable(CompoundWriter &writer, const std::vector<ResourceRow> &rows, int version = 12) {
    QByteArray fixed, var, meta, secondMeta;
    std::vector<VarItem> items;
    for (const ResourceRow &row : rows) {
        QByteArray metaItem(37, '\0');
        metaItem[0] = char(row.metaFlags);
        qToLittleEndian<qint32>(qint32(fixed.size()), metaItem.data() + 4);
        meta += metaItem;
        QByteArray second(49, '\0');
        qToLittleEndian<qint32>(qint32(fixed.size()), second.data() + 4);
        qToLittleEndian<quint32>(row.secondMetaWord, second.data() + 8);
        secondMeta += second;
        QByteArray record(188, '\0');
        qToLittleEndian<qint32>(row.key, record.data());
        qToLittleEndian<qint32>(row.id, record.data() + 4);
        qToLittleEndian<qint16>(row.unitCode, record.data() + 8);
        qToLittleEndian<qint16>(row.unitCode, record.data() + 10);
        qToLittleEndian<qint16>(row.accrual, record.data() + 12);
        qToLittleEndian<double>(row.standardRate, record.data() + 28);
        qToLittleEndian<double>(row.overtimeRate, record.data() + 36);
        qToLittleEndian<double>(row.maxUnits, record.data() + 44);
        qToLittleEndian<double>(row.costPerUse, record.data() + 84);
        for (const auto &[offset, bytes] : row.fixedBytes)
            record.replace(offset, bytes.size(), bytes);
        fixed += record.left(row.recordSize);
        for (const auto &[field, value] : row.values) {
            items.push_back({row.key, qint32(var.size()), field});
            appendInt32(var, qint32(value.size()));
            var += value;
        }
    }
    const QString table = version == 9 ? QStringLiteral("   19/TBkndRsc/") : QStringLiteral("   112/TBkndRsc/");
    writer.addStream(table + QStringLiteral("Var2Data"), var);
    writer.addStream(table + QStringLiteral("FixedMeta"), fixedMeta(qint32(rows.size()), meta));
    writer.addStream(table + QStringLiteral("FixedData"), fixed);
    if (version == 12) {
        writer.addStream(table + QStringLiteral("Fixed2Meta"), fixedMeta(qint32(rows.size()), secondMeta));
        writer.addStream(table + QStringLiteral("Props"), propsStream({}, true));
    }
    writer.addStream(table + QStringLiteral("VarMeta"), version == 9 ? varMeta9(items) : varMeta12(items));
}

}  // namespace kvt::test
