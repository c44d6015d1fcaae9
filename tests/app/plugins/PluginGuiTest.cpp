// The host GUI objects handed to plug-ins, over a real main window.

#include <gtest/gtest.h>

#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>
#include <QToolBar>

#include "app/plugins/ActionImpl.h"
#include "app/plugins/GuiEngineImpl.h"
#include "pluginhost/PluginManager.h"
#include "pluginhost/PluginText.h"
#include "tests/pluginhost/PluginTestHost.h"

using plugin::GuiEngineImpl;

namespace {

// Counts the delegate calls.
class CountingDelegate : public plugin::IActionDelegate {
public:
    void triggered() override { ++triggers; }
    void toggled(bool checked) override { toggles << checked; }
    int triggers = 0;
    QList<bool> toggles;
};

// An IAction that is not the host's.
class ForeignAction : public plugin::IAction {
public:
    void setCheckable(bool) override {}
    void setChecked(bool) override {}
    void setEnabled(bool) override {}
    void setToolTip(const CPluginString &) override {}
    void setStatusTip(const CPluginString &) override {}
    void setDelegate(plugin::IActionDelegate *) override {}
    bool isCheckable() override { return false; }
    bool isChecked() override { return false; }
    bool isEnabled() override { return true; }
    void setIcon(const char *const *) override {}
};

QAction *qaction(plugin::IAction *action) { return plugin::ActionImpl::fromInterface(action)->action(); }

// One line per menu-bar entry: "title: item | --- | [sub-menu] ...".
QString dumpMenu(const QMenu *menu) {
    QStringList items;
    for (const QAction *item : menu->actions()) {
        if (item->isSeparator())
            items << QStringLiteral("---");
        else if (item->menu())
            items << QLatin1Char('[') + dumpMenu(item->menu()) + QLatin1Char(']');
        else
            items << item->text();
    }
    return menu->title() + QStringLiteral(": ") + items.join(QStringLiteral(" | "));
}

QStringList dumpMenuBar(QMainWindow &window) {
    QStringList lines;
    for (const QAction *entry : window.menuBar()->actions())
        lines << (entry->menu() ? dumpMenu(entry->menu()) : entry->text());
    return lines;
}

class PluginGuiTest : public ::testing::Test {
protected:
    PluginGuiTest() {
        QMenu *file = window.menuBar()->addMenu(QStringLiteral("&File"));
        file->addAction(QStringLiteral("New"));
        file->addAction(QStringLiteral("Open"));
        file->addSeparator();
        file->addAction(QStringLiteral("Exit"));
        window.menuBar()->addMenu(QStringLiteral("&Insert"));
        window.menuBar()->addMenu(QStringLiteral("&Help"));
    }
    QList<QToolBar *> toolBars() { return window.findChildren<QToolBar *>(); }

