// The splitter with its drawn handles, the view tool button and the tab widget.

#include "widgets/SplitterEx.h"
#include "widgets/TabWidget.h"
#include "widgets/ToolButtonEx.h"

#include "WidgetShots.h"

#include <QAction>
#include <QButtonGroup>
#include <QContextMenuEvent>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QToolBox>

#include <gtest/gtest.h>

namespace {

// Counts the range warnings the splitter writes; other messages go on as usual.
class WarningCounter {
public:
    WarningCounter() {
        counted = 0;
        previous = qInstallMessageHandler(&WarningCounter::handle);
    }
    ~WarningCounter() { qInstallMessageHandler(previous); }
    static inline int counted = 0;

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message) {
        if (message == "QSplitter::isCollapsible: Index 1 out of range")
            ++counted;
        else if (previous)
            previous(type, context, message);
    }
    static inline QtMessageHandler previous = nullptr;
};

}  // namespace

TEST(SplitterEx, LeftDoubleClickOnAHandleIsReported) {
    QSplitterEx splitter(Qt::Horizontal);
    EXPECT_TRUE(splitter.opaqueResize());
    splitter.addWidget(new QLabel("left"));
    splitter.addWidget(new QLabel("right"));
    splitter.resize(300, 200);
    splitter.show();
    QSplitterHandle *handle = splitter.handle(1);
    ASSERT_NE(dynamic_cast<CKvtSplitterHandle *>(handle), nullptr);
    QSignalSpy doubleClicks(&splitter, &QSplitterEx::mouseDblClickOnSplitter);
    QTest::mouseDClick(handle, Qt::RightButton);
    EXPECT_EQ(doubleClicks.count(), 0);
    QTest::mouseDClick(handle, Qt::LeftButton);
    EXPECT_EQ(doubleClicks.count(), 1);
    saveWidgetShot(splitter, "splitter_horizontal");
}

TEST(SplitterEx, HandleIsFourPixelsThickerAndArrowsFollowTheSecondPane) {
    QSplitterEx horizontal(Qt::Horizontal);
    horizontal.addWidget(new QLabel("a"));
    horizontal.addWidget(new QLabel("b"));
    QSplitterHandle plain(Qt::Horizontal, &horizontal);
    auto *handle = static_cast<CKvtSplitterHandle *>(horizontal.handle(1));
    EXPECT_EQ(handle->sizeHint().width(), plain.sizeHint().width() + 4);
    EXPECT_EQ(handle->sizeHint().height(), plain.sizeHint().height());
    horizontal.resize(300, 100);
    horizontal.setSizes({150, 150});
    EXPECT_EQ(handle->arrowElement(), QStyle::PE_IndicatorArrowRight);
    horizontal.setSizes({300, 0});
    EXPECT_TRUE(horizontal.isSecondPaneCollapsed());
    EXPECT_EQ(handle->arrowElement(), QStyle::PE_IndicatorArrowLeft);
    horizontal.setLayoutDirection(Qt::RightToLeft);
    EXPECT_EQ(handle->arrowElement(), QStyle::PE_IndicatorArrowRight);

    QSplitterEx vertical(Qt::Vertical);
    vertical.addWidget(new QLabel("a"));
    vertical.addWidget(new QLabel("b"));
    auto *verticalHandle = static_cast<CKvtSplitterHandle *>(vertical.handle(1));
    vertical.resize(100, 300);
    vertical.setSizes({150, 150});
    EXPECT_EQ(verticalHandle->arrowElement(), QStyle::PE_IndicatorArrowDown);
    vertical.setSizes({300, 0});
    EXPECT_EQ(verticalHandle->arrowElement(), QStyle::PE_IndicatorArrowUp);
}

