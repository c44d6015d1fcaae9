// The foreign project plug-in as the program loads it: the real main window with the module
// "Vantor" from its modules folder; File > Open of a Microsoft Project file of the shared test
// data shows its tasks in the Gantt view.

#include "tests/app/PlanSession.h"

#include "app/ImportExportDispatch.h"
#include "engine/IDocumentServices.h"
#include "pluginhost/PluginManager.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace kvt::test;

namespace {

// The program's import dispatch for the documents, as the program registers it.
class VantorDispatch : public IDocumentServices {
public:
    VantorDispatch() { setDocumentServices(this); }
    ~VantorDispatch() override { setDocumentServices(m_previous); }
    void showCriticalMessageWithDetails(const QString &text, const QString &details) override {
        m_previous->showCriticalMessageWithDetails(text, details);
    }
    void postDelayedCall(DelayedFunctionType call) override { m_previous->postDelayedCall(std::move(call)); }
    void importDocument(IScheduleEngine *engine, const QString &path) override { ::importDocument(engine, path); }
    void exportDocument(IScheduleEngine *engine, const QString &path) override { ::exportDocument(engine, path); }

private:
    IDocumentServices *m_previous = documentServices();
};

TEST(VantorSession, FileOpenOfAForeignProjectShowsItsGanttView) {
    const QString data = testDataDir();
    const QString path = data + QStringLiteral("/mpp/task-durations/task-durations-project2007-mpp12.mpp");
    if (data.isEmpty() || !QFile::exists(path))
        GTEST_SKIP() << testDataSkipReason(path);
    CPluginManager &plugins = CPluginManager::instance();
    plugins.setModulesFolder(QStringLiteral(KVT_PROGRAM_MODULES_DIR));
    VantorDispatch dispatch;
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

}  // namespace
