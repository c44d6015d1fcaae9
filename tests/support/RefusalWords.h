#pragma once
// Checks of the messages that refuse a file: a refusal says what is wrong in words a user can act
// on; the stored names, SQL and the libraries' own texts come only after "Details: ".

#include <QRegularExpression>
#include <QString>

namespace kvt::test {

// Whether a message matches the expected one, '*' in the expectation standing for any text.
inline bool messageMatches(const QString &message, const QString &expected) {
    QString pattern = QRegularExpression::escape(expected);
    pattern.replace(QStringLiteral("\\*"), QStringLiteral(".*")).replace(QStringLiteral("\\?"), QStringLiteral("."));
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern), QRegularExpression::DotMatchesEverythingOption)
        .match(message)
        .hasMatch();
}

// The internal text that a refusal's words (the part before "Details: ") hold: a stored table or
// column name (words joined by '_'), SQL, or SQLite's and the graph library's own texts. Empty
// when the words hold none.
inline QString internalTextInWords(const QString &message) {
    const QString words = message.left(message.indexOf(QStringLiteral("\nDetails: ")));
    static const QRegularExpression internal(QStringLiteral(
        "\\b[A-Za-z0-9]+_[A-Za-z0-9_]+\\b|\\b(SELECT|INSERT|UPDATE|DELETE|CREATE|ALTER|PRAGMA|sqlite_master)\\b|"
        "malformed database schema|Invalid column name|must be a DAG|unrecognized token|duplicate column name|"
        "not allowed for|\\bTasks_Linkage\\b"));
    const QRegularExpressionMatch match = internal.match(words);
    return match.hasMatch() ? match.captured(0) : QString();
}

}  // namespace kvt::test
