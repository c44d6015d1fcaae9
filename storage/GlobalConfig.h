#pragma once
// The global settings shared by every document: names that begin with "@", kept in the user's
// settings store (organisation "Quorvel", application "Kavetra") in the group "KVT_SETTINGS",
// with the "@" as part of the key. One instance per process, on the GUI thread only.
//
// Values read or written are cached and the cache only grows: a value written by another process
// after the first read is not seen.

#include "storage/Singleton.h"

#include <QHash>
#include <QObject>
#include <QSettings>
#include <QString>
#include <QVariant>

class CGlobalConfig : public QObject, public CKvtLongLiveSingleton<CGlobalConfig> {
    Q_OBJECT

public:
    // The value of an "@" name; defaultValue for any other name. When the store has no value, the
    // default of the first read is cached and returned by every later read.
    QVariant GetProperty(const QString &name, const QVariant &defaultValue = QVariant());
    // Caches and stores an "@" name and emits OnPropertyChanged every time, changed or not. An
    // empty name, another name or an invalid value is ignored.
    void SetProperty(const QString &name, const QVariant &value);

signals:
    void OnPropertyChanged(const QVariant &newValue, const QString &sPropertyName);

private:
    friend class CKvtLongLiveSingleton<CGlobalConfig>;
    CGlobalConfig();
    ~CGlobalConfig() override;

    QSettings m_settings;             // the user's store, inside the group "KVT_SETTINGS"
    QHash<QString, QVariant> m_cache; // every name read or written so far
};
