#pragma once
// Helpers of the configuration tests: a document configuration loaded on a new document, and
// direct reads of the user's settings store.

#include "SqlTestSupport.h"

#include "storage/ComObject.h"
#include "storage/Config.h"

#include <QSettings>
#include <QVariant>

#include <memory>

namespace kvt::test {

// A new document with its configuration loaded.
struct ConfigFixture {
    std::shared_ptr<CSqlStorage> storage = newDocument();
    std::shared_ptr<CConfig> config = CHeapComObject<CConfig>::Create();

    ConfigFixture() { config->Load(storage.get()); }

    // A second configuration loaded from the same table: what a reopened document would read.
    std::shared_ptr<CConfig> reloaded() const {
        auto fresh = CHeapComObject<CConfig>::Create();
        fresh->Load(storage.get());
        return fresh;
    }
};

// The value stored under group/key in the user's settings ("Quorvel", "Kavetra").
inline QVariant storedSetting(const QString &group, const QString &key) {
    QSettings settings(QStringLiteral("Quorvel"), QStringLiteral("Kavetra"));
    settings.beginGroup(group);
    return settings.value(key);
}

}  // namespace kvt::test
