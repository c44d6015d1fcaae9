// The assignment readers of both formats over generated tables (resource id halves, units,
// costs, work rules, the placeholder resource, flags, hyperlinks, creation dates, time-phased
// blocks, refusals) and against the twins of the real files.

#include "AssignmentTableWriter.h"
#include "ProjectFileWriter.h"
#include "CompoundTestSupport.h"
#include "ForeignComparison.h"
#include "ResourceTableWriter.h"
#include "TaskTableWriter.h"

#include "plugins/foreignimport/CompoundEntry.h"
#include "plugins/foreignimport/ExtProjManager.h"
#include "plugins/foreignimport/FileDates.h"
#include "plugins/foreignimport/IoException.h"
#include "plugins/foreignimport/MppReader.h"
#include "plugins/foreignimport/Protection.h"
#include "plugins/foreignimport/model/Application.h"
#include "plugins/foreignimport/model/Assignments.h"
#include "plugins/foreignimport/model/Project.h"
#include "plugins/foreignimport/model/Resources.h"
#include "plugins/foreignimport/model/Tasks.h"

#include "TestSupport.h"

#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace kvt::test;

namespace {

// Resources, tasks and assignments of one format read in the open's order.
struct AssignmentRead {
    FPM::CApplication application;
    FPM::CProject *project = nullptr;
    CExtProjManager node;
    CVMPProtection protection;
    CMppReader reader;

    AssignmentRead() {
        project = new FPM::CProject;
        application.GetProjects()->Add(project);
    }
    bool read(const std::vector<AssignmentRow> &rows, int version = 12, std::vector<TaskRow> tasks = {},
              const std::vector<ResourceRow> &resources = {}) {
        if (tasks.empty())
            tasks = {{1, 1}, {2, 2}};
        std::vector<ResourceRow> people = resources;
        if (people.empty())
            for (qint32 id : {0, 3, 5})
                people.push_back({id, id});
        CompoundWriter writer;
        addResourceTable(writer, people, version);
        addTaskTable(writer, tasks, version);
        addAssignmentTable(writer, rows, version);
        OpenedCompound compound(writer.write());
        EXPECT_TRUE(compound.opened);
        CompoundEntry &root = *compound.file.GetRoot();
        if (version == 9)
            return reader.ReadResourcesMPP9(*project, protection, root, node) &&
                   reader.ReadTasksMPP9(*project, protection, root, node) &&
                   reader.ReadAssignmentsMPP9(*project, protection, root, node);
        return reader.ReadResourcesMPP12(*project, protection, root, node) &&
               reader.ReadTasksMPP12(*project, protection, root, node) &&
               reader.ReadAssignmentsMPP12(*project, protection, root, node);
    }
    FPM::CAssignment *assignment(int uid) {
        for (FPM::CResource *r : project->GetResources()->GetVector())
            if (FPM::CAssignment *a = r->GetAssignments()->GetItem(uid))
                return a;
        return nullptr;
    }
    FPM::CResource *resource(long uid) { return project->GetResources()->GetItem(uid); }
    FPM::CTask *task(int uid) { return project->GetTasks()->GetItem(uid); }
};

QByteArray hyperlink(const std::vector<std::pair<int, QString>> &parts) {
    QByteArray bytes(8, '\0');
    appendInt32(bytes, qint32(parts.size()));
    for (const auto &[kind, text] : parts) {
        appendInt32(bytes, 0);
        appendInt32(bytes, kind);
        appendInt32(bytes, 0);
        bytes += utf16Value(text);
    }
    return bytes;
}

QByteArray createdValue(int size, int at, qint16 days) {
    QByteArray bytes(size, '\0');
    bytes.replace(0, 4, fileDateValue(0, 1));
    bytes.replace(at, 4, fileDateValue(0, days));
    return bytes;
}

}  // namespace

