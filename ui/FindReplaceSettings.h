#pragma once
// CFindReplaceSettings: the find and replace state a table view keeps for its Find and Replace
// dialog (column choice, condition, direction, texts and which page was open), stored with the
// view's settings.
//
// Stream form: bool direction (true Down), bool find mode (true find page), qint32 column choice
// (-1 any column), qint32 condition index, QString find text, QString replace text; each bool one
// byte. The reader checks the stream's status after every field: data that ends early or is
// damaged leaves the fields not read at their current values.

#include <QString>

class QDataStream;

class CFindReplaceSettings {
public:
    int column = -1;         // the "Where:" choice: a model column, -1 any column
    int condition = 0;       // the "Conditions:" index
    bool directionDown = true;  // true "Down", false "Up"
    QString findText;
    QString replaceText;
    bool findMode = true;    // true the find page, false the replace page

    bool operator==(const CFindReplaceSettings &other) const = default;
};

QDataStream &operator<<(QDataStream &stream, const CFindReplaceSettings &settings);
QDataStream &operator>>(QDataStream &stream, CFindReplaceSettings &settings);
