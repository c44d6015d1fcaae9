// The resource graph opened while a Resource Usage assignment row is selected, on the real main
// window, in every way a user opens it (the tool box, the View menu, the lower pane of a split
// window): it always shows its time scale and never stands blank without a word. On a row of a
// resource it graphs that resource and names it; on a row under "Unassigned" in a plan without
// resources (the placeholder is no resource to graph) its legend says in words that the plan has
// no resources to graph; in a plan with one it graphs that one and names it.

#include <QEvent>  // PlanSession.h names QEvent::Type

#include "tests/app/PlanSession.h"
#include "tests/app/ProgressSession.h"
#include "tests/app/UsageGridSession.h"

#include "app/mainwindow/MainWindow.h"
#include "app/mainwindow/MainWindowToolBox.h"
#include "model/IAssignment.h"
#include "model/IProject.h"
#include "model/IResource.h"
#include "ui/ViewIds.h"
#include "views/framework/ViewGroup.h"
#include "views/framework/document/MdiChild.h"
#include "views/framework/document/MdiChildViewDocker.h"
#include "views/timephased/IUsageModelInterface.h"
#include "views/timephased/ResourceUsageView.h"
#include "views/timephased/graph/ResourceGraphTableModel.h"
#include "views/timephased/graph/ResourceGraphTableView.h"
#include "views/timephased/graph/ResourseGraphViewEx.h"
#include "widgets/ToolButtonEx.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTextDocument>

using namespace kvt::test;

namespace {

enum class Route { ToolBox, ViewMenu, LowerPane };

// Resource Usage from the tool box, then a click on the first assignment row under the resource
// of that name ("Unassigned": under the placeholder), in the sheet's first shown column.
void clickAssignmentRowUnder(PlanSession &session, const QString &resource) {
    CViewGroup *usage = openViewGroup(session, ViewId::ResourceUsageViewGroup);
    ASSERT_NE(usage, nullptr);
    auto *sheet = dynamic_cast<CResourceUsageView *>(usage->firstView());
    ASSERT_NE(sheet, nullptr);
    int column = 0;
    while (column + 1 < sheet->model()->columnCount() && sheet->isColumnHidden(column))
        ++column;
    int row = -1;
    QString under;
    for (int r = 0; r < sheet->model()->rowCount() && row < 0; ++r) {
        const QString text = sheet->model()->index(r, column).data().toString();
        if (sheet->rowKind(r) == UsageResourceRow)
            under = text;
        else if (sheet->rowKind(r) == UsageAssignmentRow && under == resource)
            row = r;
    }
    ASSERT_GE(row, 0) << "no assignment row under " << resource.toStdString();
    const QModelIndex cell = sheet->model()->index(row, column);
    sheet->scrollTo(cell);
    QTest::mouseClick(sheet->viewport(), Qt::LeftButton, Qt::NoModifier, sheet->visualRect(cell).center());
    PlanSession::settle();
}

// Opens the graph the route's way; the graph's view, null when none came up.
CResourseGraphViewEx *openGraph(PlanSession &session, Route route) {
    switch (route) {
    case Route::ToolBox: {
        CViewGroup *group = openViewGroup(session, ViewId::ResourseGraphGroup);
        return group ? qobject_cast<CResourseGraphViewEx *>(dynamic_cast<QWidget *>(group->firstView())) : nullptr;
    }
    case Route::ViewMenu:
        for (QAction *entry : session.window().ui().menuView->actions())
            if (entry->text().remove(QLatin1Char('&')) == QStringLiteral("Resource Graph")) {
                entry->trigger();
                PlanSession::settle();
                break;
            }
        break;
    case Route::LowerPane: {
        // Window > Split, a click into the lower pane's form, then the tool box's button.
        QAction *split = session.window().splitAction();
        if (!split)
            return nullptr;
        session.window().OnUpdateUIState();
        split->trigger();
        PlanSession::settle();
        if (!session.child()->isSplit())
            return nullptr;
        QLineEdit *field = session.child()->docker(1)->findChild<QLineEdit *>();
        if (!field)
            return nullptr;
        QTest::mouseClick(field, Qt::LeftButton, Qt::NoModifier, QPoint(5, field->height() / 2));
        PlanSession::settle();
        QToolButtonEx *button =
            session.window().findChild<CMainWindowToolBox *>()->viewButton(ViewId::ResourseGraphGroup);
        QTest::mouseClick(button, Qt::LeftButton);
        PlanSession::settle();
        if (!session.child()->docker(0)->findChild<CResourceUsageView *>())
            return nullptr;  // the graph took the upper pane's place
        break;
    }
    }
    for (CResourseGraphViewEx *view : session.child()->findChildren<CResourseGraphViewEx *>())
        if (view->isVisible())
            return view;
    return nullptr;
}

}  // namespace

