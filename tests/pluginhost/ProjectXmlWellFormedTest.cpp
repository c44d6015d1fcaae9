// The up-front well-formedness check judges every document as QXmlStreamReader judges it whole,
// while the reader only reads a copy with long runs of text shortened. The quick scan and the
// element parser's proving pass prove no more than the reader finds.

#include "pluginhost/XmlPlainWellFormed.h"
#include "pluginhost/XmlSourceText.h"
#include "pluginhost/XmlWellFormedCheck.h"
#include "sdk/PluginBuffer.h"
#include "sdk/XmlNode.h"
#include "TestSupport.h"

#include <QBuffer>
#include <QDirIterator>
#include <QFile>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>

using IETool::isPlainWellFormedUtf8;
using IETool::isWellFormedXml;
using IETool::shortenedForWellFormedCheck;

namespace {

bool readerVerdict(const QString &text) {
    QXmlStreamReader reader(text);
    bool element = false;
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement)
            element = true;
    }
    return !reader.hasError() && element;
}

// The quick scan proves no more than the reader finds: whatever it proves decodes as UTF-8 and
// is well-formed for the reader.
::testing::AssertionResult plainScanAgrees(const QByteArray &bytes) {
    if (!isPlainWellFormedUtf8(bytes))
        return ::testing::AssertionSuccess();
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError() || !readerVerdict(text))
        return ::testing::AssertionFailure() << "proven but refused: " << bytes.left(300).toStdString();
    return ::testing::AssertionSuccess();
}

std::string written(CXmlNode &node) {
    return node.toString().c_str();
}

// The element parser's proving pass proves what the quick scan proves, less documents with
// comments or CDATA sections, and gives the tree the parser gives the same bytes.
::testing::AssertionResult onePassAgrees(const QByteArray &bytes) {
    CPluginBlockRef storage;
    storage.adopt(CPluginBuffer::allocateExact(unsigned(bytes.size() + 1)));
    char *markup = storage.get()->payload();
    std::memcpy(markup, bytes.constData(), std::size_t(bytes.size()));
    markup[bytes.size()] = 0;
    storage.get()->length = unsigned(bytes.size() + 1);
    CXmlNode proven;
    const bool onePass = proven.parseWellFormed(storage.get(), markup, std::size_t(bytes.size()));
    if (onePass != (isPlainWellFormedUtf8(bytes) && !bytes.contains("<!")))
        return ::testing::AssertionFailure() << (onePass ? "proven, " : "not proven, ")
                                             << "unlike the scan: " << bytes.left(300).toStdString();
    CXmlNode parsed;
    if (onePass && (!parsed.setXml(bytes.constData(), unsigned(bytes.size())) || written(proven) != written(parsed)))
        return ::testing::AssertionFailure() << "another tree: " << bytes.left(300).toStdString();
    return ::testing::AssertionSuccess();
}

}  // namespace

// Each document with "@" replaced by each filler, repeated well past the length that is
// shortened: the check agrees with the reader on the whole document.
TEST(ProjectXmlWellFormed, ShortenedRunsAreJudgedAsTheWholeDocument) {
    const QString documents[] = {
        "<a>@</a>", "<a b='@'>x</a>", "@<a/>", "<a/>@", "<a><!--@--></a>", "<!--@--><a/>", "<a><![CDATA[@]]></a>",
        "<a>x]@</a>", "<a>@]]></a>", "<a>]@></a>", "<a>]]@</a>", "<a>@&amp;@&#65;@</a>", "<a><b>@</b>@<c/>@</a>",
        "<?xml version=\"1.0\"?><a>@</a>", "<?p @?><a>@</a>", "<a>@</b>", "<a>@", "<a x=\"@>y\">@</a>",
        "<!DOCTYPE a [<!ENTITY e \"v\">]><a>&e;@</a>", "<a>&e;@</a>", "<a>@<!-- - -->@</a>", "<a>@<![CDATA[]]]]>@</a>",
        "<a/><!--@-->", "<a>@</a><a>@</a>", "</a>@<a>@</a>", "<a>@-->@</a>", "<a><!--@--->@</a>", "<a>@&#x10FFFF;</a>",
    };
    const QString fillers[] = {
        "abc", " \t\n", "\r\n", "x&amp;y&lt;&gt;&quot;&apos;", "&#65;&#x41;&#9;", QString::fromUtf8("\u00e9\U0001F600\u2028"),
        ">", "]", "-", "?", "\"'", "&#1;", "&#x110000;", "&#0000000065;", "&#X41;", "&bogus;", "&amp", "&#;",
        QString(QChar(1)), QString(QChar(0xFFFE)), QString(QChar(0)), "<", "]]>", "--", "a-b", "a]b",
    };
    for (const QString &document : documents) {
        for (const QString &filler : fillers) {
            QString text = document;
            text.replace("@", filler.repeated(40));
            EXPECT_EQ(isWellFormedXml(text), readerVerdict(text))
                << text.left(200).toStdString() << " / " << filler.toStdString();
            EXPECT_TRUE(plainScanAgrees(text.toUtf8()));
            EXPECT_TRUE(onePassAgrees(text.toUtf8()));
        }
    }
}

