// The Plug-in Manager dialog: listing, Add, Remove and the check boxes, with recorded prompts.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "app/plugins/PluginManagerDlg.h"
#include "app/plugins/PluginManagerPrompts.h"
#include "pluginhost/PluginManager.h"
#include "storage/PluginConfig.h"
#include "tests/pluginhost/PluginTestHost.h"

namespace {

// Answers the prompts from a queue and records every box as "title|text".
class RecordingPrompts : public IPluginManagerPrompts {
public:
    int message(QWidget *, QMessageBox::Icon, const QString &title, const QString &text,
                QMessageBox::StandardButtons, const QString &details) override {
        boxes << title + QLatin1Char('|') + text;
        lastDetails = details;
        return answers.isEmpty() ? QMessageBox::Ok : answers.takeFirst();
    }
    QString openFileName(QWidget *, const QString &caption, const QString &filter) override {
        dialogs << caption + QLatin1Char('|') + filter;
        return file;
    }
    QStringList boxes;
    QStringList dialogs;
    QString lastDetails;
    QList<int> answers;
    QString file;
};

class PluginManagerDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        manager.setModulesFolder(modules.path());
        manager.setHostObjects(nullptr, nullptr, &app);
        previous = setPluginManagerPrompts(prompts);
    }
    void TearDown() override {
        manager.unloadAll();
        setPluginManagerPrompts(previous);
        for (const char *key : {"Good Plugin", "Empty Deps", "Provider", "Unsafe", "Version10106"})
            CPluginConfig::instance().RemovePlugin(QString::fromLatin1(key));
    }
    // "text [x]" for a checked item, "text [ ]" for an unchecked one, the text alone without box.
    static QStringList items(const PluginManagerDlg &dialog) {
        const auto *tree = dialog.findChild<QTreeWidget *>(QStringLiteral("treeWidget"));
        QStringList lines;
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *item = tree->topLevelItem(i);
            QString line = item->text(0);
            if (item->data(0, Qt::CheckStateRole).isValid())
                line += item->checkState(0) == Qt::Checked ? QStringLiteral(" [x]") : QStringLiteral(" [ ]");
            lines << line;
        }
        return lines;
    }
    static QTreeWidgetItem *item(const PluginManagerDlg &dialog, int row) {
        return dialog.findChild<QTreeWidget *>(QStringLiteral("treeWidget"))->topLevelItem(row);
    }
    static void click(PluginManagerDlg &dialog, const char *button) {
        dialog.findChild<QPushButton *>(QLatin1String(button))->click();
    }
    static QVariant flag(const char *name) {
        return CPluginConfig::instance().IsPluginEnabled(QString::fromLatin1(name));
    }
    bool inModules(const QString &file) const { return QFile::exists(modules.path() + QLatin1Char('/') + file); }

    kvt::test::ModulesFolder modules;
    kvt::test::RecordingAppEngine app;
    CPluginManager &manager = CPluginManager::instance();
    std::shared_ptr<RecordingPrompts> prompts = std::make_shared<RecordingPrompts>();
    std::shared_ptr<IPluginManagerPrompts> previous;
};

TEST_F(PluginManagerDlgTest, ListsModulesAndAppliesTheBoxesOnAccept) {
    ASSERT_TRUE(manager.loadPlugin(modules.add(QStringLiteral("ByFile"), QStringLiteral("Tabrel.so"))));
    ASSERT_TRUE(manager.loadPlugin(modules.add(QStringLiteral("Good"))));
    modules.add(QStringLiteral("EmptyDeps"));
    modules.add(QStringLiteral("Version10106"));
    modules.write(QStringLiteral("Broken.so"), "not a library");

    PluginManagerDlg dialog;
    EXPECT_EQ(dialog.size(), QSize(540, 338));
    EXPECT_EQ(items(dialog), QStringList({"Empty Deps [ ]", "Good Plugin [x]", "Tabrel",
                                          "Version10106 (old version, not supported)"}));
    EXPECT_EQ(dialog.findChild<QPlainTextEdit *>(QStringLiteral("plainTextEdit"))->toPlainText(),
              QStringLiteral("Fixture module EmptyDeps"));
    dialog.show();
    dialog.grab().save(QCoreApplication::applicationDirPath() + QStringLiteral("/plugin-manager.png"));

    item(dialog, 0)->setCheckState(0, Qt::Checked);
    item(dialog, 1)->setCheckState(0, Qt::Unchecked);
    dialog.accept();

    EXPECT_TRUE(manager.isLoaded(QStringLiteral("Empty Deps")));
    EXPECT_EQ(flag("Empty Deps"), QVariant(true));
    EXPECT_FALSE(manager.isLoaded(QStringLiteral("Good Plugin")));
    EXPECT_EQ(flag("Good Plugin"), QVariant(false));
    EXPECT_TRUE(manager.isLoaded(QStringLiteral("Tabrel")));
    EXPECT_FALSE(manager.isLoaded(QStringLiteral("Version10106")));
    EXPECT_TRUE(prompts->boxes.isEmpty());
}

