#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <optional>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "plugins/foreignimport/model/Project.h"
#include "plugins/foreignimport/model/WindowsPath.h"

using namespace FPM;

TEST(ForeignResourcePool, RelativePathsOfWindowsPaths) {
    const struct {
        const wchar_t *from;
        const wchar_t *to;
        std::optional<std::wstring> expected;
    } cases[] = {
        {L"C:\\a\\p.mpp", L"C:\\a\\pool.mpp", L".\\pool.mpp"},
        {L"C:\\a\\p.mpp", L"c:\\A\\Pool.mpp", L".\\Pool.mpp"},
        {L"C:\\a\\p.mpp", L"C:\\a\\b\\pool.mpp", L".\\b\\pool.mpp"},
        {L"C:\\a\\b\\p.mpp", L"C:\\a\\pool.mpp", L"..\\pool.mpp"},
        {L"C:\\a\\b\\c\\p.mpp", L"C:\\x\\pool.mpp", L"..\\..\\..\\x\\pool.mpp"},
        {L"C:/a/p.mpp", L"C:\\a\\pool.mpp", L".\\pool.mpp"},
        {L"\\\\server\\share\\p.mpp", L"\\\\SERVER\\share\\pools\\pool.mpp", L".\\pools\\pool.mpp"},
        {L"\\\\server\\share\\p.mpp", L"\\\\server\\other\\pool.mpp", std::nullopt},
        {L"C:\\a\\p.mpp", L"D:\\a\\pool.mpp", std::nullopt},
        {L"C:\\a\\p.mpp", L"pool.mpp", std::nullopt},
        {L"p.mpp", L"C:\\a\\pool.mpp", std::nullopt},
        {L"C:\\a\\p.mpp", L"\\\\server", std::nullopt},
    };
    for (const auto &c : cases) {
        const auto got = winpath::RelativePathTo(c.from, c.to);
        EXPECT_EQ(got, c.expected) << QString::fromWCharArray(c.from).toStdString() << " -> "
                                   << QString::fromWCharArray(c.to).toStdString();
    }
}

