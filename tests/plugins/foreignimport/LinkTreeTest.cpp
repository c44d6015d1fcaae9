// The tree of linked files: inserted projects from their property entries and file monikers,
// unique-id offsets and lookups, and where a linked file is found on this machine.

#include "CompoundTestSupport.h"
#include "TableWriter.h"
#include "TaskTableWriter.h"

#include "plugins/foreignimport/ExtProjManager.h"
#include "plugins/foreignimport/FileStream.h"
#include "plugins/foreignimport/MppReader.h"
#include "plugins/foreignimport/Protection.h"
#include "plugins/foreignimport/ResolvePoolPath.h"
#include "plugins/foreignimport/model/Application.h"
#include "plugins/foreignimport/model/ExternalRelations.h"
#include "plugins/foreignimport/model/Tasks.h"
#include "plugins/foreignimport/model/Project.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kvt::test;

namespace {

// A null array stands for a property the file does not have and is passed as nullptr, while an
// empty but non-null one would be passed as a stream. The streams end with this call, so the node
// has to take what it needs before it returns.
bool load(CExtProjManager &node, const QByteArray &ownPath, const QByteArray &pool, const QByteArray &table) {
    CVFileIOStream own, link, inserted;
    own.OpenBytes(ownPath);
    link.OpenBytes(pool);
    inserted.OpenBytes(table);
    return node.LoadLinkProperties(ownPath.isNull() ? nullptr : &own, pool.isNull() ? nullptr : &link,
                                   table.isNull() ? nullptr : &inserted);
}

}  // namespace

// Project n owns the unique ids from 0x800000 + n * 0x400000 on: project 1 starts at 0xC00000 and
// project 2 at 0x1000000. Ids below 0x800000 belong to the opened file itself. The lookups by
// index below take any id of such a range.
TEST(LinkTree, InsertedProjectsByIndexPathAndId) {
    CExtProjManager root;
    const QByteArray table = property162({
        {0, fileMoniker("C:\\plans\\a.mpp", QStringLiteral("C:\\plans\\Ä.mpp")), 77, {5, 6}},
        {1, fileMoniker("c:\\Plans\\B.mpp", QString()), std::nullopt, {}},
        {2, fileMoniker("C:\\PLANS\\b.mpp", QString()), 78, {}},
        {3, QByteArray(), std::nullopt, {}},
    });
    // Ten characters and the terminator make 22 bytes. The path comes back in capitals, which is
    // how the lookups by path below are spelled.
    ASSERT_TRUE(load(root, QByteArray(reinterpret_cast<const char *>(u"c:\\own.mpp"), 22), QByteArray(), table));
    EXPECT_EQ(root.GetFilePath(), L"C:\\OWN.MPP");
    EXPECT_EQ(root.GetChildCount(), 4);
    // The moniker holds two spellings, a.mpp and Ä.mpp; the child is found under the wide one.
    CExtProjManager &first = root.GetChildByPath(L"C:\\PLANS\\Ä.MPP");
    ASSERT_TRUE(first.IsValid());
    EXPECT_EQ(first.GetIndex(), 0);
    EXPECT_EQ(&root.GetChildById(77), &first);
    EXPECT_EQ(&root.GetChildByFurtherId(6), &first);
    // Two projects of one file share a path entry; the later one holds it.
    EXPECT_EQ(root.GetChildByPath(L"C:\\PLANS\\B.MPP").GetIndex(), 2);
    // Projects 1 and 3 were both given without an id, but project 3 has no path either, and the
    // list is expected to hold one entry.
    EXPECT_EQ(root.GetChildrenWithoutId().size(), 1u);
    EXPECT_EQ(root.GetChildByIndex(3 * 4194304 + 0x800000).GetFilePath(), L"");

    EXPECT_EQ(&root.GetChildByIndex(0), &root);
    // Five ids into the first range still means project 0.
    EXPECT_EQ(root.GetChildByIndex(0x800000 + 5).GetIndex(), 0);
    EXPECT_EQ(root.GetChildByIndex(0xC00000).GetIndex(), 1);
    // The largest int falls into range 509, for which no project was loaded, so the null node
    // comes back.
    EXPECT_FALSE(root.GetChildByIndex(0x7FFFFFFF).IsValid());
    EXPECT_EQ(root.GetUniqueIdOffset(CExtProjManager::Null()), 0);
    // Measured against the null node, project 2 reports the start of its range; measured against
    // the root, it reports 0.
    EXPECT_EQ(root.GetChildByIndex(0x1000000).GetUniqueIdOffset(CExtProjManager::Null()), 0x1000000);
    EXPECT_EQ(root.GetChildByIndex(0x1000000).GetUniqueIdOffset(root), 0);
    // A negative resource id becomes -1, and an id without a mapping is returned as it is until
    // one is set.
    EXPECT_EQ(root.MapResourceUid(-3), -1);
    EXPECT_EQ(root.MapResourceUid(12), 12);
    root.SetResourceUidMapping(12, 40);
    EXPECT_EQ(root.MapResourceUid(12), 40);
    EXPECT_FALSE(CExtProjManager::Null().IsValid());
}