TEST_F(PluginManagerDlgTest, CancelKeepsTheBoxesUnapplied) {
    ASSERT_TRUE(manager.loadPlugin(modules.add(QStringLiteral("Good"))));
    PluginManagerDlg dialog;
    item(dialog, 0)->setCheckState(0, Qt::Unchecked);
    dialog.reject();
    EXPECT_TRUE(manager.isLoaded(QStringLiteral("Good Plugin")));
    EXPECT_FALSE(flag("Good Plugin").isValid());
}

TEST_F(PluginManagerDlgTest, AddRefusesModulesThatAreNoPluginOrOfAnotherVersion) {
    kvt::test::ModulesFolder source;
    PluginManagerDlg dialog;

    prompts->file = source.write(QStringLiteral("Broken.so"), "not a library");
    click(dialog, "pushButtonAdd");
    prompts->file = source.add(QStringLiteral("Version10106"));
    click(dialog, "pushButtonAdd");
    prompts->file.clear();  // cancelled
    click(dialog, "pushButtonAdd");

    EXPECT_EQ(prompts->dialogs.first(), QStringLiteral("Add plug-in module|Plug-in Files (*.so)"));
    ASSERT_EQ(prompts->boxes.size(), 2);
    EXPECT_EQ(prompts->boxes[0], QStringLiteral("Add plug-in|Module that you have chosen does not look to be a "
                                                "compatible Plug-in module. Make sure that you choose valid Kavetra "
                                                "plug-in."));
    EXPECT_EQ(prompts->boxes[1], QStringLiteral("SDK version mismatch|Module that you have chosen was not build with "
                                                "the same SDK version that Kavetra runs. \n\nCurrent SDK version is "
                                                "1.5. Plug-in SDK version is 1.6."));
    EXPECT_TRUE(QDir(modules.path()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(items(dialog).isEmpty());
}

TEST_F(PluginManagerDlgTest, AddCopiesTheModuleAndItsPlainDependencyFiles) {
    kvt::test::ModulesFolder source;
    source.add(QStringLiteral("Good"));
    source.write(QStringLiteral("GoodHelper.txt"), "helper");
    source.write(QStringLiteral("GoodData.txt"), "data");
    source.add(QStringLiteral("Unsafe"));
    source.write(QStringLiteral("Unsafe.dat"), "unsafe");
    QDir(source.path()).mkdir(QStringLiteral("sub"));
    source.write(QStringLiteral("sub/inner.txt"), "inner");
    PluginManagerDlg dialog;

    prompts->file = source.path() + QStringLiteral("/Good.so");
    click(dialog, "pushButtonAdd");
    prompts->file = source.path() + QStringLiteral("/Unsafe.so");
    click(dialog, "pushButtonAdd");

    EXPECT_TRUE(prompts->boxes.isEmpty()) << qPrintable(prompts->boxes.join('\n'));
    EXPECT_EQ(QDir(modules.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name),
              QStringList({"Good.so", "GoodData.txt", "GoodHelper.txt", "Unsafe.dat", "Unsafe.so"}));
    EXPECT_FALSE(QFile::exists(modules.path() + QStringLiteral("/../outside.txt")));
    EXPECT_EQ(items(dialog), QStringList({"Good Plugin [x]", "Unsafe [x]"}));
    EXPECT_EQ(flag("Good Plugin"), QVariant(false));
    EXPECT_FALSE(manager.isLoaded(QStringLiteral("Good Plugin")));  // loads when accepted

    dialog.accept();
    EXPECT_TRUE(manager.isLoaded(QStringLiteral("Good Plugin")));
    EXPECT_EQ(flag("Good Plugin"), QVariant(true));
}

TEST_F(PluginManagerDlgTest, AddOverAnInstalledPluginAsksAndReplaces) {
    kvt::test::ModulesFolder source;
    source.add(QStringLiteral("Good"));
    source.write(QStringLiteral("GoodHelper.txt"), "new helper");
    source.write(QStringLiteral("GoodData.txt"), "new data");
    ASSERT_TRUE(manager.loadPlugin(modules.add(QStringLiteral("Good"))));
    modules.write(QStringLiteral("GoodHelper.txt"), "old helper");
    CPluginConfig::instance().SetPluginEnabled(QStringLiteral("Good Plugin"), true);
    PluginManagerDlg dialog;
    prompts->file = source.path() + QStringLiteral("/Good.so");

    prompts->answers = {QMessageBox::No};
    click(dialog, "pushButtonAdd");
    EXPECT_EQ(prompts->boxes.value(0), QStringLiteral("Add plug-in|Plug-in with the name \"Good Plugin\" is already "
                                                      "existed in the Kavetra. Would you like to overwrite it?"));
    EXPECT_EQ(kvt::test::readFile(modules.path() + QStringLiteral("/GoodHelper.txt")), QByteArray("old helper"));
    EXPECT_EQ(flag("Good Plugin"), QVariant(true));
    EXPECT_TRUE(manager.isLoaded(QStringLiteral("Good Plugin")));

    prompts->answers = {QMessageBox::Yes};
    click(dialog, "pushButtonAdd");
    EXPECT_FALSE(manager.isLoaded(QStringLiteral("Good Plugin")));
    EXPECT_EQ(kvt::test::readFile(modules.path() + QStringLiteral("/GoodHelper.txt")), QByteArray("new helper"));
    EXPECT_EQ(kvt::test::readFile(modules.path() + QStringLiteral("/GoodData.txt")), QByteArray("new data"));
    EXPECT_EQ(flag("Good Plugin"), QVariant(false));
    EXPECT_EQ(items(dialog), QStringList({"Good Plugin [x]"}));
    dialog.accept();
    EXPECT_TRUE(manager.isLoaded(QStringLiteral("Good Plugin")));
}

TEST_F(PluginManagerDlgTest, AddRefusesToOverwriteAnotherPluginAndReportsFailedCopies) {
    kvt::test::ModulesFolder source;
    modules.add(QStringLiteral("EmptyDeps"), QStringLiteral("Good.so"));  // another plug-in in Good's place
    source.add(QStringLiteral("Good"));
    PluginManagerDlg dialog;
    prompts->file = source.path() + QStringLiteral("/Good.so");
    click(dialog, "pushButtonAdd");
    ASSERT_EQ(prompts->boxes.size(), 1);
    EXPECT_EQ(prompts->boxes[0], QStringLiteral("Add plug-in|Plug-in \"Good Plugin\" conflicts with the already loaded "
                                                "plug-in \"Empty Deps\". Remove plug-in \"Empty Deps\" from the "
                                                "Kavetra first and then add new plug-in \"Good Plugin\"."));

    // The module's place is taken by a folder: the copy fails, is reported, and nothing is listed.
    prompts->boxes.clear();
    source.add(QStringLiteral("Provider"));
    QDir(modules.path()).mkdir(QStringLiteral("Provider.so"));
    prompts->file = source.path() + QStringLiteral("/Provider.so");
    click(dialog, "pushButtonAdd");
    ASSERT_EQ(prompts->boxes.size(), 1);
    EXPECT_TRUE(prompts->boxes[0].startsWith(QStringLiteral("Add plug-in|Cannot write"))) << qPrintable(prompts->boxes[0]);
    EXPECT_EQ(items(dialog), QStringList({"Empty Deps [ ]"}));

    // Dependency files missing beside the chosen module are reported; the module itself is added.
    prompts->boxes.clear();
    QFile::remove(modules.path() + QStringLiteral("/Good.so"));
    prompts->file = source.path() + QStringLiteral("/Good.so");
    click(dialog, "pushButtonAdd");
    ASSERT_FALSE(prompts->boxes.isEmpty());
    EXPECT_TRUE(prompts->boxes.last().contains(QStringLiteral("GoodHelper.txt"))) << qPrintable(prompts->boxes.last());
    EXPECT_TRUE(inModules(QStringLiteral("Good.so")));
}

TEST_F(PluginManagerDlgTest, RemoveDeletesTheModuleAndItsDependencies) {
    ASSERT_TRUE(manager.loadPlugin(modules.add(QStringLiteral("Good"))));
    ASSERT_TRUE(manager.loadPlugin(modules.add(QStringLiteral("ByFile"), QStringLiteral("Tabrel.so"))));
    modules.write(QStringLiteral("GoodHelper.txt"));
    modules.write(QStringLiteral("GoodData.txt"));
    CPluginConfig::instance().SetPluginEnabled(QStringLiteral("Good Plugin"), true);
    PluginManagerDlg dialog;
    auto *tree = dialog.findChild<QTreeWidget *>(QStringLiteral("treeWidget"));

    tree->clearSelection();
    click(dialog, "pushButtonRemove");
    item(dialog, 1)->setSelected(true);  // Tabrel
    click(dialog, "pushButtonRemove");
    tree->clearSelection();
    item(dialog, 0)->setSelected(true);
    prompts->answers = {QMessageBox::No};
    click(dialog, "pushButtonRemove");
    EXPECT_EQ(prompts->boxes,
              QStringList({"Plug-in remove|Select plug-in you would like to remove from the list.",
                           "Plug-in remove|Plug-in you are trying to remove is integrated to the Kavetra. It is not "
                           "allowed to remove such kind of plug-ins.",
                           "Plug-in remove|Do you really want to remove \"Good Plugin\" plug-in from the Kavetra?"}));
    EXPECT_TRUE(manager.isLoaded(QStringLiteral("Good Plugin")));

    prompts->answers = {QMessageBox::Yes};
    click(dialog, "pushButtonRemove");
    dialog.reject();
    EXPECT_FALSE(manager.isLoaded(QStringLiteral("Good Plugin")));
    EXPECT_EQ(QDir(modules.path()).entryList(QDir::Files), QStringList({"Tabrel.so"}));
    EXPECT_FALSE(flag("Good Plugin").isValid());
    EXPECT_EQ(items(dialog), QStringList({"Tabrel"}));
}

}  // namespace
