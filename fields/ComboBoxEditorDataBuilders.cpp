/*
 * Packs a map of choices into a CComboBoxEditorData wrapped in a QVariant. Integer maps go through
 * makeCellComboBoxEditorData and text maps through the local build; the shorter overloads fill in
 * a null model or an invalid cell and forward.
 */
#include "fields/ComboBoxEditorDataBuilders.h"

#include "fields/DataTableModel.h"
#include "fields/EditorData.h"
#include "fields/EditorDataBuilders.h"

namespace {

QVariant build(const QMap<QString, QString> &items, const QVariant &currentValue, QAbstractItemModel *sourceModel,
               const QModelIndex &cell, int sortOrder, const QString &text) {
    if (items.isEmpty())
        return {};
    IDataTablePtr table = CDataTableModel::create();
    CDataTableModel *model = CDataTableModel::of(table);
    model->resetSize(0, 2);
    // QMap iterates in ascending key order, so the rows start out ordered by value, not by text.
    for (auto it = items.cbegin(); it != items.cend(); ++it) {
        const int row = model->appendRow();
        model->setCellValue(row, 0, it.value());
        model->setCellValue(row, 1, QVariant::fromValue(it.key()));
    }
    CComboBoxEditorData data(sourceModel, cell, false, false, QString(), table);
    data.sortOrder = sortOrder;
    // The 1 is the column searched, the one that received the keys above.
    data.setCurrentValue(currentValue, 1);
    if (!text.isEmpty())
        data.setText(text);
    return QVariant::fromValue(data);
}

}  // namespace

QVariant makeComboBoxEditorData(const QMap<int, QString> &items, int currentValue, QAbstractItemModel *sourceModel,
                                const QModelIndex &cell, int sortMode, const QString &text) {
    QVariant result = makeCellComboBoxEditorData(items, currentValue, sourceModel, cell, false, false, sortMode, QString());
    // An empty map gave an invalid result, which must stay null and not become an empty editor.
    if (!text.isEmpty() && result.isValid()) {
        // value() returns a copy, so the changed data has to be wrapped again.
        auto data = result.value<CComboBoxEditorData>();
        data.setText(text);
        result = QVariant::fromValue(data);
    }
    return result;
}

QVariant makeComboBoxEditorData(const QMap<int, QString> &items, int currentValue, int sortMode,
                                const QString &text) {
    return makeComboBoxEditorData(items, currentValue, nullptr, QModelIndex(), sortMode, text);
}

QVariant makeTextComboBoxEditorData(const QMap<QString, QString> &items, const QString &currentValue,
                                    const QModelIndex &cell, const QString &text) {
    // This 0 is a sort order, ascending, and not the sortMode 0 that keeps the value order.
    return build(items, QVariant(currentValue), nullptr, cell, 0, text);
}

QVariant makeTextComboBoxEditorData(const QMap<QString, QString> &items, const QString &currentValue,
                                    const QString &text) {
    return makeTextComboBoxEditorData(items, currentValue, QModelIndex(), text);
}