// Random documents made of markup pieces, references and runs of every kind (a fixed seed): the
// check agrees with the reader on each.
TEST(ProjectXmlWellFormed, RandomDocumentsAreJudgedAsTheWholeDocument) {
    const QString pieces[] = {
        "<a>", "</a>", "<b>", "</b>", "<c/>", "<d x='>'>", "</d>", "<e y=\"a\">", "</e>", "<!--", "-->", "<![CDATA[", "]]>",
        "<?p ?>", "<?xml version=\"1.0\"?>", "&amp;", "&#65;", "&#1;", "&x;", "&", "]", ">", "-", "\"", "'", " ",
        QString(QChar(1)), QString(QChar(0xFFFF)), QString(40, 'x'), QString(40, ' '), QString("ab&lt;").repeated(10),
        QString("-x").repeated(20), QString("]x").repeated(20), "<!DOCTYPE a>", "\n", "&#0000000065;", "&#x41;",
        "&e;", "&amp", "&#", "#65;", ";", "<!DOCTYPE a [<!ENTITY e 'v'>]>",
    };
    QRandomGenerator random(20261214);
    int wellFormed = 0;
    for (int i = 0; i < 4000; ++i) {
        QString text = "<a>";
        const int count = 1 + int(random.bounded(12));
        for (int piece = 0; piece < count; ++piece)
            text += pieces[random.bounded(int(std::size(pieces)))];
        if (random.bounded(4) != 0)
            text += "</a>";
        const bool expected = readerVerdict(text);
        wellFormed += expected;
        ASSERT_EQ(isWellFormedXml(text), expected) << text.toStdString();
        ASSERT_TRUE(plainScanAgrees(text.toUtf8()));
        ASSERT_TRUE(onePassAgrees(text.toUtf8()));
    }
    EXPECT_GT(wellFormed, 100);  // the table reaches both verdicts
}

// What the reader reads of a long text grows with the markup, not with the text.
TEST(ProjectXmlWellFormed, LongTextsAreShortened) {
    const QString name = QString("&amp;abcde").repeated(100000);
    const QString document = "<?xml version=\"1.0\"?><Project><Tasks><Task><Name>" + name +
                             "</Name><Notes><![CDATA[" + QString("x ").repeated(100000) + "]]></Notes><!--" +
                             QString("c").repeated(100000) + "--></Task></Tasks></Project>";
    EXPECT_LT(shortenedForWellFormedCheck(document).size(), 200);
    EXPECT_TRUE(isWellFormedXml(document));
    EXPECT_FALSE(isWellFormedXml(QString(document).replace(500000, 1, QChar(1))));
}

