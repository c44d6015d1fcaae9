// The format-12 task reader over generated tables: blank rows, a repeated ID, durations and
// slack, the deadline flag, texts, hyperlinks, OLE objects, baseline costs and refusals.

#include "CompoundTestSupport.h"
#include "ResourceTableWriter.h"
#include "TaskTableWriter.h"
#include "MppTableBase.h"
#include "ForeignComparison.h"

#include "plugins/foreignimport/CompoundEntry.h"
#include "plugins/foreignimport/ExtProjManager.h"
#include "plugins/foreignimport/FileDates.h"
#include "plugins/foreignimport/TextConverters.h"
#include "plugins/foreignimport/IoException.h"
#include "plugins/foreignimport/MppReader.h"
#include "plugins/foreignimport/Protection.h"
#include "plugins/foreignimport/model/Assignments.h"
#include "plugins/foreignimport/model/Filters.h"
#include "plugins/foreignimport/model/ResourceGroups.h"
#include "plugins/foreignimport/model/TablesCollection.h"
#include "plugins/foreignimport/model/Application.h"
#include "plugins/foreignimport/model/Project.h"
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

struct TaskRead {
    FPM::CApplication application;
    FPM::CProject *project = nullptr;
    CExtProjManager node;
    CVMPProtection protection;
    CMppReader reader;

    TaskRead() {
        project = new FPM::CProject;
        application.GetProjects()->Add(project);
    }
    bool read(const std::vector<TaskRow> &rows, int version = 12, const std::map<QString, QByteArray> &extra = {}) {
        CompoundWriter writer;
        addTaskTable(writer, rows, version);
        for (const auto &[path, bytes] : extra)
            writer.addStream(path, bytes);
        OpenedCompound compound(writer.write());
        EXPECT_TRUE(compound.opened);
        return version == 9 ? reader.ReadTasksMPP9(*project, protection, *compound.file.GetRoot(), node)
                            : reader.ReadTasksMPP12(*project, protection, *compound.file.GetRoot(), node);
    }
    FPM::CTask *task(int uid) { return project->GetTasks()->GetItem(uid); }
    // Tasks, then links, as the open reads them.
    bool readWithLinks(const std::vector<TaskRow> &rows, const std::vector<LinkRow> &links, int version = 12) {
        CompoundWriter writer;
        addTaskTable(writer, rows, version);
        addLinkTable(writer, links, version == 9 ? QStringLiteral("   19") : QStringLiteral("   112"));
        OpenedCompound compound(writer.write());
        EXPECT_TRUE(compound.opened);
        CompoundEntry &root = *compound.file.GetRoot();
        return version == 9 ? reader.ReadTasksMPP9(*project, protection, root, node) &&
                                  reader.ReadConstraintsMPP9(*project, protection, root, node)
                            : reader.ReadTasksMPP12(*project, protection, root, node) &&
                                  reader.ReadConstraintsMPP12(*project, protection, root, node);
    }
};

TaskRow blank(qint32 key, qint32 id) {
    TaskRow row{key, id};
    row.recordSize = 8;
    row.metaFlags = 4;
    return row;
}

QByteArray hyperlinkValue(const std::vector<std::pair<int, QString>> &parts) {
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

// The custom-field definitions property: each field with its criteria (none: listed only, as a
// field with a value list is).
QByteArray definitions(const std::vector<std::pair<quint32, QByteArray>> &fields) {
    QByteArray head, blocks;
    appendInt32(head, 0);
    appendInt32(head, qint32(fields.size()));
    const int blocksAt = 8 + 8 * int(fields.size());
    for (const auto &[id, criteria] : fields) {
        appendInt32(head, qint32(id));
        appendInt32(head, blocksAt + int(blocks.size()));
        appendInt32(blocks, criteria.isEmpty() ? 0 : 2);
        blocks += QByteArray(32, '\0') + criteria;
    }
    return head + blocks;
}

QByteArray definitionsStream(const QByteArray &definitions) {
    return propsStream({{quint32(definitions.size()), 0x1390, 0x40, 0x02, 0, 0, definitions}}, false);
}

QByteArray textCriterion(int image, int code, const QString &text) {
    QByteArray bytes;
    appendInt32(bytes, image);
    appendInt32(bytes, code);
    appendInt32(bytes, 1);
    appendInt16(bytes, 0);
    bytes += utf16Value(text);
    appendInt16(bytes, 0);
    return bytes;
}

// A date criterion; a time of -1 compares whole days.
QByteArray dateCriterion(int image, int code, qint16 time, qint16 days) {
    QByteArray bytes;
    appendInt32(bytes, image);
    appendInt32(bytes, code);
    appendInt32(bytes, 1);
    appendInt16(bytes, 0);
    appendInt16(bytes, time);
    appendInt16(bytes, days);
    return bytes;
}

QByteArray dateBytes(qint16 time, qint16 days) { return int16Bytes(time) + int16Bytes(days); }

}  // namespace

