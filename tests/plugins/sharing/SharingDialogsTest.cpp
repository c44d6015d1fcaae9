// The sharing plug-in's dialogs offscreen over a fake client: the login dialog's enable rules,
// failures and remembered credentials (a fake keyring), the Open Projects trees, revisions and
// downloads, the publish dialog's contacts and outcomes.

#include "plugins/sharing/QLoginDialog.h"
#include "plugins/sharing/QOptionsDlg.h"
#include "plugins/sharing/QPublishDlg.h"
#include "plugins/sharing/QSelectProjectDlg.h"
#include "plugins/sharing/ShareServices.h"
#include "plugins/sharing/ShareWorker.h"
#include "tests/plugins/sharing/ShellTestSupport.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace kvt::sharing::test {
namespace {

// Looks a widget up by type and object name, so renaming a widget in a form breaks the tests here.
// The check is an EXPECT because an ASSERT cannot be used in a function that returns a value; a
// missing widget is reported by name before the caller uses the null pointer.
template <class T>
T *child(QWidget *dialog, const char *name)
{
    T *found = dialog->findChild<T *>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

class SharingDialogsTest : public ::testing::Test {
protected:
    SharingDialogsTest()
    {
        // The remembered login lives in real settings, so traces of an earlier test or run are
        // removed before a dialog can read them.
        QSettings settings(QStringLiteral("Quorvel"), QStringLiteral("Kavetra"));
        settings.remove(QStringLiteral("LoginSave"));
        settings.remove(QStringLiteral("PassSave"));
        // The fakes are installed globally and must be in place before a dialog is constructed, as
        // the dialogs are not handed a client.
        setServiceClient(client);
        setCredentialStore(keyring);
        client->answers.projects = {ProjectRecord(QStringLiteral("p1"), QStringLiteral("Bridge"), 1000, 2000),
                                    ProjectRecord(QStringLiteral("p2"), QStringLiteral("Tunnel"), 3000, 4000)};
        // Revisions are listed under the project's identifier, while documents are found under
        // either a project's or a revision's identifier. The differing texts let a test tell which
        // of the two was downloaded.
        client->answers.history[QStringLiteral("p1")] = {
            ProjectHistoryRecord(QStringLiteral("r1"), QStringLiteral("Bridge v1"), 1000, 1100),
            ProjectHistoryRecord(QStringLiteral("r2"), QStringLiteral("Bridge v2"), 1200, 1300)};
        client->answers.documents[QStringLiteral("p1")] = "latest bridge";
        client->answers.documents[QStringLiteral("r1")] = "first bridge";
    }
    ~SharingDialogsTest() override
    {
        // The workers come first: one still running could otherwise reach for the client while it
        // is being taken away.
        ShareWorker::finishAll();
        setServiceClient(nullptr);
        setCredentialStore(nullptr);
    }

    // A new object for every use, so a check reads the current values; returning it works without
    // a copy, which QSettings does not allow.
    static QSettings settings() { return QSettings(QStringLiteral("Quorvel"), QStringLiteral("Kavetra")); }
    // Runs the event loop until the condition holds, for at most five seconds, and returns false
    // after that. Results of the dialogs' background work arrive through this loop, so a plain
    // sleep would never see them.
    static bool settle(const std::function<bool()> &condition) { return QTest::qWaitFor(condition, 5000); }

    std::shared_ptr<FakeServiceClient> client = std::make_shared<FakeServiceClient>();
    std::shared_ptr<FakeKeyring> keyring = std::make_shared<FakeKeyring>();
};

TEST_F(SharingDialogsTest, LoginNeedsBothFieldsAndHidesThePassword)
{
    QLoginDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Login to Google Apps"));
    EXPECT_EQ(dialog.objectName(), QStringLiteral("QLoginDialogClass"));
    // Equal minimum and maximum sizes are what keeps the window from being resized.
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize()) << "fixed size";
    auto *user = child<QLineEdit>(&dialog, "editUser");
    auto *pass = child<QLineEdit>(&dialog, "editPass");
    auto *ok = child<QPushButton>(&dialog, "buttonOk");
    EXPECT_EQ(pass->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(user->text().isEmpty());
    EXPECT_FALSE(child<QCheckBox>(&dialog, "checkRemember")->isChecked());
    EXPECT_FALSE(ok->isEnabled());
    // A name alone is not enough. The button follows both fields on every change, so emptying the
    // name at the end disables it again.
    QTest::keyClicks(user, QStringLiteral("ann"));
    EXPECT_FALSE(ok->isEnabled());
    QTest::keyClicks(pass, QStringLiteral("x"));
    EXPECT_TRUE(ok->isEnabled());
    user->clear();
    EXPECT_FALSE(ok->isEnabled());
}

TEST_F(SharingDialogsTest, AFailedLoginStaysOpenAndTheNextAttemptAccepts)
{
    // The fake reports this text as the failure of a login.
    client->answers.loginError = QStringLiteral("Invalid user name or password specified");
    QLoginDialog dialog;
    dialog.show();
    QTest::keyClicks(child<QLineEdit>(&dialog, "editUser"), QStringLiteral("ann"));
    QTest::keyClicks(child<QLineEdit>(&dialog, "editPass"), QStringLiteral("wrong"));
    QStringList boxes;
    ModalScript script;
    // Prepared before the click, because a message box runs its own event loop and the test could
    // not answer it from the lines that follow. The script waits for the box, notes its text and
    // closes it.
    script.then(modalIs<QMessageBox>(), answerBox(boxes));
    QTest::mouseClick(child<QPushButton>(&dialog, "buttonOk"), Qt::LeftButton);
    // The click returns while the login is still under way, which is the moment to see the dialog
    // locked.
    EXPECT_FALSE(child<QPushButton>(&dialog, "buttonCancel")->isEnabled()) << "busy while logging in";
    ASSERT_TRUE(settle([&] { return script.finished(); }));
    EXPECT_EQ(boxes, QStringList{QStringLiteral("Invalid user name or password specified")});
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(child<QPushButton>(&dialog, "buttonCancel")->isEnabled());
    EXPECT_FALSE(settings().contains(QStringLiteral("LoginSave"))) << "nothing stored after a failure";

    auto *pass = child<QLineEdit>(&dialog, "editPass");
    // Just the password is typed again: the failed attempt has left the name in its field.
    pass->clear();
    QTest::keyClicks(pass, QStringLiteral("secret"));
    QTest::mouseClick(child<QPushButton>(&dialog, "buttonOk"), Qt::LeftButton);
    // The dialog closing itself marks the success; no message box is expected here.
    ASSERT_TRUE(settle([&] { return !dialog.isVisible(); }));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Contacts are fetched once, after the login that succeeded. The failed attempt is not
    // followed by a fetch.
    EXPECT_EQ(client->calls(), (QStringList{QStringLiteral("login ann"), QStringLiteral("login ann"),
                                            QStringLiteral("getContacts")}));
}

TEST_F(SharingDialogsTest, ALoginWithoutAReasonStaysOpenWithAMessage)
{
    // Here login() returns false without throwing, so there is no reason to pass on and the dialog
    // has to supply a message of its own. The test counts the box and leaves its wording open.
    client->answers.loginFalse = true;
    QLoginDialog dialog;
    dialog.show();
    QTest::keyClicks(child<QLineEdit>(&dialog, "editUser"), QStringLiteral("ann"));
    QTest::keyClicks(child<QLineEdit>(&dialog, "editPass"), QStringLiteral("secret"));
    QStringList boxes;
    ModalScript script;
    script.then(modalIs<QMessageBox>(), answerBox(boxes));
    QTest::mouseClick(child<QPushButton>(&dialog, "buttonOk"), Qt::LeftButton);
    ASSERT_TRUE(settle([&] { return script.finished(); }));
    EXPECT_EQ(boxes.size(), 1);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(client->calls(), QStringList{QStringLiteral("login ann")}) << "no contacts without a session";
}

TEST_F(SharingDialogsTest, RememberMeKeepsTheNameInSettingsAndThePasswordInTheKeyring)
{
    {
        QLoginDialog dialog;
        dialog.show();
        QTest::keyClicks(child<QLineEdit>(&dialog, "editUser"), QStringLiteral("ann"));
        QTest::keyClicks(child<QLineEdit>(&dialog, "editPass"), QStringLiteral("secret"));
        // The box is ticked before the login because name and password are stored when the login
        // succeeds.
        child<QCheckBox>(&dialog, "checkRemember")->setChecked(true);
        QTest::mouseClick(child<QPushButton>(&dialog, "buttonOk"), Qt::LeftButton);
        ASSERT_TRUE(settle([&] { return !dialog.isVisible(); }));
    }
    // The two halves are kept apart: the name in the settings, the password in the keyring under
    // that name, and no password in the settings.
    EXPECT_EQ(settings().value(QStringLiteral("LoginSave")).toString(), QStringLiteral("ann"));
    EXPECT_FALSE(settings().contains(QStringLiteral("PassSave")));
    EXPECT_EQ(keyring->passwords.value(QStringLiteral("ann")), QStringLiteral("secret"));
    {
        // The fields are filled by the constructor, before the dialog is shown, and that is enough
        // to enable the button.
        QLoginDialog dialog;  // the next dialog is filled in and remembers
        EXPECT_EQ(child<QLineEdit>(&dialog, "editUser")->text(), QStringLiteral("ann"));
        EXPECT_EQ(child<QLineEdit>(&dialog, "editPass")->text(), QStringLiteral("secret"));
        EXPECT_TRUE(child<QCheckBox>(&dialog, "checkRemember")->isChecked());
        EXPECT_TRUE(child<QPushButton>(&dialog, "buttonOk")->isEnabled());
        dialog.show();
        // Logging in with the box cleared forgets what was stored, in the settings as well as in
        // the keyring.
        child<QCheckBox>(&dialog, "checkRemember")->setChecked(false);
        QTest::mouseClick(child<QPushButton>(&dialog, "buttonOk"), Qt::LeftButton);
        ASSERT_TRUE(settle([&] { return !dialog.isVisible(); }));
    }
    // Holds for a removed entry and for an empty one alike, since a null and an empty QString
    // compare equal.
    EXPECT_EQ(settings().value(QStringLiteral("LoginSave")).toString(), QString());
    EXPECT_TRUE(keyring->passwords.isEmpty());
    QLoginDialog empty;
    EXPECT_TRUE(child<QLineEdit>(&empty, "editUser")->text().isEmpty());
    EXPECT_TRUE(child<QLineEdit>(&empty, "editPass")->text().isEmpty());
}

TEST_F(SharingDialogsTest, AnOldClearPasswordMovesToTheKeyringOrIsDropped)
{
    // The two rounds differ in whether the keyring can be used. Both start from the same old
    // state, so everything the previous round changed is set again.
    for (const bool available : {true, false}) {
        SCOPED_TRACE(available ? "keyring" : "no keyring");
        keyring->available = available;
        keyring->passwords.clear();
        settings().setValue(QStringLiteral("LoginSave"), QStringLiteral("ann"));
        settings().setValue(QStringLiteral("PassSave"), QStringLiteral("old"));
        {
            QLoginDialog dialog;
            // The old password is offered this one time even without a keyring, so the user is not
            // stopped at once.
            EXPECT_EQ(child<QLineEdit>(&dialog, "editPass")->text(), QStringLiteral("old"));
        }
        // Opening the dialog is enough to take the clear password out of the settings. No login is
        // needed for that, and a missing keyring does not keep it there.
        EXPECT_FALSE(settings().contains(QStringLiteral("PassSave")));
        EXPECT_EQ(keyring->passwords.value(QStringLiteral("ann")), available ? QStringLiteral("old") : QString());
        // The second dialog shows what was really kept. Without a keyring the name is still filled
        // in, but the password is empty, the box is clear and the button stays disabled.
        QLoginDialog next;
        EXPECT_EQ(child<QLineEdit>(&next, "editUser")->text(), QStringLiteral("ann"));
        EXPECT_EQ(child<QLineEdit>(&next, "editPass")->text(), available ? QStringLiteral("old") : QString());
        EXPECT_EQ(child<QCheckBox>(&next, "checkRemember")->isChecked(), available);
        EXPECT_EQ(child<QPushButton>(&next, "buttonOk")->isEnabled(), available);
    }
}

// The location tree as lines of indented texts.
QStringList treeLines(QTreeWidget *tree)
{
    QStringList lines;
    // A std::function because the lambda calls itself, which it does through the captured
    // reference. Every level adds two spaces, so a project, three levels below the account, is
    // indented by six.
    std::function<void(QTreeWidgetItem *, int)> walk = [&](QTreeWidgetItem *item, int depth) {
        lines << QString(depth * 2, QLatin1Char(' ')) + item->text(0);
        for (int i = 0; i < item->childCount(); ++i)
            walk(item->child(i), depth + 1);
    };
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        walk(tree->topLevelItem(i), 0);
    return lines;
}

QStringList rows(QTreeWidget *tree)
{
    // The first column of the top-level rows, which is enough for the flat list of projects or
    // revisions.
    QStringList lines;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        lines << tree->topLevelItem(i)->text(0);
    return lines;
}

QTreeWidgetItem *projectNode(QTreeWidget *tree, int index)
{
    // The path runs from the account through the service and its folder to the project, numbered
    // as in the client's list. The tree must have been filled before, since a missing level would
    // be a null pointer.
    return tree->topLevelItem(0)->child(0)->child(0)->child(index);
}

TEST_F(SharingDialogsTest, OpenProjectsShowsTheAccountTreeAndRevisionsOnlyWithTheBox)
{
    // The root of the tree is the account's name, which the client has only after a login.
    client->login(QStringLiteral("ann"), QStringLiteral("secret"));
    QSelectProjectDlg dialog;
    dialog.show();
    auto *locations = child<QTreeWidget>(&dialog, "treeProjectLocation");
    auto *list = child<QTreeWidget>(&dialog, "treeProjects");
    auto *all = child<QCheckBox>(&dialog, "checkAllVersions");
    auto *open = child<QPushButton>(&dialog, "buttonOk");
    // Read before the event loop runs again, so the fetch that the dialog started by itself cannot
    // have replaced the text yet.
    EXPECT_EQ(child<QLabel>(&dialog, "labelProgress")->text(),
              QStringLiteral("Reading projects from server, please wait..."));
    // The tree is locked while the list is being fetched, so its being enabled marks the end of
    // the fetch.
    ASSERT_TRUE(settle([&] { return locations->isEnabled(); }));
    EXPECT_EQ(treeLines(locations), (QStringList{QStringLiteral("ann@example.org"), QStringLiteral("  Google Docs"),
                                                 QStringLiteral("    My Projects"), QStringLiteral("      Bridge"),
                                                 QStringLiteral("      Tunnel")}));
    EXPECT_TRUE(list->topLevelItemCount() == 0);
    EXPECT_FALSE(all->isEnabled());
    EXPECT_EQ(list->headerItem()->text(2), QStringLiteral("Last Update"));

    // The levels above a project can be selected too, but they have no revisions to show and
    // nothing to download.
    locations->topLevelItem(0)->child(0)->setSelected(true);  // "Google Docs": no project
    EXPECT_FALSE(all->isEnabled());
    QTest::mouseClick(open, Qt::LeftButton);  // enabled since the list came, and does nothing
    // A download would have locked the tree, so this shows that the click started none.
    EXPECT_TRUE(locations->isEnabled());
    // Cleared first, so that the project is the one selected node.
    locations->clearSelection();
    projectNode(locations, 0)->setSelected(true);
    EXPECT_EQ(rows(list), QStringList{QStringLiteral("Bridge")});
    EXPECT_TRUE(all->isEnabled());

    // The first tick needs the service, so the rows appear later and have to be waited for.
    all->setChecked(true);  // fetches the revisions once
    ASSERT_TRUE(settle([&] { return list->topLevelItemCount() == 2; }));
    EXPECT_EQ(rows(list), (QStringList{QStringLiteral("Bridge v1"), QStringLiteral("Bridge v2")}));
    all->setChecked(false);
    EXPECT_EQ(rows(list), QStringList{QStringLiteral("Bridge")});
    // No waiting this time: the revisions are already in the record, so the rows change within the
    // call. The count below confirms the single fetch.
    all->setChecked(true);
    EXPECT_EQ(rows(list), (QStringList{QStringLiteral("Bridge v1"), QStringLiteral("Bridge v2")}));
    EXPECT_EQ(client->calls().count(QStringLiteral("getProjectHistory p1")), 1);

    // The first revision, downloaded.
    list->topLevelItem(0)->setSelected(true);
    EXPECT_TRUE(open->isEnabled());
    QTest::mouseClick(open, Qt::LeftButton);
    ASSERT_TRUE(settle([&] { return !dialog.isVisible(); }));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_TRUE(dialog.selectedProject());
    // "first bridge" is stored under r1, while the project itself would have given "latest
    // bridge", so the selected revision decided what was fetched.
    EXPECT_EQ(dialog.selectedProject()->data(), QByteArray("first bridge"));
    EXPECT_TRUE(client->calls().contains(QStringLiteral("getProjectHistoryData r1")));
}

TEST_F(SharingDialogsTest, AFailedDownloadSaysSoAndTheNextOneAccepts)
{
    // A list with one entry: the first download fails with it and the next one finds no error
    // left.
    client->answers.downloadErrors = {QStringLiteral("You have no permissions to open this project")};
    QSelectProjectDlg dialog;
    dialog.show();
    auto *locations = child<QTreeWidget>(&dialog, "treeProjectLocation");
    ASSERT_TRUE(settle([&] { return locations->isEnabled(); }));
    child<QCheckBox>(&dialog, "checkAllVersions");
    // No row of the right-hand list is selected. A project chosen in the tree is enough to open
    // its latest state.
    projectNode(locations, 0)->setSelected(true);
    QStringList boxes;
    ModalScript script;
    script.then(modalIs<QMessageBox>(), answerBox(boxes));
    QTest::mouseClick(child<QPushButton>(&dialog, "buttonOk"), Qt::LeftButton);
    ASSERT_TRUE(settle([&] { return script.finished(); }));
    EXPECT_EQ(boxes, QStringList{QStringLiteral("You have no permissions to open this project")});
    EXPECT_TRUE(dialog.isVisible());
    // After the failure the dialog is unlocked again with its selection kept, so the same button
    // can be pressed once more.
    EXPECT_TRUE(locations->isEnabled());
    QTest::mouseClick(child<QPushButton>(&dialog, "buttonOk"), Qt::LeftButton);
    ASSERT_TRUE(settle([&] { return !dialog.isVisible(); }));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The project's own document, as no revision was chosen.
    EXPECT_EQ(dialog.selectedProject()->data(), QByteArray("latest bridge"));
}

TEST_F(SharingDialogsTest, FailedListAndHistoryFetchesSaySoAndAreNotRepeated)
{
    {
        // A failed list is reported in the dialog's label instead of a message box, so no script
        // is needed here.
        client->answers.listError = QStringLiteral("No Internet connection detected.");
        QSelectProjectDlg dialog;
        auto *label = child<QLabel>(&dialog, "labelProgress");
        ASSERT_TRUE(settle([&] { return child<QTreeWidget>(&dialog, "treeProjectLocation")->isEnabled(); }));
        EXPECT_TRUE(label->text().contains(QStringLiteral("No Internet connection detected.")));
        // The tree is enabled again although it has no projects, and the dialog does not try a
        // second time by itself.
        EXPECT_EQ(client->calls().count(QStringLiteral("getProjects")), 1);
    }
    client->answers.listError.clear();
    // Markup in the message on purpose: the label must show it letter by letter, which the plain
    // text format guarantees, whatever a service puts into its errors.
    client->answers.historyError = QStringLiteral("<b>no history</b>");
    QSelectProjectDlg dialog;
    auto *locations = child<QTreeWidget>(&dialog, "treeProjectLocation");
    ASSERT_TRUE(settle([&] { return locations->isEnabled(); }));
    projectNode(locations, 0)->setSelected(true);
    child<QCheckBox>(&dialog, "checkAllVersions")->setChecked(true);
    auto *label = child<QLabel>(&dialog, "labelProgress");
    // The test relies on the tree being locked from the tick until the answer arrives, so its
    // being enabled again means that the fetch has failed.
    ASSERT_TRUE(settle([&] { return locations->isEnabled(); }));
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_TRUE(label->text().contains(QStringLiteral("<b>no history</b>")));
    // Selecting the project again shows its one row and starts no new fetch.
    locations->clearSelection();
    projectNode(locations, 0)->setSelected(true);
    EXPECT_EQ(rows(child<QTreeWidget>(&dialog, "treeProjects")), QStringList{QStringLiteral("Bridge")});
    // Still one call after the second selection, with the box ticked all the while: a failed
    // history fetch counts as done for this dialog.
    EXPECT_EQ(client->calls().count(QStringLiteral("getProjectHistory p1")), 1);
}

TEST_F(SharingDialogsTest, PublishSendsCollaboratorsOnlyWhileThePanelShows)
{
    client->answers.contacts = {{QStringLiteral("Bob"), QStringLiteral("bob@example.org")},
                                {QStringLiteral("Eve"), QStringLiteral("eve@example.org")}};
    // The contacts are loaded before the dialog is built, which takes them from the client and
    // offers the panel because there are some.
    client->getContacts();
    // An empty identifier stands for a project not published before, so the name starts empty and
    // has to be typed.
    QPublishDlg dialog(QString(), QStringLiteral("/tmp/plan.kvt"));
    dialog.show();
    auto *name = child<QLineEdit>(&dialog, "editProject");
    auto *publish = child<QPushButton>(&dialog, "buttonPublish");
    auto *collaborate = child<QPushButton>(&dialog, "checkCollaborate");
    auto *contacts = child<QTreeWidget>(&dialog, "treeContacts");
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Save and publish project"));
    EXPECT_TRUE(name->text().isEmpty());
    EXPECT_FALSE(publish->isEnabled());
    EXPECT_TRUE(collaborate->isEnabled());
    // A child counts as visible only while its window is, so this check means something because
    // the dialog has been shown.
    EXPECT_FALSE(child<QWidget>(&dialog, "groupBox")->isVisible());
    QTest::keyClicks(name, QStringLiteral("Plan"));
    EXPECT_TRUE(publish->isEnabled());

    QTest::mouseClick(collaborate, Qt::LeftButton);
    EXPECT_EQ(collaborate->text(), QStringLiteral("<< Collaborate"));
    EXPECT_TRUE(child<QWidget>(&dialog, "groupBox")->isVisible());
    // Row 1 is Eve. The tick stays on her row while the panel is hidden and counts again once it
    // is shown.
    contacts->topLevelItem(1)->setCheckState(0, Qt::Checked);
    QTest::mouseClick(collaborate, Qt::LeftButton);  // hidden again: nobody is sent
    EXPECT_EQ(collaborate->text(), QStringLiteral("Collaborate >>"));

    client->answers.publishErrors = {QStringLiteral("Cannot open source project file on the disk")};
    QStringList boxes;
    ModalScript script;
    // Two boxes are expected in this order: the failure of the first attempt, then the success of
    // the second.
    script.then(modalIs<QMessageBox>(), answerBox(boxes)).then(modalIs<QMessageBox>(), answerBox(boxes));
    QTest::mouseClick(publish, Qt::LeftButton);
    // One box has been answered and one step of the script is left, so the dialog is between its
    // two attempts.
    ASSERT_TRUE(settle([&] { return boxes.size() == 1 && !script.finished(); }));
    EXPECT_TRUE(dialog.isVisible());
    // The identifier is taken over on success alone; after a failure the next attempt is again a
    // new publication.
    EXPECT_TRUE(dialog.projectId().isEmpty()) << "unchanged by a failure";
    QTest::mouseClick(collaborate, Qt::LeftButton);  // shown: Eve goes with it
    QTest::mouseClick(publish, Qt::LeftButton);
    ASSERT_TRUE(settle([&] { return !dialog.isVisible(); }));
    EXPECT_EQ(boxes, (QStringList{QStringLiteral("Cannot open source project file on the disk"),
                                  QStringLiteral("Your project is successfully published.")}));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.projectId(), QStringLiteral("new-id"));
    const QList<FakeCall> sent = client->publications();
    ASSERT_EQ(sent.size(), 2);
    // Eve was ticked during the first attempt too, but the panel was hidden, so the list went out
    // empty. The second attempt sends her and not Bob, who was never ticked.
    EXPECT_TRUE(sent[0].collaborators.isEmpty());
    EXPECT_EQ(sent[1].collaborators, (QList<CollaboratorRecord>{{QStringLiteral("Eve"), QStringLiteral("eve@example.org")}}));
    EXPECT_EQ(sent[1].path, QStringLiteral("/tmp/plan.kvt"));
    EXPECT_EQ(sent[1].name, QStringLiteral("Plan"));
}

TEST_F(SharingDialogsTest, APublishedProjectKeepsItsNameAndIdentifierAndNoContactsMeansNoCollaborate)
{
    // Loads the list in which the dialog looks up the name for its identifier: p2 gives "Tunnel".
    // No contacts are loaded, which is why the collaborate button stays disabled.
    client->getProjects();
    QPublishDlg dialog(QStringLiteral("p2"), QStringLiteral("/tmp/t.kvt"));
    EXPECT_EQ(child<QLineEdit>(&dialog, "editProject")->text(), QStringLiteral("Tunnel"));
    EXPECT_TRUE(child<QPushButton>(&dialog, "buttonPublish")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(&dialog, "checkCollaborate")->isEnabled());
    dialog.show();
    QStringList boxes;
    ModalScript script;
    // The success message is modal as well, so its answer has to be arranged before the click.
    script.then(modalIs<QMessageBox>(), answerBox(boxes));
    QTest::mouseClick(child<QPushButton>(&dialog, "buttonPublish"), Qt::LeftButton);
    ASSERT_TRUE(settle([&] { return !dialog.isVisible(); }));
    // value(0) gives an empty record when nothing was sent, so a failure shows as a wrong
    // identifier instead of a crash. The identifier sent and the one kept are the same, so this
    // updates p2 and creates nothing.
    EXPECT_EQ(client->publications().value(0).id, QStringLiteral("p2"));
    EXPECT_EQ(dialog.projectId(), QStringLiteral("p2"));
}

// The three dialogs draw their forms; with KVT_SHARING_GRABS naming a folder the pictures are
// written there to be looked at.
TEST_F(SharingDialogsTest, TheDialogsDrawTheirForms)
{
    client->login(QStringLiteral("ann"), QStringLiteral("secret"));
    client->answers.contacts = {{QStringLiteral("Bob Miller"), QStringLiteral("bob@example.org")},
                                {QStringLiteral("Eve Stone"), QStringLiteral("eve@example.org")}};
    client->getContacts();
    // Empty when the variable is not set, and then no picture is written; the drawing itself is
    // checked either way.
    const QString folder = qEnvironmentVariable("KVT_SHARING_GRABS");
    // The dialog is shown first so that its layout has taken effect before it is drawn.
    const auto grab = [&](QWidget &dialog, const char *name) {
        dialog.show();
        const QPixmap picture = dialog.grab();
        EXPECT_FALSE(picture.isNull()) << name;
        if (!folder.isEmpty())
            picture.save(folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
    };
    QLoginDialog login;
    QTest::keyClicks(child<QLineEdit>(&login, "editUser"), QStringLiteral("ann"));
    QTest::keyClicks(child<QLineEdit>(&login, "editPass"), QStringLiteral("secret"));
    grab(login, "login");
    QSelectProjectDlg open;
    auto *locations = child<QTreeWidget>(&open, "treeProjectLocation");
    ASSERT_TRUE(settle([&] { return locations->isEnabled(); }));
    projectNode(locations, 0)->setSelected(true);
    child<QCheckBox>(&open, "checkAllVersions")->setChecked(true);
    // The revisions must have arrived, or the picture would show the list without them.
    ASSERT_TRUE(settle([&] { return child<QTreeWidget>(&open, "treeProjects")->topLevelItemCount() == 2; }));
    grab(open, "open-projects");
    QPublishDlg publish(QStringLiteral("p1"), QStringLiteral("/tmp/bridge.kvt"));
    publish.show();
    // Opens the panel, which is hidden at first, so that the contacts and the tick are in the
    // picture.
    QTest::mouseClick(child<QPushButton>(&publish, "checkCollaborate"), Qt::LeftButton);
    child<QTreeWidget>(&publish, "treeContacts")->topLevelItem(0)->setCheckState(0, Qt::Checked);
    grab(publish, "publish");
}

TEST_F(SharingDialogsTest, TheOptionsDialogIsAnEmptyWindow)
{
    QOptionsDlg dialog;
    EXPECT_EQ(dialog.objectName(), QStringLiteral("QOptionsDlgClass"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("QOptionsDlg"));
    // The dialog has no content of its own, so its names and its size are all there is to check.
    EXPECT_EQ(dialog.size(), QSize(400, 300));
}

}  // namespace
}  // namespace kvt::sharing::test
