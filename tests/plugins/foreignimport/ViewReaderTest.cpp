// The view readers of both formats over generated definitions (a missing locked first column,
// kinds, a column count of 0xFFFF, names with "&", filter kinds, the run of value types, capped
// criteria, colours, patterns and grouping modes) and over the files without twins.

#include "CompoundTestSupport.h"
#include "ViewTableWriter.h"

#include "plugins/foreignimport/IoException.h"
#include "plugins/foreignimport/MppReader.h"
#include "plugins/foreignimport/Protection.h"
#include "plugins/foreignimport/model/Application.h"
#include "plugins/foreignimport/model/Filters.h"
#include "plugins/foreignimport/model/Project.h"
#include "plugins/foreignimport/model/ResourceGroups.h"
#include "plugins/foreignimport/model/TablesCollection.h"

#include "TestSupport.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using namespace kvt::test;

namespace {

constexpr quint32 TaskId = 0x0B400017, TaskName = 0x0B40000E, ResourceName = 0x0C400001;

struct ViewRead {
    FPM::CApplication application;
    FPM::CProject *project = nullptr;
    CVMPProtection protection;
    CMppReader reader;

    ViewRead() {
        project = new FPM::CProject;
        application.GetProjects()->Add(project);
    }
    // Reads the one kind of definition ("CTable", "CFilter" or "CGrouping") given.
    bool read(const QString &kind, const std::vector<ViewRow> &rows, int version = 12) {
        CompoundWriter writer;
        addViewTable(writer, kind, rows, version);
        OpenedCompound compound(writer.write());
        EXPECT_TRUE(compound.opened);
        CompoundEntry &root = *compound.file.GetRoot();
        if (kind == QLatin1String("CTable"))
            return version == 9 ? reader.ReadTablesMPP9(*project, protection, root)
                                : reader.ReadTablesMPP12(*project, protection, root);
        if (kind == QLatin1String("CFilter"))
            return version == 9 ? reader.ReadFiltersMPP9(*project, protection, root)
                                : reader.ReadFiltersMPP12(*project, protection, root);
        return version == 9 ? reader.ReadGroupingsMPP9(*project, protection, root)
                            : reader.ReadGroupingsMPP12(*project, protection, root);
    }
};

// The value types of a definition in each format: tables (main, fallback), filters and
// groupings (first of the run, the type used when the run is empty in format 12).
struct Types {
    qint16 table, tableFallback, first;
};
Types typesOf(int version) { return version == 9 ? Types{2, 1, 1} : Types{8, 6, 6}; }

}  // namespace