// The resource id is the sum of two signed halves; a sum of 0 is the placeholder resource, whose
// totals take the work of its assignments. Units, costs and work of both formats.
TEST(AssignmentReader, ResourceHalvesUnitsCostsAndPlaceholderTotals) {
    for (int version : {9, 12}) {
        SCOPED_TRACE(version);
        const auto row = [](qint32 key, qint16 low, qint16 high) {
            AssignmentRow r{key, 1, low, high};
            r.fixed[54] = doubleValue(10000);
            r.fixed[62] = doubleValue(480000);
            r.fixed[94] = doubleValue(120000);
            r.fixed[102] = doubleValue(12345);
            r.fixed[118] = doubleValue(12345);
            r.fixed[126] = doubleValue(250);
            return r;
        };
        AssignmentRow placeholder = row(4, 5, -5);
        placeholder.fixed[48] = QByteArray(1, '\x02');  // edited: its own work counts
        AssignmentRow repeated = row(1, 3, 0);
        repeated.fixed[54] = doubleValue(5000);
        AssignmentRead read;
        ASSERT_TRUE(read.read({row(1, 5, 0), row(2, 0, 5), row(3, 1, 2), placeholder, repeated}, version));
        ASSERT_TRUE(read.assignment(1) && read.assignment(2) && read.assignment(3) && read.assignment(4));
        EXPECT_EQ(read.assignment(1)->GetResource(), read.resource(5));
        EXPECT_EQ(read.assignment(2)->GetResource(), read.resource(5));
        EXPECT_EQ(read.assignment(3)->GetResource(), read.resource(3));
        EXPECT_EQ(read.assignment(4)->GetResource(), read.resource(0));
        // The repeated row is never reached: the first record of unique id 1 stands.
        EXPECT_EQ(read.resource(5)->GetAssignments()->GetCount(), 2);
        EXPECT_EQ(read.task(1)->GetAssignments()->GetCount(), 4);
        FPM::CAssignment &a = *read.assignment(1);
        EXPECT_DOUBLE_EQ(a.GetUnits(), 100);
        EXPECT_DOUBLE_EQ(a.GetPercent(), 1);
        EXPECT_DOUBLE_EQ(a.GetWork()->getHours(), 8);
        EXPECT_DOUBLE_EQ(a.GetBaseLineWork()->getHours(), 2);
        // Costs are hundredths at both offsets.
        EXPECT_DOUBLE_EQ(a.GetCost(), 123.45);
        EXPECT_DOUBLE_EQ(a.GetRemainingCost(), version == 12 ? 123.45 : 0.0);
        EXPECT_DOUBLE_EQ(a.GetBaseLineCost(), 2.5);
        EXPECT_DOUBLE_EQ(read.resource(0)->GetWork()->getHours(), 8);
        EXPECT_DOUBLE_EQ(read.resource(5)->GetWork()->getHours(), 0);
    }
}

// Format 12: the stored work counts for a resource's own row (byte 10 zero) or an edited one (bits
// 0x02, 0x08, 0x20 of byte 48); otherwise the task's work stands. Actual work needs an actual
// start; a finished assignment copies its work.
TEST(AssignmentReader, WorkAndActualWorkRules) {
    TaskRow task{1, 1};
    task.fixed[192] = doubleValue(30 * 60000.0);  // remaining work 30 h
    const auto row = [](qint32 key, qint16 high, quint8 byte48, quint32 flags) {
        AssignmentRow r{key, 1, qint16(5 - high), high, flags};
        r.fixed[62] = doubleValue(480000);
        r.fixed[70] = doubleValue(120000);
        r.fixed[48] = QByteArray(1, char(byte48));
        r.fixed[12] = fileDateValue(0, 10);
        r.fixed[16] = fileDateValue(0, 12);
        return r;
    };
    const struct {
        AssignmentRow row;
        double work, actual;
    } cases[] = {
        {row(1, 0, 0, 0x80), 8, 0},              // own row, not started
        {row(2, 256, 0, 0x80), 8, 0},            // byte 10 zero again: 256 has a zero low byte
        {row(3, 1, 0, 0x80), 30, 0},             // the task's share
        {row(4, 1, 0x08, 0x80), 8, 0},           // edited
        {row(5, 1, 0x01, 0x80), 30, 0},          // other bits do not count
        {row(6, 0, 0, 0x80 | 0x20), 8, 2},       // started
        {row(7, 0, 0, 0x80 | 0x20 | 0x40), 8, 8}, // finished
    };
    std::vector<AssignmentRow> rows;
    for (const auto &c : cases)
        rows.push_back(c.row);
    AssignmentRead read;
    ASSERT_TRUE(read.read(rows, 12, {task}, {{5, 5}}));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row.key);
        FPM::CAssignment *a = read.assignment(c.row.key);
        ASSERT_TRUE(a);
        EXPECT_DOUBLE_EQ(a->GetWork()->getHours(), c.work);
        EXPECT_DOUBLE_EQ(a->GetActualWork()->getHours(), c.actual);
    }
    EXPECT_NE(read.assignment(6)->GetActualStart(), FPM::UnsetTime());
    EXPECT_EQ(read.assignment(6)->GetActualFinish(), FPM::UnsetTime());
}