TEST(TaskReader12, BlankRowsRepeatedIdsAndIdOrder) {
    TaskRow first{1, 1};
    TaskRow child{2, 3, 1};
    TaskRow firstAgain{5, 1};  // the later row of ID 1 stays
    firstAgain.values[14] = utf16Value(QStringLiteral("later"));
    TaskRow typeThree{6, 5, 7};
    typeThree.fixed[126] = int16Bytes(3);
    TaskRead read;
    ASSERT_TRUE(read.read({first, child, blank(3, 2), blank(4, 4), firstAgain, typeThree, blank(7, 6)}));
    EXPECT_EQ(read.project->GetTasks()->GetCount(), 6);
    EXPECT_FALSE(read.task(1));
    ASSERT_TRUE(read.task(5));
    EXPECT_EQ(read.task(5)->GetName(), L"later");
    EXPECT_EQ(read.application.GetImportReport().SkippedCount(L"task with a repeated ID"), 1);
    // A blank row takes the parent of the next task that is not blank, 0 at the end.
    ASSERT_TRUE(read.task(3));
    EXPECT_EQ(read.task(3)->GetOutlineLevel(), -1);
    EXPECT_EQ(read.task(3)->GetParentTaskUID(), 1);
    EXPECT_EQ(read.task(4)->GetParentTaskUID(), 0);
    EXPECT_EQ(read.task(6)->GetOutlineLevel(), -1);
    EXPECT_EQ(read.task(6)->GetParentTaskUID(), 0);
    EXPECT_EQ(read.task(7)->GetParentTaskUID(), 0);
    std::vector<int> ids;
    for (FPM::CTask *task : read.project->GetTasks()->GetVector())
        ids.push_back(task->GetTaskUID());
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 4, 5, 6}));

    // Short records give identity only and count as blank rows; a deleted row, a record of 16
    // bytes and a longer record marked 4 give no task.
    TaskRow identityOnly{11, 11, 1}, withParent{12, 12, 1}, deleted{13, 13}, tiny{14, 14}, marked{15, 15}, next{16, 16, 1};
    identityOnly.recordSize = 30;
    identityOnly.values[14] = utf16Value(QStringLiteral("not read"));
    withParent.recordSize = 100;
    deleted.skip = 0x02;
    tiny.recordSize = 16;
    marked.metaFlags = 4;
    TaskRead shortRows;
    ASSERT_TRUE(shortRows.read({identityOnly, withParent, deleted, tiny, marked, next}));
    EXPECT_EQ(shortRows.project->GetTasks()->GetCount(), 3);
    for (int uid : {11, 12}) {
        FPM::CTask *task = shortRows.task(uid);
        ASSERT_TRUE(task) << uid;
        EXPECT_TRUE(task->IsEmptyRow());
        EXPECT_EQ(task->GetOutlineLevel(), -1);
        EXPECT_EQ(task->GetParentTaskUID(), 1);
        EXPECT_TRUE(task->GetName().empty());
    }
}

TEST(TaskReader12, DurationsSlackDeadlineAndFlags) {
    TaskRow row{1, 1};
    row.metaFlags = 0x60;
    row.customFlags = 0x60;
    row.fixed[64] = int16Bytes(5);
    row.fixed[66] = int32Bytes(2400);
    row.fixed[70] = int32Bytes(2400);
    row.fixed[28] = int32Bytes(300);
    row.fixed[32] = int32Bytes(1200);
    row.fixed[164] = int16Bytes(-1) + int16Bytes(-1);
    TaskRow dated{2, 2};
    dated.fixed[164] = int16Bytes(0) + int16Bytes(2);  // 1 January 1984
    TaskRead read;
    ASSERT_TRUE(read.read({row, dated}));
    FPM::CTask *task = read.task(1);
    ASSERT_TRUE(task);
    EXPECT_DOUBLE_EQ(task->GetDuration()->getDuration(), 8.0);
    EXPECT_DOUBLE_EQ(task->GetTotalSlack()->getDuration(), 2.0);
    EXPECT_TRUE(task->GetIsMilestone());
    EXPECT_EQ(task->GetTaskFlags() & 0x41u, 0x1u);
    EXPECT_EQ(task->GetFlags(), 3u);
    EXPECT_EQ(read.task(2)->GetTaskFlags() & 0x40u, 0x40u);
}

