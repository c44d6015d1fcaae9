// The headless document services and their registration.

#include "engine/IDocumentServices.h"
#include "storage/MessageError.h"

#include <QCoreApplication>
#include <QDebug>
#include <QMetaObject>

namespace {

class CHeadlessDocumentServices final : public IDocumentServices {
public:
    void showCriticalMessageWithDetails(const QString &text, const QString &informativeText) override {
        if (!text.isEmpty())
            qCritical().noquote() << text << informativeText;
    }
    void postDelayedCall(DelayedFunctionType call) override {
        QObject *application = QCoreApplication::instance();
        if (!application || !call)
            return;
        QMetaObject::invokeMethod(
            application,
            [call = std::move(call)] {
                try {
                    call();
                } catch (const std::exception &error) {
                    qCritical() << "Delayed call failed:" << error.what();
                }
            },
            Qt::QueuedConnection);
    }
    void importDocument(IScheduleEngine *, const QString &) override {
        throw CMessageError(QCoreApplication::translate("CBaseDocument", "Invalid format - error of XML data parsing"));
    }
    void exportDocument(IScheduleEngine *, const QString &) override {
        throw CMessageError(QCoreApplication::translate("CBaseDocument", "Export is not supported"));
    }
};

IDocumentServices *g_registered = nullptr;  // the program's services; not owned

}  // namespace

IDocumentServices *documentServices() {
    static CHeadlessDocumentServices headless;
    return g_registered ? g_registered : &headless;
}

void setDocumentServices(IDocumentServices *services) {
    g_registered = services;
}
