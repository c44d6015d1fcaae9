#pragma once
// throwLogicErrorIf: the one way the model's edit rules refuse an edit. The message is thrown as
// std::logic_error carrying its UTF-8 text; callers translate it first.

#include <QString>

#include <stdexcept>

inline void throwLogicErrorIf(bool condition, const QString &message) {
    if (condition)
        throw std::logic_error(message.toStdString());
}
