#pragma once
// The deferred-call dispatcher the application object is in the program (ui/DelayedCall.h): without
// one, a cell's write, which the sheet defers to the event loop, is refused and nothing is edited.
// The main window's benchmarks install one before their first window.

#include "ui/DelayedCall.h"

#include <QObject>

class CBenchCallDispatcher : public QObject {
    Q_OBJECT

public:
    // Makes the process-wide dispatcher once and registers it.
    static void ensureInstalled();

public slots:
    void functionDispatcher(DelayedFunctionType function);
};
