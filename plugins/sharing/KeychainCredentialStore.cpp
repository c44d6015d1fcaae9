/*
 * Runs each keyring request as a job on the stack and waits for it, so callers get a plain result.
 * The three methods differ in the job they build; runJob configures it, starts it and turns its
 * outcome into true or false. An empty user name is turned away first, since the name is the key
 * of the entry.
 */
#include "plugins/sharing/KeychainCredentialStore.h"

#include <QEventLoop>

#include <qt6keychain/keychain.h>

namespace kvt::sharing {
namespace {

const QString kService = QStringLiteral("Kavetra Google Apps");

// Runs a keyring job to its end; true when it ended without an error.
bool runJob(QKeychain::Job &job, const QString &userName)
{
    // The caller owns the job and reads it after the end, so it must not delete itself.
    job.setAutoDelete(false);
    job.setInsecureFallback(false);
    job.setKey(userName);
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    // User input stays queued, so no click can start another action during the wait.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return job.error() == QKeychain::NoError;
}

}  // namespace

std::optional<QString> KeychainCredentialStore::readPassword(const QString &userName)
{
    if (userName.isEmpty())
        return std::nullopt;
    QKeychain::ReadPasswordJob job(kService);
    if (!runJob(job, userName))
        return std::nullopt;
    return job.textData();
}

bool KeychainCredentialStore::writePassword(const QString &userName, const QString &password)
{
    if (userName.isEmpty())
        return false;
    QKeychain::WritePasswordJob job(kService);
    job.setTextData(password);
    return runJob(job, userName);
}

void KeychainCredentialStore::erasePassword(const QString &userName)
{
    if (userName.isEmpty())
        return;
    QKeychain::DeletePasswordJob job(kService);
    runJob(job, userName);
}

}  // namespace kvt::sharing