// The key splits into project, slot and high bits: 0x48 is 64 + 8, and 0x7D is 64 + 7 * 8 + 5. The
// high bits go above the 16-bit value, so value 0 with high bits 5 is offset 0x50000, far beyond
// this 16-byte property. The child still exists, without a path, and project 0 is not created for
// the gap.
TEST(LinkTree, EntryKeysSlotsAndHighBits) {
    // Key 0x0048 value 0x10: slot 1 of project 1; key 0x007D: slot 7 of project 1 with high bits 5.
    QByteArray table;
    appendInt32(table, 0);
    appendInt32(table, 2);
    appendInt16(table, 0x10);
    appendInt16(table, 0x48);
    appendInt16(table, 0);
    appendInt16(table, 0x7D);
    CExtProjManager root;
    ASSERT_TRUE(load(root, QByteArray(), QByteArray(), table));
    ASSERT_EQ(root.GetChildCount(), 1);
    EXPECT_EQ(root.GetChildByIndex(0xC00000).GetIndex(), 1);
    EXPECT_EQ(root.GetChildByIndex(0xC00000).GetFilePath(), L"");  // offset 0x50000 lies outside
}

TEST(LinkTree, DamagedPropertiesAreBoundedOrIgnored) {
    const QByteArray good = property162({{0, fileMoniker("C:\\a.mpp", QStringLiteral("C:\\a.mpp")), 1, {}}});
    QByteArray huge = good;
    // Bytes 4 to 7 hold the entry count. After the 8-byte header an entry takes 4 bytes, which
    // gives the bound (size - 8) / 4 checked below. Bytes behind the real entry may then be read
    // as entries too, so the exact child count is left open.
    qToLittleEndian<qint32>(0x7FFFFFFF, huge.data() + 4);
    CExtProjManager root;
    // The count is cut to the entries the property can hold; the real entry keeps its link.
    EXPECT_TRUE(load(root, QByteArray(), QByteArray(), huge));
    EXPECT_LE(root.GetChildCount(), (huge.size() - 8) / 4);
    EXPECT_EQ(root.GetChildByIndex(0x800000).GetFilePath(), L"C:\\A.MPP");

    // Project 1000 (index past 509) is skipped.
    QByteArray far;
    // The key 600 << 6 names project 600. Range 509 is the last that fits an int, since 0x800000 +
    // 510 * 0x400000 is exactly 2^31.
    appendInt32(far, 0);
    appendInt32(far, 1);
    appendInt16(far, 0);
    appendInt16(far, qint16(quint16(600 << 6)));
    CExtProjManager other;
    EXPECT_TRUE(load(other, QByteArray(), QByteArray(), far));
    EXPECT_EQ(other.GetChildCount(), 0);

    // A moniker whose lengths pass the end leaves the child without a path.
    for (int cut = 1; cut < 40; cut += 7) {
        // The cuts take 21, 28, 35, 42, 49 and 56 bytes off the end, so the property breaks off at
        // different points. The load itself must still succeed.
        CExtProjManager cutRoot;
        EXPECT_TRUE(load(cutRoot, QByteArray(), QByteArray(), good.left(good.size() - cut - 20)));
    }
    // A pool link of 92 bytes is ignored; a longer one with a bad offset too.
    CExtProjManager pool;
    // The same node is used for both loads, so neither may leave a pool behind. In the longer link
    // each 32-bit number reads 0x7F7F7F7F, which lies beyond its 200 bytes.
    EXPECT_FALSE(load(pool, QByteArray(), QByteArray(92, '\x7f'), QByteArray()));
    EXPECT_FALSE(pool.HasPool());
    EXPECT_FALSE(load(pool, QByteArray(), QByteArray(200, '\x7f'), QByteArray()));
    EXPECT_FALSE(pool.HasPool());
}

