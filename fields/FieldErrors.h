#pragma once
// The one way the field layer and the edit operations report a refused input: a std::logic_error
// whose text is the (already translated) message in UTF-8.

#include <QString>

// Throws std::logic_error with message when condition holds; does nothing otherwise.
void throwLogicErrorIf(bool condition, const QString &message);
