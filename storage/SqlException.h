#pragma once
// The error of a failed SQL statement or of the storage itself.

#include <QByteArray>
#include <QString>

#include <exception>

class CSqlException : public std::exception {
public:
    // code: the SQLite result code, 0 for errors of the storage itself; script: the failing SQL
    // text, empty for errors of the storage itself.
    CSqlException(int code, const QString &message, const QString &script = QString())
        : m_code(code), m_message(message), m_script(script),
          m_what(message.isEmpty() ? QByteArray::number(code) : message.toUtf8()) {}

    // The message in UTF-8, or the decimal code when there is no message.
    const char *what() const noexcept override { return m_what.constData(); }

    int code() const { return m_code; }
    const QString &message() const { return m_message; }
    const QString &script() const { return m_script; }

private:
    int m_code;         // SQLite result code, or 0
    QString m_message;  // SQLite's message or the storage's own text
    QString m_script;   // the SQL text that failed; empty for the storage's own errors
    QByteArray m_what;  // what() text, kept alive with the exception
};