TEST(TaskReader12, TextsHyperlinksOleObjectsAndBaselineCosts) {
    TaskRow both{1, 1};
    both.values[15] = QByteArray("AB\0C", 4);
    both.values[118] = QByteArray(36, '\0');
    both.values[215] = hyperlinkValue({{1, QStringLiteral("a")}, {2, QStringLiteral("b")}});
    both.values[484] = doubleBytes(123456789.0);
    TaskRow subOnly{2, 2};
    subOnly.values[215] = hyperlinkValue({{2, QStringLiteral("b")}});
    TaskRead read;
    ASSERT_TRUE(read.read({both, subOnly}));
    FPM::CTask *task = read.task(1);
    ASSERT_TRUE(task);
    EXPECT_EQ(task->GetNotes(), L"AB");
    EXPECT_DOUBLE_EQ(task->GetOLEObjectsCount(), 3.0);
    EXPECT_EQ(task->GetHyperlinkHREF(), L"a#b");
    EXPECT_EQ(task->GetHyperlink(), L"a");
    EXPECT_DOUBLE_EQ(task->GetBaselineCost1(), 1234567.89);
    EXPECT_EQ(read.task(2)->GetHyperlinkHREF(), L"#b");
    EXPECT_EQ(read.task(2)->GetHyperlink(), L"b");
}

TEST(TaskReader12, ShortValueIsARefusalNamingTableRowAndField) {
    TaskRow row{9, 1};
    row.values[1119] = QByteArray(1, '\0');
    TaskRead read;
    EXPECT_THROW(read.read({row}), CVIOException);
    EXPECT_EQ(read.reader.GetPosition().table, QStringLiteral("TBkndTask"));
    EXPECT_EQ(read.reader.GetPosition().rowUniqueId, 9);
    EXPECT_EQ(read.reader.GetPosition().field, QStringLiteral("physical percent complete"));
    EXPECT_EQ(read.project->GetTasks()->GetCount(), 0);
}

TEST(TaskReader9, FieldsOfItsOwnLayoutAndASummaryOnlyTable) {
    TaskRow row{1, 1};
    row.values[11] = utf16Value(QStringLiteral("Nine"));
    row.values[144] = QByteArray("AB\0C", 4);
    row.values[9] = int32Bytes(77);
    QByteArray physical(18, '\0');
    qToLittleEndian<qint16>(40, physical.data() + 16);
    row.values[163] = physical;
    row.fixed[64] = int16Bytes(5);
    row.fixed[66] = int32Bytes(2400);
    row.fixed[70] = int32Bytes(2400);
    TaskRead read;
    ASSERT_TRUE(read.read({{0, 0}, row, blank(2, 2)}, 9));
    FPM::CTask *task = read.task(1);
    ASSERT_TRUE(task);
    EXPECT_EQ(task->GetName(), L"Nine");
    EXPECT_EQ(task->GetNotes(), L"AB");
    EXPECT_EQ(task->GetExternalTaskUID(), 77);
    EXPECT_EQ(task->GetOriginalUID(), 77);
    EXPECT_EQ(task->GetPhysicalComplete(), 40);
    EXPECT_DOUBLE_EQ(task->GetDuration()->getHours(), 8.0);
    EXPECT_EQ(read.task(2)->GetParentTaskUID(), 0);

    TaskRead summaryOnly;
    ASSERT_TRUE(summaryOnly.read({{0, 0}}, 9));
    EXPECT_EQ(summaryOnly.project->GetTasks()->GetCount(), 1);

    // Writers from 2013 on keep an 8-byte value there that holds no physical percent complete.
    TaskRow newer{1, 1};
    newer.values[163] = QByteArray("\x08\0\0\0\0\0\0\0", 8);
    TaskRead read8;
    ASSERT_TRUE(read8.read({{0, 0}, newer}, 9));
    ASSERT_TRUE(read8.task(1));
    EXPECT_EQ(read8.task(1)->GetPhysicalComplete(), 0);
}

