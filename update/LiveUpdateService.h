#pragma once
// LiveUpdateService: the version service for Qt callers. checkApplicationVersion is true when this
// call's answer carried a non-empty download location and version, which path() and version() then
// give; a failed call returns false and leaves both empty, whatever an earlier call answered.

#include "update/UpdateCallControl.h"

#include <QObject>
#include <QString>

#include <memory>

class STLLiveUpdateService;

class LiveUpdateService : public QObject {
    Q_OBJECT
public:
    explicit LiveUpdateService(const UpdateCallLimits &limits = defaultUpdateCallLimits());
    ~LiveUpdateService() override;

    bool checkApplicationVersion(int applicationId, int platformId, const QString &version);
    QString path() const { return m_path; }
    QString version() const { return m_version; }
    // The last call got the service's answer (with or without an offer), not a failure or fault.
    bool answered() const { return m_answered; }

    void setEndpoint(const QString &url);
    void setProxy(const QString &host, int port, const QString &user, const QString &password);
    void clearProxy();
    void setCallControl(std::shared_ptr<UpdateCallControl> control);

public slots:
    void setProxyHost(QString host);
    void setProxyPort(qint32 port);
    void setProxyUser(QString username);
    void setProxyPassword(QString password);

private:
    std::unique_ptr<STLLiveUpdateService> m_service;
    QString m_version;
    QString m_path;
    bool m_answered = false;
};

// Reads one HTTP answer of the version service (status line, headers and envelope) with the
// limits of a call: true with the download location and version when it carries both, non-empty.
bool parseVersionAnswer(const QByteArray &httpAnswer, QString *path, QString *version);
