#pragma once
// The settings of one document: the rows of its Project_Config table, cached by name. Names that
// begin with "@" are passed on to the global settings (CGlobalConfig), which report their changes
// themselves; this object then emits nothing.
//
// Created by the document inside a CHeapComObject and loaded right after the storage is open.
// Writes go straight to the table outside any storage transaction: the undo triggers log them but
// no undo command owns them. A write that fails throws and leaves the cache and the signals as
// they were. GUI thread only.

#include "storage/IConfig.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>

class ISqlStorage;

class CConfig : public QObject, public IConfig {
    Q_OBJECT
    Q_INTERFACES(IBase IConfig)

public:
    CConfig();
    ~CConfig() override;

    // IConfig
    // An invalid default of a missing document name is returned without being stored (the table
    // holds no empty values).
    QVariant GetProperty(const QString &name, const QVariant &defaultValue = QVariant()) override;
    void SetProperty(const QString &name, const QVariant &value) override;
    // An "@" name is ensured in the global settings, which report its value.
    void EnsureProperty(const QString &name, const QVariant &value) override;

    // Forgets the cache, keeps storage (not owned) and reads every row of Project_Config. Throws
    // CSqlException when the table cannot be read; the cache is then empty.
    void Load(ISqlStorage *storage);
    // Inserts a new row and caches it. Throws CSqlException when the row cannot be written (the
    // name exists, the value is invalid, no storage is loaded) and std::runtime_error while the
    // storage's transaction has failed; the cache is unchanged then.
    void InsertProperty(const QString &name, const QVariant &value);

signals:
    void OnPropertyChanged(const QVariant &newValue, const QString &sPropertyName);

private:
    // Runs one statement binding :Property_Name and :Property_Value; throws on failure.
    void WriteProperty(const QString &sql, const QString &name, const QVariant &value);

    ISqlStorage *m_storage = nullptr;   // the document's storage; not owned, null until loaded
    QHash<QString, QVariant> m_cache;   // every row of Project_Config, by name
};
