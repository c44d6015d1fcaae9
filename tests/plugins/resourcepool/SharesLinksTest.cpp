// The links file: its exact layout, the reader's rules, escaping, the paths it accepts, and adds
// that keep links other tables wrote meanwhile.

#include "HomeFolder.h"
#include "TestSupport.h"

#include "plugins/resourcepool/LinksXml.h"
#include "plugins/resourcepool/SharesLinks.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using kvt::test::readFile;
using kvt::test::writeFile;

// Only composes a path and creates nothing, so a test that needs the pool file on disk must write
// it itself. The folder is looked up at each call, so the test's CHomeFolder has to exist first
// for the path to lie under its home.
QString pool(const QString &name) { return sharedResourcesFolder() + QLatin1Char('/') + name; }

// Puts raw bytes in place of the links file, bypassing the writer, so a test can present content
// that add() would refuse. A failed ASSERT here leaves only this helper; the calling test carries
// on.
void writeLinks(const QByteArray &bytes) {
    ASSERT_TRUE(QDir().mkpath(sharedResourcesFolder()));
    ASSERT_TRUE(writeFile(sharesLinksFile(), bytes));
}

TEST(SharesLinksTest, FolderAndPoolNames) {
    CHomeFolder home;
    EXPECT_EQ(sharedResourcesFolder(), home.path() + QStringLiteral("/Kavetra/SharedResources"));
    EXPECT_EQ(sharesLinksFile(), home.path() + QStringLiteral("/Kavetra/SharedResources/shares.links"));
    // The name is a bare file name: braces around 32 lower-case hex digits in groups of
    // 8-4-4-4-12, 38 characters in all. Upper-case digits would fail the match.
    const QString name = newPoolFileName();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\{[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\}$"))
                    .match(name)
                    .hasMatch())
        << name.toStdString();
    EXPECT_NE(name, newPoolFileName());
}

TEST(SharesLinksTest, FileIsWrittenByteForByteAndReadBack) {
    CHomeFolder home;
    CSharesLinks links;
    // Zeta goes in before Alpha although the file must list Alpha first: groups follow the order
    // of the names, not the order of the adds.
    ASSERT_TRUE(links.add(QStringLiteral("Zeta"), pool(QStringLiteral("{b}"))));
    ASSERT_TRUE(links.add(QStringLiteral("Alpha & <Co>"), pool(QStringLiteral("{a}"))));
    ASSERT_TRUE(links.add(QStringLiteral("Zeta"), pool(QStringLiteral("{c}"))));  // replaces, one group
    const QByteArray folder = sharedResourcesFolder().toUtf8();
    // Spelled out in full because indentation, line ends and escaping are all part of the format.
    // Zeta appears once, with {c}, since the second add under that name replaced {b}.
    const QByteArray expected = "<xml encoding=\"UTF-8\" version=\"1.0\">\n"
                                " <group>\n"
                                "  <link>Alpha &amp; &lt;Co&gt;</link>\n"
                                "  <shares>" + folder + "/{a}</shares>\n"
                                " </group>\n"
                                " <group>\n"
                                "  <link>Zeta</link>\n"
                                "  <shares>" + folder + "/{c}</shares>\n"
                                " </group>\n"
                                "</xml>\n";
    EXPECT_EQ(readFile(sharesLinksFile()), expected);

    CSharesLinks again;
    // The list starts with an entry of its own to show that list() appends to what the caller
    // passes and does not clear it.
    QStringList names{QStringLiteral("first")};
    EXPECT_TRUE(again.list(names));
    EXPECT_EQ(names, (QStringList{QStringLiteral("first"), QStringLiteral("Alpha & <Co>"), QStringLiteral("Zeta")}));
    EXPECT_EQ(again.poolOf(QStringLiteral("Alpha & <Co>")), pool(QStringLiteral("{a}")));
    EXPECT_TRUE(again.isShared(QStringLiteral("Zeta")));
    // Names are compared with case, so "zeta" does not find "Zeta".
    EXPECT_FALSE(again.isShared(QStringLiteral("zeta")));
}

