/*
 * Logs in with the credentials given before start and loads the contacts only if that succeeds.
 */
#include "plugins/sharing/QLoginThread.h"

#include "plugins/sharing/ShareText.h"

namespace kvt::sharing {

void QLoginThread::setCredentials(const QString &userName, const QString &password)
{
    m_userName = userName;
    m_password = password;
}

void QLoginThread::work()
{
    // Empties the member so the object does not keep the password; another run needs
    // setCredentials again.
    const QString password = std::exchange(m_password, QString());
    if (!client().login(m_userName, password)) {
        setError(shareText("The sharing service refused the login without giving a reason."));
        return;
    }
    client().getContacts();
}

}  // namespace kvt::sharing