// Format 12: Cost1 has a value list, the other fields are read from the row; of two criteria that
// hold only the first marks the field; text tests ignore case; a date criterion of a whole day
// holds at any time of that day.
TEST(TaskReader12, CustomFieldsWithValueListsAndIndicators) {
    constexpr quint32 Cost1 = 0x0B400000 + 106, Cost2 = 0x0B400000 + 107, Text1 = 0x0B400000 + 51,
                      Date1 = 0x0B400000 + 265, Number1 = 0x0B400000 + 87, Start1 = 0x0B400000 + 52;
    const QByteArray defs = definitions({
        {Cost1, {}},
        {Cost2, numberCriterion(2, 1001, 10000) + numberCriterion(5, 1001, 1000)},
        {Text1, textCriterion(4, 1007, QStringLiteral("abc"))},
        {Date1, dateCriterion(6, 1005, -1, 100)},
        {Number1, numberCriterion(8, 1002, 0)},
    });
    QByteArray outline;
    appendInt32(outline, 8);
    outline += doubleBytes(12345);
    const std::map<QString, QByteArray> extra = {
        {QStringLiteral("   112/Props"), definitionsStream(defs)},
        {QStringLiteral("   112/TBkndOutlCode/VarMeta"), varMeta12({{77, 0, 22}})},
        {QStringLiteral("   112/TBkndOutlCode/Var2Data"), outline},
    };
    TaskRow row{1, 1};
    QByteArray reference(30, '\0');
    qToLittleEndian<qint32>(77, reference.data() + 2);
    row.values[106] = reference;                      // Cost1: value-list entry 77
    row.values[107] = doubleBytes(1250);              // Cost2: 12.50
    row.values[51] = utf16Value(QStringLiteral("xABCx"));
    row.values[265] = dateBytes(6000, 100);           // Date1: 10:00 on day 100
    row.values[87] = doubleBytes(7.25);               // Number1: criterion "less than 0" fails
    row.values[52] = dateBytes(0, 5);                 // Start1
    row.values[103] = int32Bytes(4800);               // Duration1: 8 h in the default unit, days
    row.values[104] = int32Bytes(4800);               // Duration2 with the unit code 5 (hours)
    row.values[184] = int16Bytes(5);
    row.values[318] = utf16Value(QStringLiteral("twelve"));  // Text12
    row.values[303] = doubleBytes(-3);                // Number7
    TaskRow plain{2, 2};
    plain.values[106] = doubleBytes(500);             // Cost1 without a usable reference
    TaskRead read;
    read.project->SetDefaultDurationUnits(FPM::CTimeUnit::eDays);
    ASSERT_TRUE(read.read({row, plain}, 12, extra));
    FPM::CTask *task = read.task(1);
    ASSERT_TRUE(task);
    EXPECT_DOUBLE_EQ(task->GetCost1(), 123.45);
    EXPECT_DOUBLE_EQ(task->GetCost2(), 12.5);
    EXPECT_EQ(task->GetText(0), L"xABCx");
    EXPECT_EQ(task->GetText(11), L"twelve");
    EXPECT_EQ(task->GetDate1(), FileDateValue(6000, 100));
    EXPECT_EQ(task->GetStart1(), FileDateValue(0, 5));
    EXPECT_DOUBLE_EQ(task->GetNumber1(), 7.25);
    EXPECT_DOUBLE_EQ(task->GetNumber7(), -3);
    EXPECT_EQ(task->GetDuration1()->getUnits().code(), int(FPM::CTimeUnit::eDays));
    EXPECT_DOUBLE_EQ(task->GetDuration1()->getDuration(), 1.0);
    EXPECT_EQ(task->GetDuration2()->getUnits().code(), 5);
    EXPECT_DOUBLE_EQ(task->GetDuration2()->getDuration(), 8.0);
    const auto &marks = task->GetCustomFieldIndicators();
    ASSERT_EQ(marks.count(Cost2), 1u);
    EXPECT_EQ(marks.at(Cost2).first, 5);  // greater than 100 fails, greater than 10 holds
    std::wstring currency;
    FormatCurrencyText(currency, 12.5, *read.project);
    EXPECT_EQ(marks.at(Cost2).second, currency);
    ASSERT_EQ(marks.count(Text1), 1u);
    EXPECT_EQ(marks.at(Text1), std::make_pair(4, std::wstring(L"xABCx")));
    ASSERT_EQ(marks.count(Date1), 1u);
    EXPECT_EQ(marks.at(Date1).first, 6);
    EXPECT_EQ(marks.count(Cost1), 0u);
    EXPECT_EQ(marks.count(Number1), 0u);
    EXPECT_EQ(marks.count(Start1), 0u);
    EXPECT_DOUBLE_EQ(read.task(2)->GetCost1(), 5.0);

    // A value-list reference cut short is a refusal naming the field.
    TaskRow cut{3, 1};
    cut.values[106] = QByteArray(30, '\0');
    qToLittleEndian<qint32>(78, cut.values[106].data() + 2);  // no entry 78: read as the own value
    cut.values[107] = QByteArray(4, '\0');
    TaskRead refused;
    EXPECT_THROW(refused.read({cut}, 12, extra), CVIOException);
    EXPECT_EQ(refused.reader.GetPosition().rowUniqueId, 3);
    EXPECT_EQ(refused.reader.GetPosition().field, QStringLiteral("Cost2"));
}

