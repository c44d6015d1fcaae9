#pragma once

// KeychainCredentialStore: the desktop keyring through QtKeychain (the Secret Service or KWallet),
// under the service name "Kavetra Google Apps". Never falls back to a clear-text file. Each call
// waits for its keyring job in a local event loop; the keyring bounds the wait.

#include "plugins/sharing/ICredentialStore.h"

namespace kvt::sharing {

class KeychainCredentialStore : public ICredentialStore {
public:
    std::optional<QString> readPassword(const QString &userName) override;
    bool writePassword(const QString &userName, const QString &password) override;
    void erasePassword(const QString &userName) override;
};

}  // namespace kvt::sharing