// Flags: confirmation and pending responses pass on to the task and the resource; the last row
// decides the task's pending response.
TEST(AssignmentReader, ConfirmedAndResponsePendingPassOn) {
    AssignmentRead read;
    ASSERT_TRUE(read.read({{1, 1, 3, 0, 0x80 | 0x100}, {2, 1, 0, 0, 0x80 | 0x100 | 0x08}, {3, 2, 3, 0, 0x80}}));
    EXPECT_TRUE(read.assignment(1)->GetResponsePending());
    EXPECT_TRUE(read.assignment(2)->GetHasLinkedFields());
    EXPECT_FALSE(read.assignment(1)->GetHasLinkedFields());
    EXPECT_FALSE(read.task(1)->GetResponsePending());  // the row of resource 0 came last
    EXPECT_TRUE(read.resource(3)->GetResponsePending());
    EXPECT_TRUE(read.task(1)->GetConfirmed());
    AssignmentRead reversed;
    ASSERT_TRUE(reversed.read({{1, 1, 0, 0, 0x100}, {2, 1, 3, 0, 0x80 | 0x100}}));
    EXPECT_TRUE(reversed.task(1)->GetResponsePending());
    EXPECT_FALSE(reversed.task(1)->GetConfirmed());      // row 1 is not confirmed
    EXPECT_FALSE(reversed.resource(0)->GetConfirmed());
    EXPECT_TRUE(reversed.resource(3)->GetConfirmed());
}

// Hyperlinks, notes, creation dates by the length of their value, baselines 1 to 10.
TEST(AssignmentReader, TextsCreationDatesAndBaselines) {
    const auto row = [](qint32 key, std::map<qint16, QByteArray> values) {
        AssignmentRow r{key, 1, 3};
        r.values = std::move(values);
        return r;
    };
    AssignmentRead read;
    ASSERT_TRUE(read.read({
        row(1, {{150, hyperlink({{1, QStringLiteral("a")}, {2, QStringLiteral("b")}})}, {634, createdValue(62, 56, 10)}}),
        row(2, {{150, hyperlink({{2, QStringLiteral("x")}})}, {634, createdValue(302, 296, 20)}}),
        row(3, {{150, hyperlink({{7, QStringLiteral("z")}, {1, QStringLiteral("a")}})}, {634, createdValue(63, 56, 30)}}),
        row(4, {{71, QByteArray("note\0tail", 9)}, {289, doubleValue(60000)}, {290 + 9 * 9, doubleValue(150)},
                {295, fileDateValue(0, 5)}, {296 + 9 * 9, fileDateValue(0, 6)}}),
    }));
    FPM::CAssignment &a = *read.assignment(1), &b = *read.assignment(2), &c = *read.assignment(3), &d = *read.assignment(4);
    EXPECT_EQ(a.GetHyperlinkHREF(), L"a#b");
    EXPECT_EQ(a.GetHyperlinkDisplayText(), L"a");
    EXPECT_EQ(b.GetHyperlinkHREF(), L"#x");
    EXPECT_EQ(b.GetHyperlinkDisplayText(), L"x");
    EXPECT_TRUE(c.GetHyperlinkHREF().empty() && c.GetHyperlinkDisplayText().empty() && c.GetHyperlinkAddress().empty());
    EXPECT_EQ(a.GetCreated(), FileDateValue(0, 10));
    EXPECT_EQ(b.GetCreated(), FileDateValue(0, 20));
    EXPECT_EQ(c.GetCreated(), FileDateValue(0, 1));
    EXPECT_EQ(d.GetNotes(), L"note");
    EXPECT_DOUBLE_EQ(d.GetBaseLineWork(0)->getHours(), 1);
    EXPECT_DOUBLE_EQ(d.GetBaseLineCost(9), 1.5);
    EXPECT_EQ(d.GetBaselineStart(0), FileDateValue(0, 5));
    EXPECT_EQ(d.GetBaselineFinish(9), FileDateValue(0, 6));
    EXPECT_EQ(d.GetBaselineStart(1), FPM::UnsetTime());
}

