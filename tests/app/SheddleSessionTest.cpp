// Tools > Resource Sharing in the real main window with the resource-pool module Sheddle loaded:
// a plan shares its resources into a new pool, another plan uses them, each as one undo step.

#include "app/mainwindow/SharedResourcesPrompts.h"
#include "engine/Document.h"
#include "model/IProject.h"
#include "model/IResource.h"
#include "pluginhost/PluginManager.h"
#include "pluginhost/SharedResources.h"
#include "tests/app/PlanSession.h"
#include "tests/app/SheddleSession.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUndoStack>

#include <gtest/gtest.h>

namespace {

using namespace kvt::test;

// The plan's resources other than "Unassigned" as "name|share name".
QStringList resources(const IProject &project) {
    QStringList rows;
    for (const IResource *resource : project.GetResourcesList()) {
        if (resource->GetID().value() != 1)
            rows << resource->GetName() + QLatin1Char('|') + resource->GetExternalPath();
    }
    rows.sort();
    return rows;
}

TEST(SheddleSession, ShareAndUseAPoolFromTheToolsMenu) {
    TemporaryHome home;
    kvt::test::PlanSession session;
    std::string skip;
    const QString a = imported(session.dir, QStringLiteral("resource-type/resource-type-project2010-mspdi.xml"),
                               QStringLiteral("a.kvt"), skip);
    const QString b = a.isEmpty() ? QString()
                                  : imported(session.dir,
                                             QStringLiteral("assignment-assignments/assignment-assignments-project2010-mspdi.xml"),
                                             QStringLiteral("b.kvt"), skip);
    if (b.isEmpty())
        GTEST_SKIP() << skip;
    SheddleLoaded sheddle;
    ASSERT_TRUE(sheddle.loaded);
    SharePromptsInstalled installed;
    const std::shared_ptr<SharePrompts> &prompts = installed.prompts;

    ASSERT_TRUE(session.openPlan(a));
    const QStringList own = resources(session.project());
    prompts->name = QStringLiteral("Team");
    const int undoBefore = session.undoStack().count();
    session.action("action_Share_Resources")->trigger();
    kvt::test::PlanSession::settle();
    EXPECT_TRUE(session.boxes.shown().isEmpty());
    EXPECT_EQ(session.undoStack().count(), undoBefore + 1);
    EXPECT_EQ(session.undoStack().undoText(), QStringLiteral("Share Resources"));
    for (const QString &row : resources(session.project()))
        EXPECT_TRUE(row.endsWith(QStringLiteral("|Team"))) << row.toStdString();
    EXPECT_EQ(enumerateSharedFiles(), QStringList{QStringLiteral("Team")});
    EXPECT_EQ(QDir(home.dir.file(QStringLiteral("Kavetra/SharedResources"))).entryList(QDir::Files).size(), 2)
        << "the links file and one pool";

    // The second plan uses the pool: the first plan's resources join it, linked; undo takes them back.
    ASSERT_TRUE(session.openPlan(b)) << (session.boxes.shown().isEmpty() ? std::string()
                                                                         : (session.boxes.shown().last().text + session.boxes.shown().last().detailedText).toStdString());
    const QStringList before = resources(session.project());
    prompts->shareOwn = false;
    session.action("action_Share_Resources")->trigger();
    kvt::test::PlanSession::settle();
    EXPECT_TRUE(session.boxes.shown().isEmpty());
    EXPECT_EQ(prompts->offered, QStringList{QStringLiteral("Team")});
    QStringList expected = before;
    for (const QString &row : own)
        expected << row.section(QLatin1Char('|'), 0, 0) + QStringLiteral("|Team");
    expected.sort();
    EXPECT_EQ(resources(session.project()), expected);
    session.undoStack().undo();
    EXPECT_EQ(resources(session.project()), before);

    // A name without a pool is refused, and the plan stays as it was.
    prompts->name = QStringLiteral("Nobody");
    const int undoIndex = session.undoStack().index();
    session.action("action_Share_Resources")->trigger();
    kvt::test::PlanSession::settle();
    EXPECT_EQ(session.boxes.shown().size(), 1);
    EXPECT_EQ(resources(session.project()), before);
    EXPECT_EQ(session.undoStack().index(), undoIndex);
    EXPECT_FALSE(session.undoStack().canUndo());
}

}  // namespace
