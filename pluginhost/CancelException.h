#pragma once
// CancelException: a refusal or cancel inside a plug-in that ends an import or export quietly.
// It carries no text, so whoever reports exceptions by their text shows nothing for it.

#include <exception>

class CancelException : public std::exception {
public:
    const char *what() const noexcept override { return ""; }
};