TEST(ResourceGraphBlankSession, OpenedOnAnAssignmentRowItShowsItsTimeScaleAndNamesWhatItGraphs) {
    const struct {
        const char *what;
        bool withResource;     // task 1 assigned to Ann, typed into the sheet
        const char *rowUnder;  // the resource row above the clicked assignment row
        const char *graphed;   // the resource graphed; none: the legend's words instead
    } plans[] = {
        {"a plan without resources, a row under Unassigned", false, "Unassigned", nullptr},
        {"a plan with Ann, a row under Unassigned", true, "Unassigned", "Ann"},
        {"a plan with Ann, Ann's row", true, "Ann", "Ann"},
    };
    const Route routes[] = {Route::ToolBox, Route::ViewMenu, Route::LowerPane};
    for (const auto &plan : plans)
        for (const Route route : routes) {
            SCOPED_TRACE(std::string(plan.what) + ", opened from " +
                         (route == Route::ToolBox    ? "the tool box"
                          : route == Route::ViewMenu ? "the View menu"
                                                     : "the lower pane"));
            PlanSession session;
            ASSERT_TRUE(session.newPlan());
            session.addTasksOfADay(3);
            if (plan.withResource)
                session.typeInto(1, session.columnOf(kResourceNamesColumn), QStringLiteral("Ann"));
            const QStringList before = PlanSession::planText(session.project());
            clickAssignmentRowUnder(session, QString::fromLatin1(plan.rowUnder));
            CResourseGraphViewEx *view = openGraph(session, route);
            ASSERT_NE(view, nullptr);
            auto *table = session.child()->findChild<CResourceGraphTableView *>();
            ASSERT_NE(table, nullptr);
            ASSERT_TRUE(table->isVisible());
            CResourceGraphTableModel *model = table->graphModel();
            ASSERT_NE(model, nullptr);

            // The time scale: its two rows of dates, drawn across the table's columns.
            EXPECT_GT(model->columnCount(), 0);
            EXPECT_GT(table->rowHeight(0), 0);
            EXPECT_GT(table->rowHeight(1), 0);
            EXPECT_GT(table->columnWidth(table->columnAt(0)), 0);

            QTextDocument title;
            title.setHtml(view->legend()->title()->text());
            const QString words = title.toPlainText();
            EXPECT_TRUE(view->legend()->title()->isVisible());
            if (plan.graphed) {
                IResource *graphed = session.project().FindResourceByName(QString::fromLatin1(plan.graphed));
                ASSERT_NE(graphed, nullptr);
                EXPECT_EQ(view->shownResourceNumber(), graphed->GetNumber());
                EXPECT_EQ(model->ResourceId(), graphed->GetID());
                EXPECT_EQ(words.toStdString(), plan.graphed);
                EXPECT_TRUE(view->legend()->isEnabled());
            } else {
                // Nothing graphed, and the legend says why.
                EXPECT_EQ(view->shownResourceNumber(), 0);
                EXPECT_FALSE(isValid(model->ResourceId()));
                EXPECT_EQ(words.toStdString(), "The plan has no resources to graph.");
            }
            EXPECT_EQ(PlanSession::planText(session.project()), before) << "looking changes nothing";
        }
}
