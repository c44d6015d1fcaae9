#pragma once

// Shared pieces of the sharing plug-in's dialog tests: a fake service client with scripted
// answers, a fake keyring, and a script that answers modal windows as a person would, step by
// step, as each one comes up.

#include "plugins/sharing/ICredentialStore.h"
#include "plugins/sharing/IServiceClient.h"

#include <QApplication>
#include <QMap>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <mutex>

namespace kvt::sharing::test {

// Answers of the fake client. A non-empty error text is thrown as the client's message.
struct FakeAnswers {
    QString password = QStringLiteral("secret");  // the one password login takes
    QString loginError;                           // thrown instead of answering
    bool loginFalse = false;                      // the service names no error
    QString account = QStringLiteral("ann@example.org");
    QList<ProjectRecord> projects;
    QString listError;
    QMap<QString, QList<ProjectHistoryRecord>> history;  // by project id
    QString historyError;
    QMap<QString, QByteArray> documents;                 // latest bytes by project id, or by revision id
    QStringList downloadErrors;                          // thrown by the next downloads, one each
    QList<CollaboratorRecord> contacts;
    QStringList publishErrors;                           // thrown by the next publications, one each
    QString newProjectId = QStringLiteral("new-id");
    QString deleteError;
    bool deleteResult = true;
};

// What the fake client was asked.
struct FakeCall {
    QString name;
    QString id;
    QString path;
    QList<CollaboratorRecord> collaborators;
};

class FakeServiceClient : public IServiceClient {
public:
    FakeAnswers answers;

    bool login(const QString &userName, const QString &password) override;
    void logout() override {}
    bool getProjects() override;
    std::optional<ProjectRecord> findProject(const QString &id) const override;
    bool getProject(ProjectRecord &record) override;
    void getProjectHistory(ProjectRecord &record) override;
    void getProjectHistoryData(ProjectRecord &record, const QString &revisionId) override;
    bool getContacts() override;
    QString publishProject(const QString &name, const QString &id, const QString &path,
                           const QList<CollaboratorRecord> &collaborators) override;
    bool deleteProject(const QString &id) override;
    QString accountName() const override;
    QList<ProjectRecord> projects() const override;
    QList<CollaboratorRecord> contacts() const override;

    QStringList calls() const;
    QList<FakeCall> publications() const;

private:
    void log(const QString &call) const;
    mutable std::mutex m_mutex;
    mutable QStringList m_calls;
    QList<FakeCall> m_publications;
    QList<ProjectRecord> m_cache;
    QList<CollaboratorRecord> m_contacts;
    QString m_account;
};

class FakeKeyring : public ICredentialStore {
public:
    bool available = true;
    QMap<QString, QString> passwords;
    std::optional<QString> readPassword(const QString &userName) override;
    bool writePassword(const QString &userName, const QString &password) override;
    void erasePassword(const QString &userName) override { passwords.remove(userName); }
};

// Answers modal windows in order: each step waits until the active modal window satisfies its
// condition, then acts on it. Polls from the event loop (every 5 ms), so it also runs inside the
// modal windows' own loops.
class ModalScript : public QObject {
public:
    using Ready = std::function<bool(QWidget *)>;
    using Act = std::function<void(QWidget *)>;
    ModalScript();
    ModalScript &then(Ready ready, Act act);
    bool finished() const { return m_next >= m_steps.size(); }

private:
    void poll();
    QList<QPair<Ready, Act>> m_steps;
    qsizetype m_next = 0;
    QTimer m_timer;
};

template <class T>
ModalScript::Ready modalIs()
{
    return [](QWidget *widget) { return qobject_cast<T *>(widget) != nullptr; };
}

// A message box's text, recorded, then the box answered with the button.
ModalScript::Act answerBox(QStringList &texts, int button = 0x00000400 /* QMessageBox::Ok */);

}  // namespace kvt::sharing::test
