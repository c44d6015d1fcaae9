// The integer list model and the boxes built on it: brush and pen patterns, network box shapes.

#include "widgets/BrushPatternComboBox.h"
#include "widgets/IntegersListModel.h"
#include "widgets/NetworkDiagramShapeComboBox.h"
#include "widgets/PatternComboBox.h"

#include "WidgetShots.h"

#include <QImage>
#include <QPainter>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Draws one entry of a pattern box into a white image of the rectangle's size.
QImage drawEntry(const CPatternComboBox &box, int row, QStyle::State state, const QRect &rect) {
    QImage image(rect.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.initFrom(&box);
    option.rect = rect;
    option.state = state;
    box.paintPattern(&painter, option, box.model()->index(row, 0));
    return image;
}

}  // namespace

TEST(IntegersListModel, AppendReadAndFind) {
    CIntegersListModel model;
    for (int value : {7, -3, 0, 7})
        EXPECT_TRUE(model.appendInteger(value));
    EXPECT_EQ(model.stringList(), QStringList({"7", "-3", "0", "7"}));
    EXPECT_EQ(model.integerAt(1), -3);
    EXPECT_EQ(model.integerAt(4), 0);   // past the end reads as 0
    EXPECT_EQ(model.integerAt(-1), 0);
    EXPECT_EQ(model.indexOfInteger(7).row(), 0);  // the first of two
    EXPECT_EQ(model.indexOfInteger(7).column(), 0);
    EXPECT_FALSE(model.indexOfInteger(8).isValid());
    model.setStringList({"x", "5"});
    EXPECT_EQ(model.indexOfInteger(0).row(), 0);  // text that is no number reads as 0

    CND_Model shapes;
    shapes.appendInteger(4);
    EXPECT_FALSE(shapes.data(shapes.index(0, 0), Qt::DisplayRole).isValid());
    EXPECT_EQ(shapes.data(shapes.index(0, 0), Qt::EditRole).toString(), "4");
}

TEST(PatternComboBoxes, BrushBoxOffersFourteenPatternsWithNames) {
    CBrushPatternComboBox box;
    ASSERT_EQ(box.count(), 14);
    EXPECT_FALSE(box.isEditable());
    EXPECT_EQ(box.itemText(0), QString());  // samples, no text
    box.setCurrentPatternStyle(Qt::CrossPattern);
    EXPECT_EQ(box.currentPatternStyle(), 11);
    EXPECT_EQ(box.toolTip(), "Crossing horizontal and vertical lines");
    EXPECT_EQ(box.model()->index(0, 0).data(Qt::ToolTipRole).toString(), "Uniform color");
    box.setCurrentPatternStyle(Qt::NoBrush);  // never offered
    EXPECT_EQ(box.currentIndex(), -1);
    EXPECT_EQ(box.currentPatternStyle(), 0);
    EXPECT_EQ(box.toolTip(), QString());
    EXPECT_EQ(CBrushPatternComboBox::styleName(0), "No brush pattern");
    EXPECT_EQ(CBrushPatternComboBox::styleName(15), QString());

    box.setPatternColor(Qt::blue);
    box.setCurrentPatternStyle(Qt::Dense4Pattern);
    box.resize(160, box.sizeHint().height());
    saveWidgetShot(box, "brush_pattern_closed");
    saveOpenedComboShot(box, "brush_pattern_open");
}

TEST(PatternComboBoxes, PenBoxToolTipFollowsAlsoWithSignalsBlocked) {
    CPenPatternComboBox box;
    ASSERT_EQ(box.count(), 5);
    box.blockSignals(true);
    box.setCurrentPatternStyle(Qt::DashDotLine);
    EXPECT_EQ(box.toolTip(), "Alternate dots and dashes");
    for (int unknown : {0, 6}) {
        box.setCurrentPatternStyle(unknown);
        EXPECT_EQ(box.currentIndex(), -1);
        EXPECT_EQ(box.toolTip(), QString());
    }
    box.blockSignals(false);
    box.setCurrentPatternStyle(Qt::DotLine);
    EXPECT_EQ(box.toolTip(), "Dots separated by a few pixels");
    box.resize(160, box.sizeHint().height());
    saveWidgetShot(box, "pen_pattern_closed");
    saveOpenedComboShot(box, "pen_pattern_open");
}

TEST(PatternComboBoxes, ColoursAreMadeOpaque) {
    CPenPatternComboBox box;
    box.setPatternColor(QColor(255, 0, 0, 100));
    EXPECT_EQ(box.patternColor(), QColor(255, 0, 0, 255));
    box.setPatternColor(QColor(255, 0, 0));  // the same colour: nothing changes
    EXPECT_EQ(box.patternColor(), QColor(255, 0, 0, 255));
    const QImage line = drawEntry(box, 0, QStyle::State_Enabled, QRect(0, 0, 60, 20));
    EXPECT_EQ(line.pixel(30, 9), qRgb(255, 0, 0));  // drawn opaque over white
}

