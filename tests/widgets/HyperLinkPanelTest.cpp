// The hyperlink panel and dialog on a real document: the classification of link texts, the page
// each text opens, document links by view name normalised to braces, and the address lists of
// the document's used addresses.

#include "LiveDocumentFixture.h"
#include "WidgetShots.h"

#include "model/IResource.h"
#include "model/ITask.h"
#include "ui/LinkTexts.h"
#include "widgets/hyperlink/HyperLinkDlg.h"
#include "widgets/hyperlink/HyperLinkEditPanel.h"
#include "widgets/hyperlink/HyperLinkPlace.h"
#include "widgets/hyperlink/RecentlyUsedLinksModel.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCompleter>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace kvt::test;

namespace {

const QUuid GanttId("{24fbfe93-5b07-4706-ab5b-ef7914b4ac1d}");
const QUuid SheetId("{dee4c67b-8623-4e9f-9923-6d27a0422acf}");

// Two view kinds by name, as the views dispatcher would name them.
class TwoViewNames : public IViewNames {
public:
    QUuid viewIdByName(const QString &name) const override {
        return name == QLatin1String("Gantt Chart") ? GanttId : name == QLatin1String("Task Sheet") ? SheetId : QUuid();
    }
    QString viewName(const QUuid &id) const override {
        return id == GanttId ? QStringLiteral("Gantt Chart") : id == SheetId ? QStringLiteral("Task Sheet") : QString();
    }
    QList<QUuid> viewIds() const override { return {SheetId, GanttId}; }
};

class HyperLinkPanelTest : public ::testing::Test {
protected:
    void SetUp() override { setViewNames(std::make_shared<TwoViewNames>()); }
    void TearDown() override { setViewNames(nullptr); }

