// The update and proxy dialogs, offscreen: texts, the reminder box, the download link cut into
// pieces that fit, and what the proxy dialog loads and stores.

#include "UpdateTestFixture.h"

#include "tests/support/RecordingSinks.h"
#include "update/FmtUpdateDialog.h"
#include "update/ProxySettingsDlg.h"
#include "update/SetupUrlPieces.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using kvt::test::MessageBoxRecorder;
using kvt::test::RecordingUrlOpener;
using kvt::test::UpdateTest;

namespace {
using UpdateDialogsTest = UpdateTest;

template <typename W>
W *child(QWidget *dialog, const char *name) {
    W *w = dialog->findChild<W *>(QLatin1String(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

void savePicture(QWidget *widget, const char *name) {
    widget->show();
    QCoreApplication::processEvents();
    widget->grab().save(QDir(QCoreApplication::applicationDirPath()).filePath(QLatin1String(name)));
}

TEST_F(UpdateDialogsTest, NoOfferSaysSoWithoutTheReminderBox) {
    FmtUpdateDialog dialog{QString(), QString()};
    dialog.resize(350, 150);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Updating Kavetra"));
    EXPECT_EQ(dialog.textLabel()->text(), QStringLiteral("There is no new version available at this time"));
    EXPECT_TRUE(dialog.remindMeBox()->isHidden());
    EXPECT_EQ(dialog.setupUrlLabel()->text(), QString());
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowContextHelpButtonHint);
}

TEST_F(UpdateDialogsTest, AnOfferNamesItsEscapedVersionAndLinksAWebAddress) {
    const QString url = QStringLiteral("https://downloads.example.org/kavetra/setup-1.4.0.exe?a=1&b=<2>");
    FmtUpdateDialog dialog(url, QStringLiteral("1.4 <b>beta</b>"));
    dialog.resize(350, 150);
    savePicture(&dialog, "update-dialog.png");
    EXPECT_FALSE(dialog.remindMeBox()->isHidden());
    EXPECT_TRUE(dialog.textLabel()->text().contains(
        QStringLiteral("You can download Kavetra 1.4 &lt;b&gt;beta&lt;/b&gt; from the following location:")));
    const QString link = dialog.setupUrlLabel()->text();
    EXPECT_TRUE(link.contains(QStringLiteral("<a href=\"setupUrl\">")));
    EXPECT_FALSE(link.contains(QStringLiteral("<2>")));

    RecordingUrlOpener *opener = nullptr;
    auto recording = std::make_shared<RecordingUrlOpener>();
    opener = recording.get();
    auto previous = setUrlOpener(recording);
    emit dialog.setupUrlLabel()->linkActivated(QStringLiteral("setupUrl"));
    setUrlOpener(previous);
    ASSERT_EQ(opener->opened.size(), 1);
    EXPECT_EQ(opener->opened.first(), QUrl(url));
    EXPECT_TRUE(dialog.isHidden());
}

TEST_F(UpdateDialogsTest, OnlyWebAddressesBecomeLinks) {
    for (const QString &url : {QStringLiteral("file:///etc/passwd"), QStringLiteral("javascript:alert(1)"),
                               QStringLiteral("\\\\server\\share\\setup.exe")}) {
        FmtUpdateDialog dialog(url, QStringLiteral("2"));
        dialog.resize(350, 150);
        dialog.show();
        EXPECT_FALSE(dialog.setupUrlLabel()->text().contains(QStringLiteral("<a "))) << url.toStdString();
        auto recording = std::make_shared<RecordingUrlOpener>();
        auto previous = setUrlOpener(recording);
        dialog.downloadSetup();
        setUrlOpener(previous);
        EXPECT_TRUE(recording->opened.isEmpty());
    }
}

TEST_F(UpdateDialogsTest, TickingDismissesAndUntickingRestoresTheReminder) {
    FmtUpdateDialog dialog(QStringLiteral("http://example.org/s.exe"), QStringLiteral("1.4"));
    dialog.show();
    QTest::mouseClick(dialog.remindMeBox(), Qt::LeftButton, {}, QPoint(5, dialog.remindMeBox()->height() / 2));
    ASSERT_TRUE(dialog.remindMeBox()->isChecked());
    EXPECT_FALSE(Settings::instance()->showAvailableUpdate());
    EXPECT_EQ(Settings::instance()->lastAskedVersion(), QStringLiteral("1.4"));
    dialog.remindMeBox()->setChecked(false);
    EXPECT_TRUE(Settings::instance()->showAvailableUpdate());
    EXPECT_EQ(Settings::instance()->lastAskedVersion(), QString(""));
    QTest::mouseClick(dialog.closeButton(), Qt::LeftButton);
    EXPECT_TRUE(dialog.isHidden());
}

TEST(SetupUrlPieces, PiecesFitTheAvailableWidth) {
    const QFontMetrics metrics(QFont(QStringLiteral("Sans"), 9));
    const QString longUrl = QStringLiteral("http://downloads.example.org/kavetra/releases/2027/kavetra-setup-1.4.0-x86_64.exe");
    struct Case {
        QString url;
        int available;
    };
    const Case cases[] = {
        {QStringLiteral("http://a.b/c"), 320},  // fits whole
        {longUrl, 320},
        {longUrl, 120},
        {longUrl, 20},
        {longUrl, 1},  // every piece a single character
        {longUrl, metrics.horizontalAdvance(longUrl)},  // exactly as wide: whole
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.available);
        const QStringList pieces = splitSetupUrl(c.url, metrics, c.available);
        ASSERT_FALSE(pieces.isEmpty());
        EXPECT_EQ(pieces.join(QString()), c.url);
        if (metrics.horizontalAdvance(c.url) <= c.available) {
            EXPECT_EQ(pieces.size(), 1);
            continue;
        }
        qsizetype pos = 0;
        for (qsizetype i = 0; i + 1 < pieces.size(); pos += pieces.at(i).size(), ++i) {
            const QString &piece = pieces.at(i);
            ASSERT_FALSE(piece.isEmpty());
            if (piece.size() > 1) {
                EXPECT_LT(metrics.horizontalAdvance(piece + QLatin1Char(' ')), c.available) << piece.toStdString();
                // Longest: one more character would not fit.
                const QString longer = c.url.mid(pos, piece.size() + 1);
                EXPECT_GE(metrics.horizontalAdvance(longer + QLatin1Char(' ')), c.available);
            }
        }
        const QString text = setupUrlLabelText(c.url, pieces);
        EXPECT_EQ(text.count(QStringLiteral("<a href=\"setupUrl\">")), pieces.size());
        EXPECT_EQ(text.count(QLatin1Char(' ')) - text.count(QStringLiteral("<a ")), pieces.size());
    }
    EXPECT_TRUE(splitSetupUrl(QString(), metrics, 100).isEmpty());
}

TEST_F(UpdateDialogsTest, ProxyDialogLoadsTheStoredChoice) {
    Settings *s = Settings::instance();
    {
        ProxySettingsDlg dialog;
        EXPECT_TRUE(child<QRadioButton>(&dialog, "m_DetectProxyAuto")->isChecked());
        for (const char *name : {"m_HostEdit", "m_PortEdit", "m_ProxyAuthenticationCheck", "m_UserNameEdit",
                                 "m_PasswordEdit", "m_labelHost", "m_labelPassword"})
            EXPECT_FALSE(child<QWidget>(&dialog, name)->isEnabled()) << name;
        EXPECT_EQ(child<QLineEdit>(&dialog, "m_PasswordEdit")->echoMode(), QLineEdit::Password);
    }
    s->setUseProxy(true);
    s->setHost(QStringLiteral("proxy.local"));
    s->setPort(3128);
    s->setUsername(QStringLiteral("ann"));
    s->setPassword(obfuscatePassword(QStringLiteral("pa55")));
    ProxySettingsDlg dialog;
    savePicture(&dialog, "proxy-settings-dialog.png");
    EXPECT_TRUE(child<QRadioButton>(&dialog, "m_UseFollowingProxy")->isChecked());
    EXPECT_EQ(child<QLineEdit>(&dialog, "m_HostEdit")->text(), QStringLiteral("proxy.local"));
    EXPECT_EQ(child<QLineEdit>(&dialog, "m_PortEdit")->text(), QStringLiteral("3128"));
    auto *auth = child<QCheckBox>(&dialog, "m_ProxyAuthenticationCheck");
    EXPECT_TRUE(auth->isEnabled());
    EXPECT_FALSE(auth->isChecked());
    EXPECT_EQ(child<QLineEdit>(&dialog, "m_UserNameEdit")->text(), QString());
    QTest::mouseClick(auth, Qt::LeftButton, {}, QPoint(5, auth->height() / 2));
    EXPECT_EQ(child<QLineEdit>(&dialog, "m_UserNameEdit")->text(), QStringLiteral("ann"));
    EXPECT_EQ(child<QLineEdit>(&dialog, "m_PasswordEdit")->text(), QStringLiteral("pa55"));
    EXPECT_TRUE(child<QLineEdit>(&dialog, "m_PasswordEdit")->isEnabled());
}

struct ProxyCase {
    const char *name;
    bool useFollowing;
    QString host, port;
    bool authenticate;
    QString user, password;
    // Expected afterwards.
    bool stored;
    bool useProxy;
    QString host2;
    int port2;
    QString user2, password2;
};

TEST_F(UpdateDialogsTest, ProxyDialogStoresWhatOkConfirms) {
    const ProxyCase cases[] = {
        {"use, no authentication", true, QStringLiteral("p.local"), QStringLiteral("8080"), false, {}, {}, true, true,
         QStringLiteral("p.local"), 8080, QStringLiteral("old"), QStringLiteral("oldpw")},
        {"use, authentication", true, QStringLiteral("p.local"), QStringLiteral("3128"), true, QStringLiteral("bob"),
         QString::fromUtf8("pä$$"), true, true, QStringLiteral("p.local"), 3128, QStringLiteral("bob"),
         QString::fromUtf8("pä$$")},
        {"detect automatically", false, {}, {}, false, {}, {}, true, false, QStringLiteral("old.local"), 1080,
         QStringLiteral("old"), QStringLiteral("oldpw")},
        {"port not a number", true, QStringLiteral("p.local"), QStringLiteral("http"), false, {}, {}, false, false,
         QStringLiteral("old.local"), 1080, QStringLiteral("old"), QStringLiteral("oldpw")},
        {"port 0", true, QStringLiteral("p.local"), QStringLiteral("0"), false, {}, {}, false, false,
         QStringLiteral("old.local"), 1080, QStringLiteral("old"), QStringLiteral("oldpw")},
        {"port 65536", true, QStringLiteral("p.local"), QStringLiteral("65536"), false, {}, {}, false, false,
         QStringLiteral("old.local"), 1080, QStringLiteral("old"), QStringLiteral("oldpw")},
    };
    for (const ProxyCase &c : cases) {
        SCOPED_TRACE(c.name);
        Settings *s = Settings::instance();
        s->remove(QStringLiteral("NotificationServerInfo"));
        s->setHost(QStringLiteral("old.local"));
        s->setPort(1080);
        s->setUsername(QStringLiteral("old"));
        s->setPassword(obfuscatePassword(QStringLiteral("oldpw")));
        MessageBoxRecorder boxes;
        ProxySettingsDlg dialog;
        dialog.show();
        if (c.useFollowing) {
            QTest::mouseClick(child<QRadioButton>(&dialog, "m_UseFollowingProxy"), Qt::LeftButton, {}, QPoint(5, 5));
            auto *host = child<QLineEdit>(&dialog, "m_HostEdit");
            host->selectAll();
            QTest::keyClicks(host, c.host);
            auto *port = child<QLineEdit>(&dialog, "m_PortEdit");
            port->selectAll();
            QTest::keyClicks(port, c.port);
            if (c.authenticate) {
                QTest::mouseClick(child<QCheckBox>(&dialog, "m_ProxyAuthenticationCheck"), Qt::LeftButton, {},
                                  QPoint(5, 5));
                auto *user = child<QLineEdit>(&dialog, "m_UserNameEdit");
                user->selectAll();
                QTest::keyClicks(user, c.user);
                // Typed as text: QTest has no key codes for letters beyond ASCII.
                child<QLineEdit>(&dialog, "m_PasswordEdit")->setText(c.password);
            }
        } else {
            QTest::mouseClick(child<QRadioButton>(&dialog, "m_DetectProxyAuto"), Qt::LeftButton, {}, QPoint(5, 5));
        }
        QTest::mouseClick(child<QPushButton>(&dialog, "m_btnOK"), Qt::LeftButton);
        EXPECT_EQ(dialog.isHidden(), c.stored);
        EXPECT_EQ(boxes.shown().size(), c.stored ? 0 : 1);
        EXPECT_EQ(s->useProxy(), c.useProxy);
        EXPECT_EQ(s->host(), c.host2);
        EXPECT_EQ(s->port(), c.port2);
        EXPECT_EQ(s->username(), c.user2);
        EXPECT_EQ(obfuscatePassword(s->password()), c.password2);
        if (!c.password2.isEmpty())
            EXPECT_NE(s->password(), c.password2);
    }
}

TEST_F(UpdateDialogsTest, ProxyDialogCancelStoresNothing) {
    ProxySettingsDlg dialog;
    dialog.show();
    QTest::mouseClick(child<QRadioButton>(&dialog, "m_UseFollowingProxy"), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::keyClicks(child<QLineEdit>(&dialog, "m_HostEdit"), QStringLiteral("x"));
    QTest::mouseClick(child<QPushButton>(&dialog, "m_btnCancel"), Qt::LeftButton);
    EXPECT_TRUE(dialog.isHidden());
    Settings::instance()->beginGroup(QStringLiteral("NotificationServerInfo"));
    EXPECT_TRUE(Settings::instance()->childKeys().isEmpty());
    Settings::instance()->endGroup();
}

}  // namespace
