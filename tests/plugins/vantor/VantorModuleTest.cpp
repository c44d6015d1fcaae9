// The module "Vantor" as the host loads it: its entry point, its answers and prepare with the
// host's records, on files that are not project files and on the shared test files.

#include "TestSupport.h"
#include "pluginhost/ExchangeRecords.h"

#include <QDir>
#include <QFile>
#include <QLibrary>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The library is loaded once for the whole suite, and each test gets its own plugin object from
// the entry point, which TearDown releases.
class VantorModule : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_library = new QLibrary(QStringLiteral(KVT_VANTOR_MODULE));
        // When this fails, s_entry stays null. The check in SetUp then fails each test cleanly
        // instead of calling through a null pointer.
        ASSERT_TRUE(s_library->load()) << s_library->errorString().toStdString();
        s_entry = reinterpret_cast<InitKVTPluginFunction>(s_library->resolve(kPluginEntryPoint));
        ASSERT_NE(s_entry, nullptr);
    }
    // The module stays loaded: strings it allocated may still be alive in other tests.
    static void TearDownTestSuite() {}

    void SetUp() override {
        ASSERT_NE(s_entry, nullptr);
        m_plugin = s_entry();
        ASSERT_NE(m_plugin, nullptr);
    }
    void TearDown() override {
        // TearDown also runs after a failed SetUp, when there may be no plugin to release.
        if (m_plugin)
            m_plugin->release();
    }

    // Runs prepare and returns the text of what it threw ("" when nothing).
    template <class Exception>
    std::string thrown(const CPluginString &key, plugin::IData *in, plugin::IData *out) {
        // The expected type is caught first, and another standard exception comes back with a
        // prefix, so that the right message in the wrong type still fails the comparison. The
        // result of prepare is not looked at, so an empty text says no more than that nothing was
        // thrown.
        try {
            m_plugin->prepare(key, in, out);
        } catch (const Exception &error) {
            return error.what();
        } catch (const std::exception &error) {
            return std::string("wrong type: ") + error.what();
        }
        return std::string();
    }

    static QLibrary *s_library;
    static InitKVTPluginFunction s_entry;
    plugin::IPlugin *m_plugin = nullptr;
};

QLibrary *VantorModule::s_library = nullptr;
InitKVTPluginFunction VantorModule::s_entry = nullptr;

// Uses the stored length, so a null character inside the text would not shorten it.
std::string text(const CPluginString &s) { return std::string(s.c_str(), s.length()); }

TEST_F(VantorModule, EntryPointAndAnswers) {
    // The entry point must hand out a new object on each call. This one is released by hand
    // halfway through, and the calls on m_plugin after that show that the first object does not
    // depend on it.
    plugin::IPlugin *second = s_entry();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, m_plugin);
    EXPECT_EQ(m_plugin->getVersion(), 0x000A0105);
    EXPECT_EQ(second->getVersion(), 0x000A0105);
    EXPECT_TRUE(plugin::isCompatibleVersion(m_plugin->getVersion()));
    second->release();

    EXPECT_EQ(text(m_plugin->getName()), "Mpp Import");
    EXPECT_EQ(text(m_plugin->getDescription()), "Mpp Plugin imports mpp data into Kavetra internal file format.");
    EXPECT_EQ(m_plugin->getCapabilities(), 2);
    EXPECT_TRUE(m_plugin->initialize(nullptr));
    // The answers fit a test of single bits: 6 is 4 + 2 and is accepted for its 2, while 4 alone
    // is refused.
    for (const auto &[mode, answer] : std::vector<std::pair<int, bool>>{{0, false}, {1, true}, {2, true}, {3, true},
                                                                         {4, false}, {32, false}, {6, true}})
        EXPECT_EQ(m_plugin->supportsMode(mode), answer) << mode;
    // The algorithm name is case-sensitive, and "Import" is refused although the module describes
    // itself as an import.
    EXPECT_TRUE(m_plugin->supportsAlgorithm("Export"));
    EXPECT_FALSE(m_plugin->supportsAlgorithm("export"));
    EXPECT_FALSE(m_plugin->supportsAlgorithm("Import"));
    EXPECT_EQ(text(m_plugin->getProperty(plugin::kPropertyImportExtension)), "mpp");
    EXPECT_EQ(text(m_plugin->getProperty(plugin::kPropertyImportFilter)), "Microsoft Project Files (*.mpp);;");
    // A key without a value gives an empty text and no exception; this holds for the known export
    // keys as well as for unknown ones.
    for (const char *key : {plugin::kPropertyExportExtension, plugin::kPropertyExportFilter,
                            plugin::kPropertyDependencyFiles, "import.extension", ""})
        EXPECT_EQ(text(m_plugin->getProperty(key)), "") << key;
    // There is no result to compare: the call just has to return when given two nulls.
    m_plugin->reserved(nullptr, nullptr);
}