TEST(SplitterEx, SinglePaneWarnsOnEveryPaintAndCountsAsExpanded) {
    QSplitterEx splitter(Qt::Vertical);
    splitter.addWidget(new QLabel("only"));
    // The first pane's handle exists (hidden); paint it as the splitter would.
    auto *handle = static_cast<CKvtSplitterHandle *>(splitter.handle(0));
    ASSERT_NE(handle, nullptr);
    handle->resize(200, 9);
    WarningCounter warnings;
    EXPECT_EQ(handle->arrowElement(), QStyle::PE_IndicatorArrowDown);
    handle->grab();
    handle->grab();
    EXPECT_EQ(WarningCounter::counted, 3);
}

TEST(SplitterEx, HandleLayoutHasTwentyPixelEndsAndDotsEveryFive) {
    // A vertical handle 10 x 200 of a horizontal splitter.
    const SplitterHandleLayout layout = CKvtSplitterHandle::layoutFor(QRect(0, 0, 10, 200), Qt::Horizontal);
    EXPECT_EQ(layout.inner, QRect(0, 20, 10, 160));
    EXPECT_EQ(layout.firstArrow, QRect(0, 20, 10, 20));
    EXPECT_EQ(layout.lastArrow, QRect(0, 160, 10, 20));
    // d = 179 - 20 = 159: (159 - 39) / 5 = 24 dots from y 40 on.
    ASSERT_EQ(layout.dots.size(), 24);
    EXPECT_EQ(layout.dots.first(), QRect(4, 40, 2, 2));
    EXPECT_EQ(layout.dots.at(1).top(), 45);

    const SplitterHandleLayout across = CKvtSplitterHandle::layoutFor(QRect(0, 0, 100, 8), Qt::Vertical);
    EXPECT_EQ(across.inner, QRect(20, 0, 60, 8));
    EXPECT_EQ(across.dots.size(), (59 - 39) / 5);
    EXPECT_EQ(across.dots.first(), QRect(40, 3, 2, 2));
    EXPECT_TRUE(CKvtSplitterHandle::layoutFor(QRect(0, 0, 10, 40), Qt::Horizontal).dots.isEmpty());
}

TEST(ToolButtonEx, CaptionWrapsTheViewName) {
    struct Case {
        const char *name;
        const char *caption;
    };
    for (const Case &c : {Case{"Calendar", "Calendar"}, Case{"Resource Usage", "Resource\nUsage"},
                          Case{"   ", ""}, Case{"", ""}, Case{"Detail Gantt", "Detail\nGantt"},
                          Case{"Task Entry Form", "Task\nEntry\nForm"},
                          Case{"A B Network", "A B\nNetwork"}}) {
        EXPECT_EQ(QToolButtonEx::captionFromName(c.name), QString(c.caption)) << c.name;
    }
}

