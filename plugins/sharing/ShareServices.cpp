/*
 * Keeps the two services in globals behind one mutex. A getter makes the default when its pointer
 * is empty, a setter swaps the pointer, and callers get their own shared_ptr.
 */
#include "plugins/sharing/ShareServices.h"

#include "plugins/sharing/KeychainCredentialStore.h"
#include "plugins/sharing/ServiceClient.h"

#include <mutex>

namespace kvt::sharing {
namespace {

std::mutex g_mutex;
std::shared_ptr<IServiceClient> g_client;
std::shared_ptr<ICredentialStore> g_store;

}  // namespace

std::shared_ptr<IServiceClient> serviceClient()
{
    // Checking and creating under one lock keeps two first callers from each making a client.
    std::lock_guard lock(g_mutex);
    if (!g_client)
        g_client = std::make_shared<ServiceClient>();
    return g_client;
}

void setServiceClient(std::shared_ptr<IServiceClient> client)
{
    std::lock_guard lock(g_mutex);
    g_client = std::move(client);
}

std::shared_ptr<ICredentialStore> credentialStore()
{
    std::lock_guard lock(g_mutex);
    if (!g_store)
        g_store = std::make_shared<KeychainCredentialStore>();
    return g_store;
}

void setCredentialStore(std::shared_ptr<ICredentialStore> store)
{
    std::lock_guard lock(g_mutex);
    g_store = std::move(store);
}

}  // namespace kvt::sharing