TEST(LinkTree, PoolPathFromItsBlock) {
    const QString path = QStringLiteral("\\\\srv\\share\\pool.mpp");
    const QByteArray text(reinterpret_cast<const char *>(path.utf16()), path.size() * 2);
    QByteArray link(100, '\0');
    qToLittleEndian<qint32>(4, link.data() + 18);          // block at 50
    qToLittleEndian<qint32>(12 + int(text.size()), link.data() + 50);  // a
    qToLittleEndian<qint32>(int(text.size()), link.data() + 54);       // b: path at 50 + a - b + 4 = 66
    // The path has 20 characters, 40 bytes, so a is 52 and b is 40. Cutting at 66 puts the path
    // where 50 + 52 - 40 + 4 points.
    link = link.left(66) + text;
    CExtProjManager root;
    load(root, QByteArray(), link, QByteArray());
    EXPECT_TRUE(root.HasPool());
    EXPECT_EQ(root.GetPoolPath(), L"\\\\SRV\\SHARE\\POOL.MPP");
    // Knowing the path does not load the pool: the node stays null although HasPool() is true.
    EXPECT_FALSE(root.GetPoolNode().IsValid());
}

// The stored link is taken relative to the folder the project was saved in, C:\work, and looked up
// from the folder it was opened in. The files on disk differ from the links in letter case, so the
// match has to ignore case. They are left empty, as the test checks names and paths alone.
TEST(ResolvePoolPath, LinksFoundBesideTheOpenedFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("plans/Shared")));
    for (const char *name : {"plans/Pool.mpp", "plans/Shared/Team.MPP", "plans/own.mpp"}) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    FPM::CProject project;
    // Where the file lies now; the next line is the name it was saved under.
    project.GetProjectFilePath() = dir.filePath(QStringLiteral("plans/own.mpp")).toStdWString();
    project.GetProjectFileName() = L"C:\\work\\own.mpp";
    const struct {
        const wchar_t *stored;
        bool found;
        QString expected;  // empty: unchanged
    } cases[] = {
        {L"C:\\work\\pool.mpp", true, dir.filePath(QStringLiteral("plans/Pool.mpp"))},
        {L"C:\\work\\shared\\team.mpp", true, dir.filePath(QStringLiteral("plans/Shared/Team.MPP"))},
        {L"C:\\pool.mpp", true, dir.filePath(QStringLiteral("plans/Pool.mpp"))},  // "..\" counts as beside
        {L"C:\\work\\missing.mpp", false, QString()},
        {L"D:\\work\\POOL.mpp", true, dir.filePath(QStringLiteral("plans/Pool.mpp"))},  // another drive: bare name
        {L"\\\\srv\\share\\pool.mpp", true, dir.filePath(QStringLiteral("plans/Pool.mpp"))},  // a share: bare name
        {L"D:\\work\\absent.mpp", false, QString()},
        {L"\\\\srv\\share\\absent.mpp", false, QString()},
    };
    for (const auto &c : cases) {
        std::wstring path = c.stored;
        // The path is input and output: a hit replaces it with the file found here, a miss must
        // leave it as stored.
        EXPECT_EQ(ResolvePoolPath(project, path), c.found) << QString::fromWCharArray(c.stored).toStdString();
        EXPECT_EQ(path, c.expected.isEmpty() ? std::wstring(c.stored) : QDir::cleanPath(c.expected).toStdWString())
            << QString::fromWCharArray(c.stored).toStdString();
    }
    // With the project itself saved on a share, a link to that share is found although its server
    // name is spelled in capitals.
    project.GetProjectFileName() = L"\\\\srv\\share\\own.mpp";
    std::wstring share = L"\\\\SRV\\share\\pool.mpp";
    EXPECT_TRUE(ResolvePoolPath(project, share));
}