TEST(ToolButtonEx, SharedGroupLivesWithTheButtons) {
    ASSERT_EQ(QToolButtonEx::buttonGroup(), nullptr);
    QWidget page;
    auto *first = new QToolButtonEx(&page);
    QButtonGroup *group = QToolButtonEx::buttonGroup();
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(group->exclusive());
    EXPECT_TRUE(first->isCheckable());
    EXPECT_EQ(first->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    EXPECT_EQ(first->styleSheet(), QToolButtonEx::uncheckedStyleSheet());
    delete first;
    EXPECT_EQ(QToolButtonEx::buttonGroup(), nullptr);
    QToolButtonEx second(&page);
    EXPECT_NE(QToolButtonEx::buttonGroup(), nullptr);
}

TEST(ToolButtonEx, ActionsFollowAndDisablingUnchecksEverything) {
    QWidget page;
    QToolButtonEx gantt(&page);
    QToolButtonEx sheet(&page);
    QToolButtonEx::setViewNameProvider([](const QUuid &) { return QString("Gantt Chart"); });
    gantt.setViewId(QUuid::createUuid());
    EXPECT_EQ(gantt.text(), "Gantt\nChart");
    QToolButtonEx::setViewNameProvider({});
    QAction ganttAction;
    QAction sheetAction;
    gantt.setAction(&ganttAction);
    sheet.setAction(&sheetAction);
    EXPECT_TRUE(ganttAction.isCheckable());

    gantt.setChecked(true);
    EXPECT_TRUE(ganttAction.isChecked());
    EXPECT_EQ(gantt.styleSheet(), QToolButtonEx::checkedStyleSheet());
    QSignalSpy sheetClicks(&sheet, &QToolButton::clicked);
    sheetAction.setChecked(true);  // the action drives its button
    EXPECT_TRUE(sheet.isChecked());
    EXPECT_FALSE(gantt.isChecked());  // exclusive
    EXPECT_EQ(sheetClicks.count(), 1);

    QToolButtonEx::setButtonsEnabled(false);
    EXPECT_FALSE(QToolButtonEx::buttonGroup()->exclusive());
    EXPECT_FALSE(sheet.isChecked());
    EXPECT_FALSE(sheetAction.isChecked());
    EXPECT_FALSE(sheet.isEnabled());
    EXPECT_FALSE(gantt.isEnabled());
    EXPECT_FALSE(ganttAction.isEnabled());
    EXPECT_FALSE(sheetAction.isEnabled());

    QToolButtonEx::setButtonsEnabled(true);
    EXPECT_TRUE(QToolButtonEx::buttonGroup()->exclusive());
    EXPECT_TRUE(sheet.isEnabled());
    EXPECT_TRUE(ganttAction.isEnabled());
    EXPECT_EQ(QToolButtonEx::buttonGroup()->checkedButton(), nullptr);
}

TEST(ToolButtonEx, CheckingAHiddenButtonShowsItsToolBoxPage) {
    QToolBox toolBox;
    auto *mainViews = new QWidget;
    auto *moreViews = new QWidget;
    toolBox.addItem(mainViews, "Main Views");
    toolBox.addItem(moreViews, "More Views");
    auto *button = new QToolButtonEx(moreViews);
    button->setText("Network\nDiagram");
    button->setIcon(QIcon(":/GUI/Icons/WindowIcon16.PNG"));
    QToolButtonEx::setToolBox(&toolBox);
    toolBox.show();
    ASSERT_EQ(toolBox.currentIndex(), 0);
    ASSERT_FALSE(button->isVisible());
    button->setChecked(true);
    EXPECT_EQ(toolBox.currentIndex(), 1);
    EXPECT_TRUE(button->isVisible());
    saveWidgetShot(*button, "tool_button_checked");
    QToolButtonEx::setToolBox(nullptr);
}

TEST(TabWidget, RightClickOnATabReportsItsPage) {
    CTabWidget tabs;
    auto *first = new QLabel("first");
    auto *second = new QLabel("second");
    tabs.addTab(first, "First");
    tabs.addTab(second, "Second");
    tabs.resize(300, 200);
    tabs.show();
    ASSERT_NE(dynamic_cast<CTabBar *>(tabs.tabBar()), nullptr);
    QSignalSpy menus(&tabs, &CTabWidget::onContextMenu);

    const QPoint onSecond = tabs.tabBar()->tabRect(1).center();
    QContextMenuEvent onTab(QContextMenuEvent::Mouse, onSecond, tabs.tabBar()->mapToGlobal(onSecond));
    QCoreApplication::sendEvent(tabs.tabBar(), &onTab);
    ASSERT_EQ(menus.count(), 1);
    EXPECT_EQ(menus.at(0).at(0).value<QWidget *>(), second);
    EXPECT_EQ(menus.at(0).at(1).toPoint(), tabs.tabBar()->mapToGlobal(onSecond));

    const QPoint beside(tabs.tabBar()->tabRect(1).right() + 5, 2);
    ASSERT_EQ(tabs.tabBar()->tabAt(beside), -1);
    QContextMenuEvent offTab(QContextMenuEvent::Mouse, beside, tabs.tabBar()->mapToGlobal(beside));
    QCoreApplication::sendEvent(tabs.tabBar(), &offTab);
    EXPECT_EQ(menus.count(), 1);
    saveWidgetShot(tabs, "tab_widget");
}
