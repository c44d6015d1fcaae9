#pragma once
// Failures of the import's stream layer: a reason code and a message. Typed reads that get fewer
// bytes than their width and any read of the shared null stream raise a CVIOException; nothing in
// the stream layer catches them.

#include <stdexcept>
#include <string>

// Base of the stream layer's exceptions.
class CVException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    // The text that was raised with the exception.
    virtual std::string message() const = 0;
    // The text of the reason code.
    virtual std::string reason() const = 0;
};

class CVIOException : public CVException {
public:
    enum Reason { Unknown = 0, ReadError = 1, WriteError = 2, SeekError = 3, PosError = 4 };

    CVIOException(int reasonCode, const std::string &text);

    std::string message() const override { return what(); }
    std::string reason() const override;
    int code() const { return m_code; }

private:
    int m_code;  // one of Reason; other values read as "unknown reason:"
};
