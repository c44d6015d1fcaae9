#include "StubViews.h"

#include "storage/IConfig.h"
#include "ui/ViewIds.h"
#include "views/framework/PaneLinking.h"

#include <QApplication>
#include <QSignalSpy>
#include <QSplitter>

#include <gtest/gtest.h>

using namespace kvt::test;

namespace {

const QString kCommand = QStringLiteral("{6A1F2C90-0000-4000-8000-000000000001}");

class ViewGroupTest : public ::testing::Test {
protected:
    // A group of the class, created through the factory and shown at 400 x 200.
    std::shared_ptr<CStubGroup> shownGroup(const QUuid &id = ViewId::GanttSheetViewGroup) {
        auto group = createStubGroup(id, &frame, document.get());
        group->resize(400, 200);
        group->show();
        return group;
    }

    CStubMainFrame frame;
    StubDocument document;
};

// A group made directly, without views.
std::unique_ptr<CStubGroup> emptyGroup(const QUuid &id, QList<QUuid> partners) {
    auto group = std::make_unique<CStubGroup>();
    group->id = id;
    group->partners = std::move(partners);
    return group;
}

}  // namespace

TEST(ViewGroup, WithoutViewsAnswersOnlyAsAGroup) {
    auto group = emptyGroup(ViewId::GanttSheetViewGroup, {ViewId::GanttSheetViewGroup});
    EXPECT_FALSE(group->isKindOf(0));
    EXPECT_FALSE(group->isKindOf(1));
    EXPECT_TRUE(group->isKindOf(2));
    EXPECT_EQ(group->preferredWidth(), -1);
    EXPECT_EQ(group->getFocusWidget(), nullptr);
    EXPECT_EQ(group->createMenu(0), nullptr);
    EXPECT_TRUE(group->isViewCreated());
    EXPECT_TRUE(group->getCompanionViewId().isNull());
    EXPECT_FALSE(group->createSubViews(nullptr, nullptr));
    // Printing without a printable view answers the defaults.
    const CPageScaling &scaling = group->scaling();
    EXPECT_EQ(QList<quint32>({scaling.mode, scaling.percent, scaling.pagesWide, scaling.pagesTall,
                              scaling.naturalPagesWide, scaling.naturalPagesTall}),
              QList<quint32>({0, 100, 1, 1, 1, 1}));
    EXPECT_EQ(group->pageCount(), 0);
    EXPECT_FALSE(group->checkPrintable());
    EXPECT_TRUE(group->title().isEmpty());
}

TEST(ViewGroup, LinkGroupRefusesNullItselfOtherOrientationsAndStrangers) {
    auto gantt = emptyGroup(ViewId::GanttSheetViewGroup, {ViewId::GanttSheetViewGroup, ViewId::TaskUsageViewGroup});
    auto usage = emptyGroup(ViewId::TaskUsageViewGroup, {ViewId::TaskUsageViewGroup});
    auto graph = emptyGroup(ViewId::ResourseGraphGroup, {ViewId::ResourseGraphGroup});
    auto vertical = emptyGroup(ViewId::GanttSheetViewGroup, {ViewId::GanttSheetViewGroup});
    vertical->splitter()->setOrientation(Qt::Vertical);

    EXPECT_FALSE(gantt->linkGroup(nullptr));
    EXPECT_FALSE(gantt->linkGroup(gantt.get()));
    EXPECT_FALSE(gantt->linkGroup(vertical.get()));
    EXPECT_FALSE(gantt->linkGroup(graph.get()));
    EXPECT_EQ(gantt->linkedGroup(), nullptr);
    EXPECT_TRUE(gantt->linkGroup(usage.get()));
    EXPECT_FALSE(usage->linkGroup(gantt.get()));  // the usage group pairs only with its own class
    EXPECT_FALSE(gantt->unlinkGroup(graph.get()));
    EXPECT_EQ(gantt->linkedGroup(), usage.get());
    EXPECT_TRUE(gantt->unlinkGroup(nullptr));
    EXPECT_EQ(gantt->linkedGroup(), nullptr);
    EXPECT_TRUE(graph->unlinkGroup(nullptr));
}

