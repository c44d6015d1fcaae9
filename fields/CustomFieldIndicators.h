#pragma once
// CustomFieldIndicators: the graphical indicators of a custom column: conditions tested in list
// order, each a test code, a value expression in the formula language and an image, plus whether
// the data is shown beside the image and in tool tips. Plain copyable value; copying drops the
// conditions not filled in. Owned by CustomFieldSettings.

#include <QList>
#include <QString>

class IKvtScriptFieldsDecoderIf;

// Test codes of a condition: v is the cell's text, t the text of the condition's value.
enum EIndicatorTest {
    IndicatorNotEqual = 1,        // v differs from t
    IndicatorEqual = 2,           // v equals t
    IndicatorGreater = 3,         // t sorts before v
    IndicatorGreaterOrEqual = 4,  // v does not sort before t
    IndicatorLess = 5,            // v sorts before t
    IndicatorLessOrEqual = 6,     // t does not sort before v
    IndicatorContains = 7,        // t occurs in v
    IndicatorNotContains = 8,     // t does not occur in v
};

// Whether the test holds for the cell text v and the condition text t. Texts compare by UTF-16
// code units, case-sensitive ("10" is less than "9"). False for a code outside 1..8.
bool indicatorTestHolds(int test, const QString &v, const QString &t);

struct CustomFieldIndicatorCondition {
    int test = 0;         // EIndicatorTest; 0 while the row is not filled in
    QString value;        // formula-language expression; field references allowed
    int imageIndex = -1;  // row in CGraphIndicatorsImageStorage::images, -1 for none

    bool isEmpty() const { return test == 0 || value.isEmpty(); }
};

class CustomFieldIndicators {
public:
    CustomFieldIndicators() = default;
    CustomFieldIndicators(const CustomFieldIndicators &other);
    // Copies the conditions only; the flags stay.
    CustomFieldIndicators &operator=(const CustomFieldIndicators &other);

    // Inserts count new conditions before index, or appends them when index is past the end.
    void insertConditions(int index, int count);
    // Removes up to count conditions from index; nothing when index is past the end.
    void removeConditions(int index, int count);
    void setConditionTest(int index, int test);
    void setConditionValue(int index, const QString &value);
    void setConditionImage(int index, int imageIndex);
    // Exchanges two conditions; nothing unless both indexes are valid.
    void swapConditions(int index, int otherIndex);
    void removeEmptyConditions();
    // The index of the first condition that holds for the cell text, its value evaluated with the
    // decoder (may be null); -1 when none does. Conditions that are empty, fail or evaluate to
    // undefined are skipped.
    int findMatchingCondition(IKvtScriptFieldsDecoderIf *decoder, const QString &cellText) const;

    QList<CustomFieldIndicatorCondition> conditions;
    bool showDataBeside = false;      // show the data beside the image
    bool showDataInTooltips = false;  // show the data in tool tips

private:
    bool isValidIndex(int index) const { return index >= 0 && index < conditions.size(); }
};
