// The resource graph and the task usage form in the main window: the tool box's Resource Graph
// button opens the group on an imported plan, showing the resource with the smallest number; the
// Forms page opens the task usage form.

#include <QEvent>  // PlanSession.h names QEvent::Type

#include "tests/app/PlanSession.h"
#include "tests/app/UsageGridSession.h"

#include "app/mainwindow/MainWindowToolBox.h"
#include "engine/Document.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "model/IResource.h"
#include "model/IAssignment.h"
#include "views/timephased/IUsageModelInterface.h"
#include "views/timephased/ResourceUsageView.h"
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
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QWheelEvent>

using namespace kvt::test;

namespace {

// Turns an exchange file into a plan saved in the program's own format, using a document that
// belongs to no window. The import writes into that document's schedule engine, so the document is
// initialized and opened before the engine is asked for, and saved only after the import has
// settled. The tests then open the saved copy, so the main window shows a plan loaded from its own
// file and not one just imported.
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
    // GTEST_SKIP returns from the test body, so without the sample plan nothing below runs and the
    // test counts as skipped, not failed.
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
    // qobject_cast needs a QObject pointer, so the view goes through QWidget first. Both casts
    // pass null on, so a missing view or one of another class ends at the assertions below and not
    // in a crash.
    auto *view = qobject_cast<CResourseGraphViewEx *>(dynamic_cast<QWidget *>(group->firstView()));
    auto *table = qobject_cast<CResourceGraphTableView *>(dynamic_cast<QWidget *>(group->secondView()));
    ASSERT_NE(view, nullptr);
    ASSERT_NE(table, nullptr);
    ASSERT_NE(table->graphModel(), nullptr);
    IResource *first = session.project().GetResourceByNumber(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(view->shownResourceNumber(), 1);
    // The graph is checked by resource number and the table by resource id: the two views report
    // the shown resource in different terms, and both must mean the same one.
    EXPECT_EQ(table->graphModel()->ResourceId(), first->GetID());
    std::size_t listed = 0;
    // Null entries and the resource with id 1 are left out of the expected count: a list of null
    // and ids 1, 2 and 3 gives 2.
    for (IResource *resource : session.project().GetResourcesList())
        listed += resource && resource->GetID() != DBOID(1) ? 1 : 0;
    EXPECT_EQ(view->resourceList().size(), listed);
    EXPECT_TRUE(view->legend()->title()->text().contains(first->GetName()));
    // A plan of 2008 opens at its own first day, not at today's empty weeks.
    const QDate planStart = session.project().GetTaskByNumber(0)->GetStart().date();
    // Together the two bounds let the table start on the plan's first day or up to seven days
    // before it: for a plan starting on 10 March, 3 to 10 March pass and 2 March fails.
    EXPECT_LE(table->graphModel()->StartDate().date(), planStart);
    EXPECT_GT(table->graphModel()->StartDate().date(), planStart.addDays(-8));
    // The Go To, Zoom In and Zoom Out commands reach the view.
    EXPECT_TRUE(view->isAcceptable(QStringLiteral("{BEE37D7D-87B6-4525-9EA1-8C2E42D17469}")));
    EXPECT_TRUE(view->isAcceptable(QStringLiteral("{6C75DC27-DF4E-48cb-95A0-44A3242FB3A3}")));
    // The picture is thrown away; grabbing it makes the table paint its cells for this plan within
    // the test.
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
    // The number belongs to the sample plan and changes with that file.
    EXPECT_EQ(form->form().taskComboBox->count(), 40);  // every task but the project summary
    // The form has to follow the combo box at once, since no settling comes between this choice
    // and the checks.
    form->form().resourceComboBox->setCurrentIndex(form->form().resourceComboBox->findText(QStringLiteral("Resource 2")));
    EXPECT_EQ(form->resourceId(), session.project().FindResourceByName(QStringLiteral("Resource 2"))->GetID());
    EXPECT_TRUE(form->form().resCompliteWork->text().startsWith(QStringLiteral("Complete Work: ")));
}

// The resource graph opened from Resource Usage with an assignment row selected shows the
// resource of that row at once, named in the legend; the wheel steps from there to the
// neighbouring resources, one a notch, none skipped.
TEST(ResourceGraphSession, OpenedOnAnAssignmentRowOfResourceUsageShowsItsResource) {
    const QString path = testDataDir() + QStringLiteral("/mspdi/mspditimephased.xml");
    if (!QFileInfo::exists(path)) GTEST_SKIP() << testDataSkipReason(path);
    PlanSession session;
    const QString saved = session.dir.file(QStringLiteral("plan.kvt"));
    importPlanAsProjectFile(path, saved);
    ASSERT_TRUE(session.openPlan(saved));
    // Taken before any view is opened, to be compared with the plan after all the clicking and
    // wheel turning.
    const QStringList plan = PlanSession::planText(session.project());
    CViewGroup *usage = openViewGroup(session, ViewId::ResourceUsageViewGroup);
    ASSERT_NE(usage, nullptr);
    auto *sheet = dynamic_cast<CResourceUsageView *>(usage->firstView());
    ASSERT_NE(sheet, nullptr);
    IResource *second = session.project().FindResourceByName(QStringLiteral("Resource 2"));
    ASSERT_NE(second, nullptr);
    // The first assignment row under Resource 2, clicked in its first shown column.
    int row = -1;
    // The row kind is tested first, so an object id is looked up as an assignment only on
    // assignment rows. The loop ends at the first match; row stays -1 when Resource 2 has none,
    // which the assertion below reports.
    for (int r = 0; r < sheet->model()->rowCount() && row < 0; ++r)
        if (sheet->rowKind(r) == UsageAssignmentRow)
            if (IAssignment *a = session.project().GetAssignment(sheet->rowObjectId(r)); a && a->GetResourceID() == second->GetID())
                row = r;
    ASSERT_GE(row, 0);
    // Skips hidden columns from the left: with 0 and 1 hidden it stops at 2. The bound keeps the
    // index valid even if all are hidden, ending on the last column.
    int column = 0;
    while (column + 1 < sheet->model()->columnCount() && sheet->isColumnHidden(column))
        ++column;
    const QModelIndex cell = sheet->model()->index(row, column);
    // The click goes to viewport coordinates, so the cell must be scrolled into view before its
    // rectangle is taken.
    sheet->scrollTo(cell);
    QTest::mouseClick(sheet->viewport(), Qt::LeftButton, Qt::NoModifier, sheet->visualRect(cell).center());
    PlanSession::settle();

    CViewGroup *group = openViewGroup(session, ViewId::ResourseGraphGroup);
    ASSERT_NE(group, nullptr);
    auto *view = qobject_cast<CResourseGraphViewEx *>(dynamic_cast<QWidget *>(group->firstView()));
    auto *table = qobject_cast<CResourceGraphTableView *>(dynamic_cast<QWidget *>(group->secondView()));
    ASSERT_NE(view, nullptr);
    ASSERT_NE(table, nullptr);
    // Resource 2 must win here over the smallest number, which the graph shows in the first test.
    EXPECT_EQ(view->shownResourceNumber(), second->GetNumber());
    EXPECT_EQ(table->graphModel()->ResourceId(), second->GetID());
    EXPECT_TRUE(view->legend()->title()->text().contains(QStringLiteral("Resource 2")))
        << view->legend()->title()->text().toStdString();
    EXPECT_TRUE(view->legend()->isEnabled());

    // The wheel: one notch towards the user shows the next resource, back twice the one before.
    const std::set<int> &list = view->resourceList();
    // The set is sorted, so the neighbours of an entry are the next lower and higher listed
    // numbers, even where numbers are missing between them. It is held by reference, so the
    // iterator is good only while the view leaves that entry in place.
    const auto at = list.find(second->GetNumber());
    // Both neighbours are dereferenced below, so the resource may be neither first nor last in the
    // list.
    ASSERT_TRUE(at != list.end() && at != list.begin() && std::next(at) != list.end());
    // Sends one wheel event to the middle of the graph and returns the number shown afterwards. Qt
    // counts 120 units for one notch of a common wheel; a negative delta turns towards the user.
    auto notch = [&](int delta) {
        const QPoint inside(view->width() / 2, view->height() / 2);
        QWheelEvent wheel(QPointF(inside), QPointF(view->mapToGlobal(inside)), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &wheel);
        PlanSession::settle();
        return view->shownResourceNumber();
    };
    // Each notch starts from where the last one ended, so the order matters: with 1, 2 and 3
    // listed and 2 shown, the three calls give 3, 2 and 1.
    EXPECT_EQ(notch(-120), *std::next(at));
    EXPECT_EQ(notch(120), *at);
    EXPECT_EQ(notch(120), *std::prev(at));
    EXPECT_EQ(PlanSession::planText(session.project()), plan) << "looking changes nothing";
}
