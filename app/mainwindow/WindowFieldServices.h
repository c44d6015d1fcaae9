#pragma once
// The field layer's GUI services while a main window lives: a refused value or link shows its
// warning in the program's message box (not only on the log), and the modifiers are the ones the
// user holds. The previous services come back when the object goes.

#include "fields/FieldServices.h"

class CWindowFieldServices : public IFieldServices {
public:
    CWindowFieldServices();
    ~CWindowFieldServices() override;
    CWindowFieldServices(const CWindowFieldServices &) = delete;
    CWindowFieldServices &operator=(const CWindowFieldServices &) = delete;

    void showWarningMessage(const QString &text) override;
    Qt::KeyboardModifiers keyboardModifiers() const override;

private:
    IFieldServices *m_previous;  // registered before this one (the headless default included)
};