// Time-phased blocks: a good one lands in its set, the contour comes from offset 28 of the
// remaining block, a block under 28 bytes leaves its set empty, and one whose records leave the
// value or whose ends go back is skipped and reported.
TEST(AssignmentReader, TimephasedBlocks) {
    for (int version : {9, 12}) {
        SCOPED_TRACE(version);
        const qint16 remaining = version == 9 ? 7 : 49, completed = version == 9 ? 9 : 50;
        const QByteArray good = timephasedBlock({{480000, 1, 640}, {960000, 0.5, 1280}}, 960000, 1280, 1, 20, 3);
        const QByteArray backward = timephasedBlock({{480000, 1, 640}, {960000, 0.5, 320}}, 960000, 1280);
        const QByteArray wide = timephasedBlock({{480000, 1, 640}}, 480000, 640).left(50);
        AssignmentRead read;
        ASSERT_TRUE(read.read({{1, 1, 3, 0, 0x80, 134, 34, {}, {{remaining, good}, {completed, good.left(27)}}},
                               {2, 1, 5, 0, 0x80, 134, 34, {}, {{remaining, backward}, {completed, wide}}}},
                              version));
        FPM::CAssignSplit &first = *read.assignment(1)->GetAssignSplits();
        ASSERT_EQ(first.GetRemainingIntervals()->size(), 2u);
        EXPECT_EQ(first.GetRemainingIntervals()->at(1).GetToTime(), 960);
        EXPECT_DOUBLE_EQ(first.GetRemainingIntervals()->at(1).GetWorkAmmount()->getHours(), 16);
        EXPECT_DOUBLE_EQ(first.GetWorkRemaining1()->getHours(), 16);
        EXPECT_EQ(first.GetWorkRemaining2(), 960);
        EXPECT_DOUBLE_EQ(first.GetRemainingPeak(), 1);
        EXPECT_EQ(read.assignment(1)->GetStoredWorkContour(), 3);
        EXPECT_TRUE(first.GetCompletedIntervals()->empty());
        FPM::CAssignSplit &second = *read.assignment(2)->GetAssignSplits();
        EXPECT_TRUE(second.GetRemainingIntervals()->empty());
        EXPECT_TRUE(second.GetCompletedIntervals()->empty());
        EXPECT_EQ(read.application.GetImportReport().SkippedCount(L"time-phased work with bad intervals"), 2);
    }
}

