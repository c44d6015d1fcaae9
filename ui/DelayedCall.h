#pragma once
// Deferred calls on the GUI thread. postDelayedCall queues a call of the slot
// "functionDispatcher(DelayedFunctionType)" of the registered dispatcher object (the application
// object registers itself at start-up); the function runs once control returns to the event loop,
// after the caller's current event has finished.

#include <QMetaType>
#include <QObject>

#include <functional>

using DelayedFunctionType = std::function<void()>;
Q_DECLARE_METATYPE(DelayedFunctionType)

// Registers the meta-type "DelayedFunctionType" (idempotent).
void registerDelayedFunctionType();

// The object whose slot "functionDispatcher(DelayedFunctionType)" receives the deferred calls;
// null (the default) makes postDelayedCall fail. Not owned; a destroyed object counts as none.
void setDelayedCallDispatcher(QObject *dispatcher);
QObject *delayedCallDispatcher();

// Queues the call; false when there is no dispatcher or the call cannot be queued.
bool postDelayedCall(const DelayedFunctionType &function);
