#pragma once
// What the field layer needs of the user interface: a warning box for refused input, and the
// keyboard modifiers held while an edited value is written (Alt changes how Start and Finish
// move). The program registers its implementation at start-up (setFieldServices); tests hand in
// a recording fake. The headless default logs warnings and reports no modifiers.

#include <QString>
#include <Qt>

class IFieldServices {
public:
    virtual ~IFieldServices() = default;
    // A modal warning box with the text and an OK button.
    virtual void showWarningMessage(const QString &text) = 0;
    // The modifiers held at this moment.
    virtual Qt::KeyboardModifiers keyboardModifiers() const = 0;
};

// The registered services, or the headless default. Never null.
IFieldServices *fieldServices();
// Registers services (not owned; null restores the default).
void setFieldServices(IFieldServices *services);
