// The up-front well-formedness check judges every document as QXmlStreamReader judges it whole,
// while the reader only reads a copy with long runs of text shortened.

#include "pluginhost/XmlWellFormedCheck.h"

#include <QRandomGenerator>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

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
