// Document, global and plug-in settings.

#include "ConfigTestSupport.h"

#include "storage/GlobalConfig.h"
#include "storage/PluginConfig.h"
#include "storage/SqlException.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace kvt::test;

namespace {

// Every name of this suite that reaches the process-wide global settings is unique, because
// their cache lives as long as the test process.
QString globalName(const char *suffix) { return QStringLiteral("@config_test_") + QLatin1String(suffix); }

}  // namespace

// Each case asks for one name three times: twice through one configuration with different
// defaults, then through a second configuration on the same storage. The first default must win in
// all three, which shows that reading a missing name also writes it.
TEST(DocumentConfig, MissingPropertyIsStoredWithTheFirstDefault) {
    struct Case {
        const char *name;
        QVariant first;
        QVariant second;
        QVariant reloaded;  // as the query layer reads it back
    };
    // The stored form can differ from the type passed in: 5 comes back from a new load as a 64-bit
    // integer and true as the text "true", while 2.5 stays a double.
    const Case cases[] = {
        {"int_property", 5, 7, qlonglong(5)},
        {"text_property", QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Alpha")},
        {"bool_property", true, false, QStringLiteral("true")},
        {"double_property", 2.5, 0.0, 2.5},
        // A null text is stored as an empty one: the table holds no NULL values.
        {"path_property", QVariant(QString()), QStringLiteral("x"), QStringLiteral("")},
    };
    ConfigFixture f;
    QSignalSpy spy(f.config.get(), &CConfig::OnPropertyChanged);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(f.config->GetProperty(c.name, c.first), c.first);
        EXPECT_EQ(f.config->GetProperty(c.name, c.second), c.first);
        // A new CConfig has its own cache, so this answer has to come from the table.
        EXPECT_EQ(f.reloaded()->GetProperty(c.name, c.second), c.reloaded);
    }
    EXPECT_EQ(spy.count(), 0);  // storing a default is no change
    EXPECT_EQ(scalar(*f.storage, "SELECT COUNT(*) FROM Project_Config;").toInt(), 5);
}

TEST(DocumentConfig, InvalidDefaultIsReturnedWithoutBeingStored) {
    ConfigFixture f;
    // Without a default the call hands back an invalid QVariant. That miss must not be remembered,
    // or the next call with 3 would still answer with nothing.
    EXPECT_FALSE(f.config->GetProperty("nothing").isValid());
    EXPECT_EQ(f.config->GetProperty("nothing", 3), 3);
    EXPECT_EQ(scalar(*f.storage, "SELECT Property_Value FROM Project_Config WHERE Property_Name = 'nothing';"), qlonglong(3));
}

TEST(DocumentConfig, SetPropertyWritesAndReportsOnlyChanges) {
    ConfigFixture f;
    QSignalSpy spy(f.config.get(), &CConfig::OnPropertyChanged);

    f.config->SetProperty("resource_pool_file_path", QStringLiteral("/pool.kvt"));  // new name
    f.config->SetProperty("resource_pool_file_path", QStringLiteral("/pool.kvt"));  // equal: nothing
    f.config->SetProperty("resource_pool_file_path", QStringLiteral("/other.kvt"));
    f.config->SetProperty("current_project_currency", 3);
    f.config->SetProperty("current_project_currency", 3.0);  // equal as a QVariant

    // Five calls give three signals: the second and the fifth pass a value equal to the current
    // one and stay silent.
    ASSERT_EQ(spy.count(), 3);
    EXPECT_EQ(spy.at(0), (QVariantList{QStringLiteral("/pool.kvt"), QStringLiteral("resource_pool_file_path")}));
    EXPECT_EQ(spy.at(1), (QVariantList{QStringLiteral("/other.kvt"), QStringLiteral("resource_pool_file_path")}));
    EXPECT_EQ(spy.at(2), (QVariantList{3, QStringLiteral("current_project_currency")}));
    // Ordering by ID shows that a change updates the row in place: the path keeps its first
    // position and there is one row for each name.
    EXPECT_EQ(rows(*f.storage, "SELECT Property_Name, Property_Value FROM Project_Config ORDER BY ID;"),
              (QStringList{"resource_pool_file_path|/other.kvt", "current_project_currency|3"}));
}

TEST(DocumentConfig, EnsurePropertyKeepsAndReportsTheStoredValue) {
    ConfigFixture f;
    f.config->SetProperty("database_version_property", QStringLiteral("1.3.0"));
    QSignalSpy spy(f.config.get(), &CConfig::OnPropertyChanged);

    f.config->EnsureProperty("database_version_property", QStringLiteral("9.9.9"));
    f.config->EnsureProperty("new_property", 12);

    // EnsureProperty signals even when it leaves the stored value alone, and then carries that
    // value: 1.3.0 here, not the 9.9.9 offered. SetProperty with an equal value would be silent.
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(0), (QVariantList{QStringLiteral("1.3.0"), QStringLiteral("database_version_property")}));
    EXPECT_EQ(spy.at(1), (QVariantList{12, QStringLiteral("new_property")}));
    EXPECT_EQ(f.reloaded()->GetProperty("database_version_property"), QStringLiteral("1.3.0"));
    EXPECT_EQ(f.reloaded()->GetProperty("new_property"), qlonglong(12));
}

