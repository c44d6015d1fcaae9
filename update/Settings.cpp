#include "update/Settings.h"

namespace {
QString key(const char *name) { return QStringLiteral("NotificationServerInfo/") + QLatin1String(name); }
constexpr unsigned kObfuscationStart = 0x5A;
constexpr unsigned kObfuscationStep = 0x1D;
}  // namespace

Settings::Settings(QObject *parent)
    : QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quorvel"), QStringLiteral("Kavetra"),
                parent) {}

Settings *Settings::instance() {
    static Settings *settings = new Settings;  // lives for the whole process
    return settings;
}

bool Settings::askForChecking() const { return value(key("AskForChecking"), true).toBool(); }
void Settings::setAskForChecking(bool ask) { setValue(key("AskForChecking"), ask); }
QString Settings::serviceUrl() const { return value(key("ServiceURL"), QString()).toString(); }
bool Settings::checkForUpdates() const { return value(key("CheckForUpdtes"), true).toBool(); }
void Settings::setCheckForUpdates(bool check) { setValue(key("CheckForUpdtes"), check); }
int Settings::appId() const { return value(key("AppID"), 110).toInt(); }
int Settings::platformId() const { return value(key("PlatformID"), 1).toInt(); }
QString Settings::version() const { return value(key("Version"), QStringLiteral("1.0.9")).toString(); }
void Settings::setVersion(const QString &version) { setValue(key("Version"), version); }
bool Settings::showAvailableUpdate() const { return value(key("ShowAvalibleUpdate"), true).toBool(); }
QString Settings::lastAskedVersion() const {
    return value(key("LastAskedVersion"), QStringLiteral("0.0.0")).toString();
}

void Settings::dismissVersion(const QString &version) {
    setValue(key("ShowAvalibleUpdate"), false);
    setValue(key("LastAskedVersion"), version);
}

void Settings::resetReminder() {
    setValue(key("ShowAvalibleUpdate"), true);
    setValue(key("LastAskedVersion"), QString(""));
}

bool Settings::readProxySettings() const { return value(key("ReadProxySettings"), false).toBool(); }
bool Settings::useProxy() const { return value(key("UseProxy"), false).toBool(); }
void Settings::setUseProxy(bool use) { setValue(key("UseProxy"), use); }
QString Settings::host() const { return value(key("Host"), QString()).toString(); }

void Settings::setHost(const QString &host) {
    setValue(key("Host"), host);
    emit proxyHostChanged(host);
}

int Settings::port() const { return value(key("Port"), -1).toInt(); }

void Settings::setPort(int port) {
    setValue(key("Port"), port);
    emit proxyPortChanged(port);
}

QString Settings::username() const { return value(key("Username"), QString()).toString(); }

void Settings::setUsername(const QString &username) {
    setValue(key("Username"), username);
    emit proxyUserChanged(username);
}

QString Settings::password() const { return value(key("Password"), QString()).toString(); }

void Settings::setPassword(const QString &obfuscated) {
    setValue(key("Password"), obfuscated);
    emit proxyPasswordChanged(obfuscated);
}

QString obfuscatePassword(const QString &text) {
    QString result = text;
    unsigned keyByte = kObfuscationStart;
    for (QChar &c : result) {
        c = QChar(char16_t(c.unicode() ^ char16_t(keyByte)));
        keyByte = (keyByte + kObfuscationStep) % 256;
    }
    return result;
}