// The quick scan proves the plain documents project XML files are, and leaves to the full check
// what it does not know; it never proves a document the reader refuses. Of a proven document it
// tells whether it holds comments or CDATA sections, the only places "<!" may stand.
TEST(ProjectXmlWellFormed, PlainDocumentsAreProvenByTheQuickScan) {
    const char *proven[] = {
        "<a/>",
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<Project xmlns=\"urn:x\"><Name>A &amp; B "
        "&#233;&#x1F600;</Name><!-- c --><Notes><![CDATA[<b>&]]></Notes><E k='v' l = \"w&lt;\" /></Project>\n",
        "<?xml version='1.0'?><a>\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80 ] ]> > </a  >",
        "<!-- before --><a></a><!-- after -->  ",
    };
    for (const char *document : proven) {
        bool sections = false;
        EXPECT_TRUE(isPlainWellFormedUtf8(QByteArrayView(document), &sections)) << document;
        EXPECT_EQ(sections, QByteArrayView(document).contains("<!")) << document;
        EXPECT_TRUE(readerVerdict(QString::fromUtf8(document))) << document;
    }
    for (const char *document : {"<a><![CDATA[]]></a>", "<a/><!---->", "<a>x</a>"}) {
        bool sections = false;
        EXPECT_TRUE(isPlainWellFormedUtf8(QByteArrayView(document), &sections)) << document;
        EXPECT_EQ(sections, QByteArrayView(document).contains("<!")) << document;
    }
    // Not proven: errors, and forms the scan leaves to the full check (some well-formed).
    const char *unproven[] = {
        "", " ", "<a>", "<a></b>", "<a/><b/>", "x<a/>", "<a/>x", "<a>]]></a>", "<a b='1' b='2'/>", "<a b='1'c='2'/>",
        "<a b='<'/>", "<a>&e;</a>", "<a>&#0;</a>", "<a>&#065;</a>", "<a>&#x110000;</a>", "<a>&#xD800;</a>",
        "<a>&#X41;</a>", "<a>&amp</a>", "<a>\x01</a>", "<a>\xc0\x80</a>", "<a>\xed\xa0\x80</a>", "<a>\xef\xbf\xbe</a>",
        "<a>\xc2\x85</a>", "<a>\x7f</a>", "<a><!-- a -- b --></a>", "<a><!-- a ---></a>", "<a><![CDATA[x</a>",
        "<a><?p?></a>", "<!DOCTYPE a><a/>", " <?xml version=\"1.0\"?><a/>", "<?xml version=\"1.1\"?><a/>",
        "<?xml version=\"1.0\" encoding=\"latin1\"?><a/>", "<?xml-stylesheet href='x'?><a/>", "<p:a xmlns:p='u'/>",
        "<a xml:lang='en'/>", "<a xmlns='http://www.w3.org/2000/xmlns/'/>", "<\xc3\xa9/>", "<a\xc3\xa9/>", "<1a/>",
    };
    for (const char *document : unproven) {
        EXPECT_FALSE(isPlainWellFormedUtf8(QByteArrayView(document))) << document;
    }
    // Every UTF-8 test file of other programs is proven as the reader judges it.
    const QString testData = kvt::test::testDataDir();
    QDirIterator files(testData + QStringLiteral("/mspdi"), {QStringLiteral("*.xml")},
                       QDir::Files, QDirIterator::Subdirectories);
    int provenFiles = 0;
    while (files.hasNext()) {
        QFile file(files.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString() << ": " << file.errorString().toStdString();
        QByteArray bytes = file.readAll();
        if (bytes.startsWith("\xEF\xBB\xBF"))
            bytes.remove(0, 3);
        EXPECT_TRUE(plainScanAgrees(bytes)) << file.fileName().toStdString();
        EXPECT_TRUE(onePassAgrees(bytes)) << file.fileName().toStdString();
        bool sections = false;
        const bool fileProven = isPlainWellFormedUtf8(bytes, &sections);
        if (fileProven) {
            EXPECT_EQ(sections, bytes.contains("<!")) << file.fileName().toStdString();
        }
        provenFiles += fileProven;
    }
    if (!testData.isEmpty()) {
        EXPECT_GT(provenFiles, 0);
    }
}

// A plain document is parsed while the scan checks it: the bytes, encoding and verdict are those of
// the check alone, and the parse counts exactly when the scan proved the document; the long way
// (another encoding, UTF-16, a form the scan leaves to the full check, an error) leaves it to be
// parsed again. A parse that fails counts only for a proven document.
TEST(ProjectXmlWellFormed, AParseBesideTheCheckCountsOnlyForAProvenDocument) {
    using IETool::XmlSourceText;
    struct Case {
        QByteArray bytes;
        bool parsed;
    };
    const Case cases[] = {
        {"<a><Name> x </Name><!-- c --><b><![CDATA[<&>]]></b></a>", true},
        {"\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?><a>x</a>", true},
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\xe9</a>", false},
        {QByteArray("\xFF\xFE<\0a\0/\0>\0", 10), false},
        {"<!DOCTYPE a><a/>", false},
        {"<a><b></a>", false},
        {"", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bytes.toStdString());
        const XmlSourceText alone = XmlSourceText::prepare(c.bytes);
        QByteArrayList seen;
        const XmlSourceText beside =
            XmlSourceText::prepare(c.bytes, [&seen](const QByteArray &markup) { seen.append(markup); });
        EXPECT_EQ(beside.bytes, alone.bytes);
        EXPECT_EQ(beside.encoding, alone.encoding);
        EXPECT_EQ(beside.failure, alone.failure);
        EXPECT_EQ(beside.parsed, c.parsed);
        if (beside.parsed) {
            EXPECT_EQ(seen, QByteArrayList{alone.bytes});
        }
        const auto failing = [](const QByteArray &) { throw std::length_error("too large"); };
        if (c.parsed) {
            EXPECT_THROW(XmlSourceText::prepare(c.bytes, failing), std::length_error);
        } else {
            const XmlSourceText after = XmlSourceText::prepare(c.bytes, failing);
            EXPECT_FALSE(after.parsed);
            EXPECT_EQ(after.bytes, alone.bytes);
            EXPECT_EQ(after.failure, alone.failure);
        }
    }
}

// A file is parsed where it is read when it is a plain UTF-8 document the parser proves; any other
// is left to be read again and prepared. What is parsed in place is what prepare's bytes parse to.
TEST(ProjectXmlWellFormed, APlainFileIsParsedWhereItIsRead) {
    using IETool::XmlSourceText;
    struct Case {
        QByteArray bytes;
        bool inPlace;
    };
    const Case cases[] = {
        {"<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<a><Name>x</Name><b k='v'>y &amp; z</b></a>\n", true},
        {"\xEF\xBB\xBF<a><b>\xc3\xa9</b></a>", true},
        {"<a><name>x</name><Name>y z</Name><names> v </names><b><name/></b></a>", true},
        {"<a><Name> x </Name></a>", false},                      // a name whose spaces are kept
        {"<a><b/><NAME>x\t</NAME></a>", false},
        {"<a><!-- c --><b/></a>", false},                        // a comment to drop
        {"<a><b>x</b></a><!-- c -->", false},
        {"<a><b><![CDATA[<&>]]></b></a>", false},                // a section to escape
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\xe9</a>", false},
        {QByteArray("\xFF\xFE<\0a\0/\0>\0", 10), false},
        {"<p:a xmlns:p='u'/>", false},                          // well-formed, but not proven here
        {"<a><b></a>", false},
        {"", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bytes.toStdString());
        QByteArray bytes = c.bytes;
        QBuffer device(&bytes);
        ASSERT_TRUE(device.open(QIODevice::ReadOnly));
        CXmlNode top("kept", "text");
        ASSERT_EQ(XmlSourceText::parseInPlace(device, top), c.inPlace);
        if (!c.inPlace) {
            EXPECT_STREQ(top.getName(), "xml");
            EXPECT_EQ(top.childCount(), 0u);
            continue;
        }
        const XmlSourceText prepared = XmlSourceText::prepare(c.bytes);
        ASSERT_EQ(prepared.failure, XmlSourceText::Failure::None);
        CXmlNode parsed;
        ASSERT_TRUE(parsed.setXml(prepared.bytes.constData(), unsigned(prepared.bytes.size())));
        EXPECT_EQ(written(top), written(parsed));
    }
}
