#pragma once

// ICredentialStore: where the login dialog keeps a remembered password, one per user name. The
// program's implementation is the desktop keyring (KeychainCredentialStore); tests use a fake.
// A store that is not available answers "nothing stored" and refuses writes, so only the user
// name is remembered then.

#include <QString>

#include <optional>

namespace kvt::sharing {

class ICredentialStore {
public:
    virtual ~ICredentialStore() = default;
    // The password stored for the user; none when there is none or no keyring answers.
    virtual std::optional<QString> readPassword(const QString &userName) = 0;
    // True when the keyring took the password.
    virtual bool writePassword(const QString &userName, const QString &password) = 0;
    // Forgets the user's password (nothing when none is stored).
    virtual void erasePassword(const QString &userName) = 0;
};

}  // namespace kvt::sharing
