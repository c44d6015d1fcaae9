#pragma once
// A whole format-12 project file of a given number of tasks for tests and benchmarks, written
// table by table with the tests' table writers: a standard calendar with exceptions and a work
// week, a resource per ten tasks, the tasks in groups of ten below a summary task, a link and two
// assignments (with time-phased work) a task, and the view tables.

#include "AssignmentTableWriter.h"
#include "CompoundWriter.h"
#include "MppTableBase.h"
#include "ResourceTableWriter.h"
#include "TaskTableWriter.h"
#include "ViewTableWriter.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <vector>

namespace kvt::test {

// cutFromLastTask: bytes the last task record is short of its layout, as when the file ends early.
inline QByteArray wholeProjectFile(int taskCount, int cutFromLastTask = 0) {
    CompoundWriter writer;
    writer.addStream(QStringLiteral("\x01") + QStringLiteral("CompObj"), mppTableCompObj());
    writer.addStream(QStringLiteral("Props12"), propsStream({}, false));
    writer.addStream(QStringLiteral("   112/Props"), propsStream({}, false));

    MppTableValues calendarValues;
    QByteArray calendarRow;
    appendInt32(calendarRow, 1);
    appendInt32(calendarRow, -1);
    appendInt32(calendarRow, -1);
    calendarValues.add(1, 1, mppTableUtf16(QStringLiteral("Standard")));
    calendarValues.add(1, 8, mppTableCalendarValue());
    const QString cal = QStringLiteral("   112/TBkndCal/");
    writer.addStream(cal + QStringLiteral("VarMeta"), varMeta12(calendarValues.items));
    writer.addStream(cal + QStringLiteral("Var2Data"), calendarValues.data);
    writer.addStream(cal + QStringLiteral("FixedMeta"), fixedMetaForOffsets({0}, 11));
    writer.addStream(cal + QStringLiteral("FixedData"), calendarRow);

    const int resourceCount = std::max(1, taskCount / 10);
    std::vector<ResourceRow> resources;
    resources.reserve(std::size_t(resourceCount + 1));
    for (int r = 0; r <= resourceCount; ++r) {
        ResourceRow row{r, r};
        row.standardRate = 50;
        if (r > 0)
            row.values[1] = utf16Value(QStringLiteral("Resource %1").arg(r));
        resources.push_back(std::move(row));
    }
    addResourceTable(writer, resources);

    std::vector<TaskRow> tasks;
    std::vector<LinkRow> links;
    std::vector<AssignmentRow> assignments;
    tasks.reserve(std::size_t(taskCount + 1));
    links.reserve(std::size_t(taskCount));
    assignments.reserve(std::size_t(2 * taskCount));
    tasks.push_back({0, 0});
    const QByteArray block = timephasedBlock({{240000, 1, 320}, {480000, 1, 640}}, 480000, 640, 1);
    for (int i = 1; i <= taskCount; ++i) {
        TaskRow row{i, i, i % 10 == 1 ? 0 : i - (i - 1) % 10};
        row.fixed[40] = int16Bytes(qint16(i % 10 == 1 ? 1 : 2));
        row.fixed[64] = int16Bytes(7);
        row.fixed[70] = int32Bytes(4800);
        row.fixed[192] = doubleBytes(16 * 60000.0);
        row.values[14] = utf16Value(QStringLiteral("Task %1").arg(i));
        tasks.push_back(std::move(row));
        if (i > 1)
            links.push_back({i - 1, i});
        // Two resources a task, each for a day and a half from day 11690.
        for (int k = 0; k < 2; ++k) {
            AssignmentRow a{2 * i + k, i, qint16((i + k) % resourceCount + 1)};
            a.fixed[12] = fileDateValue(4800, qint16(11690 + i % 200));
            a.fixed[16] = fileDateValue(9600, qint16(11691 + i % 200));
            a.fixed[54] = doubleValue(10000);
            a.fixed[62] = doubleValue(480000);
            a.fixed[86] = doubleValue(480000);
            a.values[49] = block;
            assignments.push_back(std::move(a));
        }
    }
    tasks.back().recordSize -= cutFromLastTask;
    addTaskTable(writer, tasks);
    addLinkTable(writer, links);
    addAssignmentTable(writer, assignments);

    ViewRow entry{1, QStringLiteral("&Entry")};
    entry.values[8] = tableDefinition(1, 1, {{0x0B400017, 6}, {0x0B40000E, 24, 0, 0, QStringLiteral("Task Name")}});
    addViewTable(writer, QStringLiteral("CTable"), {entry});
    ViewRow all{1, QStringLiteral("All Tasks")};
    all.values[6] = filterDefinition(1, QStringLiteral("tasks"));
    addViewTable(writer, QStringLiteral("CFilter"), {all});
    ViewRow none{1, QStringLiteral("&No Group")};
    none.values[6] = groupingDefinition(0, 0, 0, {});
    addViewTable(writer, QStringLiteral("CGrouping"), {none});
    return writer.write();
}

}  // namespace kvt::test
