// CPluginString: empty handles, sharing, growth figures, and the editing operations.

#include <gtest/gtest.h>

#include <string>

#include "sdk/PluginString.h"

namespace {

std::string bytes(char c, unsigned n) { return std::string(n, c); }

TEST(PluginString, EmptyAndNullTextsLeaveNoBuffer) {
    for (const char *text : {static_cast<const char *>(nullptr), ""}) {
        CPluginString s(text);
        EXPECT_EQ(s.buffer(), nullptr);
        EXPECT_STREQ(s.c_str(), "");
        EXPECT_EQ(s.length(), 0u);
        EXPECT_STREQ(s.data(), "");
        EXPECT_EQ(s.at(0), nullptr);
    }
    CPluginString s("abc");
    s.assign("");
    EXPECT_EQ(s.buffer(), nullptr);
}

TEST(PluginString, CopiesShareUntilOneChanges) {
    CPluginString a("hello");
    CPluginString b(a);
    ASSERT_EQ(a.buffer(), b.buffer());
    EXPECT_EQ(a.buffer()->refs, 2);
    b.append(" world");
    EXPECT_NE(a.buffer(), b.buffer());
    EXPECT_STREQ(a.c_str(), "hello");
    EXPECT_STREQ(b.c_str(), "hello world");
    EXPECT_EQ(a.buffer()->refs, 1);

    CPluginString c(a);
    *c.at(0) = 'J';  // writing through at() detaches too
    EXPECT_STREQ(a.c_str(), "hello");
    EXPECT_STREQ(c.c_str(), "Jello");
    EXPECT_EQ(a.c_str(), static_cast<const CPluginString &>(a).c_str());  // c_str never detaches
}

TEST(PluginString, CapacityFollowsTheGrowthRule) {
    struct Case {
        unsigned length;
        unsigned capacity;
    } cases[] = {{1, 2560}, {1706, 2560}, {1707, 2561}, {3000, 4501}};
    for (const Case &c : cases) {
        CPluginString s(bytes('x', c.length).c_str());
        EXPECT_EQ(s.buffer()->capacity, c.capacity) << c.length;
        EXPECT_EQ(s.length(), c.length);
    }
    // 2558 bytes in a 2560-byte buffer: one more byte needs capacity > 2560, so it grows.
    CPluginString s("y");
    s.append(bytes('y', 2557).c_str());
    ASSERT_EQ(s.buffer()->capacity, 2560u);
    s.append("z");
    EXPECT_EQ(s.buffer()->capacity, 3839u);
    EXPECT_EQ(s.length(), 2559u);
    EXPECT_EQ(s.c_str()[2558], 'z');
}

TEST(PluginString, AppendVariants) {
    CPluginString s("ab");
    s.append("cdef", 2).append('-', 3).append(static_cast<const char *>(nullptr)).append("", 5);
    s.append('\0', 4).append("xyz", 0).append("q", 10);
    EXPECT_STREQ(s.c_str(), "abcd---q");
    s.append(s);  // appending itself reads the text before the buffer grows
    EXPECT_STREQ(s.c_str(), "abcd---qabcd---q");
    s.assign(s.c_str() + 8);  // assigning a part of itself
    EXPECT_STREQ(s.c_str(), "abcd---q");
}

TEST(PluginString, FindEraseReplaceCompare) {
    CPluginString s("abc");
    EXPECT_EQ(s.find("zz"), -1);
    EXPECT_EQ(s.find("bc"), 1);
    EXPECT_TRUE(s.erase(1, 10));
    EXPECT_STREQ(s.c_str(), "a");
    CPluginString t("abc");
    EXPECT_FALSE(t.erase(3, 1));
    EXPECT_FALSE(t.erase(0, 0));
    EXPECT_STREQ(t.c_str(), "abc");

    struct Case {
        const char *text, *from, *to, *result;
        int count;
    } cases[] = {
        {"aa", "a", "X", "XX", 2},       {"abab", "ab", "X", "XX", 2},
        {"aaa", "aa", "b", "ba", 1},     {"abc", "", "X", "abc", 0},
        {"abc", "d", "X", "abc", 0},     {"a.b.c", ".", "", "abc", 2},
        {"x", "x", "long text", "long text", 1},
    };
    for (const Case &c : cases) {
        CPluginString r(c.text);
        EXPECT_EQ(r.replace(c.from, c.to), c.count) << c.text;
        EXPECT_STREQ(r.c_str(), c.result) << c.text;
    }

    EXPECT_EQ(CPluginString("abc").compare(CPluginString("abc")), 0);
    EXPECT_LT(CPluginString("abc").compare(CPluginString("abd")), 0);
    EXPECT_GT(CPluginString("b").compare(CPluginString()), 0);
    EXPECT_TRUE(CPluginString() == CPluginString(""));
}

TEST(PluginString, FormatGrowsWhenTheOutputDoesNotFit) {
    CPluginString s;
    s.format("%d-%s", 42, "x");
    EXPECT_STREQ(s.c_str(), "42-x");
    EXPECT_EQ(s.buffer()->capacity, 2560u);  // reserve(2 * 4 + 1024) -> minimum capacity

    // Far more output than strlen(fmt) * 4 + 1024: grown to the reported length and formatted
    // again instead of being cut or overrun.
    const std::string big = bytes('q', 100000);
    s.format("<%s>", big.c_str());
    ASSERT_EQ(s.length(), 100002u);
    EXPECT_EQ(std::string(s.c_str()), "<" + big + ">");

    // Arguments that point into the string itself stay valid while it is rewritten.
    s.assign("abc");
    s.format("%s%s", s.c_str(), s.c_str());
    EXPECT_STREQ(s.c_str(), "abcabc");

    s.format("%s", "");
    EXPECT_EQ(s.buffer(), nullptr);  // nothing written leaves the string empty
}

}  // namespace
