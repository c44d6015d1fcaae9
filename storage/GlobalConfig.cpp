/*
 * Serves "@" settings from a cache in front of QSettings: the constructor enters the group once, a
 * first read fills the cache, and a write passes through cache, store and signal in that order.
 */
#include "storage/GlobalConfig.h"

namespace {

bool isGlobalSettingName(const QString &name) { return name.startsWith(QLatin1Char('@')); }

}  // namespace

CGlobalConfig::CGlobalConfig() : m_settings(QStringLiteral("Quorvel"), QStringLiteral("Kavetra")) {
    m_settings.beginGroup(QStringLiteral("KVT_SETTINGS"));
}

CGlobalConfig::~CGlobalConfig() = default;

QVariant CGlobalConfig::GetProperty(const QString &name, const QVariant &defaultValue) {
    if (!isGlobalSettingName(name))
        return defaultValue;
    auto it = m_cache.constFind(name);
    if (it == m_cache.constEnd())
        it = m_cache.insert(name, m_settings.value(name, defaultValue));
    return it.value();
}

void CGlobalConfig::SetProperty(const QString &name, const QVariant &value) {
    if (!value.isValid() || !isGlobalSettingName(name))
        return;
    // Cached before the signal goes out, so a slot that reads the name back gets the new value.
    m_cache.insert(name, value);
    m_settings.setValue(name, value);
    emit OnPropertyChanged(value, name);
}
