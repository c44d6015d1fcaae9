#include "ui/DelayedCall.h"

#include <QPointer>

namespace {
QPointer<QObject> &dispatcherObject() {
    static QPointer<QObject> dispatcher;
    return dispatcher;
}
}  // namespace

void registerDelayedFunctionType() {
    qRegisterMetaType<DelayedFunctionType>("DelayedFunctionType");
}

void setDelayedCallDispatcher(QObject *dispatcher) {
    dispatcherObject() = dispatcher;
}

QObject *delayedCallDispatcher() {
    return dispatcherObject().data();
}

bool postDelayedCall(const DelayedFunctionType &function) {
    QObject *dispatcher = delayedCallDispatcher();
    if (!dispatcher)
        return false;
    registerDelayedFunctionType();
    return QMetaObject::invokeMethod(dispatcher, "functionDispatcher", Qt::QueuedConnection,
                                     Q_ARG(DelayedFunctionType, function));
}
