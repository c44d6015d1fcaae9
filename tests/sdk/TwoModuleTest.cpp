// Blocks crossing module boundaries: two shared libraries, each with its own copy of the SDK,
// hand blocks to each other and to the test program. Every block must be freed by the module
// that allocated it, whichever module drops the last handle.

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>

#include "sdk/XmlNode.h"

namespace {

struct Module {
    void *handle = nullptr;
    void (*makeString)(CPluginString *, const char *) = nullptr;
    bool (*makeTree)(CXmlNode *, const char *) = nullptr;
    void (*releaseString)(CPluginString *) = nullptr;
    void (*releaseTree)(CXmlNode *) = nullptr;
    unsigned (*liveBlocks)() = nullptr;
    CPluginBuffer::FreeCallback (*freeCallback)() = nullptr;

    explicit Module(const char *path) {
        handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            return;
        resolve(makeString, "kvtModuleMakeString");
        resolve(makeTree, "kvtModuleMakeTree");
        resolve(releaseString, "kvtModuleReleaseString");
        resolve(releaseTree, "kvtModuleReleaseTree");
        resolve(liveBlocks, "kvtModuleLiveBlocks");
        resolve(freeCallback, "kvtModuleFreeCallback");
    }
    ~Module() {
        if (handle)
            dlclose(handle);
    }
    template <class F>
    void resolve(F &f, const char *name) {
        f = reinterpret_cast<F>(dlsym(handle, name));
    }
    bool ok() const { return handle && makeString && makeTree && releaseString && releaseTree && liveBlocks && freeCallback; }
};

class TwoModules : public ::testing::Test {
protected:
    Module a{KVT_SDK_MODULE_A};
    Module b{KVT_SDK_MODULE_B};

    void SetUp() override {
        ASSERT_TRUE(a.ok()) << dlerror();
        ASSERT_TRUE(b.ok()) << dlerror();
    }
};

TEST_F(TwoModules, EachModuleFreesItsOwnBlocks) {
    // Three distinct free routines: one per copy of the SDK.
    const auto own = CPluginBuffer::moduleFreeCallback();
    ASSERT_NE(a.freeCallback(), b.freeCallback());
    ASSERT_NE(a.freeCallback(), own);
    ASSERT_NE(b.freeCallback(), own);

    const unsigned aBefore = a.liveBlocks();
    const unsigned bBefore = b.liveBlocks();
    const unsigned ownBefore = CPluginBuffer::liveBlocks();

    CPluginString text;
    a.makeString(&text, "made in A");
    ASSERT_NE(text.buffer(), nullptr);
    EXPECT_EQ(text.buffer()->freeBlock, a.freeCallback());
    EXPECT_EQ(a.liveBlocks(), aBefore + 1);

    CPluginString copy(text);
    copy.append(" and changed here");  // the change is a block of this program
    EXPECT_EQ(copy.buffer()->freeBlock, own);
    b.releaseString(&text);  // B drops the last handle on A's block
    EXPECT_EQ(a.liveBlocks(), aBefore);  // freed by A's routine
    EXPECT_EQ(b.liveBlocks(), bBefore);
    b.releaseString(&copy);
    EXPECT_EQ(CPluginBuffer::liveBlocks(), ownBefore);
}

TEST_F(TwoModules, TreesCrossAndDieInTheOtherModule) {
    const unsigned aBefore = a.liveBlocks();
    const unsigned bBefore = b.liveBlocks();
    const unsigned ownBefore = CPluginBuffer::liveBlocks();
    {
        CXmlNode tree;
        ASSERT_TRUE(a.makeTree(&tree, "<Project><Tasks><Task><UID>1</UID></Task></Tasks></Project>"));
        EXPECT_GT(a.liveBlocks(), aBefore);
        CXmlNode *uid = tree.findChild("UID");  // children parsed here, in blocks of this program
        ASSERT_NE(uid, nullptr);
        EXPECT_STREQ(uid->getText(), "1");
        tree.child("Tasks")->addChild("Task")->setText("2");
        EXPECT_GT(CPluginBuffer::liveBlocks(), ownBefore);
        EXPECT_STREQ(tree.attribute("madeBy")->getValue(), "module");

        b.releaseTree(&tree);
    }
    EXPECT_EQ(a.liveBlocks(), aBefore);
    EXPECT_EQ(b.liveBlocks(), bBefore);
    EXPECT_EQ(CPluginBuffer::liveBlocks(), ownBefore);
}

}  // namespace