// Records and values too short for what is read from them are refusals naming table, row and
// field; rows of missing tasks or resources are skipped.
TEST(AssignmentReader, ShortRecordsAreRefusalsAndUnknownRowsSkipped) {
    const struct {
        AssignmentRow row;
        const char *field;
    } refusals[] = {
        {{7, 1, 3, 0, 0x80, 109}, "fixed record"},
        {{7, 1, 3, 0, 0x80, 134, 34, {}, {{49, QByteArray(31, '\0')}}}, "remaining work"},
        {{7, 1, 3, 0, 0x80, 134, 34, {}, {{13, QByteArray(7, '\0')}}}, "actual overtime work"},
    };
    for (const auto &c : refusals) {
        SCOPED_TRACE(c.field);
        AssignmentRead read;
        EXPECT_THROW(read.read({c.row}), CVIOException);
        EXPECT_EQ(read.reader.GetPosition().table, QStringLiteral("TBkndAssn"));
        EXPECT_EQ(read.reader.GetPosition().rowUniqueId, 7);
        EXPECT_EQ(read.reader.GetPosition().field, QString::fromLatin1(c.field));
    }
    // Meta items shorter than the table's item size do not load: the table is refused.
    AssignmentRead cut;
    EXPECT_FALSE(cut.read({{7, 1, 3, 0, 0x80, 134, 11}}));
    AssignmentRead read;
    ASSERT_TRUE(read.read({{1, 9, 3}, {2, 1, 9}, {3, 1, 3}}));
    EXPECT_FALSE(read.assignment(1));
    EXPECT_FALSE(read.assignment(2));
    EXPECT_TRUE(read.assignment(3));
    // A record that ends after the cost (110 bytes) reads; the fields past its end read as zero.
    AssignmentRead shortRecord;
    ASSERT_TRUE(shortRecord.read({{7, 1, 3, 0, 0x80, 110, 34, {{102, doubleValue(409000.0)}}}}));
    ASSERT_TRUE(shortRecord.assignment(7));
    EXPECT_DOUBLE_EQ(shortRecord.assignment(7)->GetCost(), 4090.0);
    EXPECT_DOUBLE_EQ(shortRecord.assignment(7)->GetBaseLineCost(), 0.0);
    EXPECT_DOUBLE_EQ(shortRecord.assignment(7)->GetRemainingCost(), 0.0);
}

// A resource's range spans its assignments; one without assignments keeps 0.
TEST(AssignmentReader, ResourceRangeFromItsAssignments) {
    AssignmentRead read;
    ASSERT_TRUE(read.read({{1, 1, 3, 0, 0x80, 134, 34, {{12, fileDateValue(0, 10)}, {16, fileDateValue(0, 12)}}},
                           {2, 2, 3, 0, 0x80, 134, 34, {{12, fileDateValue(0, 11)}, {16, fileDateValue(0, 20)}}}}));
    EXPECT_EQ(read.resource(3)->GetStart(), FileDateValue(0, 10));
    EXPECT_EQ(read.resource(3)->GetFinish(), FileDateValue(0, 20));
    EXPECT_EQ(read.resource(5)->GetStart(), 0);
}

