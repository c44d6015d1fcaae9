// Test entry point: an application object, isolated settings and QStandardPaths in test mode.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstring>
#include <ctime>

#ifdef KVT_TEST_GUI
#include <QApplication>
using TestApplication = QApplication;
#else
using TestApplication = QCoreApplication;
#endif

#if defined(__SANITIZE_ADDRESS__)
#define KVT_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KVT_TEST_ASAN 1
#endif
#endif

#if defined(KVT_TEST_GUI) && defined(KVT_TEST_ASAN)
// Leak checking covers the core suites only: the widget suites' platform plug-in, fonts and
// style keep allocations for the life of the process. ASAN_OPTIONS of the caller still decide.
extern "C" const char *__asan_default_options() { return "detect_leaks=0"; }
#endif

namespace {
// "--kvt-tz=ZONE" runs the suite in another time zone: it becomes TZ before anything reads the
// clock, and is taken out of the arguments.
void applyTimeZoneArgument(int &argc, char **argv) {
    static const char prefix[] = "--kvt-tz=";
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], prefix, sizeof prefix - 1) == 0) {
            qputenv("TZ", QByteArray(argv[i] + sizeof prefix - 1));
            tzset();
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    argv[argc] = nullptr;
}
}  // namespace

int main(int argc, char **argv) {
    applyTimeZoneArgument(argc, argv);
    // Temporary files go to a folder of this run's own (children it starts inherit it): suites run
    // side by side, and one suite's files in the shared temporary folder are none of another's.
    QTemporaryDir tempDir(QDir::tempPath() + QStringLiteral("/kvt-run-XXXXXX"));
    if (tempDir.isValid())
        qputenv("TMPDIR", tempDir.path().toLocal8Bit());
    // Settings go to a private folder that disappears with the run.
    QTemporaryDir settingsDir(QDir::tempPath() + QStringLiteral("/kvt-settings-XXXXXX"));
    qputenv("XDG_CONFIG_HOME", settingsDir.path().toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());

    TestApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Quorvel"));
    QCoreApplication::setApplicationName(QStringLiteral("Kavetra"));

    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
