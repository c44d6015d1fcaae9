/*
 * Serves settings from a hash that mirrors the Project_Config table and keeps the two in step.
 * Load fills the hash; after that a read runs SQL only to add a missing row. A change goes to the
 * table first, then to the hash, then out as a signal, so an exception from the write stops the
 * later steps. Names with a leading @ bypass all this and go to CGlobalConfig.
 */
#include "storage/Config.h"

#include "storage/GlobalConfig.h"
#include "storage/ISqlStorage.h"
#include "storage/SqlException.h"
#include "storage/SqlQuery.h"

#include <QByteArray>

namespace {

bool isGlobalName(const QString &name) { return name.startsWith(QLatin1Char('@')); }

// The query layer binds a null string or byte array as NULL, which Property_Value refuses: an
// empty value is stored as an empty one.
QVariant storedValue(const QVariant &value) {
    if (value.typeId() == QMetaType::QString && value.toString().isNull())
        return QString(QLatin1String(""));
    if (value.typeId() == QMetaType::QByteArray && value.toByteArray().isNull())
        return QByteArray("");
    // An invalid value matches neither test above and goes on unchanged; it is not turned into an
    // empty one.
    return value;
}

}  // namespace

CConfig::CConfig() = default;

CConfig::~CConfig() = default;

QVariant CConfig::GetProperty(const QString &name, const QVariant &defaultValue) {
    if (isGlobalName(name))
        return CGlobalConfig::instance().GetProperty(name, defaultValue);
    const auto it = m_cache.constFind(name);
    if (it != m_cache.constEnd())
        return it.value();
    // Reading can write, and so can throw: a valid default for an unknown name becomes a new row,
    // without a signal. From then on the stored value wins over whatever default a caller passes.
    if (defaultValue.isValid())
        InsertProperty(name, defaultValue);
    return defaultValue;
}

void CConfig::SetProperty(const QString &name, const QVariant &value) {
    if (isGlobalName(name)) {
        CGlobalConfig::instance().SetProperty(name, value);
        return;
    }
    const auto it = m_cache.find(name);
    if (it == m_cache.end()) {
        InsertProperty(name, value);
    } else {
        // Setting the value already held costs no write and sends no signal.
        if (it.value() == value)
            return;
        WriteProperty(QStringLiteral("UPDATE Project_Config SET Property_Value = :Property_Value "
                                     "WHERE (Property_Name = :Property_Name);"),
                      name, value);
        it.value() = value;
    }
    emit OnPropertyChanged(value, name);
}

void CConfig::EnsureProperty(const QString &name, const QVariant &value) {
    if (isGlobalName(name)) {
        CGlobalConfig &global = CGlobalConfig::instance();
        global.SetProperty(name, global.GetProperty(name, value));
        return;
    }
    // An existing value is never replaced, but it is still announced, so listeners receive the
    // stored value and not the one passed in.
    const auto it = m_cache.constFind(name);
    if (it != m_cache.constEnd()) {
        emit OnPropertyChanged(it.value(), name);
        return;
    }
    InsertProperty(name, value);
    emit OnPropertyChanged(value, name);
}

void CConfig::Load(ISqlStorage *storage) {
    m_cache.clear();
    m_storage = storage;
    if (!m_storage)
        return;
    CSqlQueryPtr query = m_storage->GetQuery(QStringLiteral("SELECT Property_Name, Property_Value FROM Project_Config"));
    query->execute();
    QHash<QString, QVariant> rows;
    while (query->next())
        rows.insert(query->value(0).toString(), query->value(1));
    // An error met while reading is raised before the rows reach m_cache, so a partly read table
    // is never served.
    const CSqlQuery::Error error = query->lastError();
    if (error.code != 0)
        throw CSqlException(error.code, error.message, query->text());
    m_cache = std::move(rows);
}

void CConfig::InsertProperty(const QString &name, const QVariant &value) {
    WriteProperty(QStringLiteral("INSERT INTO Project_Config (ID, Property_Name, Property_Value) "
                                 "VALUES (NULL, :Property_Name, :Property_Value);"),
                  name, value);
    m_cache.insert(name, value);
}

void CConfig::WriteProperty(const QString &sql, const QString &name, const QVariant &value) {
    if (!m_storage)
        throw CSqlException(0, tr("Database not opened"));
    CSqlQueryPtr query = m_storage->GetQuery(sql);
    query->bindValue(QStringLiteral("Property_Value"), storedValue(value));
    query->bindValue(QStringLiteral("Property_Name"), name);
    query->execute();
}
