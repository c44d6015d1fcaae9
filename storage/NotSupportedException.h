#pragma once
// Thrown by an operation that an implementation does not offer. what() is the message in UTF-8.

#include <QByteArray>
#include <QString>

#include <exception>

class CNotSupportedException : public std::exception {
public:
    explicit CNotSupportedException(const QString &message)
        : m_message(message), m_utf8(message.toUtf8()) {}

    const char *what() const noexcept override { return m_utf8.constData(); }
    const QString &message() const { return m_message; }

private:
    QString m_message;   // the message as given
    QByteArray m_utf8;   // its UTF-8 form, kept for what()
};