// Tables: kinds from the first column or, behind a missing locked first column, the second; the
// count 0xFFFF as no column; titles and alignments; a later definition of a name refills the
// table; other kinds and short records are left out.
TEST(ViewReader, TablesKindsColumnsAndTitles) {
    for (int version : {9, 12}) {
        SCOPED_TRACE(version);
        const Types t = typesOf(version);
        ViewRow entry{1, QStringLiteral("&Entry")};
        entry.values[t.table] = tableDefinition(
            11, 2, {{TaskId, 6, 1, 2}, {TaskName, 24, 0, 5, QStringLiteral("Task Name")}, {0x0B40FFF0, 3}});
        ViewRow unlocked{2, QStringLiteral("Unlocked")};
        unlocked.values[t.tableFallback] = tableDefinition(12, 1, {{0xFFFFFFFFu}, {ResourceName, 20}});
        ViewRow none{3, QStringLiteral("None")};
        none.values[t.table] = tableDefinition(13, 1, {{TaskId}}, 0xFFFF);
        ViewRow later{4, QStringLiteral("&Entry")};
        later.values[t.table] = tableDefinition(14, 1, {{TaskName, 30}});
        ViewRow other{5, QStringLiteral("Other")};
        other.values[t.table] = tableDefinition(15, 1, {{0x0D400001}});
        ViewRow shortRecord{6, QStringLiteral("Short")};
        shortRecord.recordSize = 109;
        shortRecord.values[t.table] = tableDefinition(16, 1, {{TaskId}});
        ViewRow hidden{7, QStringLiteral("Hidden")};
        hidden.menuByte = 0;
        hidden.values[t.table] = tableDefinition(17, 1, {{TaskName}});
        ViewRead read;
        ASSERT_TRUE(read.read(QStringLiteral("CTable"), {entry, unlocked, none, later, other, shortRecord, hidden}, version));
        FPM::CTablesCollection &tasks = *read.project->GetTaskTables();
        FPM::CTablesCollection &resources = *read.project->GetResourceTables();
        ASSERT_EQ(tasks.GetCount(), 3);  // &Entry once, None, Hidden
        ASSERT_EQ(resources.GetCount(), 1);
        FPM::CTableObj &e = *tasks.GetItem(std::wstring(L"&Entry"));
        EXPECT_EQ(e.GetUID(), 14);
        ASSERT_EQ(e.GetTableFields()->GetCount(), 1);
        EXPECT_EQ(e.GetTableFields()->GetAt(0)->GetWidth(), 30u);
        EXPECT_TRUE(e.GetShowInMenu());
        EXPECT_TRUE(e.GetLockFirstColumn());
        FPM::CTableObj &u = *resources.GetAt(0);
        EXPECT_EQ(u.GetTableType(), FPM::CTableObj::eResourceTable);
        EXPECT_FALSE(u.GetLockFirstColumn());
        ASSERT_EQ(u.GetTableFields()->GetCount(), 1);
        EXPECT_EQ(u.GetTableFields()->GetAt(0)->GetField(), ResourceName);
        EXPECT_EQ(tasks.GetItem(std::wstring(L"None"))->GetTableFields()->GetCount(), 0);
        EXPECT_FALSE(tasks.GetItem(std::wstring(L"Hidden"))->GetShowInMenu());

        // The first definition's columns, before the later one replaced them.
        ViewRead first;
        ASSERT_TRUE(first.read(QStringLiteral("CTable"), {entry}, version));
        FPM::CTableObj &f = *first.project->GetTaskTables()->GetAt(0);
        EXPECT_EQ(f.GetRowHeight(), 2u);
        ASSERT_EQ(f.GetTableFields()->GetCount(), 2);  // the unknown field is left out
        FPM::CTableField &id = *f.GetTableFields()->GetAt(0), &name = *f.GetTableFields()->GetAt(1);
        EXPECT_EQ(id.GetAllignTitle(), 1);
        EXPECT_EQ(id.GetAllignData(), 2);
        EXPECT_TRUE(id.GetTitle().empty());
        EXPECT_EQ(name.GetTitle(), L"Task Name");
        EXPECT_EQ(name.GetAllignData(), 1);  // low two bits of 5
    }
}

