#pragma once
// A small format-12 project file for the table-stream fuzz target and its seeds: a calendar table
// with two calendars (exceptions and a work week included) and a resource table with two rows,
// availabilities and a cost-rate table, beside the header streams an open needs.

#include "TableWriter.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <vector>

namespace kvt::test {

inline QByteArray mppTableUtf16(const QString &text) {
    return QByteArray(reinterpret_cast<const char *>(text.utf16()), int(text.size() * 2)) + QByteArray(2, '\0');
}

inline QByteArray mppTableCompObj() {
    QByteArray bytes(28, '\x01');
    for (const QByteArray &text : {QByteArray("Project"), QByteArray("MSProject.MPP12"), QByteArray("MSProject.Project")}) {
        appendInt32(bytes, qint32(text.size() + 1));
        bytes += text + '\0';
    }
    return bytes + QByteArray(20, '\0');
}

// Values of a table: Var2Data with its VarMeta.
struct MppTableValues {
    QByteArray data;
    std::vector<VarItem> items;
    void add(qint32 id, qint16 field, const QByteArray &value) {
        items.push_back({id, qint32(data.size()), field});
        appendInt32(data, qint32(value.size()));
        data += value;
    }
};

inline QByteArray mppTableCalendarValue() {
    QByteArray bytes;
    for (int j = 0; j < 7; ++j) {
        QByteArray day(60, '\0');
        day[0] = j == 1 ? 0 : 1;
        day[2] = j == 1 ? 1 : 0;
        qToLittleEndian<quint16>(4800, day.data() + 8);
        qToLittleEndian<quint16>(2400, day.data() + 20);
        bytes += day;
    }
    const QByteArray week = bytes;
    appendInt16(bytes, 1);
    appendInt16(bytes, 0);
    QByteArray exception(92, '\0');
    qToLittleEndian<quint16>(10, exception.data());
    qToLittleEndian<quint16>(20, exception.data() + 2);
    qToLittleEndian<quint16>(5, exception.data() + 4);
    exception[72] = 7;
    exception[76] = 2;
    bytes += exception;
    appendInt16(bytes, 1);
    appendInt16(bytes, 0);
    QByteArray workWeek = week + QByteArray(16, '\0');
    qToLittleEndian<quint16>(30, workWeek.data() + 420);
    qToLittleEndian<quint16>(40, workWeek.data() + 422);
    return bytes + workWeek;
}

// The streams of the base file by path.
inline std::map<QString, QByteArray> mppTableBaseStreams() {
    std::map<QString, QByteArray> streams;
    streams[QStringLiteral("\x01") + QStringLiteral("CompObj")] = mppTableCompObj();
    streams[QStringLiteral("Props12")] = propsStream({}, false);
    streams[QStringLiteral("   112/Props")] = propsStream({}, false);
    streams[QStringLiteral("   112/TBkndTask/Var2Data")] = QByteArray(8, '\0');

    MppTableValues calendarValues;
    QByteArray calendarRows;
    std::vector<qint32> calendarOffsets;
    for (qint32 id : {1, 2}) {
        calendarOffsets.push_back(qint32(calendarRows.size()));
        appendInt32(calendarRows, id);
        appendInt32(calendarRows, id == 1 ? -1 : 1);
        appendInt32(calendarRows, id == 1 ? -1 : 1);
        calendarValues.add(id, 1, mppTableUtf16(QStringLiteral("Calendar")));
        calendarValues.add(id, 8, mppTableCalendarValue());
    }
    const QString cal = QStringLiteral("   112/TBkndCal/");
    streams[cal + QStringLiteral("VarMeta")] = varMeta12(calendarValues.items);
    streams[cal + QStringLiteral("Var2Data")] = calendarValues.data;
    streams[cal + QStringLiteral("FixedMeta")] = fixedMetaForOffsets(calendarOffsets, 11);
    streams[cal + QStringLiteral("FixedData")] = calendarRows;

    MppTableValues resourceValues;
    QByteArray resourceRows;
    std::vector<qint32> resourceOffsets;
    for (qint32 id : {0, 1}) {
        resourceOffsets.push_back(qint32(resourceRows.size()));
        QByteArray row(188, '\0');
        qToLittleEndian<qint32>(id, row.data());
        qToLittleEndian<qint32>(id, row.data() + 4);
        qToLittleEndian<qint16>(1, row.data() + 8);
        qToLittleEndian<double>(10000.0, row.data() + 44);
        resourceRows += row;
        resourceValues.add(id, 1, mppTableUtf16(QStringLiteral("Resource")));
        QByteArray availability;
        appendInt16(availability, 2);
        appendInt16(availability, 0);
        appendInt16(availability, 8);
        appendInt16(availability, 0);
        availability += QByteArray(40, '\0');
        resourceValues.add(id, 276, availability);
        QByteArray rates;
        appendInt16(rates, 1);
        rates += QByteArray(14 + 44, '\0');
        resourceValues.add(id, 61, rates);
    }
    const QString rsc = QStringLiteral("   112/TBkndRsc/");
    streams[rsc + QStringLiteral("VarMeta")] = varMeta12(resourceValues.items);
    streams[rsc + QStringLiteral("Var2Data")] = resourceValues.data;
    streams[rsc + QStringLiteral("FixedMeta")] = fixedMetaForOffsets(resourceOffsets, 37);
    streams[rsc + QStringLiteral("Fixed2Meta")] = fixedMetaForOffsets(resourceOffsets, 49);
    streams[rsc + QStringLiteral("FixedData")] = resourceRows;
    streams[rsc + QStringLiteral("Props")] = propsStream({}, true);
    return streams;
}


// The paths of the table streams the fuzz target replaces, in the order its first byte picks.
inline std::vector<QString> mppTableStreamPaths(const std::map<QString, QByteArray> &streams) {
    std::vector<QString> paths;
    for (const auto &[path, bytes] : streams)
        if (path.contains(QStringLiteral("/TBknd")) && !path.contains(QStringLiteral("TBkndTask")))
            paths.push_back(path);
    return paths;
}

}  // namespace kvt::test