TEST(SharesLinksTest, EmptyNameIsWrittenAsEmptyElement) {
    // Calls the writer directly, without a table or a file. An empty name must come out as the
    // short form <link/>, not as an opening and closing pair.
    QMap<QString, QString> links{{QString(), QStringLiteral("/p")}};
    EXPECT_EQ(sharing::writeLinksXml(links),
              QByteArray("<xml encoding=\"UTF-8\" version=\"1.0\">\n <group>\n  <link/>\n  <shares>/p</shares>\n </group>\n</xml>\n"));
}

TEST(SharesLinksTest, ReaderRules) {
    using Links = QMap<QString, QString>;
    // Far longer than any other name here, to show that the reader cuts neither a long text nor a
    // long line.
    const QByteArray longName(5000, 'n');
    // Each row is a whole file text with the map it must give. For "missing children", the group
    // without a link is stored under the empty name with /a, and the one without shares gives M an
    // empty path; neither is dropped. An entity outside the five, &unknown;, stays as literal
    // text. In the row with another root, the quoted ">" in the attribute must not end the tag. In
    // the damaged row, N is complete and kept while the cut-off M is left out.
    const struct {
        const char *what;
        QByteArray text;
        Links expected;
    } cases[] = {
        {"trimmed", "<xml>\n <group>\n  <link> \t Name \r\n</link>\n  <shares>\n/p\t</shares>\n </group>\n</xml>\n",
         Links{{QStringLiteral("Name"), QStringLiteral("/p")}}},
        {"names in other case", "<XML><Group><LINK>N</LINK><Shares>/p</Shares></Group></XML>",
         Links{{QStringLiteral("N"), QStringLiteral("/p")}}},
        {"later group wins", "<xml><group><link>N</link><shares>/a</shares></group><group><link>N</link><shares>/b</shares></group></xml>",
         Links{{QStringLiteral("N"), QStringLiteral("/b")}}},
        {"missing children", "<xml><group><shares>/a</shares></group><group><link>M</link></group></xml>",
         Links{{QString(), QStringLiteral("/a")}, {QStringLiteral("M"), QString()}}},
        {"five entities", "<xml><group><link>&amp;&lt;&gt;&quot;&apos;&unknown;</link><shares>/a&amp;b</shares></group></xml>",
         Links{{QStringLiteral("&<>\"'&unknown;"), QStringLiteral("/a&b")}}},
        {"other children ignored", "<xml><other><link>X</link></other><group><link>N</link><shares>/a</shares><x>y</x></group></xml>",
         Links{{QStringLiteral("N"), QStringLiteral("/a")}}},
        {"declaration and root name not checked", "<?xml version=\"1.0\"?><root a=\">\"><group><link>N</link><shares>/a</shares></group></root>",
         Links{{QStringLiteral("N"), QStringLiteral("/a")}}},
        {"damaged: groups before the damage", "<xml><group><link>N</link><shares>/a</shares></group><group><link>M</li",
         Links{{QStringLiteral("N"), QStringLiteral("/a")}}},
        {"no element", "just text", Links{}},
        {"utf-8", "<xml><group><link>\xc3\xa9t\xc3\xa9</link><shares>/a</shares></group></xml>",
         Links{{QStringLiteral("\u00e9t\u00e9"), QStringLiteral("/a")}}},
        {"long line", "<xml><group><link>" + longName + "</link><shares>/a</shares></group></xml>",
         Links{{QString::fromLatin1(longName), QStringLiteral("/a")}}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(sharing::readLinksXml(c.text), c.expected) << c.what;
}

TEST(SharesLinksTest, PathsOutsideTheFolderAreNotTaken) {
    CHomeFolder home;
    const QByteArray inside = pool(QStringLiteral("{a}")).toUtf8();
    // Five groups, of which only "in" may survive. The "up" path begins with the folder's own text
    // and leaves it through "..", so comparing the start of the path would not be enough. The
    // "links" entry lies inside the folder but names the links file itself, which must not pass as
    // a pool.
    writeLinks("<xml>"
               "<group><link>in</link><shares>" + inside + "</shares></group>"
               "<group><link>up</link><shares>" + sharedResourcesFolder().toUtf8() + "/../victim</shares></group>"
               "<group><link>abs</link><shares>/etc/passwd</shares></group>"
               "<group><link>links</link><shares>" + sharesLinksFile().toUtf8() + "</shares></group>"
               "<group><link>relative</link><shares>victim</shares></group>"
               "</xml>");
    CSharesLinks links;
    QStringList names;
    // True although four of the five groups are dropped: refused paths do not make the reading
    // count as failed.
    EXPECT_TRUE(links.list(names));
    EXPECT_EQ(names, QStringList{QStringLiteral("in")});
    EXPECT_TRUE(links.poolOf(QStringLiteral("abs")).isEmpty());
    // add() holds to the same path rule as the reader, and a refused add leaves no link behind in
    // the table.
    EXPECT_FALSE(links.add(QStringLiteral("x"), home.file(QStringLiteral("victim"))));
    EXPECT_FALSE(links.isShared(QStringLiteral("x")));
}

TEST(SharesLinksTest, MissingFileMeansNoLinks) {
    CHomeFolder home;
    CSharesLinks links;
    // A missing file makes load() and list() answer false, while the lookups simply find nothing.
    // It does not stop a later add().
    EXPECT_FALSE(links.load());
    EXPECT_FALSE(links.isShared(QStringLiteral("a")));
    EXPECT_TRUE(links.poolOf(QStringLiteral("a")).isEmpty());
    QStringList names;
    EXPECT_FALSE(links.list(names));
    EXPECT_TRUE(links.add(QStringLiteral("a"), pool(QStringLiteral("{a}"))));  // creates folder and file
    EXPECT_TRUE(QFile::exists(sharesLinksFile()));
}

TEST(SharesLinksTest, AddKeepsLinksAnotherTableWroteMeanwhile) {
    CHomeFolder home;
    CSharesLinks first;
    CSharesLinks second;
    ASSERT_TRUE(first.add(QStringLiteral("a"), pool(QStringLiteral("{a}"))));
    EXPECT_TRUE(second.isShared(QStringLiteral("a")));  // second has read the file now
    // From here the second table's copy is out of date: it has seen "a" but not "b". If its add()
    // wrote that copy plus "c", "b" would vanish from the file, so add() has to take in the file's
    // present content first.
    ASSERT_TRUE(first.add(QStringLiteral("b"), pool(QStringLiteral("{b}"))));
    ASSERT_TRUE(second.add(QStringLiteral("c"), pool(QStringLiteral("{c}"))));
    CSharesLinks fresh;
    QStringList names;
    fresh.list(names);
    EXPECT_EQ(names, (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
}

// Run by ProcessesAddingAtOnceKeepEveryLink in a child process: adds the link named by the
// environment.
TEST(SharesLinksChild, DISABLED_AddOneLink) {
    const QString name = qEnvironmentVariable("KVT_TEST_LINK_NAME");
    // Must stay a fatal check placed before the add: a run of the disabled tests without the
    // variable then stops here and writes no link into the user's real folder.
    ASSERT_FALSE(name.isEmpty());
    CSharesLinks links;
    EXPECT_TRUE(links.add(name, pool(QLatin1Char('{') + name + QLatin1Char('}'))));
}

TEST(SharesLinksTest, ProcessesAddingAtOnceKeepEveryLink) {
    CHomeFolder home;
    ASSERT_TRUE(QDir().mkpath(sharedResourcesFolder()));
    std::vector<std::unique_ptr<QProcess>> children;
    QStringList expected;
    // The names run from link0 to link5, so their sorted order equals the order of creation, which
    // the final comparison relies on. With more than ten, link10 would sort before link2 and the
    // lists would differ.
    for (int i = 0; i < 6; ++i) {
        const QString name = QStringLiteral("link%1").arg(i);
        expected << name;
        auto child = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Points the child at this test's home, so that all six processes write the same links
        // file.
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("KVT_TEST_LINK_NAME"), name);
        child->setProcessEnvironment(environment);
        // Starts this same test program again, limited to the one disabled test. start() does not
        // wait for the child to end, so the children can overlap; waiting inside this loop would
        // run them one by one.
        child->start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--gtest_also_run_disabled_tests"),
                      QStringLiteral("--gtest_filter=SharesLinksChild.DISABLED_AddOneLink")});
        children.push_back(std::move(child));
    }
    for (auto &child : children) {
        // Waiting comes first because the exit code means something only once the process has
        // ended. A child whose add failed ends with a non-zero code, and its output is then shown.
        ASSERT_TRUE(child->waitForFinished(60000));
        EXPECT_EQ(child->exitCode(), 0) << child->readAll().toStdString();
    }
    CSharesLinks links;
    QStringList names;
    links.list(names);
    EXPECT_EQ(names, expected);
}

TEST(SharesLinksTest, FailedWriteAnswersFalseAndKeepsTheFile) {
    CHomeFolder home;
    CSharesLinks links;
    ASSERT_TRUE(links.add(QStringLiteral("a"), pool(QStringLiteral("{a}"))));
    const QByteArray before = readFile(sharesLinksFile());
    // A folder standing at the links file's path makes the write fail.
    ASSERT_TRUE(QFile::rename(sharesLinksFile(), sharesLinksFile() + QStringLiteral(".keep")));
    ASSERT_TRUE(QDir().mkpath(sharesLinksFile()));
    EXPECT_FALSE(links.add(QStringLiteral("b"), pool(QStringLiteral("{b}"))));
    // The folder has to go before the file is moved back, since QFile::rename does not overwrite
    // an existing target.
    ASSERT_TRUE(QDir(sharesLinksFile()).removeRecursively());
    ASSERT_TRUE(QFile::rename(sharesLinksFile() + QStringLiteral(".keep"), sharesLinksFile()));
    EXPECT_EQ(readFile(sharesLinksFile()), before);
    // The failed add must not linger: the table may not answer for a link that never reached the
    // file.
    EXPECT_FALSE(links.isShared(QStringLiteral("b")));

    // The shared-resources folder cannot be made: a file stands where it should be.
    CHomeFolder other;
    ASSERT_TRUE(QDir().mkpath(other.file(QStringLiteral("Kavetra"))));
    ASSERT_TRUE(writeFile(sharedResourcesFolder(), "x"));
    CSharesLinks blocked;
    EXPECT_FALSE(blocked.add(QStringLiteral("a"), pool(QStringLiteral("{a}"))));
    EXPECT_EQ(readFile(sharedResourcesFolder()), QByteArray("x"));
}

TEST(SharesLinksTest, RemoveDeletesThePoolOnlyWithItsLastName) {
    CHomeFolder home;
    CSharesLinks links;
    const QString shared = pool(QStringLiteral("{s}"));
    ASSERT_TRUE(links.add(QStringLiteral("a"), shared));
    ASSERT_TRUE(links.add(QStringLiteral("b"), shared));
    // Written only after both adds, which shows that add() does not need the pool file to exist.
    ASSERT_TRUE(writeFile(shared, "pool"));
    links.remove(QStringLiteral("a"));
    EXPECT_TRUE(QFile::exists(shared));
    // Removing an unknown name is harmless and must not disturb "b", the one name still holding
    // the pool.
    links.remove(QStringLiteral("nobody"));
    links.remove(QStringLiteral("b"));
    EXPECT_FALSE(QFile::exists(shared));
}

TEST(SharesLinksTest, SaveOfAnEmptyTableDeletesTheFile) {
    CHomeFolder home;
    CSharesLinks links;
    ASSERT_TRUE(links.add(QStringLiteral("a"), pool(QStringLiteral("{a}"))));
    CSharesLinks empty;
    // Unlike add(), save() does not merge with the file: the link "a" stored there is lost, and
    // the result is no file at all rather than one without groups.
    EXPECT_TRUE(empty.save());
    EXPECT_FALSE(QFile::exists(sharesLinksFile()));
}

}  // namespace
