// CPluginArray: exact-sized blocks, copy-on-write, and the sorted search and insertion rules.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdk/XmlNode.h"

namespace {

std::vector<std::string> names(CXmlNode &node) {
    std::vector<std::string> out;
    for (unsigned i = 0; i < node.childCount(); ++i) {
        CXmlNode *child = node.childAt(i);
        out.push_back(std::string(child->getName()) + child->getText());
    }
    return out;
}

TEST(PluginArray, RepeatedNamesFollowTheSortedInsertionRule) {
    CXmlNode root("root", nullptr);
    root.addChild("A", "1");
    root.addChild("Z");
    root.addChild("A", "2");
    root.addChild("A", "3");
    root.addChild("A", "4");
    EXPECT_EQ(names(root), (std::vector<std::string>{"A1", "A2", "A4", "A3", "Z"}));
}

TEST(PluginArray, SortedSearchPositions) {
    CXmlNode root("root", nullptr);
    for (const char *n : {"b", "d", "f", "h"})
        root.addChild(n);
    CPluginArray<CXmlNode> children;
    // The children array is private; reach it by copying the node's children into an array.
    for (unsigned i = 0; i < root.childCount(); ++i)
        children.append(1, root.childAt(i));
    struct Case {
        const char *key;
        bool found;
        unsigned pos;
    } cases[] = {{"a", false, 0}, {"B", true, 0}, {"c", false, 1}, {"d", true, 1},
                 {"e", false, 2}, {"g", false, 3}, {"H", true, 3}, {"i", false, 4}};
    for (const Case &c : cases) {
        unsigned pos = 99;
        EXPECT_EQ(children.find(c.key, pos), c.found) << c.key;
        EXPECT_EQ(pos, c.pos) << c.key;
    }
    unsigned pos = 99;
    EXPECT_FALSE(CPluginArray<CXmlNode>().find("x", pos));
    EXPECT_EQ(pos, 0u);
}

TEST(PluginArray, ExactBlocksAndCopyOnWrite) {
    CPluginArray<CXmlAttribute> a;
    const CXmlAttribute items[] = {{"a", "1"}, {"b", "2"}, {"c", "3"}};
    a.append(3, items);
    ASSERT_EQ(a.count(), 3u);
    EXPECT_EQ(a.block()->capacity, 3u);

    CPluginArray<CXmlAttribute> b(a);
    EXPECT_EQ(a.block(), b.block());
    b.removeAt(1, 5);  // from a shared block: a new block without the tail
    EXPECT_EQ(b.count(), 1u);
    EXPECT_EQ(a.count(), 3u);
    EXPECT_STREQ(a.constAt(2)->getValue(), "3");

    a.insert(1, 1, &items[2]);
    EXPECT_EQ(a.count(), 4u);
    EXPECT_STREQ(a.constAt(1)->getName(), "c");
    a.insert(9, 1, items);  // beyond the end: nothing
    EXPECT_EQ(a.count(), 4u);

    a.removeAt(0, 1);  // private block: in place
    EXPECT_EQ(a.count(), 3u);
    const CPluginBuffer *block = a.block();
    a.at(0);  // access in a private block never reallocates
    EXPECT_EQ(a.block(), block);
    a.append(1, a.constAt(0));  // appending one of its own elements, in the spare slot
    EXPECT_EQ(a.count(), 4u);
    EXPECT_STREQ(a.constAt(3)->getName(), "c");
    a.append(1, a.constAt(3));  // ... and with a new block
    EXPECT_STREQ(a.constAt(4)->getName(), "c");

    a.removeAt(0, 10);
    EXPECT_EQ(a.block(), nullptr);
    a.append(2, nullptr);
    EXPECT_EQ(a.count(), 2u);
    EXPECT_FALSE(a.constAt(0)->hasValue());
}

TEST(PluginArray, NameCompareFoldsAsciiLettersOnly) {
    EXPECT_EQ(xmlNameCompare("UID", "uid"), 0);
    EXPECT_NE(xmlNameCompare("Task", "Tasks"), 0);
    EXPECT_EQ(xmlNameCompare("Task>rest", "task/"), 0);
    EXPECT_EQ(xmlNameCompare(nullptr, ""), 0);
    EXPECT_LT(xmlNameCompare("\xC4", "a"), 0);  // bytes above 0x7F sort before ASCII
    EXPECT_NE(xmlNameCompare("\xC4", "\xE4"), 0);  // and are not folded
    EXPECT_LT(xmlNameCompare("a_", "ab"), 0);
    EXPECT_EQ(xmlNameLength("Name attr"), 4u);
    EXPECT_EQ(xmlNameLength(nullptr), 0u);
}

}  // namespace
