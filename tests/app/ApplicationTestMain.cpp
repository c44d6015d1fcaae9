// Entry point of the application object's tests: the program's own CApplication (started without
// arguments) instead of a plain QApplication, isolated settings, standard paths in test mode.

#include "app/Application.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

int main(int argc, char **argv) {
    QTemporaryDir settingsDir(QDir::tempPath() + QStringLiteral("/kvt-settings-XXXXXX"));
    qputenv("XDG_CONFIG_HOME", settingsDir.path().toLocal8Bit());
    // The start-up registers the file association in the user's data folder: keep it in the run's folder.
    qputenv("HOME", settingsDir.path().toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());

    // The test runner's own arguments must not reach the application as a document.
    int applicationArgc = 1;
    char *applicationArgv[] = {argv[0], nullptr};
    CApplication application(applicationArgc, applicationArgv);
    theApplication = &application;

    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