TEST(DocumentConfig, FailedWriteThrowsAndChangesNothing) {
    ConfigFixture f;
    f.config->SetProperty("kept", 1);
    QSignalSpy spy(f.config.get(), &CConfig::OnPropertyChanged);

    // A nested level that ends without commit leaves the storage failed until the top level ends.
    f.storage->BeginTransaction();
    f.storage->BeginTransaction();
    f.storage->EndTransaction(false, false);
    // Four ways into a write are tried on the failed storage: changing a row, adding one, storing
    // a default and ensuring a name. Each must throw and leave no new value in the cache and no
    // signal behind.
    EXPECT_THROW(f.config->SetProperty("kept", 2), std::runtime_error);
    EXPECT_THROW(f.config->SetProperty("added", 2), std::runtime_error);
    EXPECT_THROW(f.config->GetProperty("defaulted", 2), std::runtime_error);
    EXPECT_THROW(f.config->EnsureProperty("ensured", 2), std::runtime_error);
    // Ending the top level clears the failed state, so the exceptions below come from the invalid
    // values and not from the storage.
    f.storage->EndTransaction(false, false);

    // An invalid value cannot be stored.
    EXPECT_THROW(f.config->SetProperty("kept", QVariant()), CSqlException);
    EXPECT_THROW(f.config->SetProperty("invalid", QVariant()), CSqlException);

    EXPECT_EQ(spy.count(), 0);
    // These reads go through the same object, so they would expose a cache that had run ahead of
    // the table: kept would be 2 and added would be valid.
    EXPECT_EQ(f.config->GetProperty("kept"), 1);
    EXPECT_FALSE(f.config->GetProperty("added").isValid());
    EXPECT_EQ(f.config->GetProperty("defaulted", 5), 5);  // stored now that the storage is sound
    EXPECT_EQ(rows(*f.storage, "SELECT Property_Name, Property_Value FROM Project_Config ORDER BY ID;"),
              (QStringList{"kept|1", "defaulted|5"}));
}

// Load was not called, so there is no table to write to. A read with a valid default for a missing
// name counts as a write and throws, while a read without one needs no storage and returns an
// invalid value.
TEST(DocumentConfig, UnloadedConfigurationRefusesToStore) {
    auto config = CHeapComObject<CConfig>::Create();
    EXPECT_THROW(config->GetProperty("missing", 1), CSqlException);
    EXPECT_THROW(config->SetProperty("missing", 1), CSqlException);
    EXPECT_FALSE(config->GetProperty("missing").isValid());
}

TEST(DocumentConfig, LoadReplacesTheCache) {
    ConfigFixture f;
    f.config->SetProperty("name", QStringLiteral("first"));
    auto other = newDocument();
    f.config->Load(other.get());
    // If the old cache survived Load, the answer would be "first". The new document has no such
    // name, so the default is taken.
    EXPECT_EQ(f.config->GetProperty("name", QStringLiteral("second")), QStringLiteral("second"));
    // The default went to the newly loaded document, so Load redirects later writes as well as
    // reads.
    EXPECT_EQ(scalar(*other, "SELECT Property_Value FROM Project_Config;"), QStringLiteral("second"));
}

TEST(DocumentConfig, IsReachedThroughItsInterface) {
    ConfigFixture f;
    std::shared_ptr<IBase> base = f.config->GetSharedBase();
    ASSERT_TRUE(base);
    // qobject_cast starts from a QObject, hence the dynamic_cast first. The final comparison
    // checks that it arrives at the same IConfig subobject as a plain upcast.
    auto *object = dynamic_cast<QObject *>(base.get());
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(qobject_cast<IConfig *>(object), static_cast<IConfig *>(f.config.get()));
}

TEST(GlobalConfig, GlobalNamesPassThroughTheDocumentAndAlwaysReport) {
    ConfigFixture f;
    QSignalSpy documentSpy(f.config.get(), &CConfig::OnPropertyChanged);
    QSignalSpy globalSpy(&CGlobalConfig::instance(), &CGlobalConfig::OnPropertyChanged);
    const QString name = globalName("precision");

    f.config->SetProperty(name, 4);
    f.config->SetProperty(name, 4);  // reported again, unchanged or not

    ASSERT_EQ(globalSpy.count(), 2);
    EXPECT_EQ(globalSpy.at(1), (QVariantList{4, name}));
    EXPECT_EQ(documentSpy.count(), 0);
    EXPECT_EQ(f.config->GetProperty(name, 2), 4);
    EXPECT_EQ(CGlobalConfig::instance().GetProperty(name), 4);
    EXPECT_EQ(storedSetting("KVT_SETTINGS", name).toInt(), 4);  // the "@" is part of the key
    EXPECT_EQ(scalar(*f.storage, "SELECT COUNT(*) FROM Project_Config;").toInt(), 0);
}