    template <class T>
    static T *child(QWidget *panel, const char *name) {
        T *widget = panel->findChild<T *>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    static int shownPage(QWidget *panel) { return child<QStackedWidget>(panel, "pages")->currentIndex(); }
    static bool checked(QWidget *panel, int place) {
        return child<QAbstractButton>(panel, qPrintable(QStringLiteral("placeButton%1").arg(place)))->isChecked();
    }

    LiveDocument doc;
};

TEST_F(HyperLinkPanelTest, LinkTextsAreClassifiedDocumentLinkFirst) {
    const struct {
        const char *text;
        EHyperLinkPlace place;
    } cases[] = {
        {"", ExistingFilePlace},
        {"#Gantt Chart!12", DocumentPlace},
        {"#{24fbfe93-5b07-4706-ab5b-ef7914b4ac1d}", DocumentPlace},
        {"#Unknown View", ExistingFilePlace},     // names no view: a file path
        {"#Gantt Chart!1!2", ExistingFilePlace},  // two "!" separators
        {"jane.roe@example.com", EmailPlace},
        {"Jane.Roe@example.com", WebPagePlace},   // upper case fails the e-mail pattern
        {"www.example.com", WebPagePlace},
        {"https://example.org/plan", WebPagePlace},
        {"/home/user/plan.kvt", ExistingFilePlace},
    };
    for (const auto &c : cases)
        EXPECT_EQ(classifyHyperLink(QString::fromUtf8(c.text)), c.place) << c.text;
}

TEST_F(HyperLinkPanelTest, EachTextOpensItsPage) {
    const struct {
        const char *text;
        int page;
    } cases[] = {{"", 0}, {"/tmp/plan.kvt", 0}, {"#Task Sheet", 1}, {"jane@example.com", 2}, {"www.example.com", 3}};
    for (const auto &c : cases) {
        CHyperLinkEditPanel panel(doc.document.get(), QString::fromUtf8(c.text));
        EXPECT_EQ(shownPage(&panel), c.page) << c.text;
        EXPECT_EQ(panel.currentPlace(), c.page) << c.text;
        EXPECT_TRUE(checked(&panel, c.page)) << c.text;
    }
    CHyperLinkEditPanel panel(doc.document.get(), QStringLiteral("www.example.com"));
    EXPECT_EQ(child<QLineEdit>(&panel, "webEdit")->text(), QStringLiteral("www.example.com"));
}

TEST_F(HyperLinkPanelTest, DocumentLinkByNameOpensItsViewAndComesBackWithBraces) {
    CHyperLinkDlg dialog(nullptr, doc.document.get(), QStringLiteral("#Gantt Chart!12"));
    CHyperLinkEditPanel *panel = dialog.panel();
    EXPECT_EQ(shownPage(panel), 1);
    EXPECT_EQ(child<QLineEdit>(panel, "numberEdit")->text(), QStringLiteral("12"));
    const QList<QListWidgetItem *> selected = child<QListWidget>(panel, "viewList")->selectedItems();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.first()->text(), QStringLiteral("Gantt Chart"));
    EXPECT_EQ(dialog.addressEdit()->text(), QStringLiteral("#Gantt Chart!12"));
    EXPECT_EQ(panel->normalizeDocumentLinkText(), QStringLiteral("#{24fbfe93-5b07-4706-ab5b-ef7914b4ac1d}!12"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Edit Hyperlink"));
    saveWidgetShot(dialog, "hyperlink-dialog-document-place");
}

TEST_F(HyperLinkPanelTest, ChoosingAViewAndNumberBuildsTheDisplayForm) {
    CHyperLinkDlg dialog(nullptr, doc.document.get(), QString());
    CHyperLinkEditPanel *panel = dialog.panel();
    EXPECT_EQ(shownPage(panel), 0);
    EXPECT_TRUE(checked(panel, 0));
    child<QAbstractButton>(panel, "placeButton1")->click();
    EXPECT_EQ(shownPage(panel), 1);
    EXPECT_TRUE(panel->hyperLink().isEmpty());  // a place button changes no text
    auto *views = child<QListWidget>(panel, "viewList");
    EXPECT_EQ(views->item(0)->text(), QStringLiteral("Gantt Chart"));  // sorted by name
    QTest::keyClicks(child<QLineEdit>(panel, "numberEdit"), QStringLiteral("7"));
    EXPECT_TRUE(panel->hyperLink().isEmpty());  // no view chosen yet
    views->item(1)->setSelected(true);
    EXPECT_EQ(dialog.addressEdit()->text(), QStringLiteral("#Task Sheet!7"));
    EXPECT_EQ(panel->normalizeDocumentLinkText(), QStringLiteral("#{dee4c67b-8623-4e9f-9923-6d27a0422acf}!7"));
}

TEST_F(HyperLinkPanelTest, TypingInTheAddressEditNeverSwitchesPages) {
    CHyperLinkDlg dialog(nullptr, doc.document.get(), QStringLiteral("www.example.com"));
    CHyperLinkEditPanel *panel = dialog.panel();
    QLineEdit *address = dialog.addressEdit();
    address->clear();
    QTest::keyClicks(address, QStringLiteral("/home/user/plan.kvt"));
    EXPECT_EQ(panel->currentPlace(), 3);
    EXPECT_EQ(panel->hyperLink(), QStringLiteral("/home/user/plan.kvt"));
    EXPECT_EQ(child<QLineEdit>(panel, "webEdit")->text(), QStringLiteral("www.example.com"));
    // A web address typed while page 3 is shown reaches the web edit.
    address->clear();
    QTest::keyClicks(address, QStringLiteral("www.example.org"));
    EXPECT_EQ(child<QLineEdit>(panel, "webEdit")->text(), QStringLiteral("www.example.org"));
}

TEST_F(HyperLinkPanelTest, UsedAddressesFillTheListsOnceAndComplete) {
    {
        CHyperLinkEditPanel panel(doc.document.get(), QStringLiteral("jane@example.com"));
        EXPECT_EQ(child<QListView>(&panel, "emailList")->model(), nullptr);
        EXPECT_EQ(child<QLineEdit>(&panel, "emailEdit")->completer(), nullptr);
    }
    doc.addTasks(2);
    doc.engine().editTaskHyperlink(doc.id(1), QStringLiteral("www.example.com"));
    doc.engine().editTaskHyperlink(doc.id(2), QStringLiteral("#Gantt Chart!1"));
    IResource *resource = doc.engine().addResource(1);
    doc.engine().editResourceEmail(resource->GetID(), QStringLiteral("bob@example.com"));
    doc.engine().editResourceEmail(doc.engine().addResource(2)->GetID(), QStringLiteral("amy@example.com"));
    LiveDocument::settle();

    CHyperLinkEditPanel panel(doc.document.get(), QStringLiteral("jane@example.com"));
    QAbstractItemModel *emails = child<QListView>(&panel, "emailList")->model();
    ASSERT_NE(emails, nullptr);
    ASSERT_EQ(emails->rowCount(), 2);
    EXPECT_EQ(emails->index(0, 0).data().toString(), QStringLiteral("amy@example.com"));
    EXPECT_NE(child<QLineEdit>(&panel, "emailEdit")->completer(), nullptr);
    QAbstractItemModel *webs = child<QListView>(&panel, "webList")->model();
    ASSERT_NE(webs, nullptr);
    EXPECT_EQ(webs->rowCount(), 3);  // e-mail addresses pass the web-address pattern too

    // Choosing a used address puts it into the edit and so into the text.
    auto *list = child<QListView>(&panel, "emailList");
    list->setCurrentIndex(emails->index(1, 0));
    EXPECT_EQ(panel.hyperLink(), QStringLiteral("bob@example.com"));

    CRecentlyUsedLinksModel *all = collectRecentLinks(doc.document.get(), 7, &panel);
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(all->rowCount(), 4);
    EXPECT_EQ(collectRecentLinks(nullptr, 7, &panel), nullptr);
    saveWidgetShot(panel, "hyperlink-panel-email-place");
}

}  // namespace