TEST(PatternComboBoxes, EnabledSamplesUseThePatternColourDisabledTheDarkColour) {
    CBrushPatternComboBox brushes;
    brushes.setPatternColor(Qt::red);
    const QRect rect(0, 0, 60, 20);
    const QPoint inside(30, 10);
    const QRgb dark = brushes.palette().color(QPalette::Dark).rgb();
    EXPECT_EQ(drawEntry(brushes, 0, QStyle::State_Enabled, rect).pixelColor(inside), QColor(Qt::red));
    EXPECT_EQ(drawEntry(brushes, 0, QStyle::State_None, rect).pixel(inside), dark);
    // Selected: highlight around, the pattern still in its colour.
    const QImage selected = drawEntry(brushes, 0, QStyle::State_Enabled | QStyle::State_Selected, rect);
    EXPECT_EQ(selected.pixelColor(inside), QColor(Qt::red));
    EXPECT_EQ(selected.pixelColor(0, 0), brushes.palette().highlight().color());
    // The sample rectangle runs from (2, 2) to (57, 16); Qt's outline takes one pixel more.
    const QImage plain = drawEntry(brushes, 0, QStyle::State_Enabled, rect);
    EXPECT_EQ(plain.pixelColor(1, 10), QColor(Qt::white));
    EXPECT_EQ(plain.pixelColor(30, 1), QColor(Qt::white));
    EXPECT_EQ(plain.pixelColor(2, 10), QColor(Qt::red));
    EXPECT_EQ(plain.pixelColor(30, 2), QColor(Qt::red));
    EXPECT_EQ(plain.pixelColor(57, 16), QColor(Qt::red));
    EXPECT_EQ(plain.pixelColor(59, 10), QColor(Qt::white));
    EXPECT_EQ(plain.pixelColor(30, 18), QColor(Qt::white));

    CPenPatternComboBox pens;
    pens.setPatternColor(Qt::blue);
    // The line runs at y = ((0 + 2) + (19 - 3)) / 2 = 9, two pixels wide, from x 2 to 57.
    const QImage line = drawEntry(pens, 0, QStyle::State_Enabled, rect);
    const bool onLine = line.pixelColor(30, 9) == QColor(Qt::blue) || line.pixelColor(30, 8) == QColor(Qt::blue);
    EXPECT_TRUE(onLine);
    EXPECT_EQ(line.pixelColor(30, 2), QColor(Qt::white));
    EXPECT_EQ(line.pixelColor(0, 9), QColor(Qt::white));
    const QImage disabled = drawEntry(pens, 0, QStyle::State_None, rect);
    const QRgb penDark = pens.palette().color(QPalette::Dark).rgb();
    const bool darkLine = disabled.pixel(30, 9) == penDark || disabled.pixel(30, 8) == penDark;
    EXPECT_TRUE(darkLine);
}

TEST(ShapeComboBox, ShapesOneToEightWithoutText) {
    CNetworkDiagramShapeComboBox box;
    ASSERT_EQ(box.count(), 8);
    EXPECT_FALSE(box.isEditable());
    EXPECT_EQ(box.itemText(3), QString());
    box.setCurrentIndex(-1);
    EXPECT_EQ(box.currentShape(), 0);
    box.resize(160, box.sizeHint().height());
    saveWidgetShot(box, "shape_closed_empty");

    box.setCurrentShape(5);
    EXPECT_EQ(box.currentIndex(), 4);
    EXPECT_EQ(box.currentShape(), 5);
    QSignalSpy changes(&box, &QComboBox::currentIndexChanged);
    box.setCurrentShape(5);
    EXPECT_EQ(changes.count(), 0);
    saveWidgetShot(box, "shape_closed");
    saveOpenedComboShot(box, "shape_open");
    for (int unknown : {9, 0}) {
        box.setCurrentShape(5);
        box.setCurrentShape(unknown);
        EXPECT_EQ(box.currentIndex(), -1);
    }
}

TEST(ShapeComboBox, ShapeIsFourAndAHalfTimesAsWideAsHighAndCentred) {
    // Item 104 x 24: inner 100 x 20, shape ceil(90) x 20 starting 5 pixels in.
    const QRectF rect = CND_ItemDelegate::shapeRect(QRect(0, 0, 104, 24));
    EXPECT_EQ(rect, QRectF(7, 2, 90, 20));
    const QRectF odd = CND_ItemDelegate::shapeRect(QRect(10, 10, 60, 7));  // inner 56 x 3
    EXPECT_DOUBLE_EQ(odd.width(), 14);  // ceil(13.5)
    EXPECT_DOUBLE_EQ(odd.x(), 12 + (56 - 14) / 2.0);
}
