#include "fields/DocumentLinkText.h"
#include "print/PageSetupOptionsUndoCmd.h"
#include "ui/LinkTexts.h"
#include "ui/ViewIds.h"
#include "views/framework/ViewNames.h"
#include "views/framework/ViewsDispatcher.h"

#include <gtest/gtest.h>

namespace {
struct KindRow {
    QUuid id;
    const char *name;
    int flags;
};

// The kinds in registration order with their names and flags.
const KindRow kKinds[] = {
    {ViewId::CalendarView, "Calendar", 33},
    {ViewId::GanttSheetViewGroup, "Gantt Chart", 33},
    {ViewId::NetworkTaskView, "Network Diagram", 33},
    {ViewId::ResourseGraphGroup, "Resource Graph", 34},
    {ViewId::ResourceSheetView, "Resource Sheet", 34},
    {ViewId::TaskUsageViewGroup, "Task Usage", 36},
    {ViewId::ResourceUsageViewGroup, "Resource Usage", 36},
    {ViewId::RelationShipView, "Relationship Diagram", 65},
    {ViewId::DescriptiveNetworkTaskView, "Descriptive Network Diagram", 65},
    {ViewId::TaskSheetView, "Task Sheet", 65},
    {ViewId::MilestoneRollupGroup, "Milestone Rollup", 65},
    {ViewId::MilestoneDateRollupGroup, "Milestone Date Rollup", 65},
    {ViewId::TaskDetailsForm, "Task Details", 129},
    {ViewId::TaskForm, "Task Form", 129},
    {ViewId::TaskNameForm, "Task Name", 129},
    {ViewId::ResourceForm, "Resource Form", 130},
    {ViewId::ResourceNameForm, "Resource Name", 130},
    {ViewId::TaskUsageFormView, "Task Usage Form", 129},
};
}  // namespace

TEST(ViewsDispatcher, RegistersTheEighteenKindsInOrderWithNamesFlagsAndIcons) {
    const CViewsDispatcher &dispatcher = CViewsDispatcher::instance();
    ASSERT_EQ(dispatcher.viewIds().size(), 18);
    for (int i = 0; i < 18; ++i) {
        const KindRow &row = kKinds[i];
        EXPECT_EQ(dispatcher.viewIds().at(i), row.id) << row.name;
        EXPECT_EQ(dispatcher.getViewName(row.id), QString::fromLatin1(row.name));
        EXPECT_EQ(dispatcher.getViewFlags(row.id), row.flags) << row.name;
        EXPECT_FALSE(dispatcher.getViewIcon(row.id).isNull()) << row.name;
        QUuid found;
        EXPECT_TRUE(dispatcher.findViewByName(QString::fromLatin1(row.name), found));
        EXPECT_EQ(found, row.id);
    }
}

TEST(ViewsDispatcher, HalvesNullAndUnknownIdentifiersHaveNoKind) {
    const CViewsDispatcher &dispatcher = CViewsDispatcher::instance();
    for (const QUuid &id : {ViewId::GanttChartView, ViewId::GanttSheetView, ViewId::ResourceGraphTableView,
                            QUuid(), QUuid::createUuid()}) {
        EXPECT_TRUE(dispatcher.getViewName(id).isEmpty());
        EXPECT_TRUE(dispatcher.getViewIcon(id).isNull());
        EXPECT_EQ(dispatcher.getViewFlags(id), 0);
    }
    QUuid found;
    EXPECT_FALSE(dispatcher.findViewByName(QString(), found));
    EXPECT_FALSE(dispatcher.findViewByName(QStringLiteral("gantt chart"), found));  // exact names only
}

TEST(ViewsDispatcher, ResourceAndResourcePoolViews) {
    const CViewsDispatcher &dispatcher = CViewsDispatcher::instance();
    struct Row {
        QUuid id;
        bool resource;
        bool pool;
    };
    const Row rows[] = {
        {ViewId::ResourceUsageViewGroup, true, false},  // usage bit only, still a resource view
        {ViewId::TaskUsageViewGroup, false, false},
        {ViewId::ResourceSheetView, true, true},
        {ViewId::ResourseGraphGroup, true, true},
        {ViewId::ResourceForm, true, false},
        {ViewId::ResourceNameForm, true, false},
        {ViewId::GanttSheetViewGroup, false, false},
        {QUuid(), false, false},
    };
    for (const Row &row : rows) {
        EXPECT_EQ(dispatcher.isResourceView(row.id), row.resource) << row.id.toString().toStdString();
        EXPECT_EQ(dispatcher.isResourcePoolView(row.id), row.pool) << row.id.toString().toStdString();
    }
}

TEST(ViewsDispatcher, SecondRegistrationOfAKindChangesNothing) {
    CViewsDispatcher &dispatcher = CViewsDispatcher::instance();
    EXPECT_FALSE(dispatcher.registerView(ViewId::CalendarView));
    EXPECT_FALSE(dispatcher.registerView(QUuid()));
    EXPECT_FALSE(dispatcher.registerView(ViewId::GanttChartView));  // a half has no flags
    EXPECT_EQ(dispatcher.viewIds().size(), 18);
    EXPECT_EQ(dispatcher.viewIds().count(ViewId::CalendarView), 1);
}

TEST(ViewsDispatcher, MainViewsSectionLists) {
    QStringList mainViews;
    for (const QUuid &id : CViewsDispatcher::instance().viewIds()) {
        if (CViewsDispatcher::instance().getViewFlags(id) & MainViewsSection)
            mainViews << CViewsDispatcher::instance().getViewName(id);
    }
    EXPECT_EQ(mainViews.join(QLatin1Char(',')), QStringLiteral("Calendar,Gantt Chart,Network Diagram,Resource Graph,"
                                                              "Resource Sheet,Task Usage,Resource Usage"));
}

TEST(ViewsDispatcher, NamesReachDocumentLinksAndPageSetupTexts) {
    installViewNames();
    QUuid id;
    int number = 0;
    EXPECT_TRUE(parseDocumentLink(QStringLiteral("#Resource Sheet!4"), &id, &number));
    EXPECT_EQ(id, ViewId::ResourceSheetView);
    EXPECT_EQ(number, 4);
    EXPECT_EQ(formatDocumentLink(ViewId::GanttSheetViewGroup, true, nullptr), QStringLiteral("#Gantt Chart"));
    PageSetupHash hash;
    CPageSetupOptionsUndoCmd command(ViewId::TaskSheetView, QByteArray(), QByteArray(), hash);
    EXPECT_EQ(command.text(), QStringLiteral("Page setup of Task Sheet"));
    EXPECT_EQ(displayDocumentLink(QStringLiteral("#{5295f637-12d9-45b3-a529-8784f1101db5}!3")),
              QStringLiteral("#Resource Sheet!3"));
    EXPECT_EQ(displayDocumentLink(QStringLiteral("#{24FBFE93-5B07-4706-AB5B-EF7914B4AC1D}")), QStringLiteral("#Gantt Chart"));
    EXPECT_EQ(displayDocumentLink(QStringLiteral("notes.txt")), QStringLiteral("notes.txt"));
    setDocumentLinkRewrite({});
    setViewNames(nullptr);
    CPageSetupOptionsUndoCmd::setViewNameResolver(nullptr);
}
