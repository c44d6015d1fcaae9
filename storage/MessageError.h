#pragma once
// CMessageError: a failure whose text is shown to the user as it stands (already translated),
// such as a refused edit or a calendar without working time. what() is the text in UTF-8.

#include <QString>

#include <stdexcept>

class CMessageError : public std::runtime_error {
public:
    explicit CMessageError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;  // the text as given
};
