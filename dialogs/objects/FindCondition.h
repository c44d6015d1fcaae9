#pragma once
// The conditions of Find and Replace and the test of one cell text against the find text.
//
//   code  combo text                     a cell matches when                       case
//   0     "Equals"                       cell == find                              sensitive
//   1     "Does Not Equal"               cell != find                              sensitive
//   2     "Is Greater Than"              find >  cell                              sensitive
//   3     "Is Greater Than or Equal To"  find >= cell                              sensitive
//   4     "Is Less Than"                 find <  cell                              sensitive
//   5     "Is Less Than or Equal To"     find <= cell                              sensitive
//   6     "Is Within"                    find contains cell                        insensitive
//   7     "Is Not Within"                find does not contain cell                insensitive
//   8     "Contains"                     cell contains find                        insensitive
//   9     "Regular Expression"           the expression is found anywhere in cell  sensitive
//
// Texts are compared as they are displayed, by their UTF-16 code units (never by locale, never
// as numbers: "10" sorts before "9"). Any other code matches nothing.

#include <QRegularExpression>
#include <QString>

enum EFindCondition {
    FindEquals = 0,
    FindNotEquals = 1,
    FindGreater = 2,
    FindGreaterOrEqual = 3,
    FindLess = 4,
    FindLessOrEqual = 5,
    FindWithin = 6,
    FindNotWithin = 7,
    FindContains = 8,
    FindRegularExpression = 9,
};

// One search's condition and find text; the expression of condition 9 is compiled once here.
class CFindMatcher {
public:
    CFindMatcher(int condition, const QString &findText);

    int condition() const { return m_condition; }
    const QString &findText() const { return m_findText; }
    // False when condition 9's expression does not compile; errorText says why.
    bool isValid() const;
    QString errorText() const;

    bool matches(const QString &cellText) const;
    // The cell's new text after a replacement: for "Contains" every occurrence of the find text
    // (ignoring case) replaced, for "Regular Expression" every match (\1 .. \9 stand for the
    // captured groups), for the other conditions the replacement text alone.
    QString replaced(const QString &cellText, const QString &replacement) const;

    // The combo texts in code order (untranslated; translate in the context CFindReplaceDialog).
    static const char *const conditionTexts[10];

private:
    int m_condition;
    QString m_findText;
    QRegularExpression m_expression;  // condition 9 only
};
