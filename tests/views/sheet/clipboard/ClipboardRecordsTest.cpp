// The clipboard's task and resource records against hand-written bytes, and the refusal of
// every malformed form: foreign bytes offered under our format names must never reach a paste.

#include "views/sheet/clipboard/ClipboardRecords.h"
#include "views/sheet/clipboard/TaskRelations.h"

#include <QFile>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

QByteArray hex(const char *text) { return QByteArray::fromHex(QByteArray(text).replace(' ', "")); }

CTaskRecord sampleTask() {
    CTaskRecord r;
    r.id = 7;
    r.parentId = 1;
    r.number = 3;
    r.name = QStringLiteral("Ab");
    r.notes = QString();          // null: 0xFFFFFFFF
    r.hyperlink = QLatin1String("");  // empty: length 0
    r.taskType = 1;
    r.constraintType = 3;
    r.constraintDate = QDateTime(QDate(2026, 1, 5), QTime(8, 0), Qt::UTC);
    r.priority = 500;
    r.estimated = true;
    r.milestone = false;
    r.expanded = true;
    r.rollup = false;
    r.durationFormat = 7;
    r.fixedCostAccrual = 3;
    r.fixedCost = 12.5;
    r.durationSeconds = 28800;
    return r;
}

// The record of sampleTask, field by field.
const char *const kTaskHex =
    "00000007 00000001 00000003"      // id, parent, number
    "00000004 00410062"               // "Ab"
    "ffffffff 00000000 ffffffff ffffffff"  // notes null, hyperlink empty, address, sub-address null
    "00000001 00000003"               // task type, constraint type
    "00258d76 01b77400 02"            // 2026-01-05 (Julian day), 08:00 (ms), UTC
    "000001f4 01 00 01 00"            // priority 500, estimated, milestone, expanded, roll-up
    "00000007 00000003"               // duration format, fixed cost accrual
    "4029000000000000"                // 12.5
    "00007080";                       // 28800 s

CResourceRecord sampleResource() {
    CResourceRecord r;
    r.name = QStringLiteral("Ann");
    r.initials = QStringLiteral("A");
    r.type = 1;
    r.accrueAt = 3;
    r.maxUnits = 1;
    r.standardRate = 2;
    r.overtimeRate = 0;
    r.costPerUse = 0.5;
    return r;
}

const char *const kResourceHex =
    "00000006 0041006e006e 00000002 0041"  // "Ann", "A"
    "ffffffff ffffffff ffffffff ffffffff ffffffff ffffffff ffffffff ffffffff ffffffff ffffffff ffffffff"
    "00000001 00000003"                    // work, prorated
    "3ff0000000000000 4000000000000000 0000000000000000 3fe0000000000000";

TEST(ClipboardRecords, TaskRecordsMatchTheirBytesBothWays) {
    const QByteArray record = hex(kTaskHex);
    EXPECT_EQ(taskRecordBytes(sampleTask()).toHex(), record.toHex());
    const QByteArray two = "task" + record + "/task" + "task" + record + "/task";
    EXPECT_EQ(taskRecordsBytes({sampleTask(), sampleTask()}), two);
    const auto read = readTaskRecords(two);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), 2);
    EXPECT_EQ(read->at(0), sampleTask());
    EXPECT_TRUE(read->at(0).notes.isNull());
    EXPECT_FALSE(read->at(0).hyperlink.isNull());
    EXPECT_TRUE(read->at(0).hyperlink.isEmpty());
    EXPECT_EQ(read->at(0).constraintDate.timeSpec(), Qt::UTC);

    // An invalid constraint date travels as day 0 and a null time, and comes back invalid.
    CTaskRecord undated = sampleTask();
    undated.constraintDate = QDateTime();
    EXPECT_TRUE(taskRecordBytes(undated).contains(hex("00000000 ffffffff 02")));
    EXPECT_EQ(readTaskRecords(taskRecordsBytes({undated}))->at(0), undated);
    EXPECT_EQ(readTaskRecords(QByteArray())->size(), 0);
}

TEST(ClipboardRecords, ResourceRecordsMatchTheirBytesBothWays) {
    const QByteArray record = hex(kResourceHex);
    EXPECT_EQ(resourceRecordBytes(sampleResource()).toHex(), record.toHex());
    const QByteArray framed = "resource" + record + "/resource";
    EXPECT_EQ(resourceRecordsBytes({sampleResource()}), framed);
    const auto read = readResourceRecords(framed);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), 1);
    EXPECT_EQ(read->at(0), sampleResource());
    EXPECT_TRUE(read->at(0).materialLabel.isNull());
}

