/*
 * Reads, writes and removes plug-in values in QSettings, each call through its own short-lived
 * store object.
 */
#include "storage/PluginConfig.h"

#include <QSettings>

namespace {

// The user's store, inside the group of the plug-in flags.
class PluginSettings {
public:
    PluginSettings() : m_settings(QStringLiteral("Quorvel"), QStringLiteral("Kavetra")) {
        m_settings.beginGroup(QStringLiteral("KVT_PLUGINS"));
    }
    QSettings *operator->() { return &m_settings; }

private:
    QSettings m_settings;
};

}  // namespace

void CPluginConfig::SetPluginEnabled(const QString &key, const QVariant &value) {
    if (key.isEmpty() || !value.isValid())
        return;
    // The temporary lives until the statement ends; its QSettings then writes out pending changes
    // as it is destroyed.
    PluginSettings()->setValue(key, value);
}

QVariant CPluginConfig::IsPluginEnabled(const QString &key, const QVariant &defaultValue) {
    if (key.isEmpty())
        return defaultValue;
    return PluginSettings()->value(key, defaultValue);
}

void CPluginConfig::RemovePlugin(const QString &key) {
    // QSettings::remove with an empty key would delete every entry in the current group.
    if (key.isEmpty())
        return;
    PluginSettings()->remove(key);
}