// Filters: "&" removed, the kind text without case, the run of value types; groupings keep
// their names, cap their criteria by the value's length and map colour, pattern and mode.
TEST(ViewReader, FiltersAndGroupings) {
    for (int version : {9, 12}) {
        SCOPED_TRACE(version);
        const qint16 first = typesOf(version).first;
        ViewRow critical{1, QStringLiteral("&Critical")};
        critical.values[first] = filterDefinition(0, QStringLiteral("resources"));
        critical.values[qint16(first + 1)] = filterDefinition(1, QStringLiteral("Tasks"));
        ViewRow resources{2, QStringLiteral("Resources")};
        resources.values[first] = filterDefinition(0, QString());
        resources.menuByte = 0;
        ViewRow skipped{3, QStringLiteral("Gap")};
        skipped.values[qint16(first + 1)] = filterDefinition(1, QStringLiteral("tasks"));  // no first type
        ViewRead filters;
        ASSERT_TRUE(filters.read(QStringLiteral("CFilter"), {critical, resources, skipped}, version));
        FPM::CFilters &all = *filters.project->GetFilters();
        ASSERT_EQ(all.GetCount(), 3);
        EXPECT_EQ(all.GetAt(0)->GetName(), L"Critical");
        EXPECT_TRUE(all.GetAt(0)->GetIsTaskFilter());
        EXPECT_TRUE(all.GetAt(0)->GetShowRelatedSummaryRows());
        EXPECT_TRUE(all.GetAt(0)->GetShowInMenu());
        EXPECT_FALSE(all.GetAt(1)->GetIsTaskFilter());
        EXPECT_FALSE(all.GetAt(1)->GetShowInMenu());
        EXPECT_FALSE(all.GetAt(2)->GetIsTaskFilter());  // the value after the gap is not read

        const std::vector<GroupCriterionEntry> five = {{TaskName, 1, 1, 0xFF, 0x85, 3},
                                                       {0x0B400000 + 0x23, 0, 0, 4, 2, 1},
                                                       {0x0B400000 + 205, 1, 0, 0, 0, 3},  // no grouping
                                                       {TaskId, 1, 0, 0, 0, 0},
                                                       {TaskId, 1, 0, 0, 0, 0}};
        ViewRow capped{4, QStringLiteral("&By Name")};
        capped.values[first] = groupingDefinition(1, 5, 1, five, 104);
        ViewRow wide{5, QStringLiteral("Wide")};
        wide.kind = 1;
        wide.values[first] = groupingDefinition(0, 5, 0, five, 200);
        ViewRow negative{6, QStringLiteral("Negative")};
        negative.values[first] = groupingDefinition(0, -1, 0, five);
        ViewRead groups;
        ASSERT_TRUE(groups.read(QStringLiteral("CGrouping"), {capped, wide, negative}, version));
        FPM::CResourceGroups &g = *groups.project->GetResourceGroups();
        ASSERT_EQ(g.GetCount(), 3);
        FPM::CGroup &a = *g.GetItem(4), &b = *g.GetItem(5), &c = *g.GetItem(6);
        EXPECT_EQ(a.GetName(), L"&By Name");
        EXPECT_TRUE(a.GetTaskGroup());
        EXPECT_FALSE(b.GetTaskGroup());
        EXPECT_TRUE(a.GetShowSummaryTasks());
        EXPECT_TRUE(a.GroupAssignments());
        EXPECT_EQ(a.GetGroupCriteria()->GetCount(), 2);  // (104 - 8) / 48
        ASSERT_EQ(b.GetGroupCriteria()->GetCount(), 4);  // (200 - 8) / 48
        EXPECT_EQ(b.GetGroupCriteria()->GetAt(2)->GetGroupOn(), -2);
        EXPECT_EQ(b.GetGroupCriteria()->GetAt(1)->GetGroupOn(), 1 + 10);  // a date field
        ViewRow unknown{7, QStringLiteral("Unknown")};
        unknown.values[first] = groupingDefinition(0, 2, 0, {{0x0B40FFF0}, {TaskName}});
        ViewRead skip;
        ASSERT_TRUE(skip.read(QStringLiteral("CGrouping"), {unknown}, version));
        EXPECT_EQ(skip.project->GetResourceGroups()->GetAt(0)->GetGroupCriteria()->GetCount(), 1);
        EXPECT_EQ(c.GetGroupCriteria()->GetCount(), 0);
        FPM::CGroupCriterion &first_ = *a.GetGroupCriteria()->GetAt(0);
        EXPECT_EQ(first_.GetPattern(), 5);
        EXPECT_EQ(first_.GetCellColor(), -1);
        EXPECT_TRUE(first_.GetIsAscending());
        EXPECT_TRUE(first_.GetAssignment());
        EXPECT_EQ(first_.GetGroup(), &a);
        FPM::CGroupCriterion &second = *a.GetGroupCriteria()->GetAt(1);
        EXPECT_FALSE(second.GetIsAscending());
        EXPECT_EQ(second.GetCellColor(), 4);
    }
}

// Grouping modes by the field's value type; a type without grouping gives -2.
TEST(ViewReader, GroupingModesFollowTheFieldType) {
    const struct {
        int index, type, mode;
    } cases[] = {{3, 1, 3}, {3, 3, 13}, {3, 4, 23}, {3, 8, 33}, {3, 9, 43}, {3, 11, 53}, {3, 14, 53}, {3, 6, -2},
                 {3, 13, -2}, {3, 0, -2}, {3, 15, -2}};
    for (const auto &c : cases)
        EXPECT_EQ(FPM::CGroupCriterion::Index2GroupOn(c.index, c.type), c.mode) << c.type;
}

// Values too short for their column entries, titles or filter text are refusals naming the
// table, the definition and the field; a filter id without a fixed record is left out.
TEST(ViewReader, ShortValuesAreRefusals) {
    ViewRow cut{7, QStringLiteral("Cut")};
    cut.values[8] = tableDefinition(1, 1, {{TaskId}, {TaskName}}).left(25);
    ViewRow title{8, QStringLiteral("Title")};
    QByteArray titled = tableDefinition(1, 1, {{TaskName, 10, 0, 0, QStringLiteral("x")}});
    titled.chop(4);
    title.values[8] = titled;
    ViewRow text{9, QStringLiteral("Text")};
    QByteArray filter = filterDefinition(0, QStringLiteral("tasks"));
    qToLittleEndian<qint32>(400, filter.data() + 16);
    text.values[6] = filter;
    const struct {
        QString kind;
        ViewRow row;
        const char *table, *field;
    } cases[] = {{QStringLiteral("CTable"), cut, "CTable", "table definition"},
                 {QStringLiteral("CTable"), title, "CTable", "column title"},
                 {QStringLiteral("CFilter"), text, "CFilter", "filter definition"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.field);
        ViewRead read;
        EXPECT_THROW(read.read(c.kind, {c.row}), CVIOException);
        EXPECT_EQ(read.reader.GetPosition().table, QString::fromLatin1(c.table));
        EXPECT_EQ(read.reader.GetPosition().rowUniqueId, c.row.key);
        EXPECT_EQ(read.reader.GetPosition().field, QString::fromLatin1(c.field));
    }
    // A missing storage is a table that cannot be read.
    ViewRead missing;
    CompoundWriter writer;
    writer.addStream(QStringLiteral("   212/CTable/VarMeta"), varMeta12({}));
    OpenedCompound compound(writer.write());
    EXPECT_FALSE(missing.reader.ReadTablesMPP12(*missing.project, missing.protection, *compound.file.GetRoot()));
}

