#pragma once
// Shared set-up of the update checker's tests: an empty "NotificationServerInfo" group and short
// call limits.

#include "update/Settings.h"
#include "update/UpdateCallControl.h"

#include <gtest/gtest.h>

namespace kvt::test {

class UpdateTest : public ::testing::Test {
protected:
    void SetUp() override {
        Settings::instance()->remove(QStringLiteral("NotificationServerInfo"));
        UpdateCallLimits limits;
        limits.connectTimeoutMs = 2000;
        limits.receiveTimeoutMs = 3000;
        setDefaultUpdateCallLimits(limits);
    }
    void TearDown() override {
        Settings::instance()->remove(QStringLiteral("NotificationServerInfo"));
        setDefaultUpdateCallLimits(UpdateCallLimits());
    }
    static void store(const char *key, const QVariant &value) {
        Settings::instance()->setValue(QStringLiteral("NotificationServerInfo/") + QLatin1String(key), value);
    }
    static QVariant stored(const char *key) {
        return Settings::instance()->value(QStringLiteral("NotificationServerInfo/") + QLatin1String(key));
    }
};

}  // namespace kvt::test
