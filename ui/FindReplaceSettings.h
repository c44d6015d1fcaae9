#pragma once
// CFindReplaceSettings: the find and replace state a table view keeps for its Find and Replace
// dialog (column choice, condition, direction, texts and which tab was open), stored with the
// view's settings.
//
// Stream form: bool searchUp, bool findTabActive, qint32 whereColumn (-1 any column), qint32
// condition, QString findText, QString replaceText; each bool one byte, big-endian, no prefix. The
// reader checks the stream's status after every field: data that ends early or is damaged leaves
// the fields not read at their current values.

#include <QString>

class QDataStream;

class CFindReplaceSettings {
public:
    int whereColumn = -1;       // the "Where:" choice: a model column, -1 any visible column
    int condition = 0;          // the "Conditions:" index
    bool searchUp = true;       // true "Up" (towards lower rows), false "Down"
    QString findText;
    QString replaceText;
    bool findTabActive = true;  // true the Find tab, false the Replace tab

    bool operator==(const CFindReplaceSettings &other) const = default;
};

QDataStream &operator<<(QDataStream &stream, const CFindReplaceSettings &settings);
QDataStream &operator>>(QDataStream &stream, CFindReplaceSettings &settings);