// The files without twins keep the views they were saved with: the task table "&Entry" (ID,
// indicators, name titled "Task Name", duration, start, finish, predecessors, resource names;
// the outline-code file adds two runs of the ten outline codes), the filter "All Tasks" and a
// task and a resource "&No Group".
TEST(ViewReaderTestData, FilesWithoutTwinsKeepTheirViews) {
    const QString folder = testDataDir() + QStringLiteral("/mpp");
    if (!QFileInfo(folder).isDir())
        GTEST_SKIP() << testDataSkipReason(folder);
    const char *files[] = {"data-links/data-links-project2003-mpp9",
                           "data-links/data-links-project2007-mpp12",
                           "project-properties/project-properties-project2003-mpp9",
                           "project-properties/project-properties-project2007-mpp12",
                           "project-properties/project-properties-project2007-mpp9",
                           "project-valuelists/project-valuelists-project2003-mpp9",
                           "project-valuelists/project-valuelists-project2007-mpp12",
                           "project-valuelists/project-valuelists-project2007-mpp9",
                           "task-outlinecodes/task-outlinecodes-project2007-mpp12"};
    const std::vector<quint32> entryFields = {0x0B400017, 0x0B4000CD, 0x0B40000E, 0x0B40001D,
                                              0x0B400023, 0x0B400024, 0x0B40002F, 0x0B400031};
    for (const char *file : files) {
        SCOPED_TRACE(file);
        FPM::CApplication application;
        ASSERT_TRUE(application.FileOpen((folder + QLatin1Char('/') + QString::fromLatin1(file) + QStringLiteral(".mpp")).toStdWString()));
        FPM::CProject &project = *application.GetActiveProject();
        EXPECT_EQ(application.GetImportReport().SkippedCount(L"time-phased work with bad intervals"), 0);
        ASSERT_EQ(project.GetTaskTables()->GetCount(), 1);
        EXPECT_EQ(project.GetResourceTables()->GetCount(), 0);
        FPM::CTableObj &entry = *project.GetTaskTables()->GetAt(0);
        EXPECT_EQ(entry.GetName(), L"&Entry");
        EXPECT_EQ(entry.GetTableType(), FPM::CTableObj::eTaskTable);
        EXPECT_TRUE(entry.GetLockFirstColumn());
        EXPECT_TRUE(entry.GetShowInMenu());
        const bool outlineCodes = QByteArray(file).startsWith("task-outlinecodes");
        ASSERT_EQ(entry.GetTableFields()->GetCount(), outlineCodes ? 28 : 8);
        for (int k = 0; k < entry.GetTableFields()->GetCount(); ++k) {
            const quint32 field = entry.GetTableFields()->GetAt(k)->GetField();
            EXPECT_EQ(field, k < 8 ? entryFields[std::size_t(k)] : 0x0B4001A0u + 2 * ((k - 8) % 10)) << k;
        }
        EXPECT_EQ(entry.GetTableFields()->GetAt(2)->GetTitle(), L"Task Name");
        EXPECT_EQ(entry.GetTableFields()->GetAt(2)->GetWidth(), 24u);
        ASSERT_EQ(project.GetFilters()->GetCount(), 1);
        EXPECT_EQ(project.GetFilters()->GetAt(0)->GetName(), L"All Tasks");
        EXPECT_TRUE(project.GetFilters()->GetAt(0)->GetIsTaskFilter());
        FPM::CResourceGroups &groups = *project.GetResourceGroups();
        ASSERT_EQ(groups.GetCount(), 2);
        for (int k = 0; k < 2; ++k) {
            EXPECT_EQ(groups.GetAt(k)->GetName(), L"&No Group");
            EXPECT_EQ(groups.GetAt(k)->GetTaskGroup(), k == 0);
            EXPECT_EQ(groups.GetAt(k)->GetGroupCriteria()->GetCount(), 0);
        }
    }
}
