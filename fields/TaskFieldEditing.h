#pragma once
// Editing a task field by field identifier (e_ColumnType): whether it can be edited, the editor
// data a cell editor opens on, and writing the edited value back through the task's setters,
// which run the engine's undoable edits. Free functions over the model interfaces; the sheets,
// forms, usage views and network boxes all edit task fields through them.
//
// Values: an invalid QVariant is an empty value; texts are QVariant::toString; list fields take
// the key of the current item of a CComboBoxEditorData (column 1). Refused input shows a warning
// (fieldServices) and changes nothing. After every edit but Name and the hyperlink fields the
// engine is asked to reschedule at once (markProjectModified(true)), also after a warning.
// Refusals of the setters and engine edits pass on (an open macro is closed on the way) and
// then no rescheduling is asked for. The Alt key (fieldServices()->keyboardModifiers) makes
// Start keep the finish and Finish resize the task.

#include "fields/ColumnTypes.h"

#include <QMap>
#include <QModelIndex>
#include <QString>
#include <QVariant>

class IFieldEditDocument;
class ITask;
class QAbstractItemModel;

// Whether the field can ever be edited.
bool isEditableTaskField(e_ColumnType field);
// Whether the field can be edited for this task now (null: for a task not yet made).
bool canEditTaskField(e_ColumnType field, ITask *task);
// The editor data for the cell; invalid when the field cannot be edited or has no editor.
QVariant taskFieldData(e_ColumnType field, ITask *task, IFieldEditDocument *document, bool hideUnset,
                       const QVariant *option, QAbstractItemModel *model, const QModelIndex &cell);
// The refusal of a text that is no value of the field, whatever task it would go to (a duration,
// date, number, percentage, list of task numbers or choice that does not read); empty when the
// field can read it. Only texts (typed or pasted) are judged: editor records, dates and numbers
// pass. Every write of a task field passes through it, and so does a text typed into a row
// without a task before the task is made.
QString taskFieldValueRefusal(e_ColumnType field, const QVariant &value);
// Validates and converts the value and writes it. Nothing for a null task or document; a text the
// field cannot read (taskFieldValueRefusal) is refused with a warning and changes nothing.
void setTaskFieldValue(e_ColumnType field, ITask *task, IFieldEditDocument *document, const QVariant &value);

// A list from a key-to-text map in key order (column 0 text, column 1 key), the current item
// chosen by key; an invalid QVariant for an empty map.
QVariant makeFieldComboEditorData(const QMap<int, QString> &items, int currentKey, QAbstractItemModel *model,
                                  const QModelIndex &cell, const QString &pattern);
// The "No"/"Yes" list (keys false, true) with the current item chosen by value; no cell.
QVariant makeYesNoEditorData(bool current);
