// The colour combo box and the colour picker button, with the colour dialog answered by a fake.

#include "widgets/ColorComboBox.h"
#include "widgets/ColorDialogService.h"
#include "widgets/ColorPickerButton.h"

#include "WidgetShots.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Answers the colour dialog with a fixed colour (invalid: cancelled) and records the calls.
class FakeColorDialog {
public:
    // The installed function captures this and reads the answer at call time, so a later answer()
    // takes effect without installing again. The fake must therefore outlive every dialog call
    // made through it.
    explicit FakeColorDialog(QColor answer) : m_answer(answer) {
        setColorDialogFunction([this](const QColor &initial, QWidget *) {
            initials.append(initial);
            return m_answer;
        });
    }
    // Puts an empty function back; otherwise the installed one would keep pointing at a destroyed
    // object.
    ~FakeColorDialog() { setColorDialogFunction({}); }
    void answer(QColor color) { m_answer = color; }
    // The start colour handed to each dialog call, in call order.
    QList<QColor> initials;

private:
    QColor m_answer;
};

// Counts colours rather than names, since Qt lists some colours twice, such as aqua and cyan. The
// tests use it as the expected number of entries.
int distinctNamedColours() {
    QList<QColor> seen;
    for (const QString &name : QColor::colorNames()) {
        if (!seen.contains(QColor(name)))
            seen.append(QColor(name));
    }
    return int(seen.size());
}

}  // namespace

TEST(ColorComboBox, ListsEachNamedColourOnceWithItsFirstName) {
    CColorComboBox box;
    EXPECT_EQ(box.count(), distinctNamedColours());
    EXPECT_FALSE(box.isEditable());
    const int aqua = box.findText("aqua");
    ASSERT_GE(aqua, 0);
    EXPECT_EQ(box.findText("cyan"), -1);  // the same colour under its second name
    EXPECT_EQ(box.colorAt(aqua), QColor("aqua"));
    EXPECT_FALSE(box.itemIcon(aqua).isNull());
    // value(0) yields an invalid size when the icon has none, so the check fails instead of
    // reading out of range.
    EXPECT_EQ(box.itemIcon(aqua).availableSizes().value(0), QSize(12, 12));
    // The lookup goes by colour, so cyan selects the entry called aqua.
    EXPECT_TRUE(box.setCurrentColor(QColor("cyan")));
    EXPECT_EQ(box.currentIndex(), aqua);
    EXPECT_EQ(box.count(), distinctNamedColours());  // nothing added
    // An invalid colour is refused with false, and it also clears the selection.
    EXPECT_FALSE(box.setCurrentColor(QColor()));
    EXPECT_EQ(box.currentIndex(), -1);
    EXPECT_FALSE(box.currentColor().isValid());
    saveWidgetShot(box, "color_combo_closed");
    box.setCurrentColor(Qt::darkCyan);
    saveOpenedComboShot(box, "color_combo_open");
}

TEST(ColorComboBox, UserColoursAreNumberedByPositionBeforeMore) {
    CColorComboBox box;
    box.enableMoreItem();
    box.enableMoreItem();  // once only
    // Both the number of named colours and the index of "More...", which is the last entry.
    const int named = box.count() - 1;
    EXPECT_EQ(box.itemText(named), "More...");
    EXPECT_TRUE(box.setCurrentColor(QColor(1, 2, 3)));
    // The number is the one-based position in the list: the entry at index named gets named + 1.
    // "More..." moves down by one and stays last.
    EXPECT_EQ(box.itemText(named), QString("User color %1").arg(named + 1));
    EXPECT_EQ(box.currentIndex(), named);
    box.addUserColor(QColor(4, 5, 6));
    EXPECT_EQ(box.itemText(named + 1), QString("User color %1").arg(named + 2));
    box.addUserColor(QColor(7, 8, 9), "Brand");
    EXPECT_EQ(box.itemText(named + 2), "Brand");
    EXPECT_EQ(box.itemText(box.count() - 1), "More...");
    // "More..." carries neither colour nor icon, so colorAt() gives an invalid colour for it.
    EXPECT_FALSE(box.colorAt(box.count() - 1).isValid());
    EXPECT_TRUE(box.itemIcon(box.count() - 1).isNull());
}

