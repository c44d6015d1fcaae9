#pragma once

// QLoginThread: logs in to the sharing service and then fetches the user's contacts.

#include "plugins/sharing/ShareWorker.h"

namespace kvt::sharing {

class QLoginThread : public ShareWorker {
public:
    void setCredentials(const QString &userName, const QString &password);

protected:
    void work() override;

private:
    QString m_userName;
    QString m_password;
};

}  // namespace kvt::sharing
