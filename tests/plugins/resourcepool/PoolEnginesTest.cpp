// The pool engines on sharer documents made from the shared test files: Share by two and three
// sharers under one and two names, Extract with both precedences, Synchronize, master projects,
// and failures that leave every file as it was.

#include "PoolFixture.h"

#include "engine/IScheduleEngine.h"
#include "engine/ScheduleEngineStubs.h"
#include "model/IAssignment.h"
#include "plugins/resourcepool/PoolEngines.h"
#include "plugins/resourcepool/SharesLinks.h"
#include "storage/IConfig.h"

#include <QDir>
#include <QFile>

namespace {

using kvt::test::readFile;

class PoolEnginesTest : public PoolFixture {
protected:
    // Every sharer resource points at a pool resource of its name under the share name.
    static void expectLinked(const IProject *sharer, const IProject *pool, const QString &name) {
        for (const IResource *resource : sharer->GetResourcesList()) {
            if (resource->GetID().value() == 1)
                continue;
            EXPECT_EQ(resource->GetExternalPath(), name) << resource->GetName().toStdString();
            const IResource *pooled = pool->GetResource(resource->GetExternalID());
            ASSERT_NE(pooled, nullptr) << resource->GetName().toStdString();
            EXPECT_EQ(pooled->GetName(), resource->GetName());
        }
    }
    static QStringList poolFiles() {
        return QDir(sharedResourcesFolder()).entryList({QStringLiteral("{*}")}, QDir::Files);
    }
};

TEST_F(PoolEnginesTest, SharersUnderOneAndTwoNames) {
    const QString name = QStringLiteral("Team & <Pool>");
    CProjectImport a(resourceType, false), b(assignments, false), c(third, false);
    ASSERT_NE(a.GetProject(), nullptr);
    ASSERT_NE(b.GetProject(), nullptr);
    const QByteArray aBytes = readFile(resourceType);

    ASSERT_TRUE(sharing::share(name, resourceType, a.GetScheduleEngine()));
    ASSERT_EQ(poolFiles().size(), 1) << "the first share makes the folder, one pool and one link";
    CSharesLinks links;
    const QString pool = links.poolOf(name);
    EXPECT_EQ(pool, sharedResourcesFolder() + QLatin1Char('/') + poolFiles().first());
    EXPECT_EQ(readFile(resourceType), aBytes) << "the sharer's file is the host's to save";

    ASSERT_TRUE(sharing::share(name, assignments, b.GetScheduleEngine()));
    ASSERT_TRUE(sharing::share(name, third, c.GetScheduleEngine()));
    EXPECT_EQ(poolFiles().size(), 1) << "later shares reuse the pool";
    QStringList names;
    sharing::enumerateShared(names);
    EXPECT_EQ(names, QStringList{name});
    int pooledCount = 0;
    {
        CProjectImport written(pool, false);
        ASSERT_NE(written.GetProject(), nullptr);
        pooledCount = written.GetProject()->GetResourcesList().size();
        // The last sharer is linked whole; the earlier ones keep every resource their tasks use.
        expectLinked(c.GetProject(), written.GetProject(), name);
        for (const CProjectImport *sharer : {&a, &b}) {
            for (const IAssignment *assignment : sharer->GetProject()->GetAssignmentsList()) {
                const IResource *resource = sharer->GetProject()->GetResource(assignment->GetResourceID());
                if (!resource || resource->GetID().value() == 1)
                    continue;
                const IResource *pooled = written.GetProject()->GetResource(resource->GetExternalID());
                ASSERT_NE(pooled, nullptr) << resource->GetName().toStdString();
                EXPECT_EQ(pooled->GetName(), resource->GetName());
            }
        }
    }
    // Sharing again adds nothing.
    ASSERT_TRUE(sharing::share(name, third, c.GetScheduleEngine()));
    {
        CProjectImport written(pool, false);
        EXPECT_EQ(written.GetProject()->GetResourcesList().size(), pooledCount);
    }

    // A second name gets a pool of its own.
    CProjectImport other(assignments, false);
    ASSERT_TRUE(sharing::share(QStringLiteral("Other"), assignments, other.GetScheduleEngine()));
    EXPECT_EQ(poolFiles().size(), 2);
    names.clear();
    sharing::enumerateShared(names);
    EXPECT_EQ(names, (QStringList{QStringLiteral("Other"), name}));
    EXPECT_TRUE(sharing::isShared(QStringLiteral("Other")));
    EXPECT_FALSE(sharing::isShared(QStringLiteral("other")));
}

TEST_F(PoolEnginesTest, ExtractWithBothPrecedencesAddsEachResourceOnce) {
    const QString name = QStringLiteral("Pool");
    CProjectImport a(resourceType, false);
    ASSERT_TRUE(sharing::share(name, resourceType, a.GetScheduleEngine()));
    CSharesLinks links;
    CProjectImport pool(links.poolOf(name), false);
    const QStringList pooled = resourceNames(pool.GetProject());
    ASSERT_FALSE(pooled.isEmpty());

    CProjectImport receiver(assignments, false);
    const QStringList own = resourceNames(receiver.GetProject());
    ASSERT_TRUE(sharing::extract(name, false, receiver.GetScheduleEngine()));
    QStringList expected = own + pooled;
    expected.sort();
    EXPECT_EQ(resourceNames(receiver.GetProject()), expected);
    int linkedCount = 0;
    for (const IResource *resource : receiver.GetProject()->GetResourcesList()) {
        if (resource->GetExternalPath() != name)
            continue;
        ++linkedCount;
        const IResource *source = pool.GetProject()->GetResource(resource->GetExternalID());
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(source->GetName(), resource->GetName());
    }
    EXPECT_EQ(linkedCount, pooled.size());
    ASSERT_TRUE(sharing::extract(name, true, receiver.GetScheduleEngine()));
    EXPECT_EQ(resourceNames(receiver.GetProject()), expected) << "twice adds nothing";

    // A linked resource renamed in the receiver: kept with the sharer's precedence, overwritten
    // with the pool's.
    IResource *linked = nullptr;
    for (IResource *resource : receiver.GetProject()->GetResourcesList()) {
        if (resource->GetExternalPath() == name)
            linked = resource;
    }
    ASSERT_NE(linked, nullptr);
    const QString poolName = linked->GetName();
    receiver.GetScheduleEngine()->editResourceName(linked->GetID(), QStringLiteral("Renamed"));
    ASSERT_TRUE(sharing::extract(name, false, receiver.GetScheduleEngine()));
    EXPECT_EQ(linked->GetName(), QStringLiteral("Renamed"));
    ASSERT_TRUE(sharing::extract(name, true, receiver.GetScheduleEngine()));
    EXPECT_EQ(linked->GetName(), poolName);

    // No link: false, the receiver as before.
    const QStringList before = resourceNames(receiver.GetProject());
    EXPECT_FALSE(sharing::extract(QStringLiteral("nobody"), true, receiver.GetScheduleEngine()));
    EXPECT_EQ(resourceNames(receiver.GetProject()), before);
}

TEST_F(PoolEnginesTest, SynchronizeWritesTheSharersFieldsIntoThePool) {
    const QString name = QStringLiteral("Pool");
    CProjectImport a(resourceType, false);
    ASSERT_TRUE(sharing::share(name, resourceType, a.GetScheduleEngine()));
    IResource *resource = nullptr;
    for (IResource *r : a.GetProject()->GetResourcesList()) {
        if (r->GetID().value() != 1)
            resource = r;
    }
    ASSERT_NE(resource, nullptr);
    a.GetScheduleEngine()->editResourceName(resource->GetID(), QStringLiteral("Synchronized"));
    ASSERT_TRUE(sharing::synchronize(name, resourceType, a.GetScheduleEngine()));
    CSharesLinks links;
    CProjectImport pool(links.poolOf(name), false);
    const IResource *pooled = pool.GetProject()->GetResource(resource->GetExternalID());
    ASSERT_NE(pooled, nullptr);
    EXPECT_EQ(pooled->GetName(), QStringLiteral("Synchronized"));

    // No link: false and no file written anywhere (never a save to the empty path).
    const QStringList before = QDir(sharedResourcesFolder()).entryList(QDir::Files);
    EXPECT_FALSE(sharing::synchronize(QStringLiteral("nobody"), resourceType, a.GetScheduleEngine()));
    EXPECT_FALSE(sharing::createMasterProject(QStringLiteral("nobody"), home.file(QStringLiteral("m.kvt"))));
    EXPECT_FALSE(QFile::exists(home.file(QStringLiteral("m.kvt"))));
    EXPECT_EQ(QDir(sharedResourcesFolder()).entryList(QDir::Files), before);
}

TEST_F(PoolEnginesTest, MasterProjectOnANewFileAndOverAnExistingOne) {
    const QString name = QStringLiteral("Pool");
    CProjectImport a(resourceType, false);
    ASSERT_TRUE(sharing::share(name, resourceType, a.GetScheduleEngine()));
    CSharesLinks links;
    const QString pool = links.poolOf(name);
    const QByteArray poolBytes = readFile(pool);

    const QString fresh = home.file(QStringLiteral("master.kvt"));
    ASSERT_TRUE(sharing::createMasterProject(name, fresh));
    EXPECT_EQ(readFile(pool), poolBytes);
    {
        CProjectImport master(fresh, false);
        ASSERT_NE(master.GetProject(), nullptr);
        EXPECT_EQ(master.GetScheduleEngine()->getConfig()->GetProperty(QStringLiteral("resource_pool_file_path")).toString(), pool);
        CProjectImport poolDocument(pool, false);
        EXPECT_EQ(resourceNames(master.GetProject()), resourceNames(poolDocument.GetProject()));
    }

    // An existing file is replaced by the pool's copy: the user was asked before it was named.
    {
        CProjectImport existing(assignments, false);
        ASSERT_FALSE(existing.GetProject()->GetTasksList().empty());
    }
    ASSERT_TRUE(sharing::createMasterProject(name, assignments));
    EXPECT_EQ(readFile(pool), poolBytes);
    CProjectImport master(assignments, false);
    CProjectImport poolDocument(pool, false);
    EXPECT_EQ(master.GetProject()->GetTasksList().size(), poolDocument.GetProject()->GetTasksList().size());
    EXPECT_EQ(resourceNames(master.GetProject()), resourceNames(poolDocument.GetProject()));
    EXPECT_EQ(master.GetScheduleEngine()->getConfig()->GetProperty(QStringLiteral("resource_pool_file_path")).toString(), pool);
}

TEST_F(PoolEnginesTest, OpenGetAndClose) {
    const QString name = QStringLiteral("Pool");
    CProjectImport a(resourceType, false);
    ASSERT_TRUE(sharing::share(name, resourceType, a.GetScheduleEngine()));
    CSharesLinks links;
    const QByteArray poolBytes = readFile(links.poolOf(name));

    sharing::OpenPools pools;
    EXPECT_FALSE(sharing::openSharedFile(pools, QStringLiteral("nobody")));
    EXPECT_EQ(sharing::openPoolEngine(pools, name), nullptr);
    ASSERT_TRUE(sharing::openSharedFile(pools, name));
    IScheduleEngine *engine = sharing::openPoolEngine(pools, name);
    ASSERT_NE(engine, nullptr);
    ASSERT_TRUE(sharing::openSharedFile(pools, name));
    EXPECT_EQ(sharing::openPoolEngine(pools, name), engine) << "open twice keeps the first document";
    EXPECT_EQ(resourceNames(engine->getProject()), resourceNames(a.GetProject()));
    sharing::closeSharedFile(pools, name);
    EXPECT_TRUE(pools.empty());
    sharing::closeSharedFile(pools, QStringLiteral("never opened"));
    EXPECT_EQ(readFile(links.poolOf(name)), poolBytes) << "an opened pool is never written";
}

TEST_F(PoolEnginesTest, FailuresLeaveEveryFileAsItWas) {
    const QString name = QStringLiteral("Pool");
    CProjectImport a(resourceType, false);
    const QByteArray aBytes = readFile(resourceType);

    // The links file cannot be written: the first share answers false and leaves no pool behind.
    ASSERT_TRUE(QDir().mkpath(sharesLinksFile()));
    EXPECT_FALSE(sharing::share(name, resourceType, a.GetScheduleEngine()));
    EXPECT_TRUE(poolFiles().isEmpty());
    ASSERT_TRUE(QDir(sharesLinksFile()).removeRecursively());

    // The shared-resources folder cannot be made.
    {
        CHomeFolder blocked;
        ASSERT_TRUE(QDir().mkpath(blocked.file(QStringLiteral("Kavetra"))));
        ASSERT_TRUE(kvt::test::writeFile(sharedResourcesFolder(), "x"));
        EXPECT_FALSE(sharing::share(name, resourceType, a.GetScheduleEngine()));
        EXPECT_EQ(readFile(sharedResourcesFolder()), QByteArray("x"));
    }

    // A pool that cannot be opened: every engine answers false and nothing is written.
    CProjectImport fresh(resourceType, false);
    ASSERT_TRUE(sharing::share(name, resourceType, fresh.GetScheduleEngine()));
    CSharesLinks links;
    const QString pool = links.poolOf(name);
    ASSERT_TRUE(kvt::test::writeFile(pool, "not a project"));
    const QByteArray linksBytes = readFile(sharesLinksFile());
    CProjectImport receiver(assignments, false);
    const QStringList before = resourceNames(receiver.GetProject());
    EXPECT_FALSE(sharing::extract(name, true, receiver.GetScheduleEngine()));
    EXPECT_FALSE(sharing::synchronize(name, resourceType, fresh.GetScheduleEngine()));
    EXPECT_FALSE(sharing::share(name, resourceType, fresh.GetScheduleEngine()));
    sharing::OpenPools pools;
    EXPECT_FALSE(sharing::openSharedFile(pools, name));
    EXPECT_EQ(readFile(pool), QByteArray("not a project"));
    EXPECT_EQ(readFile(sharesLinksFile()), linksBytes);
    EXPECT_EQ(readFile(resourceType), aBytes);
    EXPECT_EQ(resourceNames(receiver.GetProject()), before);

    // A null host engine is refused.
    EXPECT_FALSE(sharing::share(name, resourceType, nullptr));
    EXPECT_FALSE(sharing::extract(name, true, nullptr));
    EXPECT_FALSE(sharing::synchronize(name, resourceType, nullptr));
}

// A host whose every operation throws, so that the first library step on it throws.
class CThrowingHost : public CScheduleEngineStubs {};

TEST_F(PoolEnginesTest, ALibraryStepThatThrowsLeavesEveryFileAsItWas) {
    const QString name = QStringLiteral("Pool");
    CThrowingHost throwing;
    // First share: nothing is written, no pool and no link are left.
    EXPECT_ANY_THROW(sharing::share(name, resourceType, &throwing));
    EXPECT_TRUE(poolFiles().isEmpty());
    EXPECT_FALSE(sharing::isShared(name));

    CProjectImport a(resourceType, false);
    ASSERT_TRUE(sharing::share(name, resourceType, a.GetScheduleEngine()));
    CSharesLinks links;
    const QString pool = links.poolOf(name);
    const QByteArray poolBytes = readFile(pool);
    const QByteArray linksBytes = readFile(sharesLinksFile());
    const QByteArray sharerBytes = readFile(resourceType);
    EXPECT_ANY_THROW(sharing::share(name, resourceType, &throwing));
    EXPECT_ANY_THROW(sharing::synchronize(name, resourceType, &throwing));
    EXPECT_ANY_THROW(sharing::extract(name, true, &throwing));
    EXPECT_EQ(readFile(pool), poolBytes);
    EXPECT_EQ(readFile(sharesLinksFile()), linksBytes);
    EXPECT_EQ(readFile(resourceType), sharerBytes);
    EXPECT_EQ(poolFiles().size(), 1);
}

}  // namespace
