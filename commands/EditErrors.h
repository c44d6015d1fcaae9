#pragma once
// Refusals of the edit commands: std::logic_error with the (translated) message, so callers that
// catch std::logic_error see every refusal of an edit.

#include <QString>

#include <stdexcept>

class CEditRefused : public std::logic_error {
public:
    explicit CEditRefused(const QString &message) : std::logic_error(message.toStdString()) {}
};