// Format 9: the fields under its own field types, the criteria of "   19/Props" found in their
// blocks; a cost criterion's operands are stored in hundredths.
TEST(TaskReader9, CustomFieldsAndIndicators) {
    constexpr quint32 Cost3 = 0x0B40006C;
    const std::map<QString, QByteArray> extra = {
        {QStringLiteral("   19/Props"),
         definitionsStream(definitions({{Cost3, numberCriterion(2, 1001, 10000) + numberCriterion(5, 1001, 1000)}}))},
    };
    TaskRow row{1, 1};
    row.values[136] = doubleBytes(1250);                  // Cost3: 12.50
    row.values[80] = dateBytes(0, 10);                    // Date1
    row.values[55] = int32Bytes(9600);                    // Duration1: 16 h in unit 5
    row.values[56] = int16Bytes(5);
    row.values[24] = dateBytes(0, 11);                    // Start1
    row.values[43] = dateBytes(0, 12);                    // Finish10
    row.values[14] = utf16Value(QStringLiteral("one"));   // Text1
    row.values[90] = utf16Value(QStringLiteral("eleven"));  // Text11
    row.values[45] = doubleBytes(1.5);                    // Number1
    row.values[110] = doubleBytes(11.5);                  // Number11
    TaskRow low{2, 2};
    low.values[136] = doubleBytes(500);                   // Cost3: 5.00, no criterion holds
    TaskRead read;
    ASSERT_TRUE(read.read({row, low}, 9, extra));
    FPM::CTask *task = read.task(1);
    ASSERT_TRUE(task);
    EXPECT_DOUBLE_EQ(task->GetCost3(), 12.5);
    EXPECT_EQ(task->GetDate1(), FileDateValue(0, 10));
    EXPECT_DOUBLE_EQ(task->GetDuration1()->getHours(), 16.0);
    EXPECT_EQ(task->GetStart1(), FileDateValue(0, 11));
    EXPECT_EQ(task->GetFinish10(), FileDateValue(0, 12));
    EXPECT_EQ(task->GetText(0), L"one");
    EXPECT_EQ(task->GetText(10), L"eleven");
    EXPECT_DOUBLE_EQ(task->GetNumber1(), 1.5);
    EXPECT_DOUBLE_EQ(task->GetNumber11(), 11.5);
    std::wstring currency;
    FormatCurrencyText(currency, 12.5, *read.project);
    ASSERT_EQ(task->GetCustomFieldIndicators().count(Cost3), 1u);
    EXPECT_EQ(task->GetCustomFieldIndicators().at(Cost3), std::make_pair(5, currency));
    EXPECT_EQ(read.task(2)->GetCustomFieldIndicators().count(Cost3), 0u);
}

