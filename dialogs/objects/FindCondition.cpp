#include "dialogs/objects/FindCondition.h"

#include <QtGlobal>

const char *const CFindMatcher::conditionTexts[10] = {
    QT_TRANSLATE_NOOP("CFindReplaceDialog", "Equals"),
    QT_TRANSLATE_NOOP("CFindReplaceDialog", "Does Not Equal"),
    QT_TRANSLATE_NOOP("CFindReplaceDialog", "Is Greater Than"),
    QT_TRANSLATE_NOOP("CFindReplaceDialog", "Is Greater Than or Equal To"),
    QT_TRANSLATE_NOOP("CFindReplaceDialog", "Is Less Than"),
    QT_TRANSLATE_NOOP("CFindReplaceDialog", "Is Less Than or Equal To"),
    QT_TRANSLATE_NOOP("CFindReplaceDialog", "Is Within"),
    QT_TRANSLATE_NOOP("CFindReplaceDialog", "Is Not Within"),
    QT_TRANSLATE_NOOP("CFindReplaceDialog", "Contains"),
    QT_TRANSLATE_NOOP("CFindReplaceDialog", "Regular Expression"),
};

CFindMatcher::CFindMatcher(int condition, const QString &findText) : m_condition(condition), m_findText(findText) {
    if (condition == FindRegularExpression) {
        m_expression.setPattern(findText);
        m_expression.optimize();
    }
}

bool CFindMatcher::isValid() const { return m_condition != FindRegularExpression || m_expression.isValid(); }

QString CFindMatcher::errorText() const { return isValid() ? QString() : m_expression.errorString(); }

bool CFindMatcher::matches(const QString &cell) const {
    const QString &find = m_findText;
    switch (m_condition) {
    case FindEquals: return cell == find;
    case FindNotEquals: return cell != find;
    case FindGreater: return find > cell;
    case FindGreaterOrEqual: return find >= cell;
    case FindLess: return find < cell;
    case FindLessOrEqual: return find <= cell;
    case FindWithin: return find.contains(cell, Qt::CaseInsensitive);
    case FindNotWithin: return !find.contains(cell, Qt::CaseInsensitive);
    case FindContains: return cell.contains(find, Qt::CaseInsensitive);
    case FindRegularExpression: return m_expression.isValid() && m_expression.match(cell).hasMatch();
    default: return false;
    }
}

QString CFindMatcher::replaced(const QString &cellText, const QString &replacement) const {
    QString text = cellText;
    switch (m_condition) {
    case FindContains: return text.replace(m_findText, replacement, Qt::CaseInsensitive);
    case FindRegularExpression: return m_expression.isValid() ? text.replace(m_expression, replacement) : text;
    default: return replacement;
    }
}
