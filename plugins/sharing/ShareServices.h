#pragma once

// The sharing plug-in's process-wide services: the one service client its dialogs and actions
// share, and the desktop keyring that keeps a remembered password. Both are made at first use;
// tests put fakes in their place.

#include "plugins/sharing/ICredentialStore.h"
#include "plugins/sharing/IServiceClient.h"

#include <memory>

namespace kvt::sharing {

// The client every dialog, worker and action uses (a ServiceClient over the deployment's service
// unless one was set). A worker holds its own reference, so replacing the client never frees one
// that a worker still calls.
std::shared_ptr<IServiceClient> serviceClient();
// Replaces the client; null returns to the real one at the next use.
void setServiceClient(std::shared_ptr<IServiceClient> client);

// The keyring (QtKeychain unless one was set).
std::shared_ptr<ICredentialStore> credentialStore();
void setCredentialStore(std::shared_ptr<ICredentialStore> store);

}  // namespace kvt::sharing
