// CXmlNode: parse rules, children, lookup, path creation and writing.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "sdk/PluginString.h"
#include "sdk/XmlNode.h"

namespace {

CXmlNode parsed(const char *markup) {
    CXmlNode node;
    EXPECT_TRUE(node.setXml(markup)) << markup;
    return node;
}

std::string text(CXmlNode &node) { return node.getText(); }

TEST(XmlNode, ChildrenAreSortedByName) {
    CXmlNode task = parsed("<Task><UID>5</UID><Name>A</Name></Task>");
    EXPECT_STREQ(task.getName(), "Task");
    CXmlNode probe(std::move(task));
    task = std::move(probe);
    ASSERT_EQ(task.childCount(), 2u);
    EXPECT_STREQ(task.childAt(0)->getName(), "Name");
    EXPECT_EQ(text(*task.childAt(0)), "A");
    EXPECT_STREQ(task.childAt(1)->getName(), "UID");
    EXPECT_EQ(task.childAt(1)->getTextInt(), 5);
    EXPECT_EQ(text(task), "");
    EXPECT_EQ(task.childAt(2), nullptr);

    EXPECT_EQ(task.child("uid"), task.childAt(1));  // lookup ignores case
    EXPECT_EQ(task.childCount(), 2u);
    CXmlNode tasks = parsed("<Project><Tasks/></Project>");
    EXPECT_EQ(tasks.child("Task")->childCount(), 0u);  // "Task" is not "Tasks": created
    EXPECT_EQ(tasks.childCount(), 2u);
}

TEST(XmlNode, AttributesQuotedUnquotedAndBare) {
    CXmlNode a = parsed("<a x=1 y='2' z w=`4` v=\"5\"/>");
    EXPECT_EQ(a.childCount(), 0u);
    EXPECT_EQ(text(a), "");
    ASSERT_EQ(a.attributeCount(), 5u);
    EXPECT_STREQ(a.attribute("X")->getValue(), "1");
    EXPECT_STREQ(a.attribute("y")->getValue(), "2");
    EXPECT_FALSE(a.attribute("z")->hasValue());
    EXPECT_STREQ(a.attribute("w")->getValue(), "4");
    EXPECT_STREQ(a.attribute("v")->getValue(), "5");
    EXPECT_EQ(a.attributeCount(), 5u);  // all were found, none created
    EXPECT_STREQ(a.attributeAt(0)->getName(), "v");

    // White space before "=" splits the attribute; the value becomes an unnamed attribute.
    CXmlNode b = parsed("<b a = 1>t</b>");
    ASSERT_EQ(b.attributeCount(), 2u);
    EXPECT_STREQ(b.attributeAt(0)->getName(), "");
    EXPECT_STREQ(b.attributeAt(0)->getValue(), "1");
    EXPECT_STREQ(b.attributeAt(1)->getName(), "a");
    EXPECT_FALSE(b.attributeAt(1)->hasValue());
    EXPECT_EQ(text(b), "t");
}

TEST(XmlNode, TextRules) {
    struct Case {
        const char *markup;
        const char *text;
    } cases[] = {
        {"<a>  text  </a>", "text"},         // spaces around are dropped
        {"<a>x\r\n</a>", "x\r"},             // a CR before the end tag stays
        {"<a>&amp;</a>", "&amp;"},           // entity references stay as written
        {"<a><a/></a>t", ""},                // markup content answers with an empty text
        {"<a>one</a><b>two</b>", "one"},     // one element is parsed
        {"<a>never closed", "never closed"}, // the end of the markup ends the text
        {"<a x='unterminated>", ""},         // so does the end inside a value
    };
    for (const Case &c : cases) {
        CXmlNode node = parsed(c.markup);
        EXPECT_EQ(text(node), c.text) << c.markup;
    }
}

TEST(XmlNode, NestedSameNamesEndAtTheOuterEndTag) {
    CXmlNode a = parsed("<a><a><b>1</b></a><c/></a><d/>");
    ASSERT_EQ(a.childCount(), 2u);
    EXPECT_STREQ(a.childAt(0)->getName(), "a");
    EXPECT_STREQ(a.childAt(0)->childAt(0)->getText(), "1");
    EXPECT_STREQ(a.childAt(1)->getName(), "c");
    EXPECT_EQ(a.findChild("B"), a.childAt(0)->childAt(0));
    EXPECT_EQ(a.findChild("d"), nullptr);
    EXPECT_EQ(a.findChild("a"), a.childAt(0));  // the node itself is not compared
}

TEST(XmlNode, DeclarationHoldsTheDocument) {
    CXmlNode doc = parsed("<?xml version=\"1.0\"?>\n<Project><Name>P</Name></Project>");
    EXPECT_STREQ(doc.getName(), "?xml");
    ASSERT_EQ(doc.childCount(), 1u);
    EXPECT_STREQ(doc.childAt(0)->child("Name")->getText(), "P");
}

// A text parsed where it stands reads as a copy of it does; a text shared with another handle is
// left as that handle sees it, and the tree outlives the text it was parsed from.
TEST(XmlNode, TextParsedInPlaceReadsAsItsCopy) {
    for (const char *markup : {"<Task><UID>5</UID><Name>A &amp; B</Name></Task>",
                               "<?xml version=\"1.0\"?><Project a='1'><Tasks><Task/><Task><ID>2</ID></Task></Tasks></Project>",
                               "<a>te<x", "<a><b x='>'></b></a>", "plain text", "</a>", ""}) {
        CXmlNode copied;
        const bool copiedRead = copied.setXml(markup);
        CPluginString source(markup);
        const CPluginString shared = source;
        CXmlNode inPlace;
        {
            CPluginString text = source;
            source = CPluginString();
            EXPECT_EQ(inPlace.setXml(std::move(text)), copiedRead) << markup;
            EXPECT_TRUE(text.isEmpty()) << markup;
        }
        EXPECT_STREQ(shared.c_str(), markup);
        EXPECT_STREQ(inPlace.toString(0).c_str(), copied.toString(0).c_str()) << markup;
    }
    // The only handle: its block becomes the tree's storage.
    CXmlNode node;
    {
        CPluginString text("<Task><Name>Kept</Name></Task>");
        ASSERT_TRUE(node.setXml(std::move(text)));
    }
    ASSERT_NE(node.firstChild("Name"), nullptr);
    EXPECT_EQ(text(*node.firstChild("Name")), "Kept");
}

TEST(XmlNode, MalformedMarkupStopsQuietly) {
    for (const char *markup : {"no markup", "</a>", "<", "<a", "<a b", "<a b=", "<a b=\"",
                               "<a>te<x", "<a/b/c>", "<a>< b/><c/></a>", "<a></b></a>",
                               "<a></a", "<a><b x='>'></b></a>"}) {
        CXmlNode node;
        node.setXml(markup);
        node.toString(0);  // walks everything; must not read past the end
        CXmlNode other;
        other.setXml(markup, static_cast<unsigned>(std::strlen(markup)));
    }
    CXmlNode node;
    EXPECT_FALSE(node.setXml(""));
    EXPECT_FALSE(node.setXml(nullptr));
    EXPECT_FALSE(node.setXml("plain text"));
    EXPECT_FALSE(node.setXml("</a>"));
    // An unnamed element or another element's end tag ends a child list; the rest of the
    // element is skipped up to its own end tag, and what follows it is read again.
    struct Case {
        const char *markup;
        const char *written;
    } cases[] = {
        {"<a><x/>< y/><z/></a>", "<a>\n <x/>\n</a>\n"},
        {"<r><a><x/></b><z/></a><c/></r>", "<r>\n <a>\n  <x/>\n </a>\n <c/>\n</r>\n"},
        {"<r><a><a/></q><z/></a><c/></r>", "<r>\n <a>\n  <a/>\n </a>\n <c/>\n</r>\n"},
        // The end of the markup closes every open element.
        {"<r><a><b>t", "<r>\n <a>\n  <b>t</b>\n </a>\n</r>\n"},
        {"<r><a><b/><c x='1", "<r>\n <a>\n  <b/>\n  <c x=\"1\"/>\n </a>\n</r>\n"},
    };
    for (const Case &c : cases) {
        CXmlNode node = parsed(c.markup);
        EXPECT_STREQ(node.toString(0).c_str(), c.written) << c.markup;
    }
}

TEST(XmlNode, MarkupSetAsTextIsReadAsChildren) {
    CXmlNode node("n", nullptr);
    node.setText("<b>2</b><a>1</a>");
    ASSERT_EQ(node.childCount(), 2u);
    EXPECT_STREQ(node.childAt(0)->getText(), "1");
    EXPECT_STREQ(node.getText(), "");
}

TEST(XmlNode, WideSiblingListsKeepNameOrderAndDocumentOrder) {
    // Runs below and above the length sorted by insertion, with few and with many names.
    for (const int count : {20, 300, 5000}) {
        for (const int names : {3, 200}) {
            std::string markup = "<r>";
            for (int i = 0; i < count; ++i) {
                const int name = (i * 7) % names;
                markup += "<N" + std::to_string(name) + " i='" + std::to_string(i) + "'/>";
            }
            markup += "</r>";
            CXmlNode r = parsed(markup.c_str());
            ASSERT_EQ(r.childCount(), unsigned(count));
            for (unsigned i = 1; i < r.childCount(); ++i) {
                CXmlNode *a = r.childAt(i - 1);
                CXmlNode *b = r.childAt(i);
                const int order = xmlNameCompare(a->getName(), b->getName());
                ASSERT_LE(order, 0) << count << " " << names << " " << i;
                if (order == 0)
                    ASSERT_LT(std::atoi(a->attribute("i")->getValue()), std::atoi(b->attribute("i")->getValue()));
            }
            EXPECT_TRUE(r.child("n0")->hasName("N0"));  // found by the sorted search
            EXPECT_EQ(r.childCount(), unsigned(count));
        }
    }
}

// firstChild finds the first child of each name, in any case, among many names and among runs of
// one name, and creates nothing for a name that is missing.
TEST(XmlNode, FirstChildIsTheFirstOfItsNameAndNothingIsCreated) {
    CXmlNode r = parsed("<r><b i='1'/><A/><b i='2'/><c/><B i='3'/><ab/><a/><bb/><_/><z/><Z9/></r>");
    ASSERT_EQ(r.childCount(), 11u);
    for (unsigned i = 0; i < r.childCount(); ++i) {
        CXmlNode *child = r.childAt(i);
        CXmlNode *first = r.firstChild(child->getName());
        ASSERT_NE(first, nullptr) << child->getName();
        EXPECT_TRUE(first->hasName(child->getName()));
        EXPECT_LE(first, child);  // the first of its name
        EXPECT_TRUE(first == r.childAt(0) || !r.childAt(unsigned(first - r.childAt(0)) - 1)->hasName(child->getName()));
    }
    EXPECT_STREQ(r.firstChild("B")->attribute("i")->getValue(), "1");
    for (const char *missing : {"", "0", "aa", "b0", "y", "zz", "~", "\xc3\xa9"})
        EXPECT_EQ(r.firstChild(missing), nullptr) << missing;
    EXPECT_EQ(r.childCount(), 11u);
    // Markup set as text is read first; an unnamed child is found as "xml".
    CXmlNode n("n", nullptr);
    n.setText("<b>2</b><a>1</a>");
    EXPECT_STREQ(n.firstChild("A")->getText(), "1");
    n.insertChild(CXmlNode());
    EXPECT_NE(n.firstChild("xml"), nullptr);
    EXPECT_EQ(CXmlNode().firstChild("a"), nullptr);
}

TEST(XmlNode, PathsAreWalkedAndCreated) {
    CXmlNode root;
    CXmlNode *name = root.findOrCreatePath("Project", "Name");
    ASSERT_NE(name, nullptr);
    name->setText("Plan");
    EXPECT_EQ(root.findOrCreatePath("//Project//Name"), name);
    EXPECT_EQ(root.findOrCreatePath("project/name/"), name);
    EXPECT_EQ(root.childCount(), 1u);
    EXPECT_EQ(root.childAt(0)->childCount(), 1u);
    EXPECT_EQ(root.findOrCreatePath(nullptr, nullptr), &root);
    EXPECT_STREQ(root.child("Project")->child("Name")->getText(), "Plan");

    // Adding to a parsed node keeps its unparsed children.
    CXmlNode p = parsed("<p><b/><c/></p>");
    p.addChild("a");
    EXPECT_EQ(p.childCount(), 3u);
}

TEST(XmlNode, SetTextReplacesContentAndNamesUnnamedNodes) {
    CXmlNode a = parsed("<a k='v'><b/><c/></a>");
    a.setText(a.childAt(0)->getName());  // text may come from the node itself
    EXPECT_EQ(a.childCount(), 0u);
    EXPECT_EQ(text(a), "b");
    EXPECT_STREQ(a.attribute("k")->getValue(), "v");  // attributes keep their storage
    a.setText(-12);
    EXPECT_EQ(a.getTextInt(), -12);
    a.setText(4000000000u);
    EXPECT_EQ(text(a), "4000000000");
    a.setText("");
    EXPECT_EQ(text(a), "");

    CXmlNode unnamed;
    unnamed.setText("1.5");
    EXPECT_STREQ(unnamed.getName(), "xml");
    EXPECT_DOUBLE_EQ(unnamed.getTextDouble(), 1.5);
}

TEST(XmlNode, ToStringRules) {
    CXmlNode a("a", nullptr);
    a.setAttribute("b", "1");
    a.addChild("c", "x");
    EXPECT_STREQ(a.toString(0).c_str(), "<a b=\"1\">\n <c>x</c>\n</a>\n");
    EXPECT_STREQ(a.toString(2).c_str(), "  <a b=\"1\">\n   <c>x</c>\n  </a>\n");
    EXPECT_STREQ(CXmlNode().toString(0).c_str(), "<xml/>\n");

    // Unnamed attributes are left out, empty values written bare; a value holding a double
    // quote is written in single quotes so it reads back as it was.
    CXmlNode b = parsed("<b =x e='' q='say \"hi\"' m=`it's \"q\"`>&lt;</b>");
    const CPluginString written = b.toString(0);
    EXPECT_STREQ(written.c_str(), "<b e m=`it's \"q\"` q='say \"hi\"'>&lt;</b>\n");
    CXmlNode again;
    ASSERT_TRUE(again.setXml(written.c_str()));
    EXPECT_STREQ(again.attribute("q")->getValue(), "say \"hi\"");
    EXPECT_STREQ(again.toString(0).c_str(), written.c_str());
}

TEST(XmlNode, BackquotedValuesInsideChildrenKeepTheSiblingsAfterThem) {
    // The writer puts a value holding both other quotes in backquotes; reading it back must not
    // take its double quote for the start of a value.
    CXmlNode r = parsed("<r><n><x q=`a\"b'c`/></n><u>1</u></r>");
    ASSERT_EQ(r.childCount(), 2u);
    EXPECT_STREQ(r.childAt(0)->childAt(0)->attribute("q")->getValue(), "a\"b'c");
    EXPECT_STREQ(r.child("u")->getText(), "1");
    EXPECT_EQ(r.toString(0), parsed(r.toString(0).c_str()).toString(0));
}

TEST(XmlNode, ParsedSiblingsAndAttributesKeepDocumentOrderAmongEqualNames) {
    CXmlNode r = parsed("<r z='1' a='2' z='3'><b>1</b><a/><b>2</b><c/><b>3</b><a/></r>");
    std::string names;
    for (unsigned i = 0; i < r.childCount(); ++i)
        names += std::string(r.childAt(i)->getName(), 1) + r.childAt(i)->getText();
    EXPECT_EQ(names, "aab1b2b3c");
    ASSERT_EQ(r.attributeCount(), 3u);
    EXPECT_STREQ(r.attributeAt(1)->getValue(), "1");
    EXPECT_STREQ(r.attributeAt(2)->getValue(), "3");
}

TEST(XmlNode, CopiesShareButParseOnce) {
    CXmlNode root = parsed("<r><t><n>1</n></t></r>");
    CXmlNode copy(root);  // parses root's children first
    CXmlNode *t1 = root.childAt(0);
    CXmlNode *t2 = copy.childAt(0);
    EXPECT_EQ(text(*t1->childAt(0)), "1");
    EXPECT_EQ(text(*t2->childAt(0)), "1");  // the copy still sees its own subtree
    t2->setText("changed");
    EXPECT_EQ(text(*root.childAt(0)->childAt(0)), "1");
    EXPECT_STREQ(root.toString(0).c_str(), "<r>\n <t>\n  <n>1</n>\n </t>\n</r>\n");

    CXmlNode self = parsed("<s><a/></s>");
    self.insertChild(*self.childAt(0));  // inserting a copy of one's own child
    EXPECT_EQ(self.childCount(), 2u);
    self.removeChildAt(0);
    self.removeChildAt(5);
    EXPECT_EQ(self.childCount(), 1u);
}

TEST(XmlNode, DeepTreesAreSearchedAndDestroyedWithoutRecursion) {
    constexpr int depth = 200000;  // far beyond what a recursive walk survives
    auto built = std::make_unique<CXmlNode>("top", nullptr);
    CXmlNode *node = built.get();
    for (int i = 0; i < depth; ++i)
        node = node->addChild("e");
    node->addChild("leaf", "x");
    CXmlNode *leaf = built->findChild("LEAF");
    ASSERT_NE(leaf, nullptr);
    EXPECT_STREQ(leaf->getText(), "x");
    EXPECT_EQ(built->findChild("nothing"), nullptr);
    CXmlNode shared(*built);  // shares the whole tree
    built.reset();
    EXPECT_NE(shared.findChild("leaf"), nullptr);
}

TEST(XmlNode, DeepMarkupIsReadWithoutRecursion) {
    // Far beyond what a recursive parser survives; written back at a depth whose indented text
    // stays small (the writer indents one space per level).
    for (const int depth : {100000, 1000}) {
        std::string markup;
        for (int i = 0; i < depth; ++i)
            markup += "<e>";
        markup += "x";
        for (int i = 0; i < depth; ++i)
            markup += "</e>";
        CXmlNode doc = parsed(markup.c_str());
        CXmlNode *node = &doc;
        for (int i = 1; i < depth; ++i) {
            ASSERT_EQ(node->childCount(), 1u) << i;
            node = node->childAt(0);
        }
        EXPECT_STREQ(node->getText(), "x");
        if (depth > 1000)
            continue;
        const CPluginString written = doc.toString(0);
        CXmlNode again = parsed(written.c_str());
        EXPECT_EQ(again.toString(0), written);
    }
}

}  // namespace
