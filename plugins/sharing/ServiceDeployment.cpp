/*
 * Builds the deployment values from the settings store, with the build's constants as fallback,
 * and loads the key's text from its file.
 */
#include "plugins/sharing/ServiceDeployment.h"

#include <QFile>
#include <QSettings>

namespace kvt::sharing {

namespace {
// The fallback applies only when the key is absent; a stored empty text still overrides it.
std::string setting(const QSettings &settings, const char *key, const char *fallback)
{
    return settings.value(QLatin1String(key), QString::fromUtf8(fallback)).toString().toStdString();
}

std::string readPem(const std::string &path)
{
    // No path, an unreadable file and an oversized one all give empty text.
    if (path.empty())
        return {};
    QFile file(QString::fromStdString(path));
    // A public key is a few hundred bytes; anything far larger is not one.
    if (!file.open(QIODevice::ReadOnly) || file.size() > 64 * 1024)
        return {};
    return file.readAll().toStdString();
}
}  // namespace

ServiceDeployment defaultServiceDeployment()
{
    QSettings settings;
    settings.beginGroup(QStringLiteral("Sharing"));
    ServiceDeployment deployment;
    deployment.endpoint = setting(settings, "Endpoint", KVT_SHARING_ENDPOINT);
    deployment.publicKeyPem = readPem(setting(settings, "PublicKeyFile", KVT_SHARING_PUBLIC_KEY_FILE));
    deployment.applicationId = setting(settings, "ApplicationID", KVT_SHARING_APPLICATION_ID);
    // Both time-outs keep the structure's defaults.
    deployment.certificateFile = setting(settings, "CertificateFile", "");
    return deployment;
}

}  // namespace kvt::sharing
