/*
 * Stands in for the sharing service and the keyring, and answers modal windows from a script on a
 * timer. Tests fill in the client's public answers, the code under test calls the client, and the
 * tests then read back the recorded calls and publications. One mutex covers the client's recorded
 * and cached state, and the getters return copies taken under it. The project, contact and account
 * getters give only what an earlier getProjects, getContacts or login has stored.
 */
#include "tests/plugins/sharing/ShellTestSupport.h"

#include <QAbstractButton>
#include <QMessageBox>

namespace kvt::sharing::test {

// Takes no lock: callers already hold m_mutex, which is not recursive, so locking here would
// deadlock.
void FakeServiceClient::log(const QString &call) const { m_calls.append(call); }

QStringList FakeServiceClient::calls() const
{
    std::lock_guard lock(m_mutex);
    return m_calls;
}

QList<FakeCall> FakeServiceClient::publications() const
{
    std::lock_guard lock(m_mutex);
    return m_publications;
}

bool FakeServiceClient::login(const QString &userName, const QString &password)
{
    std::lock_guard lock(m_mutex);
    log(QStringLiteral("login ") + userName);
    // With loginError empty, a wrong password is accepted too; loginFalse refuses even the right
    // one. A failed login leaves the previous account name in place.
    if (!answers.loginError.isEmpty() && password != answers.password)
        throw answers.loginError;
    if (answers.loginFalse)
        return false;
    m_account = answers.account;
    return true;
}

bool FakeServiceClient::getProjects()
{
    std::lock_guard lock(m_mutex);
    log(QStringLiteral("getProjects"));
    // Emptied before the error is thrown, so after a failed listing projects() is empty and
    // findProject() finds nothing.
    m_cache.clear();
    if (!answers.listError.isEmpty())
        throw answers.listError;
    m_cache = answers.projects;
    return true;
}

std::optional<ProjectRecord> FakeServiceClient::findProject(const QString &id) const
{
    std::lock_guard lock(m_mutex);
    for (const ProjectRecord &record : m_cache) {
        if (record.id() == id)
            return record;
    }
    return std::nullopt;
}

bool FakeServiceClient::getProject(ProjectRecord &record)
{
    std::lock_guard lock(m_mutex);
    log(QStringLiteral("getProject ") + record.id());
    // Each queued error is used up by one download, and getProjectHistoryData takes from the same
    // queue. With one error queued, the first download throws and the second succeeds; an id
    // without a document yields empty data.
    if (!answers.downloadErrors.isEmpty())
        throw answers.downloadErrors.takeFirst();
    record.setData(answers.documents.value(record.id()));
    return true;
}

void FakeServiceClient::getProjectHistory(ProjectRecord &record)
{
    std::lock_guard lock(m_mutex);
    log(QStringLiteral("getProjectHistory ") + record.id());
    // Thrown before the record is touched, so a failure keeps the history it already had.
    if (!answers.historyError.isEmpty())
        throw answers.historyError;
    record.clearHistory();
    for (const ProjectHistoryRecord &revision : answers.history.value(record.id()))
        record.addHistory(revision);
    record.setHistoryLoaded();
}

void FakeServiceClient::getProjectHistoryData(ProjectRecord &record, const QString &revisionId)
{
    std::lock_guard lock(m_mutex);
    log(QStringLiteral("getProjectHistoryData ") + revisionId);
    if (!answers.downloadErrors.isEmpty())
        throw answers.downloadErrors.takeFirst();
    record.setData(answers.documents.value(revisionId));
}

bool FakeServiceClient::getContacts()
{
    std::lock_guard lock(m_mutex);
    log(QStringLiteral("getContacts"));
    m_contacts = answers.contacts;
    return true;
}

QString FakeServiceClient::publishProject(const QString &name, const QString &id, const QString &path,
                                          const QList<CollaboratorRecord> &collaborators)
{
    std::lock_guard lock(m_mutex);
    log(QStringLiteral("publishProject ") + name + QLatin1Char(' ') + id);
    // Recorded before a queued error is thrown, so publications() counts failed attempts as well.
    m_publications.append({name, id, path, collaborators});
    if (!answers.publishErrors.isEmpty())
        throw answers.publishErrors.takeFirst();
    // An empty id means a new project and gets newProjectId; otherwise the given id comes back.
    // The cached list does not change.
    return id.isEmpty() ? answers.newProjectId : id;
}

bool FakeServiceClient::deleteProject(const QString &id)
{
    std::lock_guard lock(m_mutex);
    log(QStringLiteral("deleteProject ") + id);
    if (!answers.deleteError.isEmpty())
        throw answers.deleteError;
    return answers.deleteResult;
}

QString FakeServiceClient::accountName() const
{
    std::lock_guard lock(m_mutex);
    return m_account;
}

QList<ProjectRecord> FakeServiceClient::projects() const
{
    std::lock_guard lock(m_mutex);
    return m_cache;
}

QList<CollaboratorRecord> FakeServiceClient::contacts() const
{
    std::lock_guard lock(m_mutex);
    return m_contacts;
}

std::optional<QString> FakeKeyring::readPassword(const QString &userName)
{
    // An unavailable keyring and an unknown user look the same to the caller; a stored empty
    // password still counts as a value.
    if (!available || !passwords.contains(userName))
        return std::nullopt;
    return passwords.value(userName);
}

bool FakeKeyring::writePassword(const QString &userName, const QString &password)
{
    if (!available)
        return false;
    passwords.insert(userName, password);
    return true;
}

ModalScript::ModalScript()
{
    m_timer.setInterval(5);
    connect(&m_timer, &QTimer::timeout, this, &ModalScript::poll);
    m_timer.start();
}

ModalScript &ModalScript::then(Ready ready, Act act)
{
    m_steps.append({std::move(ready), std::move(act)});
    return *this;
}

void ModalScript::poll()
{
    if (finished())
        return;
    QWidget *widget = QApplication::activeModalWidget();
    // A window that does not fit leaves the step pending for the next tick. The finished() test
    // above keeps m_next within the list.
    if (!widget || !m_steps.at(m_next).first(widget))
        return;
    // The act is copied and the step counted as done before it runs, so the act may append steps,
    // and a poll made during it moves on instead of repeating it.
    const Act act = m_steps.at(m_next).second;
    ++m_next;
    act(widget);
}

ModalScript::Act answerBox(QStringList &texts, int button)
{
    // texts is held by reference and must outlive the step. Pair this with modalIs<QMessageBox>(),
    // since the cast gives null for other widgets, and name a button the box has.
    return [&texts, button](QWidget *widget) {
        auto *box = qobject_cast<QMessageBox *>(widget);
        texts.append(box->text());
        box->button(QMessageBox::StandardButton(button))->click();
    };
}

}  // namespace kvt::sharing::test