TEST(GlobalConfig, FirstDefaultIsKeptAndOtherNamesIgnored) {
    CGlobalConfig &global = CGlobalConfig::instance();
    QSignalSpy spy(&global, &CGlobalConfig::OnPropertyChanged);
    const QString name = globalName("first_default");

    EXPECT_EQ(global.GetProperty(name, 3), 3);
    EXPECT_EQ(global.GetProperty(name, 9), 3);
    // The 3 above is held in memory alone, so it would not outlast the process. This check needs
    // the name to be absent from the user's settings beforehand.
    EXPECT_FALSE(storedSetting("KVT_SETTINGS", name).isValid());  // a default is not written

    // Three refused writes: no leading "@", an empty name, and an invalid value. None of them
    // signals, and the read below gets its own default 8 back rather than 1.
    global.SetProperty(QStringLiteral("no_at_sign"), 1);
    global.SetProperty(QString(), 1);
    global.SetProperty(globalName("invalid"), QVariant());
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(global.GetProperty(QStringLiteral("no_at_sign"), 8), 8);
    EXPECT_FALSE(storedSetting("KVT_SETTINGS", QStringLiteral("no_at_sign")).isValid());
}

TEST(GlobalConfig, ValueStoredBeforeTheFirstReadWins) {
    const QString name = globalName("stored_before");
    {
        // The block ends the QSettings object before the read, and its destructor writes out what
        // is pending. The name has to be unused so far, since a cached value would hide this one.
        QSettings settings(QStringLiteral("Quorvel"), QStringLiteral("Kavetra"));
        settings.setValue(QStringLiteral("KVT_SETTINGS/") + name, 6);
    }
    EXPECT_EQ(CGlobalConfig::instance().GetProperty(name, 2).toInt(), 6);
}

TEST(GlobalConfig, EnsureThroughTheDocumentKeepsTheGlobalValue) {
    ConfigFixture f;
    QSignalSpy globalSpy(&CGlobalConfig::instance(), &CGlobalConfig::OnPropertyChanged);
    const QString fresh = globalName("ensure_fresh");
    const QString existing = globalName("ensure_existing");
    f.config->SetProperty(existing, QStringLiteral("user"));

    f.config->EnsureProperty(fresh, 10);
    f.config->EnsureProperty(existing, QStringLiteral("default"));

    // The first signal belongs to the SetProperty call above; the two EnsureProperty calls follow
    // at positions 1 and 2.
    ASSERT_EQ(globalSpy.count(), 3);
    EXPECT_EQ(globalSpy.at(1), (QVariantList{10, fresh}));
    EXPECT_EQ(globalSpy.at(2), (QVariantList{QStringLiteral("user"), existing}));
    // Ensuring a global name writes it to the settings, whereas a default passed to GetProperty is
    // kept in memory.
    EXPECT_EQ(storedSetting("KVT_SETTINGS", fresh).toInt(), 10);
    EXPECT_EQ(storedSetting("KVT_SETTINGS", existing), QStringLiteral("user"));
    EXPECT_EQ(scalar(*f.storage, "SELECT COUNT(*) FROM Project_Config;").toInt(), 0);
}

TEST(PluginConfig, FlagsLiveInTheirOwnGroup) {
    CPluginConfig &plugins = CPluginConfig::instance();
    plugins.SetPluginEnabled(QStringLiteral("Cressil"), true);
    plugins.SetPluginEnabled(QString(), true);                     // ignored
    plugins.SetPluginEnabled(QStringLiteral("Sheddle"), QVariant());  // ignored

    EXPECT_TRUE(storedSetting("KVT_PLUGINS", "Cressil").toBool());
    EXPECT_FALSE(storedSetting("KVT_SETTINGS", "Cressil").isValid());
    EXPECT_TRUE(plugins.IsPluginEnabled(QStringLiteral("Cressil"), false).toBool());
    EXPECT_EQ(plugins.IsPluginEnabled(QStringLiteral("Sheddle"), false), false);
    EXPECT_EQ(plugins.IsPluginEnabled(QString(), 7), 7);

    plugins.RemovePlugin(QStringLiteral("Cressil"));
    plugins.RemovePlugin(QString());
    EXPECT_FALSE(storedSetting("KVT_PLUGINS", "Cressil").isValid());
    // Removal has to clear any value held in memory too, or this would still return true.
    EXPECT_EQ(plugins.IsPluginEnabled(QStringLiteral("Cressil"), false), false);
}
