// The foreign project plug-in as the program loads it: the real main window with the module
// "Vantor" from its modules folder; File > Open of a Microsoft Project file of the shared test
// data shows its tasks in the Gantt view.

#include "tests/app/PlanSession.h"
#include "tests/app/ProgramDocumentServices.h"
#include "tests/app/VantorModule.h"

#include "pluginhost/PluginManager.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace kvt::test;

namespace {

TEST(VantorSession, FileOpenOfAForeignProjectShowsItsGanttView) {
    const QString data = testDataDir();
    const QString path = data + QStringLiteral("/mpp/task-durations/task-durations-project2007-mpp12.mpp");
    if (data.isEmpty() || !QFile::exists(path))
        GTEST_SKIP() << testDataSkipReason(path);
    CPluginManager &plugins = CPluginManager::instance();
    plugins.setModulesFolder(QStringLiteral(KVT_PROGRAM_MODULES_DIR));
    ProgramDocumentServices dispatch;
    {
        PlanSession session;
        if (plugins.pluginNameOfModule(QStringLiteral("Vantor")).isEmpty())
            plugins.loadPlugin(QStringLiteral(KVT_PROGRAM_MODULES_DIR "/Vantor.so"));
        // The Plug-in Manager lists the plug-in by its name.
        ASSERT_EQ(plugins.pluginNameOfModule(QStringLiteral("Vantor")), QStringLiteral("Mpp Import"));

        session.files->answers << path;
        session.action("action_File_Open")->trigger();
        PlanSession::settle();
        ASSERT_TRUE(session.rebindViews()) << "no Gantt view";
        const QStringList rows = session.sheetRows();
        ASSERT_GE(rows.size(), 20) << rows.join(u'\n').toStdString();
        EXPECT_TRUE(rows.first().startsWith(QStringLiteral("Duration1|"))) << rows.first().toStdString();
        EXPECT_TRUE(rows.contains(QStringLiteral("Duration1 - Task 0|1 Day(s)?|1"))) << rows.join(u'\n').toStdString();
        EXPECT_TRUE(session.boxes.shown().isEmpty()) << session.boxes.shown().first().text.toStdString();
        EXPECT_EQ(session.disagreement(), "");
    }
    plugins.setModulesFolder(QString());
}

// A file the versions 2010 and later save in their own format (format 14: here a format-12 file
// whose CompObj record names that format) is refused in words that say what to do; the format's
// technical name stays behind "Show Details...".
TEST(VantorSession, FileOpenOfAFormat14FileSaysWhatToDo) {
    const QString data = testDataDir();
    const QString source = data + QStringLiteral("/mpp/task-durations/task-durations-project2007-mpp12.mpp");
    if (data.isEmpty() || !QFile::exists(source))
        GTEST_SKIP() << testDataSkipReason(source);
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    ASSERT_EQ(bytes.count("MSProject.MPP12"), 1);
    bytes.replace("MSProject.MPP12", "MSProject.MPP14");
    VantorModule vantor;
    ProgramDocumentServices dispatch;
    {
        PlanSession session;
        VantorModule::load();
        const QString path = session.dir.file(QStringLiteral("saved-by-2019.mpp"));
        ASSERT_TRUE(writeFile(path, bytes));

        session.files->answers << path;
        session.action("action_File_Open")->trigger();
        PlanSession::settle();
        EXPECT_EQ(session.window().activeDocumentWindow(), nullptr);
        ASSERT_EQ(session.boxes.shown().size(), 1);
        const CMessageBoxRequest &box = session.boxes.shown()[0];
        EXPECT_TRUE(box.text.contains(QStringLiteral("The file is saved in format 14, which cannot be opened. Save it "
                                                     "in the program that made it in the 2007 format or as a project "
                                                     "XML file, and open that file.")))
            << box.text.toStdString();
        EXPECT_FALSE(box.text.contains(QStringLiteral("MSProject"))) << box.text.toStdString();
        EXPECT_TRUE(box.detailedText.contains(QStringLiteral("\"MSProject.MPP14\""))) << box.detailedText.toStdString();
    }
}

}  // namespace
