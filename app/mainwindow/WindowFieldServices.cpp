#include "app/mainwindow/WindowFieldServices.h"

#include "ui/MessageBox.h"

#include <QApplication>

CWindowFieldServices::CWindowFieldServices() : m_previous(fieldServices()) { setFieldServices(this); }

CWindowFieldServices::~CWindowFieldServices() {
    if (fieldServices() == this)
        setFieldServices(m_previous);
}

void CWindowFieldServices::showWarningMessage(const QString &text) { ::showWarningMessage(text); }

Qt::KeyboardModifiers CWindowFieldServices::keyboardModifiers() const { return QApplication::keyboardModifiers(); }
