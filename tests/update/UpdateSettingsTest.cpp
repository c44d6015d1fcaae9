// The update checker's settings: defaults on an empty store, the reminder pair, the proxy signals
// and the password obfuscation.

#include "UpdateTestFixture.h"

#include <QSignalSpy>

using kvt::test::UpdateTest;

namespace {
using UpdateSettingsTest = UpdateTest;

TEST_F(UpdateSettingsTest, EmptyStoreReadsDefaultsWithoutWritingThem) {
    Settings *s = Settings::instance();
    EXPECT_TRUE(s->askForChecking());
    EXPECT_TRUE(s->checkForUpdates());
    EXPECT_EQ(s->serviceUrl(), QString());
    EXPECT_EQ(s->appId(), 110);
    EXPECT_EQ(s->platformId(), 1);
    EXPECT_EQ(s->version(), QStringLiteral("1.0.9"));
    EXPECT_TRUE(s->showAvailableUpdate());
    EXPECT_EQ(s->lastAskedVersion(), QStringLiteral("0.0.0"));
    EXPECT_FALSE(s->readProxySettings());
    EXPECT_FALSE(s->useProxy());
    EXPECT_EQ(s->host(), QString());
    EXPECT_EQ(s->port(), -1);
    EXPECT_EQ(s->username(), QString());
    EXPECT_EQ(s->password(), QString());
    s->beginGroup(QStringLiteral("NotificationServerInfo"));
    EXPECT_TRUE(s->childKeys().isEmpty());
    s->endGroup();
}

TEST_F(UpdateSettingsTest, StoredNamesKeepTheirSpellings) {
    Settings *s = Settings::instance();
    s->setCheckForUpdates(false);
    s->dismissVersion(QStringLiteral("2.0"));
    EXPECT_EQ(stored("CheckForUpdtes").toBool(), false);
    EXPECT_EQ(stored("ShowAvalibleUpdate").toBool(), false);
    EXPECT_EQ(stored("LastAskedVersion").toString(), QStringLiteral("2.0"));
    s->resetReminder();
    EXPECT_TRUE(s->showAvailableUpdate());
    EXPECT_EQ(s->lastAskedVersion(), QString(""));
    EXPECT_TRUE(stored("LastAskedVersion").isValid());
}

TEST_F(UpdateSettingsTest, ProxySettersSignalExceptUseProxy) {
    Settings *s = Settings::instance();
    QSignalSpy host(s, &Settings::proxyHostChanged), port(s, &Settings::proxyPortChanged),
        user(s, &Settings::proxyUserChanged), password(s, &Settings::proxyPasswordChanged),
        use(s, &Settings::useProxyChanged);
    s->setUseProxy(true);
    s->setHost(QStringLiteral("proxy.local"));
    s->setPort(3128);
    s->setUsername(QStringLiteral("ann"));
    s->setPassword(obfuscatePassword(QStringLiteral("secret")));
    EXPECT_EQ(use.count(), 0);
    ASSERT_EQ(host.count(), 1);
    EXPECT_EQ(host.at(0).at(0).toString(), QStringLiteral("proxy.local"));
    ASSERT_EQ(port.count(), 1);
    EXPECT_EQ(port.at(0).at(0).toInt(), 3128);
    EXPECT_EQ(user.count(), 1);
    ASSERT_EQ(password.count(), 1);
    EXPECT_EQ(password.at(0).at(0).toString(), obfuscatePassword(QStringLiteral("secret")));
    EXPECT_NE(stored("Password").toString(), QStringLiteral("secret"));
    EXPECT_EQ(obfuscatePassword(s->password()), QStringLiteral("secret"));
}

TEST(PasswordObfuscation, RoundTripsAndChangesOnlyTheLowByte) {
    const QString texts[] = {QString(), QStringLiteral("a"), QStringLiteral("pass word 123"),
                             QString::fromUtf8("Größe €uro ßtraße"), QString::fromUtf16(u"\u4e2d\u6587\U0001F600"),
                             QString(300, QLatin1Char('x'))};
    for (const QString &text : texts) {
        const QString hidden = obfuscatePassword(text);
        ASSERT_EQ(hidden.size(), text.size());
        for (qsizetype i = 0; i < text.size(); ++i)
            EXPECT_EQ(hidden.at(i).unicode() & 0xFF00, text.at(i).unicode() & 0xFF00) << i;
        if (!text.isEmpty())
            EXPECT_NE(hidden, text);
        EXPECT_EQ(obfuscatePassword(hidden), text);
    }
}

}  // namespace
