/*
 * Turns a request/demand value into combo-box data for a cell and reads the chosen value back,
 * with the enum's integer value as the key in both directions.
 */
#include "dialogs/objects/RequestDemandEditorData.h"

#include "fields/EditorData.h"
#include "fields/EditorDataBuilders.h"

#include <QMap>

QVariant makeRequestDemandEditorData(ERequestDemandType current, QAbstractItemModel *model, const QModelIndex &index) {
    QMap<int, QString> items;
    for (const ERequestDemandType value :
         {ERequestDemandType::None, ERequestDemandType::Request, ERequestDemandType::Demand})
        items.insert(int(value), requestDemandText(value));
    return makeCellComboBoxEditorData(items, int(current), model, index, false, false, 0, QString());
}

ERequestDemandType requestDemandFromEditorData(const QVariant &data, bool *ok) {
    const std::optional<int> key = comboKeyOf(data);
    // The range test relies on None being the lowest and Demand the highest value, with no gaps.
    // ok may be null.
    const bool known = key && *key >= int(ERequestDemandType::None) && *key <= int(ERequestDemandType::Demand);
    if (ok)
        *ok = known;
    return known ? ERequestDemandType(*key) : ERequestDemandType::None;
}