TEST(ColorComboBox, MoreOpensTheDialogAndACancelKeepsTheRememberedColour) {
    CColorComboBox box;
    box.enableMoreItem();
    const int more = box.count() - 1;
    // An invalid answer stands for a cancelled dialog.
    FakeColorDialog dialog{QColor()};
    // The overload must be picked by hand, because the class has a signal with a colour next to
    // the one with an index from QComboBox.
    QSignalSpy activated(&box, qOverload<const QColor &>(&CColorComboBox::activated));
    box.setCurrentColor(Qt::red);

    // Setting the index from code does not emit activated, so no dialog opens yet. The base class
    // signal is emitted by hand below to act as the user's choice.
    box.setCurrentIndex(more);
    EXPECT_EQ(box.currentColor(), QColor(Qt::red));  // the remembered colour while on "More..."
    emit box.QComboBox::activated(more);
    ASSERT_EQ(dialog.initials.size(), 1);
    EXPECT_EQ(dialog.initials.at(0), QColor(Qt::red));
    EXPECT_EQ(box.currentColor(), QColor(Qt::red));
    // After a cancel the selection leaves "More..." and returns to the entry of the remembered
    // colour.
    EXPECT_EQ(box.currentIndex(), box.findText("red"));
    // The colour signal is sent even after a cancel, with the remembered colour.
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(activated.at(0).at(0).value<QColor>(), QColor(Qt::red));

    dialog.answer(QColor(10, 20, 30));
    // The cancel added no entry, so more is still the right index. The new colour takes that index
    // and is named with more + 1.
    emit box.QComboBox::activated(more);
    EXPECT_EQ(box.currentColor(), QColor(10, 20, 30));
    EXPECT_EQ(box.currentText(), QString("User color %1").arg(more + 1));
    EXPECT_EQ(activated.last().at(0).value<QColor>(), QColor(10, 20, 30));

    dialog.answer(QColor(Qt::blue));  // a colour that has an entry
    const int count = box.count();
    // "More..." has moved down by the added colour, so its index is taken from the count again.
    emit box.QComboBox::activated(box.count() - 1);
    EXPECT_EQ(box.count(), count);
    EXPECT_EQ(box.currentText(), "blue");
    // The dialog started from the colour accepted the time before, not from red.
    EXPECT_EQ(dialog.initials.last(), QColor(10, 20, 30));
}

TEST(ColorComboBox, WithoutRememberedColourTheDialogStartsWhite) {
    CColorComboBox box;
    box.enableMoreItem();
    FakeColorDialog dialog{QColor()};
    // Nothing has called setCurrentColor(), so there is no remembered colour to start from.
    emit box.QComboBox::activated(box.count() - 1);
    ASSERT_EQ(dialog.initials.size(), 1);
    EXPECT_EQ(dialog.initials.at(0), QColor(Qt::white));
}

TEST(ColorComboBox, HighlightedNeverForMore) {
    CColorComboBox box;
    box.enableMoreItem();
    QSignalSpy highlighted(&box, qOverload<const QColor &>(&CColorComboBox::highlighted));
    // The entry has no colour to pass on, so the index signal must not be turned into a colour
    // signal.
    emit box.QComboBox::highlighted(box.count() - 1);
    EXPECT_EQ(highlighted.count(), 0);
    emit box.QComboBox::highlighted(box.findText("red"));
    ASSERT_EQ(highlighted.count(), 1);
    EXPECT_EQ(highlighted.at(0).at(0).value<QColor>(), QColor(Qt::red));
}

TEST(ColorComboBox, SizeHintFitsTheLongestUserName) {
    CColorComboBox box;
    const int text = box.fontMetrics().horizontalAdvance("User color 99");
    // Lower bounds, as the exact size depends on style and font.
    EXPECT_GE(box.sizeHint().width(), text + 20);
    EXPECT_GE(box.sizeHint().height(), box.fontMetrics().height() + 4);
}