TEST(ClipboardRecords, MalformedTaskBytesAreRefusedWhole) {
    const QByteArray good = "task" + hex(kTaskHex) + "/task";
    auto patched = [&](int at, const char *bytes) {
        QByteArray b = good;
        const QByteArray with = hex(bytes);
        b.replace(4 + at, with.size(), with);
        return b;
    };
    const struct {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        {"truncated record", good.left(good.size() - 6)},
        {"no end tag", good.left(good.size() - 5)},
        {"trailing byte", good + "x"},
        {"a second record cut short", good + "task"},
        {"wrong end tag", good.left(good.size() - 5) + "/tusk"},
        {"end tag too early", "task" + hex(kTaskHex).left(20) + "/task"},
        {"no start tag", hex(kTaskHex) + "/task"},
        {"resource tags", "resource" + hex(kTaskHex) + "/resource"},
        {"odd text length", patched(12, "00000003")},
        {"text longer than the data", patched(12, "7ffffff0")},
        {"unknown task type", patched(36, "00000009")},
        {"unknown constraint type", patched(40, "00000000")},
        {"bool neither 0 nor 1", patched(57, "02")},
        {"duration format out of range", patched(61, "0000000f")},
        {"fixed cost not a number", patched(69, "7ff8000000000000")},
        {"foreign text", QByteArray("task: buy milk /task")},
    };
    for (const auto &c : cases)
        EXPECT_FALSE(readTaskRecords(c.bytes)) << c.what;
    EXPECT_TRUE(readTaskRecords(good));
}

TEST(ClipboardRecords, MalformedResourceBytesAreRefusedWhole) {
    const QByteArray good = "resource" + hex(kResourceHex) + "/resource";
    QByteArray material = good;
    material.replace(8 + 60, 4, hex("00000007"));  // type 7
    EXPECT_FALSE(readResourceRecords(material));
    EXPECT_FALSE(readResourceRecords(good.left(good.size() - 1)));
    EXPECT_FALSE(readResourceRecords(good + good.left(12)));
    EXPECT_FALSE(readResourceRecords("task" + hex(kResourceHex) + "/task"));
    EXPECT_EQ(readResourceRecords(good + good)->size(), 2);
}

TEST(ClipboardRecords, LongTextsWithinTheBoundRoundTrip) {
    CTaskRecord r = sampleTask();
    r.notes = QString(5000, QChar(0x20AC));
    EXPECT_EQ(readTaskRecords(taskRecordsBytes({r}))->at(0).notes, r.notes);
}

}  // namespace

namespace {

// With KVT_FUZZ_SEED_DIR set, writes the record reader's fuzz seeds there (the corpus of
// fuzz_views_sheet_clipboard_records is made this way).
TEST(ClipboardRecords, WritesFuzzSeedsOnRequest) {
    const QString folder = qEnvironmentVariable("KVT_FUZZ_SEED_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "KVT_FUZZ_SEED_DIR not set";
    CTaskRecord child = sampleTask();
    child.id = 8;
    child.parentId = 7;
    child.number = 4;
    child.notes = QStringLiteral("Notes with\ttab");
    CResourceRecord material = sampleResource();
    material.type = 2;
    material.materialLabel = QStringLiteral("t");
    material.maxUnits = 0;
    const struct {
        const char *name;
        QByteArray bytes;
    } seeds[] = {
        {"one_task", taskRecordsBytes({sampleTask()})},
        {"task_and_subtask", taskRecordsBytes({sampleTask(), child})},
        {"undated_task", taskRecordsBytes({CTaskRecord()})},
        {"one_resource", resourceRecordsBytes({sampleResource()})},
        {"work_and_material", resourceRecordsBytes({sampleResource(), material})},
        {"empty", QByteArray()},
    };
    for (const auto &seed : seeds) {
        QFile file(folder + QLatin1Char('/') + QLatin1String(seed.name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(seed.bytes);
    }
}

TEST(TaskRelationsBytes, ReadBackAndDamagedBytesAreRefusedWhole) {
    CTaskRelations relations;
    relations.links = {{7, 8, 1, 0}, {8, 9, 2, -28800}};
    relations.assignments = {{8, 3, QStringLiteral("Ann"), 0.5, QStringLiteral("half")}, {9, 4, QString(), 1, QString()}};
    const QByteArray bytes = taskRelationsBytes(relations);
    EXPECT_EQ(readTaskRelations(bytes), relations);
    EXPECT_EQ(readTaskRelations(taskRelationsBytes({})), CTaskRelations());

    QByteArray badType = taskRelationsBytes({{{7, 8, 5, 0}}, {}});
    QByteArray negativeUnits = taskRelationsBytes({{}, {{8, 3, QStringLiteral("Ann"), -1, QString()}}});
    for (const QByteArray &damaged : {QByteArray(), bytes.left(bytes.size() - 1), bytes + QByteArray(1, '\0'),
                                      QByteArray("kvt-task-relations"), badType, negativeUnits})
        EXPECT_FALSE(readTaskRelations(damaged).has_value()) << damaged.toHex().toStdString();
}

}  // namespace