TEST_F(VantorModule, PrepareRefusesOtherKeysAndRecords) {
    MppPathData input;
    MppExportData output;
    plugin::ImportOutputData otherOutput;
    // The records are valid here, so the refusal can come from the key alone. The cases further
    // down use the right key and a wrong record instead: a null on either side, a foreign type as
    // output, and an output record as input.
    EXPECT_EQ(thrown<std::invalid_argument>("export", &input, &output), "Unsupported mpp algorithm is requested.");
    EXPECT_EQ(thrown<std::invalid_argument>("Import", &input, &output), "Unsupported mpp algorithm is requested.");
    const std::string invalid = "Invalid input or output argument in the Mpp Prepare algorithm function.";
    EXPECT_EQ(thrown<std::invalid_argument>("Export", &input, nullptr), invalid);
    EXPECT_EQ(thrown<std::invalid_argument>("Export", nullptr, &output), invalid);
    EXPECT_EQ(thrown<std::invalid_argument>("Export", &input, &otherOutput), invalid);
    EXPECT_EQ(thrown<std::invalid_argument>("Export", &output, &output), invalid);
}

TEST_F(VantorModule, AFailedConversionChangesNoOutput) {
    kvt::test::TempDir dir;
    const QString source = dir.file(QStringLiteral("not a project.mpp"));
    ASSERT_TRUE(kvt::test::writeFile(source, QByteArray(4096, 'x')));
    MppPathData input;
    input.path = source.toStdWString();
    MppExportData output;
    // Both fields are filled beforehand, so that clearing them before the failure would be noticed
    // as well.
    output.xml = "kept";
    output.warnings = "kept too";
    const std::string failure = thrown<std::runtime_error>("Export", &input, &output);
    EXPECT_EQ(failure.rfind("Mpp file failed to open.\n", 0), 0u) << failure;
    EXPECT_EQ(text(output.xml), "kept");
    EXPECT_EQ(text(output.warnings), "kept too");

    // The file form leaves an existing output file as it was.
    const QString target = dir.file(QStringLiteral("out.xml"));
    ASSERT_TRUE(kvt::test::writeFile(target, "previous content"));
    MppPathData fileOutput;
    fileOutput.path = target.toStdWString();
    EXPECT_EQ(thrown<std::runtime_error>("Export", &input, &fileOutput).rfind("Mpp file failed to open.\n", 0), 0u);
    EXPECT_EQ(kvt::test::readFile(target), QByteArray("previous content"));
    // The two files are the source and the target. A temporary file left by the failed run would
    // be a third, and hidden files are counted so that it could not escape by its name.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2) << "no leftover files";
}

// A real file of the shared test data: both forms give the same text, a cancel changes nothing,
// and a folder as the output cannot be written.
TEST_F(VantorModule, BothFormsOnARealFile) {
    const QString data = kvt::test::testDataDir();
    const QString source = data + QStringLiteral("/mpp/task-dates/task-dates-project2007-mpp12.mpp");
    // The shared test data may not be installed; the test is then skipped with a reason and does
    // not fail.
    if (data.isEmpty() || !QFile::exists(source))
        GTEST_SKIP() << kvt::test::testDataSkipReason(source);
    MppPathData input;
    input.path = source.toStdWString();
    MppExportData output;
    ASSERT_TRUE(m_plugin->prepare("Export", &input, &output));
    const std::string xml = text(output.xml);
    EXPECT_EQ(xml.rfind("<xml encoding=\"UTF-8\" version=\"1.0\">\n <Project xmlns=", 0), 0u);

    kvt::test::TempDir dir;
    MppPathData fileOutput;
    fileOutput.path = dir.file(QStringLiteral("out.xml")).toStdWString();
    ASSERT_TRUE(m_plugin->prepare("Export", &input, &fileOutput));
    // The file must hold the same bytes as the text returned in the record, without a byte order
    // mark or changed line ends.
    EXPECT_EQ(kvt::test::readFile(dir.file(QStringLiteral("out.xml"))).toStdString(), xml);

    // The output path now names an existing folder, so the file cannot be opened for writing. The
    // message has to contain that path.
    fileOutput.path = dir.path().toStdWString();
    EXPECT_EQ(thrown<std::runtime_error>("Export", &input, &fileOutput),
              "Can't open file for writing " + dir.path().toStdString() + ".");

    struct Canceling : plugin::IProgressDelegate {
        void setValue(int percent) override { values.push_back(percent); }
        void setText(const CPluginString &) override {}
        // Cancels once two values have arrived. The file's one project moves in steps of 20, so
        // the run ends after 20 and 40.
        bool wasCanceled() override { return values.size() >= 2; }
        std::vector<int> values;
    } cancel;
    // The delegate travels in the input record, and the record holds just a pointer to it, so
    // cancel has to live until prepare is done.
    input.progress = &cancel;
    MppExportData untouched;
    untouched.xml = "kept";
    EXPECT_EQ(thrown<std::runtime_error>("Export", &input, &untouched), "Process is canceled.");
    // The old text must survive although two parts were already converted: a cancelled run hands
    // over no partial result.
    EXPECT_EQ(text(untouched.xml), "kept");
    EXPECT_EQ(cancel.values, std::vector<int>({20, 40}));
}

}  // namespace
