// Replays every markup file under regressions/ (inputs that once broke the parser, and the fuzz
// seeds' tricky cases): parsing and writing must not crash, and writing what was read, reading
// it back and writing again must give the same text.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "sdk/XmlNode.h"

namespace {

std::string readAll(const std::filesystem::path &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(XmlRegression, ReplayedInputsRoundTrip) {
    const std::filesystem::path dir(KVT_SDK_REGRESSION_DIR);
    int files = 0;
    for (const auto &entry : std::filesystem::directory_iterator(dir)) {
        if (!entry.is_regular_file())
            continue;
        ++files;
        const std::string input = readAll(entry.path());
        SCOPED_TRACE(entry.path().filename().string());
        CXmlNode first;
        if (!first.setXml(input.data(), static_cast<unsigned>(input.size())))
            continue;
        const CPluginString written = first.toString(0);
        CXmlNode second;
        ASSERT_TRUE(second.setXml(written.c_str()));
        EXPECT_STREQ(second.toString(0).c_str(), written.c_str());
    }
    EXPECT_GT(files, 0);
}

}  // namespace
