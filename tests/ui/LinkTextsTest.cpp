// E-mail and web address patterns, document links and the hyperlink opener.

#include "tests/support/RecordingSinks.h"

#include "ui/HyperlinkOpener.h"
#include "ui/LinkTexts.h"

#include <gtest/gtest.h>

#include <QUrl>

namespace {

using kvt::test::MessageBoxRecorder;
using kvt::test::RecordingUrlOpener;

const QUuid gantt("{24fbfe93-5b07-4706-ab5b-ef7914b4ac1d}");

struct Verdict {
    const char *text;
    bool email;
    bool web;
};

// The verdicts of the original patterns (whole-text match, \w over Unicode word characters).
TEST(LinkTexts, AddressPatternVerdicts) {
    const Verdict cases[] = {
        {"john.doe@example.com", true, true},  // a user part before "@" is allowed in web addresses
        {"user+tag@mail.example.co", true, true},
        {"John.Doe@example.com", false, true},
        {"john@example.COM", false, false},
        {"a@b", false, false},
        {"x@[127.0.0.1]", false, false},
        {"www.example.com", false, true},
        {"http://www.example.com:8080/path/page.html", false, true},
        {"https://example.org/", false, true},
        {"ftp://files.example.net", false, true},
        {"telnet://host.example.de", false, true},
        {"news://news.example.info//", false, true},
        {"gopher://example.com", false, false},
        {"192.168.0.1:8080/", false, true},
        {"localhost", false, false},
        {"example.c", false, false},
        {"example.toolongtld", false, false},
        {"b\xc3\xbc" "cher.example.de", false, true},
        {"www.example.com:123456", false, false},
        {"see www.example.com", false, false},
        {"www.example.com\n", false, false},
        {"/home/user/plan.kvt", false, false},
        {"C:\\Plans\\plan.kvt", false, false},
        {"", false, false},
    };
    for (const Verdict &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(isEmailAddress(nullptr, text), c.email) << c.text;
        EXPECT_EQ(isWebAddress(text, nullptr), c.web) << c.text;
    }
}

TEST(LinkTexts, AddressUrls) {
    QUrl url;
    ASSERT_TRUE(isEmailAddress(&url, QStringLiteral("john.doe@example.com")));
    EXPECT_EQ(url.toString(), QStringLiteral("mailto:john.doe@example.com"));
    ASSERT_TRUE(isWebAddress(QStringLiteral("www.example.com/a"), &url));
    EXPECT_TRUE(url.scheme().isEmpty());  // no scheme is added here
    EXPECT_EQ(url.toString(), QStringLiteral("www.example.com/a"));
}

class ViewNames : public IViewNames {
public:
    QUuid viewIdByName(const QString &name) const override {
        return name == QStringLiteral("Gantt Chart") ? gantt : QUuid();
    }
    QString viewName(const QUuid &viewId) const override {
        return viewId == gantt ? QStringLiteral("Gantt Chart") : QString();
    }
};

struct ViewNamesInstalled {
    ViewNamesInstalled() { setViewNames(std::make_shared<ViewNames>()); }
    ~ViewNamesInstalled() { setViewNames(nullptr); }
};

TEST(LinkTexts, ParseDocumentLinks) {
    ViewNamesInstalled names;
    const QString id = gantt.toString();
    struct Case {
        QString text;
        bool ok;
        int number;
    } const cases[] = {
        {QLatin1Char('#') + id + QStringLiteral("!7"), true, 7},
        {QLatin1Char('#') + id + QStringLiteral("!x"), true, -1},
        {QLatin1Char('#') + id + QStringLiteral("!"), true, -1},
        {QLatin1Char('#') + id, true, -1},
        {QStringLiteral("##") + id + QStringLiteral("!3"), true, 3},
        {QStringLiteral("#") + id.toUpper(), true, -1},
        {QLatin1Char('#') + id + QStringLiteral("!1!2"), false, 0},
        {id + QStringLiteral("!7"), false, 0},
        {QStringLiteral("#Gantt Chart!12"), true, 12},
        {QStringLiteral("#gantt chart"), false, 0},
        {QStringLiteral("#"), false, 0},
        {QString(), false, 0},
    };
    for (const Case &c : cases) {
        QUuid viewId;
        int number = 99;
        EXPECT_EQ(parseDocumentLink(c.text, &viewId, &number), c.ok) << c.text.toStdString();
        if (c.ok) {
            EXPECT_EQ(viewId, gantt) << c.text.toStdString();
            EXPECT_EQ(number, c.number) << c.text.toStdString();
        }
    }
    EXPECT_TRUE(parseDocumentLink(QLatin1Char('#') + id, nullptr, nullptr));
}

TEST(LinkTexts, FormatDocumentLinks) {
    const int seven = 7, none = -1;
    EXPECT_EQ(formatDocumentLink(gantt, false, &seven), QStringLiteral("#{24fbfe93-5b07-4706-ab5b-ef7914b4ac1d}!7"));
    EXPECT_EQ(formatDocumentLink(gantt, false, &none), QStringLiteral("#{24fbfe93-5b07-4706-ab5b-ef7914b4ac1d}"));
    EXPECT_EQ(formatDocumentLink(gantt, false, nullptr), QStringLiteral("#{24fbfe93-5b07-4706-ab5b-ef7914b4ac1d}"));
    EXPECT_TRUE(formatDocumentLink(QUuid(), false, &seven).isNull());
    // By name: known only while the view names are registered.
    EXPECT_TRUE(formatDocumentLink(gantt, true, &seven).isEmpty());
    ViewNamesInstalled names;
    const QString byName = formatDocumentLink(gantt, true, &seven);
    EXPECT_EQ(byName, QStringLiteral("#Gantt Chart!7"));
    QUuid viewId;
    int number = 0;
    ASSERT_TRUE(parseDocumentLink(byName, &viewId, &number));
    EXPECT_EQ(viewId, gantt);
    EXPECT_EQ(number, 7);
    EXPECT_TRUE(formatDocumentLink(QUuid("{00000000-0000-0000-0000-000000000001}"), true, nullptr).isEmpty());
}

class HyperlinkOpener : public ::testing::Test {
protected:
    void SetUp() override { previous = setUrlOpener(opener); }
    void TearDown() override { setUrlOpener(previous); }
    std::shared_ptr<RecordingUrlOpener> opener = std::make_shared<RecordingUrlOpener>();
    std::shared_ptr<IUrlOpener> previous;
    MessageBoxRecorder boxes;
};

TEST_F(HyperlinkOpener, AddressesOpenWithoutQuestion) {
    EXPECT_TRUE(openHyperlink(QStringLiteral("john.doe@example.com")));
    EXPECT_TRUE(openHyperlink(QStringLiteral("www.example.com/plan")));
    EXPECT_TRUE(openHyperlink(QStringLiteral("https://example.org/")));
    ASSERT_EQ(opener->opened.size(), 3);
    EXPECT_EQ(opener->opened[0].scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(opener->opened[1], QUrl(QStringLiteral("http://www.example.com/plan")));
    EXPECT_EQ(opener->opened[2], QUrl(QStringLiteral("https://example.org/")));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(HyperlinkOpener, DocumentLinkGoesToTheHandler) {
    QUuid shownView;
    int shownNumber = 0;
    EXPECT_TRUE(openHyperlink(QLatin1Char('#') + gantt.toString() + QStringLiteral("!4"),
                              [&](const QUuid &view, int number) {
                                  shownView = view;
                                  shownNumber = number;
                                  return true;
                              }));
    EXPECT_EQ(shownView, gantt);
    EXPECT_EQ(shownNumber, 4);
    EXPECT_FALSE(openHyperlink(QLatin1Char('#') + gantt.toString()));  // nobody to show it
    EXPECT_TRUE(opener->opened.isEmpty());
}

TEST_F(HyperlinkOpener, FileOpensOnlyAfterConfirmationNamingIt) {
    const QString path = QStringLiteral("/tmp/run me.sh");
    boxes.sink->answer = QMessageBox::No;
    EXPECT_FALSE(openHyperlink(path));
    EXPECT_TRUE(opener->opened.isEmpty());
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].icon, QMessageBox::Question);
    EXPECT_TRUE(boxes.shown()[0].text.contains(path));
    EXPECT_EQ(boxes.shown()[0].defaultButton, QMessageBox::No);

    boxes.sink->answer = QMessageBox::Yes;
    EXPECT_TRUE(openHyperlink(path));
    ASSERT_EQ(opener->opened.size(), 1);
    EXPECT_EQ(opener->opened[0], QUrl::fromLocalFile(path));
    EXPECT_FALSE(openHyperlink(QString()));
}

}  // namespace