TEST(ColorPicker, GridHasCeilSqrtColumnsAndUnnamedItemsShowComponents) {
    CColorPickerButton button(nullptr, CColorPickerButton::Foreground);
    CColorPicker *picker = button.picker();
    const int n = int(picker->items().size());
    EXPECT_EQ(n, distinctNamedColours());
    // Keeps the grid close to square: 10 items would give a root of about 3.16 and so 4 columns.
    const int columns = int(std::ceil(std::sqrt(double(n))));
    EXPECT_EQ(picker->columnCount(), columns);
    auto *grid = qobject_cast<QGridLayout *>(picker->layout());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->columnCount(), columns);
    EXPECT_EQ(grid->contentsMargins(), QMargins(1, 1, 1, 1));
    EXPECT_EQ(grid->spacing(), 0);
    EXPECT_TRUE(picker->buttonGroup()->exclusive());

    // An empty name makes the item describe itself by its components, in the text and the tool tip
    // alike.
    CColorPickerItem *item = picker->addItem(QColor(10, 20, 30, 255), QString());
    EXPECT_EQ(item->text(), "Red = 10 Green = 20 Blue = 30 Alpha = 255");
    EXPECT_EQ(item->toolTip(), item->text());
    EXPECT_EQ(item->size(), item->minimumSizeHint() + QSize(3, 3));
    EXPECT_EQ(picker->findItem(QColor("red"))->text(), "red");
    picker->setColumnCount(4);
    // The new count is checked after laying out again. The layout is fetched anew because a
    // QGridLayout does not give up columns it has had, so four columns call for a fresh one.
    picker->layoutItems();
    EXPECT_EQ(qobject_cast<QGridLayout *>(picker->layout())->columnCount(), 4);
}

TEST(ColorPicker, CurrentColourChangesOnlyWhenItDiffers) {
    CColorPickerButton button(nullptr, CColorPickerButton::Background);
    // A new button has no current colour, although its automatic colour is already taken from the
    // palette, here from the Window role for the background kind.
    EXPECT_FALSE(button.currentColor().isValid());
    EXPECT_EQ(button.autoColor(), button.palette().color(QPalette::Active, QPalette::Window));
    QSignalSpy changed(&button, &CColorPickerButton::colorChanged);
    // A colour missing from the grid is added as a swatch and checked, with one change signal.
    button.setCurrentColor(QColor(1, 2, 3));
    ASSERT_EQ(changed.count(), 1);
    CColorPickerItem *added = button.picker()->findItem(QColor(1, 2, 3));
    ASSERT_NE(added, nullptr);
    EXPECT_TRUE(added->isChecked());
    // Neither the same colour nor an invalid one counts as a change, so the signal count stays at
    // 1.
    button.setCurrentColor(QColor(1, 2, 3));
    button.setCurrentColor(QColor());
    EXPECT_EQ(changed.count(), 1);

    QSignalSpy clicked(&button, qOverload<const QColor &>(&CColorPickerButton::clicked));
    // The plain click of the base class is passed on as a signal carrying the current colour.
    emit button.QToolButton::clicked(false);
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.at(0).at(0).value<QColor>(), QColor(1, 2, 3));

    // Clicking a swatch changes the current colour just as setCurrentColor() does, including the
    // signal.
    button.picker()->findItem(QColor("navy"))->click();  // a swatch of the grid
    EXPECT_EQ(button.currentColor(), QColor("navy"));
    EXPECT_EQ(changed.count(), 2);
}

TEST(ColorPicker, AutoColourMovesTheCurrentColourAlong) {
    CColorPickerButton button(nullptr, CColorPickerButton::Foreground);
    button.setAutoColorAsCurrent();
    const QColor oldAuto = button.autoColor();
    EXPECT_EQ(button.currentColor(), oldAuto);
    QSignalSpy changed(&button, &CColorPickerButton::colorChanged);
    // The current colour equals the old automatic one, so it follows the new one and the change is
    // signalled once.
    button.setAutoColor(QColor(200, 1, 1));
    EXPECT_EQ(button.currentColor(), QColor(200, 1, 1));
    ASSERT_EQ(changed.count(), 1);

    button.setCurrentColor(Qt::yellow);
    button.setAutoColor(QColor(3, 3, 3));  // not current: only a "Default Color" swatch
    EXPECT_EQ(button.currentColor(), QColor(Qt::yellow));
    ASSERT_NE(button.picker()->findItem(QColor(3, 3, 3)), nullptr);
    EXPECT_EQ(button.picker()->findItem(QColor(3, 3, 3))->text(), "Default Color");

    button.removeColor(QColor(3, 3, 3));  // the auto colour stays
    EXPECT_NE(button.picker()->findItem(QColor(3, 3, 3)), nullptr);
    // Removing the current colour makes the button fall back to the automatic colour, (3, 3, 3) by
    // now.
    button.removeColor(Qt::yellow);
    EXPECT_EQ(button.picker()->findItem(Qt::yellow), nullptr);
    EXPECT_EQ(button.currentColor(), QColor(3, 3, 3));
}

