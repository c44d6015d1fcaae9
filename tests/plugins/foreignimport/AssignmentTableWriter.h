#pragma once
// An assignment table ("TBkndAssn") of either format for tests and benchmarks: rows with their
// fixed record (written as given, cut to its size), meta flags and variable values, and the
// time-phased blocks of stored work.

#include "CompoundWriter.h"
#include "TableWriter.h"

#include <QString>
#include <QtEndian>

#include <map>
#include <vector>

namespace kvt::test {

struct AssignmentRow {
    qint32 key;
    qint32 task;
    qint16 resourceLow;            // the resource id is the sum of both halves
    qint16 resourceHigh = 0;
    quint32 metaFlags = 0x80;      // 32-bit word at offset 8 of FixedMeta; 0x80 confirmed
    int recordSize = 134;
    int metaSize = 34;
    std::map<int, QByteArray> fixed{};     // bytes of the fixed record by offset
    std::map<qint16, QByteArray> values{}; // variable values by field id
};

inline QByteArray doubleValue(double v) {
    QByteArray b(8, '\0');
    qToLittleEndian<double>(v, b.data());
    return b;
}

// A stored (time, days) date.
inline QByteArray fileDateValue(qint16 tenths, qint16 days) {
    QByteArray b;
    appendInt16(b, tenths);
    appendInt16(b, days);
    return b;
}

// A time-phased block: head of 28 bytes (count, stride + 4, first record, peak, total in
// thousandths of a minute, span count), then per record amount, value and its end count; the
// contour sits in the first record's place at offset 28 when there is one, as in the files.
struct TimephasedRecord {
    double amount;
    double value;
    qint32 end;
};
inline QByteArray timephasedBlock(const std::vector<TimephasedRecord> &records, double total, qint32 span,
                                  double peak = 0, qint16 stride = 20, qint32 contour = 0) {
    QByteArray bytes;
    appendInt16(bytes, qint16(records.size()));
    appendInt16(bytes, qint16(stride + 4));
    appendInt16(bytes, 32);
    appendInt16(bytes, 0);
    bytes += doubleValue(peak);
    bytes += doubleValue(total);
    appendInt32(bytes, span);
    appendInt32(bytes, contour);
    for (const TimephasedRecord &r : records) {
        QByteArray record(stride, '\0');
        qToLittleEndian<double>(r.amount, record.data());
        qToLittleEndian<double>(r.value, record.data() + 8);
        qToLittleEndian<qint32>(r.end, record.data() + stride - 4);
        bytes += record;
    }
    return bytes;
}

inline void addAssignmentTable(CompoundWriter &writer, const std::vector<AssignmentRow> &rows, int version = 12) {
    QByteArray fixed, var, meta;
    std::vector<VarItem> items;
    for (const AssignmentRow &row : rows) {
        QByteArray metaItem(std::max(row.metaSize, 12), '\0');
        qToLittleEndian<qint32>(qint32(fixed.size()), metaItem.data() + 4);
        qToLittleEndian<quint32>(row.metaFlags, metaItem.data() + 8);
        meta += metaItem.left(row.metaSize);
        QByteArray record(std::max(row.recordSize, 134), '\0');
        qToLittleEndian<qint32>(row.key, record.data());
        qToLittleEndian<qint32>(row.task, record.data() + 4);
        qToLittleEndian<qint16>(row.resourceLow, record.data() + 8);
        qToLittleEndian<qint16>(row.resourceHigh, record.data() + 10);
        for (const auto &[at, bytes] : row.fixed)
            record.replace(at, bytes.size(), bytes);
        fixed += record.left(row.recordSize);
        // The rows a reader visits are those of the value index: each row has a value the
        // readers leave alone.
        std::map<qint16, QByteArray> values = row.values;
        values.emplace(qint16(700), QByteArray(4, '\0'));
        for (const auto &[field, value] : values) {
            items.push_back({row.key, qint32(var.size()), field});
            appendInt32(var, qint32(value.size()));
            var += value;
        }
    }
    const QString table = version == 9 ? QStringLiteral("   19/TBkndAssn/") : QStringLiteral("   112/TBkndAssn/");
    writer.addStream(table + QStringLiteral("Var2Data"), var);
    writer.addStream(table + QStringLiteral("FixedMeta"), fixedMeta(qint32(rows.size()), meta));
    writer.addStream(table + QStringLiteral("FixedData"), fixed);
    writer.addStream(table + QStringLiteral("VarMeta"), version == 9 ? varMeta9(items) : varMeta12(items));
}

}  // namespace kvt::test
