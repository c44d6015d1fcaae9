/*
 * Edits a custom column's list of indicator conditions and finds the first one that holds for a
 * cell. The setters ignore an invalid index; the search evaluates each condition's formula and
 * hands the text to indicatorTestHolds.
 */
#include "fields/CustomFieldIndicators.h"

#include "fields/ScriptFormula.h"

#include <algorithm>

bool indicatorTestHolds(int test, const QString &v, const QString &t) {
    const int order = QString::compare(v, t, Qt::CaseSensitive);
    switch (test) {
    case IndicatorNotEqual: return order != 0;
    case IndicatorEqual: return order == 0;
    case IndicatorGreater: return order > 0;
    case IndicatorGreaterOrEqual: return order >= 0;
    case IndicatorLess: return order < 0;
    case IndicatorLessOrEqual: return order <= 0;
    // An empty t occurs in any v, so this holds and the negated test fails.
    case IndicatorContains: return v.contains(t, Qt::CaseSensitive);
    case IndicatorNotContains: return !v.contains(t, Qt::CaseSensitive);
    default: return false;
    }
}

// Indexes may shift: of three conditions with the second empty, the third becomes index 1 in the
// copy. Moving copies as well, since no move constructor exists.
CustomFieldIndicators::CustomFieldIndicators(const CustomFieldIndicators &other)
    : conditions(other.conditions), showDataBeside(other.showDataBeside),
      showDataInTooltips(other.showDataInTooltips) {
    removeEmptyConditions();
}

CustomFieldIndicators &CustomFieldIndicators::operator=(const CustomFieldIndicators &other) {
    if (this != &other)
        conditions = other.conditions;
    return *this;
}

void CustomFieldIndicators::insertConditions(int index, int count) {
    if (count <= 0)
        return;
    // A negative index also ends in the append.
    if (isValidIndex(index))
        conditions.insert(index, count, CustomFieldIndicatorCondition());
    else
        conditions.append(QList<CustomFieldIndicatorCondition>(count));
}

void CustomFieldIndicators::removeConditions(int index, int count) {
    if (!isValidIndex(index))
        return;
    // With 5 conditions, index 3 and count 10, this removes 2; a negative count removes none. The
    // index check above keeps the upper bound at 1 or more.
    conditions.remove(index, std::clamp(count, 0, int(conditions.size()) - index));
}

void CustomFieldIndicators::setConditionTest(int index, int test) {
    if (isValidIndex(index))
        conditions[index].test = test;
}

void CustomFieldIndicators::setConditionValue(int index, const QString &value) {
    if (isValidIndex(index))
        conditions[index].value = value;
}

void CustomFieldIndicators::setConditionImage(int index, int imageIndex) {
    if (isValidIndex(index))
        conditions[index].imageIndex = imageIndex;
}

void CustomFieldIndicators::swapConditions(int index, int otherIndex) {
    if (isValidIndex(index) && isValidIndex(otherIndex))
        conditions.swapItemsAt(index, otherIndex);
}

void CustomFieldIndicators::removeEmptyConditions() {
    conditions.removeIf([](const CustomFieldIndicatorCondition &condition) { return condition.isEmpty(); });
}

int CustomFieldIndicators::findMatchingCondition(IKvtScriptFieldsDecoderIf *decoder, const QString &cellText) const {
    CScriptFormula formula;  // parsed again only when the next condition's text differs
    for (int index = 0; index < conditions.size(); ++index) {
        const CustomFieldIndicatorCondition &condition = conditions.at(index);
        // A missing image does not make a condition empty, so it can still match and end the
        // search.
        if (condition.isEmpty())
            continue;
        formula.setText(condition.value);
        const ScriptEngine::CScriptResult result = formula.evaluate(decoder);
        if (result.kind != ScriptEngine::CScriptResult::Value)
            continue;
        // The index counts skipped conditions too, so it fits the list as it stands.
        if (indicatorTestHolds(condition.test, cellText, result.text))
            return index;
    }
    return -1;
}