// Every file with a twin: its assignments match the twin's row by row.
TEST(AssignmentReaderTestData, AssignmentsMatchTheirTwins) {
    const QString folder = testDataDir() + QStringLiteral("/mpp");
    if (!QFileInfo(folder).isDir())
        GTEST_SKIP() << testDataSkipReason(folder);
    // Format 9 keeps the creation date where this reader does not know it; the remaining start
    // stands in for it.
    std::vector<KnownDifference> known = {
        {QStringLiteral("CreationDate"), QStringLiteral("-mpp9"), QStringLiteral("no creation date in format 9")},
        {QStringLiteral("CreationDate"), QStringLiteral("/mpp9"), QStringLiteral("no creation date in format 9")},
        // Format 9 marks a started assignment only; the finish of a finished one is not marked.
        {QStringLiteral("ActualFinish"), QStringLiteral("/mpp9"), QStringLiteral("no actual finish in format 9")},
        // The notes of these assignments are stored as rich text and kept so; the twin gives their
        // plain text.
        {QStringLiteral("Notes"), QStringLiteral("assignmentfields"), QStringLiteral("notes kept as rich text")},
        // The twins give these totals as day values rounded to the minute: for contoured work the
        // sum differs from the stored work by up to 0.04 hours.
        {QStringLiteral("RemainingTotal"), QStringLiteral("timephased.mpp"), QStringLiteral("rounded day values")},
        {QStringLiteral("RemainingTotal"), QStringLiteral("resource.mpp"), QStringLiteral("rounded day values")},
        {QStringLiteral("RemainingTotal"), QStringLiteral("timephased-from14.mpp"), QStringLiteral("rounded day values")},
        {QStringLiteral("RemainingTotal"), QStringLiteral("resource-from14.mpp"), QStringLiteral("rounded day values")},
    };
    // The twins written by 2010 leave out the remaining time-phased work of these assignments.
    known.push_back({QStringLiteral("RemainingTotal"), QStringLiteral("assignment-assignments-project2010-"),
                     QStringLiteral("no remaining records in the twin"), QStringLiteral("RemainingTotal"),
                     QStringLiteral("0.00")});
    // The row that stands for a task without resources takes the task's work (none); the twins
    // written from 2010 on give it the work stored in the row, which the schedule does not use.
    for (const char *field : {"Work", "RemainingWork", "RegularWork"})
        for (const KnownDifference &d : sinceYear(2010, {QLatin1String(field), QString(), QStringLiteral("placeholder row"),
                                                          QStringLiteral("ResourceUID"), QStringLiteral("-65535")}))
            known.push_back(d);
    int compared = 0;
    for (const auto &[path, twin] : filesWithTwins(testDataDir())) {
        FPM::CApplication application;
        ASSERT_TRUE(application.FileOpen(path.toStdWString())) << path.toStdString();
        // The stored time-phased work of the real files is sound.
        EXPECT_EQ(application.GetImportReport().SkippedCount(L"time-phased work with bad intervals"), 0);
        const std::map<int, Record> expected = readMspdiAssignments(twin);
        const std::map<int, Record> actual = modelAssignments(*application.GetActiveProject());
        for (const auto &[uid, record] : actual)
            EXPECT_TRUE(expected.count(uid)) << path.toStdString() << ": assignment " << uid << " is not the twin's";
        for (const auto &[uid, record] : expected) {
            const auto found = actual.find(uid);
            // Budget resources are assigned to the project's summary row, which the converted
            // project has no task for: the import report names them. The format-9 file, whose
            // twin is the format-12 file's, holds no such rows.
            if (found == actual.end() && record.count(QStringLiteral("TaskUID")) &&
                record.at(QStringLiteral("TaskUID")) == QLatin1String("0")) {
                if (foreignTestFileFormat(path) == 12) {
                    EXPECT_GT(application.GetImportReport().SkippedCount(L"assignment to the project summary task"), 0)
                        << path.toStdString() << ": assignment " << uid;
                }
                continue;
            }
            if (found == actual.end()) {
                ADD_FAILURE() << path.toStdString() << ": assignment " << uid << " not read";
                continue;
            }
            const QStringList differences =
                compareRecords(record, found->second, assignmentRows(record, found->second), path, known);
            EXPECT_TRUE(differences.isEmpty()) << path.toStdString() << " assignment " << uid << "\n  "
                                               << differences.join(QStringLiteral("\n  ")).toStdString();
        }
        ++compared;
    }
    EXPECT_EQ(compared, 144);  // every file with a twin
}

// The generated whole project opens with every table read: tasks, links, two assignments a task
// with their time-phased work, a resource per ten tasks, the view definitions.
TEST(ProjectFileWriter, WholeProjectOpens) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("whole.mpp"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(wholeProjectFile(1000));
    file.close();
    FPM::CApplication application;
    ASSERT_TRUE(application.FileOpen(path.toStdWString())) << QString::fromStdWString(application.GetOpenError()).toStdString();
    FPM::CProject &project = *application.GetActiveProject();
    EXPECT_EQ(project.GetTasks()->GetCount(), 1001);
    EXPECT_EQ(project.GetTasks()->GetDependencies()->GetCount(), 999);
    EXPECT_EQ(project.GetResources()->GetCount(), 101);
    int assignments = 0;
    for (FPM::CResource *resource : project.GetResources()->GetVector())
        assignments += resource->GetAssignments()->GetCount();
    EXPECT_EQ(assignments, 2000);
    FPM::CTask &task = *project.GetTasks()->GetItem(500);
    ASSERT_EQ(task.GetAssignments()->GetCount(), 2);
    EXPECT_EQ(task.GetAssignments()->GetAt(0)->GetAssignSplits()->GetRemainingIntervals()->size(), 2u);
    EXPECT_TRUE(application.GetImportReport().Skipped().empty());
}