TEST(LinkReader, LinksInReadingOrderSkippingSelfLinksAndMissingTasks) {
    const std::vector<LinkRow> links = {
        {1, 2, 1, 7, 4800},      // finish-to-start, 8 h lag in hours
        {2, 2},                  // self-link
        {1, 9},                  // missing successor
        {2, 3, 3},               // start-to-start
        {2, 3, 3},               // the same pair again
        {1, 3, 0, 7, 0, 1},      // not live
    };
    TaskRead nine;
    ASSERT_TRUE(nine.readWithLinks({{1, 1}, {2, 2}, {3, 3}}, links, 9));
    EXPECT_EQ(nine.project->GetTasks()->GetDependencies()->GetCount(), 3);
    TaskRead read;
    ASSERT_TRUE(read.readWithLinks({{1, 1}, {2, 2}, {3, 3}}, links));
    const auto &all = read.project->GetTasks()->GetDependencies()->GetVector();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0]->GetUID(), 0);
    EXPECT_EQ(all[0]->GetFrom(), read.task(1));
    EXPECT_EQ(all[0]->GetTo(), read.task(2));
    EXPECT_EQ(all[0]->GetType(), FPM::CTaskDependency::eFinishStart);
    EXPECT_DOUBLE_EQ(all[0]->GetDuration()->getHours(), 8.0);
    EXPECT_EQ(all[1]->GetUID(), 1);  // the skipped links used no number
    EXPECT_EQ(all[2]->GetUID(), 2);
    EXPECT_EQ(all[1]->GetType(), FPM::CTaskDependency::eStartStart);
    EXPECT_EQ(read.task(3)->GetPredecessorTasks()->GetCount(), 2);
    EXPECT_EQ(read.task(3)->GetRelations()->GetCount(), 2);
    EXPECT_EQ(read.task(2)->GetSuccessorTasks()->GetCount(), 2);
    EXPECT_EQ(read.application.GetImportReport().SkippedCount(L"link to a missing task"), 1);

    // A link record cut short is a refusal naming the table.
    CompoundWriter writer;
    addTaskTable(writer, {{1, 1}});
    writer.addStream(QStringLiteral("   112/TBkndCons/FixedMeta"), fixedMeta(1, QByteArray(12, '\0')));
    writer.addStream(QStringLiteral("   112/TBkndCons/FixedData"), QByteArray(10, '\0'));
    OpenedCompound compound(writer.write());
    TaskRead cut;
    EXPECT_THROW(cut.reader.ReadConstraintsMPP12(*cut.project, cut.protection, *compound.file.GetRoot(), cut.node),
                 CVIOException);
    EXPECT_EQ(cut.reader.GetPosition().table, QStringLiteral("TBkndCons"));
}

// The comparison's link rows: predecessor, type and lag in tenths of a minute on both sides, so
// that a link read with another type or lag than the twin's is a difference.
TEST(ForeignComparison, LinkRowsOfTheModelAndOfTheTwin) {
    TaskRead read;
    ASSERT_TRUE(read.readWithLinks({{1, 1}, {2, 2}, {3, 3}}, {{1, 3, 1, 5, 4800}, {2, 3, 3}}));
    const std::map<int, Record> model = modelTasks(*read.project);
    EXPECT_EQ(model.at(3).at(QStringLiteral("Predecessors")), QStringLiteral("1:1:4800 2:3:0"));
    EXPECT_EQ(model.at(1).at(QStringLiteral("Predecessors")), QString());
    Record twin = model.at(3);
    EXPECT_TRUE(compareRecords(twin, model.at(3), taskRows(twin, model.at(3)), QStringLiteral("a.mpp")).isEmpty());
    twin[QStringLiteral("Predecessors")] = QStringLiteral("1:1:4800 2:1:0");
    EXPECT_EQ(compareRecords(twin, model.at(3), taskRows(twin, model.at(3)), QStringLiteral("a.mpp")).size(), 1);

    const QString folder = testDataDir() + QStringLiteral("/mspdi/misc");
    if (!QFileInfo(folder).isDir())
        GTEST_SKIP() << testDataSkipReason(folder);
    const std::map<int, Record> linked = readMspdiTasks(folder + QStringLiteral("/mspdiresource.xml"));
    ASSERT_TRUE(linked.count(3));
    EXPECT_EQ(linked.at(3).at(QStringLiteral("Predecessors")), QStringLiteral("2:1:0"));
}

