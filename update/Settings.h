#pragma once
// Settings: the update checker's persistent state, in the group "NotificationServerInfo" of the
// program's global settings store. The keys keep their stored spellings ("CheckForUpdtes",
// "ShowAvalibleUpdate"). A key that is absent reads as its default; reading never writes it back.
//
// QSettings objects are reentrant, not thread-safe: the GUI thread uses instance(), and the update
// worker opens a Settings object of its own over the same store for each check.

#include <QSettings>
#include <QString>

class Settings : public QSettings {
    Q_OBJECT
public:
    explicit Settings(QObject *parent = nullptr);

    // The GUI thread's object, made on first use.
    static Settings *instance();

    bool askForChecking() const;
    void setAskForChecking(bool ask);
    QString serviceUrl() const;
    bool checkForUpdates() const;
    void setCheckForUpdates(bool check);
    int appId() const;
    int platformId() const;
    QString version() const;
    void setVersion(const QString &version);
    bool showAvailableUpdate() const;
    QString lastAskedVersion() const;
    // The user does not want to hear of this version again.
    void dismissVersion(const QString &version);
    // Every offer is shown again.
    void resetReminder();
    bool readProxySettings() const;
    bool useProxy() const;
    void setUseProxy(bool use);
    QString host() const;
    void setHost(const QString &host);
    int port() const;
    void setPort(int port);
    QString username() const;
    void setUsername(const QString &username);
    // The password as stored: obfuscated (see obfuscatePassword), never the clear text.
    QString password() const;
    void setPassword(const QString &obfuscated);

signals:
    void proxyHostChanged(QString host);
    void proxyPortChanged(qint32 port);
    void proxyUserChanged(QString username);
    void proxyPasswordChanged(QString password);
    void useProxyChanged(bool use);
};

// The stored form of the proxy password. This is obfuscation, not protection: it keeps the
// password from being read at a glance in the settings file, and anyone with the file can undo
// it. Each UTF-16 code unit is XORed with an 8-bit key that starts at a fixed value and steps by a
// fixed amount (modulo 256), so only the low byte changes; applying it twice gives the text back.
QString obfuscatePassword(const QString &text);

// A proxy port the check may use: 1 to 65535.
inline bool isValidProxyPort(int port) { return port >= 1 && port <= 65535; }