TEST(ColorPicker, MenuButtonsAndMoreColours) {
    CColorPickerButton button(nullptr, CColorPickerButton::Background);
    EXPECT_EQ(button.popupMode(), QToolButton::MenuButtonPopup);
    EXPECT_EQ(button.menu(), button.pickerMenu());
    // The buttons are found by object name, so renaming them in the menu makes these lookups
    // return null and stops the test.
    auto *autoButton = button.pickerMenu()->findChild<QPushButton *>("AutoColorButton");
    auto *moreButton = button.pickerMenu()->findChild<QPushButton *>("MoreColorsButton");
    ASSERT_NE(autoButton, nullptr);
    ASSERT_NE(moreButton, nullptr);
    EXPECT_EQ(autoButton->text(), "Auto");
    EXPECT_EQ(moreButton->text(), "More Colors...");
    EXPECT_TRUE(button.autoButtonIcon().isNull());
    button.setAutoButtonIcon(CColorPickerButton::makeColorIcon(Qt::red, 1));
    EXPECT_FALSE(button.autoButtonIcon().isNull());

    FakeColorDialog dialog{QColor(9, 8, 7)};
    // The dialog is expected to start from the button's current colour.
    button.setCurrentColor(Qt::green);
    moreButton->click();
    EXPECT_EQ(dialog.initials.value(0), QColor(Qt::green));
    EXPECT_EQ(button.currentColor(), QColor(9, 8, 7));
    dialog.answer(QColor());  // cancelled: nothing changes
    moreButton->click();
    EXPECT_EQ(button.currentColor(), QColor(9, 8, 7));
    // The automatic button must work whether or not the menu is open.
    button.pickerMenu()->hide();
    autoButton->click();
    EXPECT_EQ(button.currentColor(), button.autoColor());

    button.setPopupMode(QToolButton::InstantPopup);
    button.setToolButtonStyle(Qt::ToolButtonTextOnly);
    button.update();  // the next event puts the button's own mode back
    // sendEvent() delivers at once, so no event loop is needed to see the modes restored. Changes
    // made from outside last only until the button handles an event.
    QEvent any(QEvent::User);
    QCoreApplication::sendEvent(&button, &any);
    EXPECT_EQ(button.popupMode(), QToolButton::MenuButtonPopup);
    EXPECT_EQ(button.toolButtonStyle(), Qt::ToolButtonIconOnly);

    saveWidgetShot(button, "color_picker_closed");
    // Gives the menu the size of its contents before the picture is taken.
    button.pickerMenu()->adjustSize();
    saveWidgetShot(*button.pickerMenu(), "color_picker_open");
}

TEST(ColorPicker, ColourIconsOfBothKinds) {
    for (int kind : {1, 2}) {
        // The size is checked before pixels are read, so the coordinates below are inside the
        // image.
        const QImage icon = CColorPickerButton::makeColorIcon(Qt::red, kind).pixmap(16, 16).toImage();
        ASSERT_EQ(icon.size(), QSize(16, 16));
        // The colour bar fills the bottom four rows.
        EXPECT_EQ(icon.pixelColor(8, 14), QColor(Qt::red)) << kind;
        // Column 0 of row 12 is the top left corner of the bar; rows 12 to 15 are its four rows.
        EXPECT_EQ(icon.pixelColor(0, 12), QColor(Qt::red)) << kind;
    }
    const QImage foreground = CColorPickerButton::makeColorIcon(Qt::red, 2).pixmap(16, 16).toImage();
    // Compares alpha alone, since the colour of a fully transparent pixel has no visible meaning.
    EXPECT_EQ(foreground.pixelColor(0, 0).alpha(), 0);  // transparent around the letter
}
