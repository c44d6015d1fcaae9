#pragma once
// Combo-box editor data from an ordered map of item values to display texts, for lists that
// cannot be edited (the options lists, the accrual and similar field lists). Column 0 of the
// items table holds the text, column 1 the value; the current item is the first whose value
// equals currentValue (none when no value does). An empty map gives a null QVariant.

#include <QMap>
#include <QModelIndex>
#include <QString>
#include <QVariant>

class QAbstractItemModel;

// sortMode 0 keeps the value order, 1 sorts ascending by text, any other value descending.
QVariant makeComboBoxEditorData(const QMap<int, QString> &items, int currentValue, QAbstractItemModel *sourceModel,
                                const QModelIndex &cell, int sortMode, const QString &text);
// Without a source model or cell.
QVariant makeComboBoxEditorData(const QMap<int, QString> &items, int currentValue, int sortMode,
                                const QString &text);
// Text values; always sorted ascending by text.
QVariant makeTextComboBoxEditorData(const QMap<QString, QString> &items, const QString &currentValue,
                                    const QModelIndex &cell, const QString &text);
QVariant makeTextComboBoxEditorData(const QMap<QString, QString> &items, const QString &currentValue,
                                    const QString &text);
