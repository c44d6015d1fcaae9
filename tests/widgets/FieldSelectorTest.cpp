// The field selector: 65 task fields by long title.

#include "widgets/ModelColumnSelectorComboBox.h"

#include "WidgetShots.h"

#include <gtest/gtest.h>

TEST(FieldSelector, ListsTheTaskFieldsSortedByLongTitle) {
    CTaskFieldComboBox box;
    const QList<e_ColumnType> &offered = CModelColumnSelectorComboBox::offeredColumnTypes();
    ASSERT_EQ(offered.size(), 65);
    ASSERT_EQ(box.count(), 65);
    EXPECT_TRUE(box.isEditable());
    EXPECT_EQ(box.currentIndex(), -1);
    CModelColumnsTextData catalogue;
    QStringList titles;
    for (e_ColumnType type : offered)
        titles << catalogue.getColumnName(type, true);
    titles.sort();
    for (int i = 0; i < box.count(); ++i) {
        EXPECT_EQ(box.itemText(i), titles.at(i));
        EXPECT_EQ(catalogue.getColumnName(box.columnTypeAt(i), true), box.itemText(i));
        EXPECT_FALSE(box.itemText(i).isEmpty());
    }
    for (e_ColumnType left : {0x0002, 0x0014, 0x0015, 0x0019, 0x001B, 0x1029, 0x102B, 0x1032})
        EXPECT_FALSE(offered.contains(left)) << left;
    saveWidgetShot(box, "field_selector_closed");
    box.setCurrentColumnType(0x1001);
    saveOpenedComboShot(box, "field_selector_open");
}

TEST(FieldSelector, UnknownTypesAndIndexesGiveNothing) {
    CModelColumnSelectorComboBox box;
    box.setCurrentColumnType(0x1003);
    ASSERT_GE(box.currentIndex(), 0);
    EXPECT_EQ(box.columnTypeAt(box.currentIndex()), 0x1003);
    box.setCurrentColumnType(0x1029);  // Successors: not offered
    EXPECT_EQ(box.currentIndex(), -1);
    box.setCurrentColumnType(0x1003);
    box.setCurrentColumnType(0);
    EXPECT_EQ(box.currentIndex(), -1);
    EXPECT_EQ(box.columnTypeAt(-1), 0);
    EXPECT_EQ(box.columnTypeAt(box.count()), 0);
    QObject *object = &box;
    EXPECT_NE(qobject_cast<IModelColumnsTextData *>(object), nullptr);
    EXPECT_NE(object->qt_metacast("CModelColumnSelectorComboBox"), nullptr);
}
