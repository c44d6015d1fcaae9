/*
 * Builds the streams of a project file in memory, as a map from stream path to bytes, and lists
 * those that belong to tables. The main tables are put together in one pattern: values go into an
 * MppTableValues that notes their offsets, rows are appended to a buffer whose size beforehand is
 * the row's start, and the meta streams are written from those notes once everything is in. The
 * tables refer to each other by id, so assignments, links, value lists and custom-field
 * definitions have to change together. The list of paths follows the order of the map, which makes
 * a position in it stable as long as the set of streams stays the same.
 */
#pragma once
// A small format-12 project file for the table-stream fuzz target and its seeds: a calendar table
// with two calendars (exceptions and a work week included), a resource table with two rows,
// availabilities and a cost-rate table, a task table (summary, two tasks with texts, hyperlink,
// a baseline and custom fields, one from a value list, a blank line), the outline-code table of
// the value lists, a link table, an assignment table with time-phased work and one definition of
// each view kind, beside the header streams an open needs.

#include "TableWriter.h"
#include "ViewTableWriter.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <vector>

namespace kvt::test {

// The terminator takes two bytes, so "task" becomes 10 bytes and an empty text 2.
inline QByteArray mppTableUtf16(const QString &text) {
    return QByteArray(reinterpret_cast<const char *>(text.utf16()), int(text.size() * 2)) + QByteArray(2, '\0');
}

inline QByteArray mppTableCompObj() {
    QByteArray bytes(28, '\x01');
    for (const QByteArray &text : {QByteArray("Project"), QByteArray("MSProject.MPP12"), QByteArray("MSProject.Project")}) {
        // The length includes the zero appended after the text, so "Project" is stored with 8.
        appendInt32(bytes, qint32(text.size() + 1));
        bytes += text + '\0';
    }
    return bytes + QByteArray(20, '\0');
}

// Values of a table: Var2Data with its VarMeta.
struct MppTableValues {
    QByteArray data;
    std::vector<VarItem> items;
    // The offset is taken before anything is appended, so it points at the length in front of the
    // value. A first value of 10 bytes gets offset 0 and the next one 14.
    void add(qint32 id, qint16 field, const QByteArray &value) {
        items.push_back({id, qint32(data.size()), field});
        appendInt32(data, qint32(value.size()));
        data += value;
    }
};

// One value in three parts: seven days of 60 bytes (420), a 4-byte head with one exception of 92,
// and a 4-byte head with one work week of 436. The exception therefore starts at 424, the work
// week at 520, and the whole is 956 bytes.
inline QByteArray mppTableCalendarValue() {
    QByteArray bytes;
    for (int j = 0; j < 7; ++j) {
        QByteArray day(60, '\0');
        // The second day alone has byte 0 cleared and a 1 at byte 2; the numbers at 8 and 20 are
        // the same in all seven.
        day[0] = j == 1 ? 0 : 1;
        day[2] = j == 1 ? 1 : 0;
        qToLittleEndian<quint16>(4800, day.data() + 8);
        qToLittleEndian<quint16>(2400, day.data() + 20);
        bytes += day;
    }
    // Copied before the exception is appended, because the work week below repeats just the seven
    // days.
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
    // The seven days fill bytes 0 to 419, so the 16 extra bytes start at 420 and take the week's
    // own two numbers.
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
    // The custom-field definitions: Cost1 has a value list, Text1 the criterion "contains TASK".
    QByteArray definitions;
    // A zero, the count 2, then a pair of field and offset for each definition: 8 + 2 * 8 = 24
    // bytes, where the first definition starts. It is 4 + 32 = 36 bytes long, so the second starts
    // at 60. The offsets are written by hand and must follow a change in either size.
    appendInt32(definitions, 0);
    appendInt32(definitions, 2);
    appendInt32(definitions, 0x0B400000 + 106);
    appendInt32(definitions, 24);
    appendInt32(definitions, 0x0B400000 + 51);
    appendInt32(definitions, 24 + 36);
    appendInt32(definitions, 0);
    definitions += QByteArray(32, '\0');
    appendInt32(definitions, 2);
    definitions += QByteArray(32, '\0');
    appendInt32(definitions, 4);
    appendInt32(definitions, 1007);
    appendInt32(definitions, 1);
    appendInt16(definitions, 0);
    definitions += mppTableUtf16(QStringLiteral("task"));
    appendInt16(definitions, 0);
    streams[QStringLiteral("   112/Props")] =
        propsStream({{quint32(definitions.size()), 0x1390, 0x40, 0x02, 0, 0, definitions}}, false);

    MppTableValues calendarValues;
    QByteArray calendarRows;
    std::vector<qint32> calendarOffsets;
    for (qint32 id : {1, 2}) {
        // Rows are 12 bytes, so the two calendars start at 0 and 12. Calendar 1 has -1 in both
        // numbers after its id, and calendar 2 has 1 in both.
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
        // Taken before the row is added: the rows of 188 bytes start at 0 and 188. Both meta
        // streams below are built from these offsets.
        resourceOffsets.push_back(qint32(resourceRows.size()));
        QByteArray row(188, '\0');
        qToLittleEndian<qint32>(id, row.data());
        qToLittleEndian<qint32>(id, row.data() + 4);
        qToLittleEndian<qint16>(1, row.data() + 8);
        qToLittleEndian<double>(10000.0, row.data() + 44);
        resourceRows += row;
        resourceValues.add(id, 1, mppTableUtf16(QStringLiteral("Resource")));
        // An 8-byte head, which starts with 2, and 40 zero bytes behind it.
        QByteArray availability;
        appendInt16(availability, 2);
        appendInt16(availability, 0);
        appendInt16(availability, 8);
        appendInt16(availability, 0);
        availability += QByteArray(40, '\0');
        resourceValues.add(id, 276, availability);
        QByteArray rates;
        // A count of 1, then 14 zeros that fill the head to 16 bytes and 44 zeros for the one
        // entry, 60 bytes in all.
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

    // Tasks: the summary row, a task, a blank line (8-byte record, meta flags 4) and a child.
    MppTableValues taskValues;
    QByteArray taskRows, taskMeta;
    for (qint32 id : {0, 1, 2, 3}) {
        QByteArray meta(47, '\0');
        // The row's start, taken before the row is appended. With 240 bytes for a full row and 8
        // for the blank one, the four tasks start at 0, 240, 480 and 488.
        qToLittleEndian<qint32>(qint32(taskRows.size()), meta.data() + 4);
        qToLittleEndian<quint32>(id == 2 ? 4 : 0, meta.data() + 8);
        taskMeta += meta;
        QByteArray row(id == 2 ? 8 : 240, '\0');
        qToLittleEndian<qint32>(id, row.data());
        qToLittleEndian<qint32>(id, row.data() + 4);
        // The blank line leaves here with its meta item and its two ids written but no values. It
        // still counts as a row, which is why the meta stream below is given 4.
        if (id == 2) {
            taskRows += row;
            continue;
        }
        // Task 3 names task 1 as its parent; the other rows keep 0.
        qToLittleEndian<qint32>(id == 3 ? 1 : 0, row.data() + 36);
        qToLittleEndian<qint16>(qint16(id == 0 ? 0 : 1), row.data() + 40);
        qToLittleEndian<qint16>(7, row.data() + 64);
        qToLittleEndian<qint32>(4800, row.data() + 70);
        qToLittleEndian<qint16>(0, row.data() + 126);
        taskRows += row;
        taskValues.add(id, 14, mppTableUtf16(QStringLiteral("Task")));
        taskValues.add(id, 15, QByteArray("notes"));
        // Eight zero bytes, the count 2, then for each part three numbers and a text: 12 + 10 = 22
        // bytes a part and 56 in all.
        QByteArray link(8, '\0');
        appendInt32(link, 2);
        for (qint32 kind : {1, 2}) {
            appendInt32(link, 0);
            appendInt32(link, kind);
            appendInt32(link, 0);
            link += mppTableUtf16(QStringLiteral("part"));
        }
        taskValues.add(id, 215, link);
        QByteArray cost(8, '\0');
        qToLittleEndian<double>(12345.0, cost.data());
        taskValues.add(id, 484, cost);
        // Cost1 names entry 7 of the outline-code table; Text1 and Duration1 with its unit.
        QByteArray reference(30, '\0');
        // The 7 has to match the id under which the outline-code table below stores its value, and
        // field 106 has to be the one whose definition above holds the value list. With either
        // changed, the reference leads nowhere.
        qToLittleEndian<qint32>(7, reference.data() + 2);
        taskValues.add(id, 106, reference);
        // Field 51 is the one with the text criterion above. "Task text" contains its "task" when
        // letter case is ignored.
        taskValues.add(id, 51, mppTableUtf16(QStringLiteral("Task text")));
        QByteArray duration;
        appendInt32(duration, 4800);
        // The duration and its unit are separate values, in fields 103 and 183.
        taskValues.add(id, 103, duration);
        QByteArray unit;
        appendInt16(unit, 5);
        taskValues.add(id, 183, unit);
    }
    const QString task = QStringLiteral("   112/TBkndTask/");
    streams[task + QStringLiteral("VarMeta")] = varMeta12(taskValues.items);
    streams[task + QStringLiteral("Var2Data")] = taskValues.data;
    streams[task + QStringLiteral("FixedMeta")] = fixedMeta(4, taskMeta);
    streams[task + QStringLiteral("FixedData")] = taskRows;
    streams[task + QStringLiteral("Props")] = propsStream({}, true);

    // The outline-code table: entry 7 holds a cost of 123.45.
    MppTableValues outlineValues;
    // One double in hundredths, so 12345.0 stands for the 123.45.
    QByteArray entry(8, '\0');
    qToLittleEndian<double>(12345.0, entry.data());
    outlineValues.add(7, 22, entry);
    streams[QStringLiteral("   112/TBkndOutlCode/VarMeta")] = varMeta12(outlineValues.items);
    streams[QStringLiteral("   112/TBkndOutlCode/Var2Data")] = outlineValues.data;

    // Links: 1 to 3 with a lag, and one to a task that does not exist.
    QByteArray linkMeta, linkRows;
    // Task 3 exists and task 9 does not, so the second link has one good end. Meta items are 10
    // bytes with the row's start at byte 4; the rows of 20 bytes start at 0 and 20.
    for (const auto &[from, to] : {std::pair<qint32, qint32>{1, 3}, {3, 9}}) {
        QByteArray meta(10, '\0');
        qToLittleEndian<qint32>(qint32(linkRows.size()), meta.data() + 4);
        linkMeta += meta;
        QByteArray row(20, '\0');
        qToLittleEndian<qint32>(from, row.data() + 4);
        qToLittleEndian<qint32>(to, row.data() + 8);
        qToLittleEndian<qint16>(1, row.data() + 12);
        qToLittleEndian<qint16>(7, row.data() + 14);
        qToLittleEndian<qint32>(600, row.data() + 16);
        linkRows += row;
    }
    streams[QStringLiteral("   112/TBkndCons/FixedMeta")] = fixedMeta(2, linkMeta);
    streams[QStringLiteral("   112/TBkndCons/FixedData")] = linkRows;

    // Assignments: resource 1 on tasks 1 and 3, each with notes and a remaining-work block of two
    // records (contour 0 at offset 28).
    MppTableValues assignmentValues;
    QByteArray assignmentRows, assignmentMeta;
    // Task 2 is the blank line and gets no assignment. Inside the loop, task is the task's id and
    // hides the path prefix of the same name.
    for (const auto &[id, task] : {std::pair<qint32, qint32>{1, 1}, {2, 3}}) {
        QByteArray meta(34, '\0');
        qToLittleEndian<qint32>(qint32(assignmentRows.size()), meta.data() + 4);
        qToLittleEndian<quint32>(0x80, meta.data() + 8);
        assignmentMeta += meta;
        QByteArray row(134, '\0');
        qToLittleEndian<qint32>(id, row.data());
        qToLittleEndian<qint32>(task, row.data() + 4);
        qToLittleEndian<qint16>(1, row.data() + 8);
        qToLittleEndian<double>(10000.0, row.data() + 54);
        // Equal to the work in the block below: two records of 240000 make 480000.
        qToLittleEndian<double>(480000.0, row.data() + 62);
        qToLittleEndian<double>(12345.0, row.data() + 102);
        assignmentRows += row;
        assignmentValues.add(id, 71, QByteArray("assigned"));
        // The head is 8 bytes of counts and sizes, two doubles and two 32-bit numbers, 32 bytes in
        // all, which is also its third number. The two records of 20 bytes follow at 32 and 52,
        // and the block ends at 72.
        QByteArray block;
        appendInt16(block, 2);
        appendInt16(block, 24);
        appendInt16(block, 32);
        appendInt16(block, 0);
        for (double v : {1.0, 480000.0})
            block += QByteArray(reinterpret_cast<const char *>(&v), 8);
        appendInt32(block, 640);
        appendInt32(block, 0);
        // The ends count from the start of the block's time and not from the previous record, so
        // the last one, 640, equals the 640 in the head.
        for (qint32 end : {320, 640}) {
            QByteArray record(20, '\0');
            qToLittleEndian<double>(240000.0, record.data());
            qToLittleEndian<double>(1.0, record.data() + 8);
            qToLittleEndian<qint32>(end, record.data() + 16);
            block += record;
        }
        assignmentValues.add(id, 49, block);
    }
    const QString assn = QStringLiteral("   112/TBkndAssn/");
    streams[assn + QStringLiteral("VarMeta")] = varMeta12(assignmentValues.items);
    streams[assn + QStringLiteral("Var2Data")] = assignmentValues.data;
    streams[assn + QStringLiteral("FixedMeta")] = fixedMeta(2, assignmentMeta);
    streams[assn + QStringLiteral("FixedData")] = assignmentRows;

    // Views: the task table "&Entry" (ID and a titled name column), a filter and a grouping.
    ViewRow entryTable{1, QStringLiteral("&Entry")};
    // The second column shows 0x0B400000 + 14, the field in which the tasks above keep the name
    // "Task". The grouping below uses the same field.
    entryTable.values[8] = tableDefinition(1, 1, {{0x0B400017, 6, 1, 1}, {0x0B40000E, 24, 0, 0, QStringLiteral("Task Name")}});
    ViewRow critical{2, QStringLiteral("&Critical")};
    critical.values[6] = filterDefinition(1, QStringLiteral("Tasks"));
    ViewRow byName{3, QStringLiteral("By Name")};
    byName.values[6] = groupingDefinition(1, 1, 0, {{0x0B40000E, 1, 0, 0xFF, 0x85, 2}});
    for (const auto &[name, row] : {std::pair<QString, ViewRow>{QStringLiteral("CTable"), entryTable},
                                    {QStringLiteral("CFilter"), critical},
                                    {QStringLiteral("CGrouping"), byName}})
        for (const auto &[path, bytes] : viewTableStreams(name, {row}))
            streams[path] = bytes;
    return streams;
}


// The paths of the table streams the fuzz target replaces, in the order its first byte picks.
inline std::vector<QString> mppTableStreamPaths(const std::map<QString, QByteArray> &streams) {
    // The map is sorted by path, so the same streams give the same order on each run. A new table
    // stream moves those behind it by one, and an input that picks one of them by number then
    // means another. The header streams are left out.
    std::vector<QString> paths;
    for (const auto &[path, bytes] : streams)
        if (path.contains(QStringLiteral("/TBknd")) || path.startsWith(QStringLiteral("   212/")))
            paths.push_back(path);
    return paths;
}

}  // namespace kvt::test
