#pragma once
// Builders of editor data shared by the table models, the field layer and the dialogs, and the
// small text readers that go with them. Every builder returns the record in a QVariant.

#include "fields/EditorData.h"
#include "model/ModelEnums.h"

#include <QMap>
#include <QString>
#include <QVariant>

#include <optional>

class IProject;
class ITask;

// Whole percentages 0-100 with an optional "%" or " %".
extern const QString kPercentPattern;
// The same with a decimal part after "." or ",".
extern const QString kDecimalPercentPattern;
// A non-negative decimal number with "." as the point.
extern const QString kNumericPattern;

// A line edit for a percentage (kDecimalPercentPattern with allowDecimals, else kPercentPattern);
// a text that does not match opens empty.
QVariant makeLineEditEditorData(QAbstractItemModel *model, const QModelIndex &index, const QString &text,
                                bool allowDecimals);
// A line edit for a non-negative number: the text keeps its digits and punctuation, without
// slashes and backslashes, and opens empty unless it then matches kNumericPattern.
QVariant makeNumericLineEditEditorData(QAbstractItemModel *model, const QModelIndex &index, const QString &text);
// The text without white space and "%" when both are non-empty and it matches the pattern
// exactly; otherwise empty.
QString stripPercentText(const QString &text, const QString &pattern);
// A decimal percentage text as a number; 0.0 with ok false for an empty or refused text.
double parseNumber(const QString &text, bool *ok = nullptr);
// A whole percentage text as an integer; -1 not ok for an empty text, 0 not ok when refused.
int parseInteger(const QString &text, bool *ok = nullptr);
// A whole percentage 0-100 ("50", "100 %"); -1 with ok false when the text does not match or
// holds no digit.
int parsePercentText(const QString &text, bool *ok);
// The refusal of a text typed or pasted where a list's item is to be chosen: it names none of them.
QString choiceTextRefusal(const QString &text);
// The lists of the fixed-cost accrual (Start, End, Prorated), the constraint types and the
// resource types, by stored key, in the words the editors show.
QMap<int, QString> accrualItems();
QMap<int, QString> constraintTypeItems();
QMap<int, QString> resourceTypeItems();
// The key of the list's item the value chooses: a combo box record's key, or a text that names
// one of the items (case and surrounding blanks aside); none otherwise.
std::optional<int> choiceKeyOf(const QVariant &value, const QMap<int, QString> &items);

// A list from a key-to-text map in key order (column 0 text, column 1 key), the current item
// chosen by key. sortMode 0: items order; 1 ascending; other: descending by text. An empty map
// gives an invalid QVariant.
QVariant makeCellComboBoxEditorData(const QMap<int, QString> &items, int currentKey, QAbstractItemModel *model,
                                    const QModelIndex &index, bool spellCheck, bool editable, int sortMode,
                                    const QString &pattern);
// "Fixed Duration", "Fixed Units", "Fixed Work"; the effort-driven types show as their base type.
QVariant makeTaskTypeEditorData(ETaskType current);
// The chosen task type to the task (effort-driven 1 -> 2, 3 -> 4). Nothing for a null task.
void applyTaskTypeChoice(bool effortDriven, const CComboBoxEditorData &data, ITask *task);
// The project's named calendars (not the placeholder resource's calendar 2) and "None".
QVariant makeCalendarEditorData(IProject *project, const DBOID &current);
// The calendar's name for lists: "None" for the invalid identifier, empty for an unknown one; a
// nameless calendar with withResource named after the resource that uses it.
QString calendarDisplayName(IProject *project, const DBOID &calendar, bool withResource);
// formatDecimalTrimmed under its editor name.
QString formatNumber(double value, int decimals, bool trimZeros);