TEST_F(ViewGroupTest, AnswersForItsViews) {
    auto group = createStubGroup(ViewId::GanttSheetViewGroup, &frame, document.get());
    for (const char *name : {"CViewGroup", "IViewGroup", "ICmdUITargetImpl", "KVT.IBase/1.0", "KVT.IView/1.0",
                             "KVT.IViewGroup/1.0", "KVT.ICmdUITarget/1.0", "KVT.IPrintableView/1.0"})
        EXPECT_NE(group->qt_metacast(name), nullptr) << name;
    group->left()->kinds = {1};
    EXPECT_FALSE(group->isKindOf(0));  // kind 0 is the first view's answer alone
    EXPECT_TRUE(group->isKindOf(1));
    EXPECT_EQ(group->getFocusWidget(), group->left());
    group->selectObject(7);
    EXPECT_EQ(group->left()->calls, QStringList{QStringLiteral("select 7")});
    EXPECT_TRUE(group->right()->calls.isEmpty());

    group->left()->width = 200;
    EXPECT_EQ(group->preferredWidth(), -1);  // the second view has no preference
    group->right()->width = 100;
    EXPECT_EQ(group->preferredWidth(), 300 + group->splitter()->handleWidth());
    // The halves scroll together vertically.
    EXPECT_TRUE(group->left()->hasLinkedScrollable(Qt::Vertical, group->right()));
    EXPECT_TRUE(group->right()->hasLinkedScrollable(Qt::Vertical, group->left()));
}

TEST_F(ViewGroupTest, TwoLinkedGroupsKeepTheirSplittersInStep) {
    auto upper = shownGroup();
    auto lower = shownGroup();
    linkPaneViews(upper.get(), lower.get());
    for (auto [view, colour] : {std::pair<QWidget *, QColor>{upper->left(), Qt::white},
                                std::pair<QWidget *, QColor>{upper->right(), QColor(176, 196, 222)}}) {
        QPalette palette = view->palette();
        palette.setColor(QPalette::Window, colour);
        view->setPalette(palette);
        view->setAutoFillBackground(true);
    }
    upper->grab().save(QCoreApplication::applicationDirPath() + QStringLiteral("/view_group.png"));
    EXPECT_EQ(upper->linkedGroup(), lower.get());
    EXPECT_EQ(lower->linkedGroup(), upper.get());
    EXPECT_TRUE(lower->left()->hasLinkedScrollable(Qt::Vertical, upper->left()));
    EXPECT_TRUE(lower->right()->hasLinkedScrollable(Qt::Horizontal, upper->right()));

    upper->splitter()->setSizes({100, 290});
    emit upper->splitter()->splitterMoved(100, 1);
    EXPECT_EQ(lower->splitterSizes(), upper->splitterSizes());
    lower->splitter()->setSizes({250, 140});
    emit lower->splitter()->splitterMoved(250, 1);
    EXPECT_EQ(upper->splitterSizes(), lower->splitterSizes());
    EXPECT_GT(upper->splitterSizes().first(), 200);  // the splitter fits the sizes into its width

    // Only the linked group moves a splitter.
    auto stranger = shownGroup();
    const QList<int> linked = upper->splitterSizes();
    upper->applySplitterSizes(stranger.get(), {10, 380});
    EXPECT_EQ(upper->splitterSizes(), linked);

    unlinkPaneViews(lower.get(), upper.get());
    EXPECT_EQ(upper->linkedGroup(), nullptr);
    EXPECT_EQ(lower->linkedGroup(), nullptr);
    EXPECT_FALSE(lower->left()->hasLinkedScrollable(Qt::Vertical, upper->left()));
    EXPECT_FALSE(upper->right()->hasLinkedScrollable(Qt::Horizontal, lower->right()));
}

TEST_F(ViewGroupTest, AGroupBesideAPlainViewStaysUnlinked) {
    auto group = shownGroup();
    CViewClassFactory factory(&frame, document.get());
    const auto sheet = factory.createView(ViewId::ResourceSheetView);
    const QList<int> before = group->splitterSizes();
    linkPaneViews(sheet.get(), group.get());
    linkPaneViews(group.get(), sheet.get());
    EXPECT_EQ(group->linkedGroup(), nullptr);
    EXPECT_FALSE(group->left()->hasLinkedScrollable(Qt::Vertical, dynamic_cast<IScrollable *>(sheet.get())));
    group->splitter()->setSizes({50, 340});
    emit group->splitter()->splitterMoved(50, 1);
    EXPECT_NE(group->splitterSizes(), before);
}

