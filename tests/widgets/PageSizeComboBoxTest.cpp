// The page-size combo box: its default list, its millimetre table and the filling rules.

#include "widgets/PageSizeComboBox.h"

#include "WidgetShots.h"

#include <QPageSize>
#include <QPrinterInfo>

#include <gtest/gtest.h>

#include <cmath>

namespace {

QStringList itemTexts(const QComboBox &box) {
    QStringList texts;
    for (int i = 0; i < box.count(); ++i)
        texts << box.itemText(i);
    return texts;
}

}  // namespace

TEST(PageSizeComboBox, NewBoxListsTheDefaultSizesSortedByName) {
    CPageSizeComboBox box;
    const QStringList expected = {
        "A0",  "A1",  "A2",        "A3",  "A4",    "A5",        "A6",     "A7",
        "A8",  "A9",  "B0",        "B1",  "B10",   "B2",        "B3",     "B4",
        "B5",  "B6",  "B7",        "B8",  "C5E",   "DLE",       "Executive", "Folio",
        "Ledger", "Legal", "Letter", "Tabloid", "U.S. Common 10 Envelope"};
    EXPECT_EQ(itemTexts(box), expected);
    EXPECT_EQ(CPageSizeComboBox::defaultPageSizes().size(), 29);
    EXPECT_FALSE(CPageSizeComboBox::defaultPageSizes().contains(CPageSizeComboBox::B9));
    EXPECT_EQ(box.currentIndex(), -1);
    EXPECT_EQ(box.currentPageSize(), 30);  // Custom
    for (int i = 0; i < box.count(); ++i)
        EXPECT_EQ(CPageSizeComboBox::paperName(box.itemData(i, Qt::UserRole).toInt()), box.itemText(i));
    saveWidgetShot(box, "page_size_closed");
    saveOpenedComboShot(box, "page_size_open");
}

TEST(PageSizeComboBox, SelectsListedSizesOnly) {
    CPageSizeComboBox box;
    box.setCurrentPageSize(28);  // Ledger
    EXPECT_EQ(box.currentText(), "Ledger");
    EXPECT_EQ(box.currentPageSize(), 28);
    box.setCurrentPageSize(CPageSizeComboBox::B9);
    EXPECT_EQ(box.currentIndex(), -1);
    EXPECT_EQ(box.currentPageSize(), CPageSizeComboBox::Custom);
}

TEST(PageSizeComboBox, MillimetresPortraitAndLandscape) {
    using S = CPageSizeComboBox;
    EXPECT_EQ(S::paperSizeMillimetres(S::Ledger, true), QSize(432, 279));
    EXPECT_EQ(S::paperSizeMillimetres(S::Ledger, false), QSize(279, 432));
    EXPECT_EQ(S::paperSizeMillimetres(S::Tabloid, true), QSize(279, 432));
    EXPECT_EQ(S::paperSizeMillimetres(0, false), QSize(297, 210));  // A4
    EXPECT_EQ(S::paperSizeMillimetres(S::B9, true), QSize(45, 64));
    EXPECT_EQ(S::paperSizeMillimetres(25, true), QSize(105, 241));
    EXPECT_EQ(S::paperName(25), "U.S. Common 10 Envelope");
    for (int unknown : {30, 31, 117, -1}) {
        EXPECT_EQ(S::paperSizeMillimetres(unknown, true), QSize(0, 0));
        EXPECT_EQ(S::paperSizeMillimetres(unknown, false), QSize(0, 0));
        EXPECT_TRUE(S::paperName(unknown).isEmpty());
        EXPECT_EQ(S::pageSizeId(unknown), QPageSize::Custom);
    }
}

// The stored numbering maps to Qt's page sizes of the same names. The table keeps its own whole
// millimetres, which agree with Qt's within a millimetre, except that its B sizes are the JIS
// ones (Qt's B sizes are ISO). Ledger is the landscape sheet in both.
TEST(PageSizeComboBox, TableAgreesWithQtPageSizes) {
    for (int size = 0; size < CPageSizeComboBox::Custom; ++size) {
        const QPageSize::PageSizeId id = CPageSizeComboBox::pageSizeId(size);
        SCOPED_TRACE(CPageSizeComboBox::paperName(size).toStdString());
        EXPECT_NE(id, QPageSize::Custom);
        EXPECT_EQ(CPageSizeComboBox::paperSizeOf(id), size);
        const QSize ours = CPageSizeComboBox::paperSizeMillimetres(size, true);
        QSizeF qt = QPageSize::size(id, QPageSize::Millimeter);
        const QString name = CPageSizeComboBox::paperName(size);
        if (name.startsWith('B')) {
            const int jis = QPageSize::JisB0 + name.mid(1).toInt();
            qt = QPageSize::size(static_cast<QPageSize::PageSizeId>(jis), QPageSize::Millimeter);
        }
        EXPECT_LE(std::abs(ours.width() - qt.width()), 1.0);
        EXPECT_LE(std::abs(ours.height() - qt.height()), 1.0);
        if (name.startsWith('A') || name.startsWith('B')) {
            EXPECT_TRUE(QPageSize::name(id).startsWith(name));
        }
    }
    EXPECT_EQ(CPageSizeComboBox::pageSizeId(0), QPageSize::A4);
    EXPECT_EQ(CPageSizeComboBox::paperSizeOf(QPageSize::A10), CPageSizeComboBox::Custom);
    EXPECT_EQ(CPageSizeComboBox::paperSizeOf(QPageSize::Custom), CPageSizeComboBox::Custom);
}

TEST(PageSizeComboBox, FillingSkipsDuplicatesAndNamelessSizes) {
    CPageSizeComboBox box;
    box.fillFromSizes({CPageSizeComboBox::Letter, CPageSizeComboBox::A4, CPageSizeComboBox::Letter,
                       CPageSizeComboBox::Custom, 77, CPageSizeComboBox::B9});
    EXPECT_EQ(itemTexts(box), QStringList({"A4", "B9", "Letter"}));
    EXPECT_EQ(box.itemData(2, Qt::UserRole).toInt(), 2);
    EXPECT_EQ(box.currentPageSize(), CPageSizeComboBox::Custom);
    box.fillFromSizes({});
    EXPECT_EQ(box.count(), 0);
    box.fillFromSizes({CPageSizeComboBox::A4});
    box.fillFromPrinter(QPrinterInfo());  // a null printer supports no size
    EXPECT_EQ(box.count(), 0);
}
