/*
 * Fills a combo box with the titles of a fixed set of column types and keeps each type as item
 * data behind its title. The set is built once and shared by the boxes; sorting happens per box,
 * after the titles are known. Lookups in both directions go through the item data, so a row number
 * on its own says nothing about the type.
 */
#include "widgets/ModelColumnSelectorComboBox.h"

#include <algorithm>
#include <utility>

namespace {

void appendRange(QList<e_ColumnType> &types, e_ColumnType first, e_ColumnType last) {
    // Both ends are included: 0x1004 to 0x1012 appends 15 types.
    for (e_ColumnType type = first; type <= last; ++type)
        types.append(type);
}

QList<e_ColumnType> buildOfferedTypes() {
    QList<e_ColumnType> types = {0x0001, 0x0003, 0x0010, 0x000D, 0x000E, 0x000F,
                                 0x1001, 0x0013, 0x1002, 0x1003, 0x0018};
    appendRange(types, 0x1004, 0x1012);
    types << 0x0016 << 0x0017 << 0x1013 << 0x0012 << 0x0011 << 0x1014 << 0x0007 << 0x0008
          << 0x000C << 0x001A;
    appendRange(types, 0x1015, 0x101A);
    types << 0x0006 << 0x101B << 0x0005 << 0x101C << 0x0004 << 0x101D << 0x000A << 0x000B
          << 0x0009;
    appendRange(types, 0x101E, 0x1028);
    types << 0x102A << 0x1033 << 0x1034;
    return types;
}

}  // namespace

const QList<e_ColumnType> &CModelColumnSelectorComboBox::offeredColumnTypes() {
    static const QList<e_ColumnType> types = buildOfferedTypes();
    return types;
}

CModelColumnSelectorComboBox::CModelColumnSelectorComboBox(QWidget *parent) : QComboBox(parent) {
    QList<std::pair<QString, e_ColumnType>> items;
    for (e_ColumnType type : offeredColumnTypes())
        items.append({CModelColumnsTextData::getColumnName(type, true), type});
    // Compares the titles as plain strings, without locale rules; equal titles keep the order of
    // the offered list.
    std::stable_sort(items.begin(), items.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    for (const auto &[title, type] : items)
        addItem(title, static_cast<int>(type));
    setEditable(true);
    // The first item added to an empty combo box becomes current, so the choice is cleared last.
    setCurrentIndex(-1);
}

void CModelColumnSelectorComboBox::setCurrentColumnType(int type) {
    setCurrentIndex(type == 0 ? -1 : findData(type, Qt::UserRole));
}

int CModelColumnSelectorComboBox::columnTypeAt(int index) const {
    if (index < 0 || index >= count())
        return 0;
    return itemData(index, Qt::UserRole).toInt();
}