TEST(TaskReaderTestData, TasksMatchTheirTwins) {
    const QString folder = testDataDir() + QStringLiteral("/mpp");
    if (!QFileInfo(folder).isDir())
        GTEST_SKIP() << testDataSkipReason(folder);
    // Format 9 keeps baselines 1 to 10 in fields whose layout this reader does not know.
    std::vector<KnownDifference> format9Baselines;
    for (int n = 1; n <= 10; ++n)
        for (const char *part : {"Start", "Finish", "Duration", "Work", "Cost"})
            format9Baselines.push_back({QStringLiteral("Baseline%1%2").arg(n).arg(QLatin1String(part)), QStringLiteral("-mpp9"),
                                        QStringLiteral("numbered baselines of format 9 are not read")});
    // The assignment files keep Start No Earlier Than on each task's own start; the twins written
    // from 2010 on state As Soon As Possible there, which schedules alike.
    for (const char *file : {"assignment-assignments", "assignment-flags"})
        for (KnownDifference d : sinceYear(2010, {QStringLiteral("ConstraintType"), QString(), QStringLiteral("start constraint on its own start")})) {
            d.file = QLatin1String(file) + d.file;
            format9Baselines.push_back(d);
        }
    // Summary rows over blank rows: the twin gives them the empty duration format, the file hours.
    format9Baselines.push_back({QStringLiteral("DurationFormat"), QStringLiteral("nulltasks"), QStringLiteral("empty format of the twin")});
    // The twins written from 2016 on give the first task a field the files do not hold as a
    // custom field.
    for (const char *year : {"2016", "2019"})
        format9Baselines.push_back({QStringLiteral("CF188744339"), QStringLiteral("-project%1-").arg(QLatin1String(year)),
                                    QStringLiteral("undeclared field of the twin")});
    int compared = 0;
    for (const auto &[path, twin] : filesWithTwins(testDataDir())) {
        FPM::CApplication application;
        ASSERT_TRUE(application.FileOpen(path.toStdWString())) << path.toStdString();
        const std::map<int, Record> expected = readMspdiTasks(twin);
        const std::map<int, Record> actual = modelTasks(*application.GetActiveProject());
        // Every task the model holds is one of the twin's.
        for (const auto &[uid, record] : actual)
            EXPECT_TRUE(expected.count(uid)) << path.toStdString() << ": task " << uid << " is not the twin's";
        for (const auto &[uid, record] : expected) {
            const auto found = actual.find(uid);
            // A blank row holds no values: it is kept as a blank row or left out.
            if (record.count(QStringLiteral("IsNull")) && record.at(QStringLiteral("IsNull")) == QLatin1String("1")) {
                if (found != actual.end()) {
                    EXPECT_EQ(found->second.at(QStringLiteral("IsNull")), QStringLiteral("1")) << path.toStdString() << " task " << uid;
                }
                continue;
            }
            if (found == actual.end()) {
                ADD_FAILURE() << path.toStdString() << ": task " << uid << " not read";
                continue;
            }
            const QStringList differences =
                compareRecords(record, found->second, taskRows(record, found->second), path, format9Baselines);
            EXPECT_TRUE(differences.isEmpty()) << path.toStdString() << " task " << uid << "\n  "
                                               << differences.join(QStringLiteral("\n  ")).toStdString();
        }
        ++compared;
    }
    EXPECT_EQ(compared, 144);  // every file with a twin
}

// Files without twins: the data-links file has three tasks and no task links; the outline-code
// file opens with its twenty tasks below the project row.
TEST(TaskReaderTestData, FilesWithoutTwins) {
    const QString folder = testDataDir() + QStringLiteral("/mpp");
    if (!QFileInfo(folder).isDir())
        GTEST_SKIP() << testDataSkipReason(folder);
    {
        FPM::CApplication application;
        ASSERT_TRUE(application.FileOpen((folder + QStringLiteral("/data-links/data-links-project2007-mpp12.mpp")).toStdWString()));
        FPM::CTasks &tasks = *application.GetActiveProject()->GetTasks();
        ASSERT_EQ(tasks.GetCount(), 4);
        for (int uid = 1; uid <= 3; ++uid) {
            ASSERT_TRUE(tasks.GetItem(uid));
            EXPECT_EQ(tasks.GetItem(uid)->GetName(), L"Task " + std::to_wstring(uid));
        }
        EXPECT_EQ(tasks.GetDependencies()->GetCount(), 0);
    }
    {
        FPM::CApplication application;
        ASSERT_TRUE(application.FileOpen((folder + QStringLiteral("/task-outlinecodes/task-outlinecodes-project2007-mpp12.mpp")).toStdWString()));
        FPM::CTasks &tasks = *application.GetActiveProject()->GetTasks();
        ASSERT_EQ(tasks.GetCount(), 21);
        // Two runs of ten tasks named after outline codes 1 to 10, all at the top level; the file
        // keeps no other custom values and nothing is left out.
        for (int uid = 1; uid <= 20; ++uid) {
            FPM::CTask *task = tasks.GetItem(uid);
            ASSERT_TRUE(task) << uid;
            EXPECT_EQ(task->GetTaskUID(), uid);
            EXPECT_EQ(task->GetName(), L"Outline Code" + std::to_wstring((uid - 1) % 10 + 1));
            EXPECT_EQ(task->GetOutlineLevel(), 1);
            EXPECT_EQ(task->GetParentTask(), tasks.GetItem(0));
            EXPECT_TRUE(task->GetTexts().empty());
            EXPECT_TRUE(task->GetCustomFieldIndicators().empty());
        }
        EXPECT_TRUE(application.GetImportReport().Skipped().empty());
    }
}

