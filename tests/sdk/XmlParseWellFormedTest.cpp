// CXmlNode::parseWellFormed: the tree parse reads, from a document it proves well-formed in the
// same pass; anything else is refused and leaves no tree.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "sdk/PluginBuffer.h"
#include "sdk/PluginString.h"
#include "sdk/XmlNode.h"

namespace {

// The markup in a block of its own with a NUL after it, as a file is read into one.
CPluginBlockRef storageOf(const std::string &markup) {
    CPluginBlockRef block;
    block.adopt(CPluginBuffer::allocateExact(unsigned(markup.size() + 1)));
    std::memcpy(block.get()->payload(), markup.data(), markup.size());
    block.get()->payload()[markup.size()] = 0;
    block.get()->length = unsigned(markup.size() + 1);
    return block;
}

bool parseWellFormed(CXmlNode &node, const std::string &markup) {
    const CPluginBlockRef storage = storageOf(markup);
    return node.parseWellFormed(storage.get(), storage.get()->payload(), markup.size());
}

std::string written(CXmlNode &node) {
    return node.toString().c_str();
}

std::string nested(int depth, const std::string &inner) {
    std::string markup;
    for (int i = 0; i < depth; ++i)
        markup += "<e>";
    markup += inner;
    for (int i = 0; i < depth; ++i)
        markup += "</e>";
    return markup;
}

}  // namespace

TEST(XmlParseWellFormed, ProvenDocumentsGiveTheTreeParseGives) {
    const std::string documents[] = {
        "<a/>",
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<Project xmlns=\"urn:x\"><Name>A &amp; B "
        "&#233;&#x1F600;</Name><E k='v' l = \"w&lt;\" /><Tasks/></Project>\n",
        "<?xml version='1.0' ?><a>x</a>  ",
        "<a>\n  <b>1</b>\t<c x='>' y=\"'\"/>\r\n <b>2</b>text between\n</a>  \n",
        // Text with markup inside: same names in either case are counted to the end tag.
        "<a>t <A>u</A> <a>v<a/></a> w \t\n</a>",
        "<r><a>t <b><a>x</a></b></a><a>second</a></r>",
        // The text is cut before the spaces, tabs and LFs in front of its end tag.
        "<r><b>x \t\n</b><c>y\r</c><d>  </d><e></e><f>\r\n z</f></r>",
        "<a>\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80 ] ]> > </a  >",
        "<r><a-b.c_d x.y='1' z-w='2'>v</a-b.c_d></r>",
        nested(1024, "deepest"),
        nested(1023, "<f/>"),
    };
    for (const std::string &markup : documents) {
        SCOPED_TRACE(markup.substr(0, 200));
        CXmlNode proven;
        ASSERT_TRUE(parseWellFormed(proven, markup));
        CXmlNode parsed;
        ASSERT_TRUE(parsed.setXml(markup.c_str(), unsigned(markup.size())));
        EXPECT_EQ(written(proven), written(parsed));
    }
}

TEST(XmlParseWellFormed, AnythingElseIsRefusedWithoutATree) {
    const std::string documents[] = {
        // Errors.
        "", " ", "x<a/>", "<a/>x", "<a/><b/>", "<a>x</a><a>y</a>", "<a>", "<a>text", "<a></b>", "<a><b></a></b>",
        "<a>x</A>", "<a>x</ab>", "<ab>x</a>", "<a><b></b.c></a>", "<a>x</a:b>", "<a>x<b>y</a>", "<a>t<b></a>",
        "</a>", "<a b='1' b='2'/>", "<a><b x='1' x='2'/></a>",
        "<a b='1'c='2'/>", "<a b=1/>", "<a b/>", "<a b='<'/>", "<a>t<b y='<'/></a>", "<a b='1></a>", "<a/ >",
        "<a>&e;</a>", "<a>&amp</a>", "<a>&#0;</a>", "<a>&#xD800;</a>", "<a>&#x110000;</a>", "<a>]]></a>",
        "<a>t]]>u</a>", "<a>\x01</a>", "<a>\xc0\x80</a>", "<a>\xed\xa0\x80</a>", "<a>\xff</a>", "<a><</a>",
        "<a>x<</a>", std::string("<a>x\0y</a>", 10), "<1a/>",
        // Forms left to a full reader.
        "<a><!-- c --></a>", "<!-- c --><a/>", "<a/><!-- c -->", "<a><![CDATA[x]]></a>", "<a><?p?></a>",
        "<?p?><a/>", "<!DOCTYPE a><a/>", " <?xml version=\"1.0\"?><a/>", "<?xml version=\"1.1\"?><a/>",
        "<?xml version=\"1.0\" encoding=\"latin1\"?><a/>", "<p:a xmlns:p='u'/>", "<a xml:lang='en'/>",
        "<a>&#065;</a>", "<a>\xc2\x85</a>", "<\xc3\xa9/>", "<a xmlns='http://www.w3.org/2000/xmlns/'/>",
        nested(1025, "too deep"), nested(1024, "<f/>"),
    };
    for (const std::string &markup : documents) {
        SCOPED_TRACE(markup.substr(0, 200));
        CXmlNode node("kept", "text");
        EXPECT_FALSE(parseWellFormed(node, markup));
        EXPECT_STREQ(node.getName(), "xml");
        EXPECT_EQ(node.childCount(), 0u);
        EXPECT_EQ(node.attributeCount(), 0u);
        EXPECT_STREQ(node.getText(), "");
    }
}