TEST(ForeignResourcePool, ThePoolIsFoundBesideTheOpenedFile) {
    kvt::test::TempDir folder;
    ASSERT_TRUE(kvt::test::writeFile(folder.file("POOL.MPP"), "pool"));
    ASSERT_TRUE(QDir(folder.path()).mkpath("Sub/folder.mpp"));
    ASSERT_TRUE(kvt::test::writeFile(folder.file("Sub/inner.mpp"), "inner"));
    const std::wstring opened = folder.file("p.mpp").toStdWString();

    const struct {
        const char *what;
        const wchar_t *savedAs;
        std::wstring link;
        bool answer;
        std::wstring expected;
    } cases[] = {
        {"beside, another case", L"C:\\a\\p.mpp", L"C:\\a\\pool.mpp", true, folder.file("POOL.MPP").toStdWString()},
        {"one folder up counts as beside", L"C:\\a\\b\\p.mpp", L"C:\\a\\pool.mpp", true,
         folder.file("POOL.MPP").toStdWString()},
        {"in a subfolder", L"C:\\a\\p.mpp", L"C:\\a\\sub\\INNER.mpp", true, folder.file("Sub/inner.mpp").toStdWString()},
        {"another drive: the bare name beside it", L"C:\\a\\p.mpp", L"D:\\a\\pool.mpp", true,
         folder.file("POOL.MPP").toStdWString()},
        {"another drive, not beside it", L"C:\\a\\p.mpp", L"D:\\a\\other.mpp", false, L"D:\\a\\other.mpp"},
        {"not there", L"C:\\a\\p.mpp", L"C:\\a\\missing.mpp", false, L"C:\\a\\missing.mpp"},
        {"a folder is no file", L"C:\\a\\p.mpp", L"C:\\a\\sub\\folder.mpp", false, L"C:\\a\\sub\\folder.mpp"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        CProject project;
        project.GetProjectFileName() = c.savedAs;
        project.GetProjectFilePath() = opened;
        std::wstring path = c.link;
        EXPECT_EQ(project.FixPath(path), c.answer);
        EXPECT_EQ(path, c.expected);
    }
    // A link that is a path of this machine and exists stays as it is.
    CProject project;
    project.GetProjectFileName() = L"C:\\a\\p.mpp";
    project.GetProjectFilePath() = opened;
    std::wstring local = folder.file("POOL.MPP").toStdWString();
    EXPECT_TRUE(project.FixPath(local));  // no relative path from a drive, but the name is beside it
    EXPECT_EQ(local, folder.file("POOL.MPP").toStdWString());
}

namespace {

struct FakeNode : IPoolNode {
    bool valid = true;
    bool pending = true;
    std::wstring path;
    FakeNode *resolved = nullptr;
    FakeNode *linked = nullptr;
    bool IsValid() const override { return valid; }
    bool IsPending() const override { return pending; }
    void ClearPending() override { pending = false; }
    std::wstring GetFilePath() const override { return path; }
    IPoolNode *ResolveNode() override { return resolved; }
    IPoolNode *GetLinkedManager() override { return linked; }
};

struct Script {
    bool opens = true;
    IPoolFile::Format format = IPoolFile::Format::Version9;
    bool properties = true;
    bool protectedFile = false;
    bool emptyPasswordAccepted = false;
    bool links = true;
    // What happened.
    std::vector<std::wstring> opened;
    int passwordTries = 0;
    int reads = 0;
};

struct FakeFile : IPoolFile {
    Script &script;
    bool locked;
    explicit FakeFile(Script &s) : script(s), locked(s.protectedFile) {}
    Format GetFormat() const override { return script.format; }
    bool HasProperties() const override { return script.properties; }
    bool IsProtected() const override { return locked; }
    bool CheckPassword(const std::wstring &password) override {
        ++script.passwordTries;
        if (password.empty() && script.emptyPasswordAccepted)
            locked = false;
        return !locked;
    }
    bool LoadLinks(IPoolNode &) override { return script.links; }
    void ReadCalendars(CProject &project, IPoolNode &) override {
        ++script.reads;
        project.GetCalendars()->Add(new CCalendar);
    }
    void ReadResources(CProject &project, IPoolNode &) override {
        ++script.reads;
        project.GetResources()->Add(new CResource);
    }
};

struct FakeOpener : IPoolFileOpener {
    Script &script;
    explicit FakeOpener(Script &s) : script(s) {}
    std::unique_ptr<IPoolFile> Open(const std::wstring &path) override {
        script.opened.push_back(path);
        return script.opens ? std::make_unique<FakeFile>(script) : nullptr;
    }
};

}  // namespace

TEST(ForeignResourcePool, LoadingAPoolThroughItsNode) {
    kvt::test::TempDir folder;
    ASSERT_TRUE(kvt::test::writeFile(folder.file("pool.mpp"), "pool"));
    const struct {
        const char *what;
        void (*prepare)(FakeNode &, Script &);
        bool answer;
        int passwordTries;
    } cases[] = {
        {"a plain pool", [](FakeNode &, Script &) {}, true, 0},
        {"a newer pool", [](FakeNode &, Script &s) { s.format = IPoolFile::Format::Version12; }, true, 0},
        {"the null node", [](FakeNode &n, Script &) { n.valid = false; }, false, 0},
        {"read already", [](FakeNode &n, Script &) { n.pending = false; }, false, 0},
        {"no path", [](FakeNode &n, Script &) { n.path.clear(); }, false, 0},
        {"cannot be opened", [](FakeNode &, Script &s) { s.opens = false; }, false, 0},
        {"another format", [](FakeNode &, Script &s) { s.format = IPoolFile::Format::Other; }, false, 0},
        {"no properties", [](FakeNode &, Script &s) { s.properties = false; }, false, 0},
        {"protected with a password", [](FakeNode &, Script &s) { s.protectedFile = true; }, false, 1},
        {"protected without a password",
         [](FakeNode &, Script &s) {
             s.protectedFile = true;
             s.emptyPasswordAccepted = true;
         },
         true, 1},
        {"links that do not load", [](FakeNode &, Script &s) { s.links = false; }, false, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        FakeNode node, resolved, linked;
        node.path = L"C:\\a\\pool.mpp";
        node.resolved = &resolved;
        node.linked = &linked;
        Script script;
        c.prepare(node, script);
        CProject project;
        project.GetProjectFileName() = L"C:\\a\\p.mpp";
        project.GetProjectFilePath() = folder.file("p.mpp").toStdWString();
        FakeOpener opener(script);
        const bool pendingBefore = node.pending;
        EXPECT_EQ(project.LoadResourcePool(node, opener), c.answer);
        EXPECT_EQ(script.passwordTries, c.passwordTries);
        EXPECT_EQ(script.reads, c.answer ? 2 : 0);
        EXPECT_EQ(project.GetResources()->GetCount(), c.answer ? 1 : 0);
        EXPECT_EQ(node.pending, pendingBefore && !c.answer);
        EXPECT_EQ(resolved.pending, !c.answer);
        EXPECT_EQ(linked.pending, !c.answer);
        if (!script.opened.empty()) {
            EXPECT_EQ(script.opened.front(), folder.file("pool.mpp").toStdWString());
        }
    }
}
