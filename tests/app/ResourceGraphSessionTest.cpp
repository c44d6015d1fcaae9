// The resource graph and the task usage form in the main window: the tool box's Resource Graph
// button opens the group on an imported plan, showing the resource with the smallest number; the
// Forms page opens the task usage form.

#include <QEvent>  // PlanSession.h names QEvent::Type

#include "tests/app/PlanSession.h"

#include "app/mainwindow/MainWindowToolBox.h"
#include "engine/Document.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "model/IResource.h"
#include "pluginhost/ProjectXmlTool.h"
#include "storage/ComObject.h"
#include "ui/ViewIds.h"
#include "views/framework/ViewGroup.h"
#include "views/framework/document/MdiChild.h"
#include "views/timephased/graph/ResourceGraphTableModel.h"
#include "views/timephased/graph/ResourceGraphTableView.h"
#include "views/timephased/graph/ResourseGraphViewEx.h"
#include "views/timephased/graph/TaskUsageFormView.h"
#include "widgets/ToolButtonEx.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>

using namespace kvt::test;

namespace {

void importPlanAsProjectFile(const QString &path, const QString &saved) {
    auto imported = CHeapComObject<CBaseDocument>::Create();
    imported->Initialize();
    imported->Open(QString());
    IETool::ProjectXmlTool(imported->GetScheduleEngine(), nullptr).importFromFile(path);
    PlanSession::settle();
    imported->Save(saved);
}

}  // namespace

TEST(ResourceGraphSession, ToolBoxOpensTheGraphOnTheSmallestResourceNumber) {
    const QString path = testDataDir() + QStringLiteral("/mspdi/mspditimephased.xml");
    if (!QFileInfo::exists(path)) GTEST_SKIP() << testDataSkipReason(path);
    PlanSession session;
    const QString saved = session.dir.file(QStringLiteral("plan.kvt"));
    importPlanAsProjectFile(path, saved);
    ASSERT_TRUE(session.openPlan(saved));
    auto *box = session.window().findChild<CMainWindowToolBox *>();
    ASSERT_NE(box, nullptr);
    QToolButtonEx *button = box->viewButton(ViewId::ResourseGraphGroup);
    ASSERT_NE(button, nullptr);
    button->click();
    PlanSession::settle();
    ASSERT_NE(session.child(), nullptr);
    EXPECT_EQ(session.child()->activeViewId(), ViewId::ResourseGraphGroup);
    auto *group = dynamic_cast<CViewGroup *>(session.child()->activeView());
    ASSERT_NE(group, nullptr);
    auto *view = qobject_cast<CResourseGraphViewEx *>(dynamic_cast<QWidget *>(group->firstView()));
    auto *table = qobject_cast<CResourceGraphTableView *>(dynamic_cast<QWidget *>(group->secondView()));
    ASSERT_NE(view, nullptr);
    ASSERT_NE(table, nullptr);
    ASSERT_NE(table->graphModel(), nullptr);
    IResource *first = session.project().GetResourceByNumber(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(view->shownResourceNumber(), 1);
    EXPECT_EQ(table->graphModel()->ResourceId(), first->GetID());
    std::size_t listed = 0;
    for (IResource *resource : session.project().GetResourcesList())
        listed += resource && resource->GetID() != DBOID(1) ? 1 : 0;
    EXPECT_EQ(view->resourceList().size(), listed);
    EXPECT_TRUE(view->legend()->title()->text().contains(first->GetName()));
    // A plan of 2008 opens at its own first day, not at today's empty weeks.
    const QDate planStart = session.project().GetTaskByNumber(0)->GetStart().date();
    EXPECT_LE(table->graphModel()->StartDate().date(), planStart);
    EXPECT_GT(table->graphModel()->StartDate().date(), planStart.addDays(-8));
    // The Go To, Zoom In and Zoom Out commands reach the view.
    EXPECT_TRUE(view->isAcceptable(QStringLiteral("{BEE37D7D-87B6-4525-9EA1-8C2E42D17469}")));
    EXPECT_TRUE(view->isAcceptable(QStringLiteral("{6C75DC27-DF4E-48cb-95A0-44A3242FB3A3}")));
    table->viewport()->grab();
    PlanSession::settle();
}

TEST(ResourceGraphSession, FormsPageOpensTheTaskUsageForm) {
    const QString path = testDataDir() + QStringLiteral("/mspdi/mspditimephased.xml");
    if (!QFileInfo::exists(path)) GTEST_SKIP() << testDataSkipReason(path);
    PlanSession session;
    const QString saved = session.dir.file(QStringLiteral("plan.kvt"));
    importPlanAsProjectFile(path, saved);
    ASSERT_TRUE(session.openPlan(saved));
    auto *box = session.window().findChild<CMainWindowToolBox *>();
    ASSERT_NE(box, nullptr);
    QToolButtonEx *button = box->viewButton(ViewId::TaskUsageFormView);
    ASSERT_NE(button, nullptr);
    button->click();
    PlanSession::settle();
    ASSERT_NE(session.child(), nullptr);
    EXPECT_EQ(session.child()->activeViewId(), ViewId::TaskUsageFormView);
    auto *form = qobject_cast<CTaskUsageFormView *>(session.child()->activeView());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->form().taskComboBox->count(), 40);  // every task but the project summary
    form->form().resourceComboBox->setCurrentIndex(form->form().resourceComboBox->findText(QStringLiteral("Resource 2")));
    EXPECT_EQ(form->resourceId(), session.project().FindResourceByName(QStringLiteral("Resource 2"))->GetID());
    EXPECT_TRUE(form->form().resCompliteWork->text().startsWith(QStringLiteral("Complete Work: ")));
}