// The fuzz target's base file reads its tasks, custom fields and links; each of its task, link and
// outline-code streams cut short or with a byte changed gives an open or a refusal, never a crash.
TEST(MppTableBase, OpensAndSurvivesDamagedTaskAndLinkStreams) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::map<QString, QByteArray> base = mppTableBaseStreams();
    const auto open = [&](const std::map<QString, QByteArray> &streams, FPM::CApplication &application) {
        CompoundWriter writer;
        for (const auto &[path, bytes] : streams)
            writer.addStream(path, bytes);
        const QString path = folder.filePath(QStringLiteral("plan.mpp"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(writer.write());
        file.close();
        return application.FileOpen(path.toStdWString());
    };
    {
        FPM::CApplication application;
        ASSERT_TRUE(open(base, application));
        FPM::CTasks &tasks = *application.GetActiveProject()->GetTasks();
        EXPECT_EQ(tasks.GetCount(), 4);
        EXPECT_EQ(tasks.GetDependencies()->GetCount(), 1);
        EXPECT_EQ(application.GetImportReport().SkippedCount(L"link to a missing task"), 1);
        ASSERT_TRUE(tasks.GetItem(1));
        EXPECT_DOUBLE_EQ(tasks.GetItem(1)->GetCost1(), 123.45);
        EXPECT_EQ(tasks.GetItem(1)->GetCustomFieldIndicators().count(0x0B400000 + 51), 1u);
        ASSERT_EQ(tasks.GetItem(1)->GetAssignments()->GetCount(), 1);
        FPM::CAssignment &assignment = *tasks.GetItem(1)->GetAssignments()->GetAt(0);
        EXPECT_EQ(assignment.GetNotes(), L"assigned");
        EXPECT_DOUBLE_EQ(assignment.GetCost(), 123.45);
        EXPECT_EQ(assignment.GetAssignSplits()->GetRemainingIntervals()->size(), 2u);
        EXPECT_EQ(tasks.GetItem(3)->GetAssignments()->GetCount(), 1);
        FPM::CProject &project = *application.GetActiveProject();
        ASSERT_EQ(project.GetTaskTables()->GetCount(), 1);
        EXPECT_EQ(project.GetTaskTables()->GetAt(0)->GetTableFields()->GetCount(), 2);
        ASSERT_EQ(project.GetFilters()->GetCount(), 1);
        EXPECT_EQ(project.GetFilters()->GetAt(0)->GetName(), L"Critical");
        ASSERT_EQ(project.GetResourceGroups()->GetCount(), 1);
        EXPECT_EQ(project.GetResourceGroups()->GetAt(0)->GetGroupCriteria()->GetCount(), 1);
    }
    for (const QString &path : mppTableStreamPaths(base)) {
        if (!path.contains(QLatin1String("TBkndTask")) && !path.contains(QLatin1String("TBkndCons")) &&
            !path.contains(QLatin1String("TBkndOutlCode")) && !path.contains(QLatin1String("TBkndAssn")) &&
            !path.startsWith(QLatin1String("   212/")))
            continue;
        const QByteArray whole = base.at(path);
        for (qsizetype at = 0; at < whole.size(); at += std::max<qsizetype>(1, whole.size() / 20)) {
            std::map<QString, QByteArray> streams = base;
            streams[path] = whole.left(at);
            FPM::CApplication cut;
            open(streams, cut);
            streams[path] = whole;
            streams[path][at] = char(~whole[at]);
            FPM::CApplication flipped;
            open(streams, flipped);
        }
    }
}