// After the rows, each task but the project's own row takes its complete-through date from its
// progress (its start at 0 %, its finish at 100 %) and the larger of its own and its assignments'
// overtime sums; format 9 keeps an assignment's actual overtime as its own interval list.
TEST(AssignmentReader, TaskPassCompleteThroughAndOvertime) {
    const auto task = [](qint32 key, qint16 percent) {
        TaskRow row{key, key};
        row.fixed[88] = fileDateValue(0, 10);
        row.fixed[92] = fileDateValue(0, 20);
        row.fixed[116] = fileDateValue(0, 15);
        row.fixed[122] = int16Bytes(percent);
        return row;
    };
    const auto overtime = [](qint32 key, qint32 taskKey, double hours) {
        AssignmentRow row{key, taskKey, 3};
        row.values[13] = doubleValue(hours * 60000);  // actual overtime work
        row.values[14] = doubleValue(hours * 60000);  // remaining overtime work
        return row;
    };
    AssignmentRead read;
    ASSERT_TRUE(read.read({overtime(1, 0, 5), overtime(2, 1, 2), overtime(3, 1, 3), overtime(4, 2, 1)}, 12,
                          {task(0, 0), task(1, 0), task(2, 100)}));
    EXPECT_EQ(read.task(0)->GetCompleteThrough(), FileDateValue(0, 15));  // left as read
    EXPECT_DOUBLE_EQ(read.task(0)->GetActualOvertimeWork()->getHours(), 0);
    EXPECT_EQ(read.task(1)->GetCompleteThrough(), FileDateValue(0, 10));
    EXPECT_EQ(read.task(2)->GetCompleteThrough(), FileDateValue(0, 20));
    EXPECT_DOUBLE_EQ(read.task(1)->GetActualOvertimeWork()->getHours(), 5);
    EXPECT_DOUBLE_EQ(read.task(1)->GetRemainingOvertimeWork()->getHours(), 5);
    EXPECT_DOUBLE_EQ(read.task(2)->GetActualOvertimeWork()->getHours(), 1);

    // Its total, working time and peak are kept with it; without the field they stay zero.
    AssignmentRead nine;
    const QByteArray block = timephasedBlock({{60000, 1, 80}, {120000, 1, 160}}, 150000, 1000, 1.25);
    ASSERT_TRUE(nine.read({{1, 1, 3, 0, 0x80, 134, 34, {}, {{10, block}}}, {2, 1, 3, 0, 0x80, 134, 34, {}, {}}}, 9));
    FPM::CAssignment *kept = nine.assignment(1);
    ASSERT_EQ(kept->GetActualOvertimeIntervals()->size(), 2u);
    EXPECT_DOUBLE_EQ(kept->GetActualOvertimeTotal()->getHours(), 2.5);
    EXPECT_EQ(kept->GetActualOvertimeTotal()->getUnits().code(), int(FPM::CTimeUnit::eWorkHours));
    EXPECT_EQ(kept->GetActualOvertimeWorkingTime(), 750);  // 1000 x 0.75 s
    EXPECT_DOUBLE_EQ(kept->GetActualOvertimePeak(), 1.25);
    FPM::CAssignment *none = nine.assignment(2);
    EXPECT_TRUE(none->GetActualOvertimeIntervals()->empty());
    EXPECT_DOUBLE_EQ(none->GetActualOvertimeTotal()->getHours(), 0);
    EXPECT_EQ(none->GetActualOvertimeWorkingTime(), 0);
    EXPECT_DOUBLE_EQ(none->GetActualOvertimePeak(), 0);
}
