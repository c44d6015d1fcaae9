#pragma once
// Enable flags of plug-in modules, kept in the user's settings store (organisation "Quorvel",
// application "Kavetra") in the group "KVT_PLUGINS". The keys are chosen by the plug-in host.
// Holds no state: every call opens the store afresh.

#include "storage/Singleton.h"

#include <QObject>
#include <QString>
#include <QVariant>

class CPluginConfig : public QObject, public CKvtLongLiveSingleton<CPluginConfig> {
    Q_OBJECT

public:
    // Stores value under key; an empty key or an invalid value is ignored.
    void SetPluginEnabled(const QString &key, const QVariant &value);
    // The stored value of key, or defaultValue when there is none or the key is empty.
    QVariant IsPluginEnabled(const QString &key, const QVariant &defaultValue = QVariant());
    // Forgets key; an empty key is ignored.
    void RemovePlugin(const QString &key);

private:
    friend class CKvtLongLiveSingleton<CPluginConfig>;
    CPluginConfig() = default;
    ~CPluginConfig() override = default;
};
