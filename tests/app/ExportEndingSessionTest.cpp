// The real main window writing and reading files of another program's kind. A plug-in asking the
// program to export the active plan under a name no exporter writes (another program's file, no
// ending) gets a refusal that names the endings an export writes, and the file already there is
// kept byte for byte. File > Open of a file that is no compound document under a ".mpp" name says
// so once.

#include "tests/app/PlanSession.h"
#include "tests/app/ProgramDocumentServices.h"
#include "tests/app/VantorModule.h"

#include "app/mainwindow/MainWindow.h"
#include "fields/ColumnTypes.h"
#include "pluginhost/PluginManager.h"
#include "pluginhost/PluginText.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QStringList>

using namespace kvt::test;

namespace {

// What another program wrote under the name: the first bytes of a compound document and more.
const QByteArray kEarlierFile = QByteArray::fromHex("d0cf11e0a1b11ae1") + QByteArray(600, '\x5a') + "end";

class ExportEndingSession : public ::testing::Test {
protected:
    void SetUp() override {
        CPluginManager &plugins = CPluginManager::instance();
        if (plugins.pluginNameOfModule(QStringLiteral("Tabrel")).isEmpty())
            plugins.loadPlugin(QStringLiteral(KVT_PROGRAM_MODULES_DIR "/Tabrel.so"));
        VantorModule::load();
        session.boxes.sink->modal = true;
        ASSERT_TRUE(session.newPlan());
        session.typeInto(1, session.columnOf(ColumnType::Name), QStringLiteral("Survey"));
    }

    QStringList folder() const { return QDir(session.dir.path()).entryList(QDir::Files | QDir::Hidden); }

    VantorModule modules;  // the program's modules folder, as the program has it
    ProgramDocumentServices dispatch;
    PlanSession session;
};

}  // namespace

TEST_F(ExportEndingSession, APlugInsExportUnderANameNoExporterWritesIsRefusedNamingTheEndings) {
    const struct {
        const char *name;
        const char *refusal;  // what the refusal says after "Cannot export to NAME: "
    } cases[] = {
        {"plan.mpp", "no export writes files ending in \".mpp\"; an export is written as .xml, .xlsx or .xls."},
        {"plan.MPP", "no export writes files ending in \".MPP\"; an export is written as .xml, .xlsx or .xls."},
        {"plan.foo", "no export writes files ending in \".foo\"; an export is written as .xml, .xlsx or .xls."},
        {"plan.xml.bak", "no export writes files ending in \".bak\"; an export is written as .xml, .xlsx or .xls."},
    };
    plugin::IAppEngine *app = &session.window();
    for (const auto &c : cases) {
        const QString name = QString::fromUtf8(c.name);
        SCOPED_TRACE(c.name);
        const QString target = session.dir.file(name);
        ASSERT_TRUE(writeFile(target, kEarlierFile));
        const QStringList before = folder();
        session.boxes.sink->shown.clear();
        app->saveDocument(plugin::toPluginUtf8(target));
        PlanSession::settle();
        ASSERT_EQ(session.boxes.shown().size(), 1);
        const QString said = session.boxes.shown()[0].text;
        EXPECT_TRUE(said.contains(QStringLiteral("Cannot export to %1: %2").arg(name, QString::fromUtf8(c.refusal))))
            << said.toStdString();
        EXPECT_EQ(readFile(target), kEarlierFile) << "the file there was touched";
        EXPECT_EQ(folder(), before) << "a file was written beside it";
    }
    EXPECT_EQ(session.disagreement(), "");
}

TEST_F(ExportEndingSession, AFileThatIsNoCompoundDocumentIsSaidToBeNoneOnce) {
    const QString path = session.dir.file(QStringLiteral("plan.mpp"));
    ASSERT_TRUE(writeFile(path, QByteArray(2000, '\0')));
    session.boxes.sink->shown.clear();
    session.files->answers << path;
    session.action("action_File_Open")->trigger();
    PlanSession::settle();
    ASSERT_EQ(session.boxes.shown().size(), 1);
    const CMessageBoxRequest &box = session.boxes.shown()[0];
    const QString words = box.text + u'\n' + box.detailedText;
    EXPECT_EQ(words.count(QStringLiteral("compound document")), 1) << words.toStdString();
    EXPECT_TRUE(box.text.contains(QStringLiteral("The file is not a compound document."))) << words.toStdString();
}
