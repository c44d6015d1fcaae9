/*
 * Keeps the one service object the whole field layer shares, falling back to a built-in one that
 * logs.
 */
#include "fields/FieldServices.h"

#include <QDebug>

namespace {

class CHeadlessFieldServices : public IFieldServices {
public:
    void showWarningMessage(const QString &text) override { qWarning().noquote() << "Warning:" << text; }
    Qt::KeyboardModifiers keyboardModifiers() const override { return Qt::NoModifier; }
};

CHeadlessFieldServices g_headless;
IFieldServices *g_services = nullptr;

}  // namespace

IFieldServices *fieldServices() {
    return g_services ? g_services : &g_headless;
}

// The object replaced is not deleted, and the new one must live as long as it stays registered.
void setFieldServices(IFieldServices *services) {
    g_services = services;
}