TEST_F(ViewGroupTest, SplitterStateIsStoredPerDocumentAndRestored) {
    auto first = shownGroup();
    first->splitter()->setSizes({120, 270});
    first->saveViewState();
    EXPECT_EQ(first->left()->calls, QStringList{QStringLiteral("save")});
    EXPECT_EQ(first->right()->calls, QStringList{QStringLiteral("save")});
    const QVariant stored =
        document.get()->GetConfig()->GetProperty(QStringLiteral("Splitter_state_24fbfe93-5b07-4706-ab5b-ef7914b4ac1d"));
    ASSERT_EQ(stored.metaType().id(), QMetaType::QByteArray);

    auto again = createStubGroup(ViewId::GanttSheetViewGroup, &frame, document.get());
    again->restoreViewState();
    again->resize(400, 200);
    again->show();
    EXPECT_EQ(again->splitterSizes(), first->splitterSizes());
    EXPECT_EQ(again->left()->calls, QStringList{QStringLiteral("restore")});
}

TEST_F(ViewGroupTest, FirstShowSizesBySheetPreferenceOrHalves) {
    // The splitter fits the sizes into its width less the handle.
    const auto isHalves = [](const QList<int> &sizes) { return sizes.size() == 2 && sizes[0] == sizes[1]; };
    auto halves = shownGroup();
    EXPECT_TRUE(isHalves(halves->splitterSizes()));

    auto preferred = createStubGroup(ViewId::GanttSheetViewGroup, &frame, document.get());
    preferred->left()->width = 150;
    preferred->resize(400, 200);
    preferred->show();
    EXPECT_NEAR(preferred->splitterSizes().first(), 150, preferred->splitter()->handleWidth());

    // A damaged stored state is ignored.
    document.get()->GetConfig()->SetProperty(preferred->splitterStateKey(), QByteArray("damaged"));
    auto damaged = createStubGroup(ViewId::GanttSheetViewGroup, &frame, document.get());
    damaged->restoreViewState();
    damaged->resize(400, 200);
    damaged->show();
    EXPECT_TRUE(isHalves(damaged->splitterSizes()));
}

TEST_F(ViewGroupTest, CommandsGoToTheChartOnlyWhileItHasTheFocus) {
    auto group = shownGroup();
    group->left()->commands = {kCommand};
    group->right()->commands = {kCommand};
    QApplication::setActiveWindow(group.get());
    group->execute(kCommand, {});
    EXPECT_EQ(group->left()->calls.size(), 1);
    group->right()->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), group->right());
    group->execute(kCommand, {});
    EXPECT_EQ(group->right()->calls, QStringList{QStringLiteral("execute ") + kCommand});
    EXPECT_EQ(group->left()->calls.size(), 1);

    // A command only the chart takes goes there whatever the focus.
    const QString chartOnly = QStringLiteral("{6A1F2C90-0000-4000-8000-000000000002}");
    group->right()->commands = {chartOnly};
    group->left()->setFocus();
    EXPECT_TRUE(group->isAcceptable(chartOnly));
    EXPECT_TRUE(group->isChecked(chartOnly));
    group->execute(chartOnly, {});
    EXPECT_EQ(group->right()->calls.last(), QStringLiteral("execute ") + chartOnly);
    EXPECT_FALSE(group->isAcceptable(QStringLiteral("{6A1F2C90-0000-4000-8000-000000000003}")));
}

TEST_F(ViewGroupTest, ActivationAndSignalsReachTheViews) {
    auto group = createStubGroup(ViewId::GanttSheetViewGroup, &frame, document.get());
    QMetaObject::invokeMethod(group.get(), "OnActivateView");
    QMetaObject::invokeMethod(group.get(), "OnBeforeViewDestroy");  // the views have no such slot
    EXPECT_EQ(group->left()->calls, QStringList{QStringLiteral("activate")});
    EXPECT_EQ(group->right()->calls, QStringList{QStringLiteral("activate")});

    QSignalSpy modified(group.get(), &CViewGroup::OnViewModified);
    QSignalSpy uiState(group.get(), &CViewGroup::OnUpdateUIState);
    emit group->left()->OnViewModified();
    emit group->right()->OnViewModified();  // not forwarded from the second view
    emit group->right()->OnUpdateUIState();
    EXPECT_EQ(modified.count(), 1);
    EXPECT_EQ(uiState.count(), 1);
}

TEST_F(ViewGroupTest, ViewsOutliveTheirGroupWithoutAParent) {
    auto group = createStubGroup(ViewId::TaskUsageViewGroup, &frame, document.get());
    const std::shared_ptr<IBase> left = group->left()->GetSharedBase();
    CStubView *view = group->left();
    group.reset();
    EXPECT_EQ(view->parent(), nullptr);
    EXPECT_EQ(left.get(), static_cast<IBase *>(view));
}
