/*
 * Turns a refused check into an exception; callers build the message even when the condition is
 * false.
 */
#include "fields/FieldErrors.h"

#include <stdexcept>

void throwLogicErrorIf(bool condition, const QString &message) {
    if (condition)
        throw std::logic_error(message.toStdString());
}