// An inserted project (index 1) read through its node: its summary row is left out, unique ids
// and parents move into its range (a negative parent becomes 0), no outline is built, and its
// links, also between tasks that exist, are kept as relations.
TEST(LinkTree, InsertedProjectTasksAndLinksMoveIntoItsRange) {
    CExtProjManager root;
    ASSERT_TRUE(load(root, QByteArray(reinterpret_cast<const char *>(u"c:\\own.mpp"), 22), QByteArray(),
                     property162({{0, fileMoniker("C:\\a.mpp", QString()), 1, {}},
                                  {1, fileMoniker("C:\\b.mpp", QString()), 2, {}}})));
    // Project 1 is used because its offset of 0xC00000 cannot be mistaken for that of project 0.
    CExtProjManager &inserted = root.GetChildByIndex(0xC00000);
    ASSERT_EQ(inserted.GetIndex(), 1);
    const int offset = 0xC00000;

    kvt::test::TaskRow summary{0, 0}, top{1, 1, -1}, child{2, 2, 1};
    kvt::test::CompoundWriter writer;
    kvt::test::addTaskTable(writer, {summary, top, child});
    // The first link joins two tasks of the file, the second leads to task 9, which is not in the
    // table.
    kvt::test::addLinkTable(writer, {{1, 2}, {2, 9}});
    kvt::test::OpenedCompound compound(writer.write());
    ASSERT_TRUE(compound.opened);
    FPM::CApplication application;
    auto *project = new FPM::CProject;
    application.GetProjects()->Add(project);
    CVMPProtection protection;
    CMppReader reader;
    // Tasks come before links, so tasks 1 and 2 already exist when their link is read, and it
    // still has to become a relation and not a dependency.
    ASSERT_TRUE(reader.ReadTasksMPP12(*project, protection, *compound.file.GetRoot(), inserted));
    ASSERT_TRUE(reader.ReadConstraintsMPP12(*project, protection, *compound.file.GetRoot(), inserted));
    FPM::CTasks &tasks = *project->GetTasks();
    EXPECT_EQ(tasks.GetCount(), 2);
    EXPECT_FALSE(tasks.GetItem(offset));
    ASSERT_TRUE(tasks.GetItem(offset + 1));
    // The stored parent is -1. Adding the offset to it would give an id outside the project's
    // range.
    EXPECT_EQ(tasks.GetItem(offset + 1)->GetParentTaskUID(), 0);
    ASSERT_TRUE(tasks.GetItem(offset + 2));
    EXPECT_EQ(tasks.GetItem(offset + 2)->GetParentTaskUID(), offset + 1);
    EXPECT_EQ(tasks.GetDependencies()->GetCount(), 0);
    const auto &relations = project->GetExternalRelations()->GetVector();
    ASSERT_EQ(relations.size(), 2u);
    // Relations keep the ids as the file has them and carry the offset beside them, while the
    // tasks themselves already hold 0xC00001 and 0xC00002.
    EXPECT_EQ(relations[0]->m_fromTaskUID, 1);
    EXPECT_EQ(relations[0]->m_toTaskUID, 2);
    EXPECT_EQ(relations[0]->m_linkedProjectUIDOffset, offset);
    EXPECT_EQ(relations[1]->m_toTaskUID, 9);
}