    QMainWindow window;
    std::unique_ptr<GuiEngineImpl> engine = std::make_unique<GuiEngineImpl>(&window);
};

TEST_F(PluginGuiTest, OneMenuPerEngine) {
    std::list<CPluginString> titles = engine->getMenuTitles();
    ASSERT_EQ(titles.size(), 3u);
    EXPECT_STREQ(titles.front().c_str(), "&File");

    plugin::IMenu *menu = engine->createMenu("Tools");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(engine->createMenu("Other"), menu);
    EXPECT_EQ(engine->insertTopLevelMenu("&Help", "Other"), menu);
    EXPECT_EQ(engine->insertMenu("&File", "Open", "Other"), menu);
    EXPECT_EQ(dumpMenuBar(window), QStringList({"&File: New | Open | --- | Exit", "&Insert: ", "&Help: ", "Tools: "}));
}

TEST_F(PluginGuiTest, TopLevelMenuMatchesTheExactText) {
    EXPECT_EQ(engine->insertTopLevelMenu("Help", "Tools"), nullptr);
    ASSERT_NE(engine->insertTopLevelMenu("&Help", "Tools"), nullptr);
    EXPECT_EQ(dumpMenuBar(window).join(QLatin1Char('/')), QStringLiteral("&File: New | Open | --- | Exit/&Insert: /Tools: /&Help: "));
}

TEST_F(PluginGuiTest, InsertedSubMenuIsSeparatedFromItsNeighbours) {
    struct Case {
        const char *item;
        const char *expected;
    };
    const Case cases[] = {
        {"Open", "&File: New | --- | [Plug: ] | --- | Open | --- | Exit"},
        {"New", "&File: [Plug: ] | --- | New | Open | --- | Exit"},
        {"Exit", "&File: New | Open | --- | [Plug: ] | --- | Exit"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.item);
        auto local = std::make_unique<GuiEngineImpl>(&window);
        EXPECT_EQ(local->insertMenu("&File", "Missing", "Plug"), nullptr);
        EXPECT_EQ(local->insertMenu("&Insert", "Open", "Plug"), nullptr);
        ASSERT_NE(local->insertMenu("&File", c.item, "Plug"), nullptr);
        EXPECT_EQ(dumpMenuBar(window).first(), QString::fromLatin1(c.expected));
        local.reset();
        EXPECT_EQ(dumpMenuBar(window).first(), QStringLiteral("&File: New | Open | --- | Exit"));
    }
}

TEST_F(PluginGuiTest, EachTriggerReachesTheDelegateOnce) {
    CountingDelegate delegate;
    plugin::IMenu *menu = engine->createMenu("Tools");
    plugin::IToolBar *toolBar = engine->createToolBar("Tools bar");
    plugin::IAction *both = engine->createAction("Both");
    plugin::IAction *menuOnly = engine->createAction("Menu only");
    both->setDelegate(&delegate);
    menuOnly->setDelegate(&delegate);
    menu->addAction(both);
    menu->addAction(menuOnly);
    plugin::IMenu *sub = menu->addMenu("Sub");
    plugin::IAction *deep = engine->createAction("Deep");
    deep->setDelegate(&delegate);
    sub->addAction(deep);
    toolBar->addAction(both);
    toolBar->addSeparator();
    EXPECT_EQ(engine->createToolBar("Again"), toolBar);

    for (plugin::IAction *action : {both, menuOnly, deep})
        qaction(action)->trigger();
    EXPECT_EQ(delegate.triggers, 3);

    // A click on the toolbar's button.
    emit toolBars().first()->actionTriggered(qaction(both));
    EXPECT_EQ(delegate.triggers, 4);
}

TEST_F(PluginGuiTest, ToolBarActionsAreToldApartByText) {
    CountingDelegate first;
    CountingDelegate last;
    plugin::IToolBar *toolBar = engine->createToolBar("Bar");
    plugin::IAction *a = engine->createAction("Same");
    plugin::IAction *b = engine->createAction("Same");
    a->setDelegate(&first);
    b->setDelegate(&last);
    toolBar->addAction(a);
    toolBar->addAction(b);
    qaction(a)->trigger();
    EXPECT_EQ(first.triggers, 0);
    EXPECT_EQ(last.triggers, 1);

    toolBar->removeAction(a);  // not the one recorded: stays
    EXPECT_EQ(toolBars().first()->actions().size(), 2);
    toolBar->removeAction(b);
    EXPECT_EQ(toolBars().first()->actions().size(), 1);
}

TEST_F(PluginGuiTest, CheckableActionsToggleAndForeignActionsAreIgnored) {
    CountingDelegate delegate;
    plugin::IMenu *menu = engine->createMenu("Tools");
    plugin::IAction *check = engine->createAction("Check");
    check->setCheckable(true);
    check->setDelegate(&delegate);
    menu->addAction(check);
    qaction(check)->trigger();
    EXPECT_EQ(delegate.toggles, QList<bool>({true}));
    EXPECT_TRUE(check->isChecked());

    check->setDelegate(nullptr);
    qaction(check)->trigger();
    EXPECT_EQ(delegate.toggles.size(), 1);

    ForeignAction foreign;
    menu->addAction(&foreign);
    engine->createToolBar("Bar")->addAction(&foreign);
    EXPECT_EQ(dumpMenuBar(window).last(), QStringLiteral("Tools: Check"));

    static const char *const xpm[] = {"2 1 1 1", ". c #FF0000", ".."};
    check->setIcon(xpm);
    EXPECT_EQ(qaction(check)->icon().availableSizes().value(0), QSize(2, 1));
    check->setToolTip("Tip \xc3\xa9");
    EXPECT_EQ(qaction(check)->toolTip(), QStringLiteral("Tip é"));
}

TEST_F(PluginGuiTest, TearDownRemovesEverythingThePluginAdded) {
    plugin::IMenu *menu = engine->createMenu("Tools");
    menu->addMenu("Sub")->addMenu("Deeper");
    plugin::IAction *action = engine->createAction("Act");
    menu->addAction(action);
    engine->createToolBar("Bar")->addAction(action);
    QPointer<QAction> wrapped = qaction(action);
    ASSERT_EQ(toolBars().size(), 1);

    engine.reset();

    EXPECT_EQ(dumpMenuBar(window), QStringList({"&File: New | Open | --- | Exit", "&Insert: ", "&Help: "}));
    EXPECT_TRUE(toolBars().isEmpty());
    EXPECT_TRUE(wrapped.isNull());
}

// A module whose initialisation fills its menu and toolbar, loaded and unloaded by the registry.
TEST_F(PluginGuiTest, ModuleMenusComeAndGoWithTheModule) {
    kvt::test::ModulesFolder modules;
    kvt::test::RecordingAppEngine app;
    CPluginManager manager;
    manager.setModulesFolder(modules.path());
    manager.setHostObjects(std::make_shared<plugin::CMainWindowGuiFactory>(&window), nullptr, &app);
    ASSERT_TRUE(manager.loadPlugin(modules.add(QStringLiteral("GuiFixture"))));
    EXPECT_EQ(dumpMenuBar(window).last(), QStringLiteral("Fixture: Run | --- | Toggle | [More: ]"));
    ASSERT_EQ(toolBars().size(), 1);
    EXPECT_EQ(toolBars().first()->windowTitle(), QStringLiteral("Fixture tools"));

    QMenu *fixtureMenu = window.menuBar()->actions().last()->menu();
    fixtureMenu->actions().at(0)->trigger();
    fixtureMenu->actions().at(2)->trigger();
    EXPECT_EQ(app.events, QStringList({"init:GuiFixture", "run:GuiFixture", "toggle=1:GuiFixture"}));

    manager.unloadAll();
    EXPECT_EQ(dumpMenuBar(window).size(), 3);
    EXPECT_TRUE(toolBars().isEmpty());
}

}  // namespace
