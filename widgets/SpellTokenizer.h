#pragma once
// How the spell checker cuts a text into tokens and finds them again.
//
// A word character is a letter, a digit, a mark or "_". A token is a run of word characters,
// commas and carets; a backslash starts a new token (so "a\b" is "a" and "\b"). Everything else
// separates tokens. A token is found again where it stands literally with a word boundary on
// both sides: the characters around each end differ in being word characters (the text's ends
// count as non-word characters).

#include <QList>
#include <QPair>
#include <QString>
#include <QStringView>

namespace spelltokens {

bool isWordCharacter(QChar c);

// The distinct tokens of text in order of first appearance (views into text).
QList<QStringView> distinctTokens(const QString &text);

// Every position where token stands as a whole word, ascending. A match is looked for from one
// character after the previous match.
QList<int> wholeWordPositions(const QString &text, QStringView token);

// The (start, length) spans of web addresses ("scheme://...", "www....") and e-mail addresses.
QList<QPair<int, int>> addressSpans(const QString &text);

}  // namespace spelltokens
