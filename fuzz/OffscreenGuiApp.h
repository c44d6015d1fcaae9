#pragma once
// One offscreen QGuiApplication for the whole fuzzing run, for targets whose readers need fonts,
// pens or pixmaps. Call it first in LLVMFuzzerTestOneInput.

#include <QByteArray>
#include <QGuiApplication>

inline void ensureOffscreenGuiApp() {
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    static const bool platform = qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
    Q_UNUSED(platform);
}
