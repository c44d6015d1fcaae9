/*
 * Shows a tool button with a drop-down menu of colours: a grid of colour items, an "Auto" button
 * and a button for the colour dialog. Every choice ends in setCurrentColor, which ignores invalid
 * and unchanged colours, lets showColor update the grid and the icon, and then emits colorChanged.
 * The grid grows when a colour is shown that it lacks. Items are added or taken without being
 * arranged, so each such change is followed by layoutItems.
 */
#include "widgets/ColorPickerButton.h"

#include "widgets/ColorDialogService.h"

#include <QApplication>
#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <cmath>

namespace {

// These object names are how the menu's buttons are found again when their icons are read or set.
const char AutoButtonName[] = "AutoColorButton";
const char MoreButtonName[] = "MoreColorsButton";

// A paint bucket tipping paint, drawn for the background colour button.
const char *const BucketXpm[] = {
    "16 16 6 1",
    "  c None",
    ". c #000000",
    "+ c #FFFFFF",
    "@ c #9A9A9A",
    "# c #5E5E5E",
    "$ c #C8C8C8",
    "      ..        ",
    "     .@@.       ",
    "     .@.#.      ",
    "     .@..#.     ",
    "    .$@+.@#.    ",
    "   .$++@+.@#.   ",
    "  .$+++++@.#.   ",
    "   .$++++++..   ",
    "    .$++++.     ",
    "     .$++.      ",
    "      ...       ",
    "                ",
    "                ",
    "                ",
    "                ",
    "                "};

QIcon itemIcon(const QColor &color) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    painter.setBrush(color);
    painter.drawRect(0, 0, 14, 14);
    return QIcon(pixmap);
}

// Describes a colour by its parts; opaque red gives "Red = 255 Green = 0 Blue = 0 Alpha = 255".
QString unnamedColorText(const QColor &color) {
    return QToolButton::tr("Red = ") + QString::number(color.red()) + QToolButton::tr(" Green = ") +
           QString::number(color.green()) + QToolButton::tr(" Blue = ") +
           QString::number(color.blue()) + QToolButton::tr(" Alpha = ") +
           QString::number(color.alpha());
}

}  // namespace

CColorPickerItem::CColorPickerItem(const QColor &color, const QString &name, QWidget *parent)
    : QToolButton(parent), m_color(color) {
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setAutoRaise(true);
    setCheckable(true);
    setIconSize(QSize(16, 16));
    setIcon(itemIcon(color));
    const QString text = name.isEmpty() ? unnamedColorText(color) : name;
    setText(text);
    setToolTip(text);
    // Comes last because the size hint depends on the style and icon size set above.
    setFixedSize(minimumSizeHint() + QSize(3, 3));
}

// ---------------------------------------------------------------------------------------------

CColorPicker::CColorPicker(QWidget *parent, CColorPickerButton *owner)
    : QWidget(parent), m_group(new QButtonGroup(this)) {
    // With an exclusive group, checking one item unchecks the one before, so no code here has to
    // clear the old mark.
    m_group->setExclusive(true);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    fillNamedColors();
    layoutItems();
    if (owner)
        connect(m_group, SIGNAL(buttonClicked(QAbstractButton *)), owner,
                SLOT(onSelectColor(QAbstractButton *)));
}

void CColorPicker::fillNamedColors() {
    qDeleteAll(m_items);
    m_items.clear();
    const QStringList names = QColor::colorNames();
    for (const QString &name : names) {
        const QColor color(name);
        // Several names can mean the same colour; the first one gets the item and the others are
        // skipped.
        if (!findItem(color))
            addItem(color, name);
    }
}

// The picker is the item's parent and so owns it. The item has no place in the grid until
// layoutItems runs.
CColorPickerItem *CColorPicker::addItem(const QColor &color, const QString &name) {
    auto *item = new CColorPickerItem(color, name, this);
    m_group->addButton(item);
    m_items.append(item);
    return item;
}

CColorPickerItem *CColorPicker::findItem(const QColor &color) const {
    for (CColorPickerItem *item : m_items) {
        if (item->color() == color)
            return item;
    }
    return nullptr;
}

bool CColorPicker::takeItem(CColorPickerItem *item) {
    if (!m_items.removeOne(item))
        return false;
    m_group->removeButton(item);
    // Hidden at once, but deleted only when control is back in the event loop, so an item that is
    // still handling an event stays valid until then.
    item->hide();
    item->deleteLater();
    return true;
}

// A value of -1 in m_columns asks for a nearly square grid: 140 items have a root of about 11.8,
// which gives 12 columns.
int CColorPicker::columnCount() const {
    if (m_columns != -1)
        return m_columns;
    return static_cast<int>(std::ceil(std::sqrt(static_cast<double>(m_items.size()))));
}

void CColorPicker::layoutItems() {
    if (m_items.isEmpty())
        return;
    // A widget can have only one layout, so the old one must go before the new grid is created.
    // Deleting a layout leaves its widgets alive.
    delete layout();
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(1, 1, 1, 1);
    grid->setSpacing(0);
    // At least one column, as the count is used as a divisor below. With 12 columns item 25 goes
    // to row 2, column 1.
    const int columns = std::max(1, columnCount());
    for (int i = 0; i < m_items.size(); ++i)
        grid->addWidget(m_items.at(i), i / columns, i % columns);
}

// ---------------------------------------------------------------------------------------------

CColorPickerButton::CColorPickerButton(QWidget *parent, int kind) : QToolButton(parent), m_kind(kind) {
    // The automatic colour is taken from the button's own palette: the window colour for a
    // background button, the text colour for a foreground button.
    if (kind == Background)
        m_autoColor = palette().color(QPalette::Active, QPalette::Window);
    else if (kind == Foreground)
        m_autoColor = palette().color(QPalette::Active, QPalette::Text);
    // Must come before showColor, which uses the picker created here.
    buildMenu();
    connect(this, &QToolButton::clicked, this, &CColorPickerButton::onSelfClicked);
    showColor(m_currentColor);  // none yet
}

// Each part of the menu is an ordinary widget wrapped in a QWidgetAction. The action takes
// ownership of its widget, and the menu owns the actions, which is why the widgets can be created
// without a parent.
void CColorPickerButton::buildMenu() {
    setPopupMode(QToolButton::MenuButtonPopup);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_menu = new QMenu(this);

    auto *title = new QLabel(m_kind == Background ? tr("Background Colors") : tr("Foreground Colors"));
    title->setAlignment(Qt::AlignCenter);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    auto *titleAction = new QWidgetAction(m_menu);
    titleAction->setDefaultWidget(title);
    m_menu->addAction(titleAction);

    m_picker = new CColorPicker(nullptr, this);
    auto *pickerAction = new QWidgetAction(m_menu);
    pickerAction->setDefaultWidget(m_picker);
    m_menu->addAction(pickerAction);
    m_menu->addSeparator();

    auto *buttons = new QWidget;
    auto *column = new QVBoxLayout(buttons);
    column->setContentsMargins(0, 0, 0, 0);
    auto *autoButton = new QPushButton(tr("Auto"), buttons);
    autoButton->setObjectName(QLatin1String(AutoButtonName));
    connect(autoButton, &QPushButton::clicked, this, &CColorPickerButton::onSelectAutoColor);
    column->addWidget(autoButton);
    auto *moreButton = new QPushButton(tr("More Colors..."), buttons);
    moreButton->setObjectName(QLatin1String(MoreButtonName));
    connect(moreButton, &QPushButton::clicked, this, &CColorPickerButton::onMoreColorsClicked);
    column->addWidget(moreButton);
    auto *buttonsAction = new QWidgetAction(m_menu);
    buttonsAction->setDefaultWidget(buttons);
    m_menu->addAction(buttonsAction);

    setMenu(m_menu);
}

// Searches the whole menu by object name and answers an empty icon when no button has that name.
QIcon CColorPickerButton::menuButtonIcon(const char *name) const {
    const auto *button = m_menu->findChild<QPushButton *>(QLatin1String(name));
    return button ? button->icon() : QIcon();
}

void CColorPickerButton::setMenuButtonIcon(const char *name, const QIcon &icon) {
    if (auto *button = m_menu->findChild<QPushButton *>(QLatin1String(name)))
        button->setIcon(icon);
}

void CColorPickerButton::setAutoButtonIcon(const QIcon &icon) {
    setMenuButtonIcon(AutoButtonName, icon);
}

void CColorPickerButton::setMoreButtonIcon(const QIcon &icon) {
    setMenuButtonIcon(MoreButtonName, icon);
}

QIcon CColorPickerButton::autoButtonIcon() const {
    return menuButtonIcon(AutoButtonName);
}

QIcon CColorPickerButton::moreButtonIcon() const {
    return menuButtonIcon(MoreButtonName);
}

QIcon CColorPickerButton::makeColorIcon(const QColor &color, int kind) {
    const int s = 16;
    // A fifth of 16 is 3.2, rounded up to 4, so the colour strip takes rows 12 to 15 and the
    // letter is centred in rows 0 to 11.
    const int b = static_cast<int>(std::ceil(s * 0.2));
    const int e = s - 1;
    QPixmap pixmap(s, s);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    if (kind == Background) {
        painter.setPen(Qt::black);
        painter.setBrush(color);
        painter.drawRect(0, 0, e, e);
        // Drawn over the coloured square, which stays visible through the bucket's transparent
        // pixels.
        painter.drawPixmap(0, 0, QPixmap(BucketXpm));
    } else if (kind == Foreground) {
        QFont font(QStringLiteral("Times New Roman"));
        font.setBold(true);
        font.setPointSize(s / 2 + 3);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QRect(QPoint(0, 0), QPoint(e, s - b - 1)), Qt::AlignCenter,
                         QStringLiteral("A"));
    }
    // The strip is drawn for every kind; a kind that is neither background nor foreground gets
    // nothing else.
    painter.fillRect(QRect(QPoint(0, s - b), QPoint(e, e)), color);
    return QIcon(pixmap);
}

// Makes the colour current without a signal, which suits the constructor; setCurrentColor adds the
// signal. An invalid colour changes nothing.
void CColorPickerButton::showColor(const QColor &color) {
    if (!color.isValid())
        return;
    CColorPickerItem *item = m_picker->findItem(color);
    if (!item) {
        item = m_picker->addItem(color, QString());
        m_picker->layoutItems();
    }
    item->setChecked(true);
    m_currentColor = color;
    if (m_kind == Background || m_kind == Foreground)
        setIcon(makeColorIcon(color, m_kind));
}

void CColorPickerButton::setCurrentColor(const QColor &color) {
    if (!color.isValid() || color == m_currentColor)
        return;
    showColor(color);
    emit colorChanged(color);
}

void CColorPickerButton::setAutoColor(const QColor &color) {
    if (color == m_autoColor)
        return;
    // A button that currently shows the automatic colour follows it: if both are black and the new
    // one is blue, the current colour turns blue and colorChanged is emitted. Otherwise the new
    // colour is only added to the grid when it is missing there.
    if (m_autoColor == m_currentColor) {
        m_autoColor = color;
        setCurrentColor(color);
        return;
    }
    m_autoColor = color;
    if (color.isValid() && !m_picker->findItem(color)) {
        m_picker->addItem(color, tr("Default Color"));
        m_picker->layoutItems();
    }
}

void CColorPickerButton::setAutoColorAsCurrent() {
    setCurrentColor(m_autoColor);
}

void CColorPickerButton::onSelectAutoColor() {
    // A click on a widget inside the menu doesn't close the menu by itself.
    m_menu->hide();
    setAutoColorAsCurrent();
}

void CColorPickerButton::onMoreColorsClicked() {
    // A cancelled dialog answers an invalid colour, which setCurrentColor ignores.
    setCurrentColor(chooseColorInDialog(m_currentColor, this));
    m_menu->show();
    // Lets the reopened menu appear before the picker takes the focus. User input is held back so
    // that no click or key is handled in between.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    m_picker->setFocus();
}

void CColorPickerButton::onSelectColor(QAbstractButton *button) {
    if (auto *item = dynamic_cast<CColorPickerItem *>(button)) {
        setCurrentColor(item->color());
        m_menu->hide();
    }
}

void CColorPickerButton::onSelfClicked() {
    // Passes the click on with the current colour, in a signal of the same name but with another
    // argument.
    emit clicked(m_currentColor);
}

// The automatic colour can't be removed, because it replaces the current colour when that one is
// taken away. The item is gone from the grid before the replacement is shown.
void CColorPickerButton::removeColor(const QColor &color) {
    if (color == m_autoColor)
        return;
    CColorPickerItem *item = m_picker->findItem(color);
    if (!item)
        return;
    m_picker->takeItem(item);
    m_picker->layoutItems();
    if (color == m_currentColor)
        setCurrentColor(m_autoColor);
}

// Runs ahead of every event and undoes outside changes to the popup mode, the style or the menu.
// Each setter is called only on a difference, since it may cause further events that lead back
// here.
void CColorPickerButton::assertButtonStyle() {
    if (popupMode() != QToolButton::MenuButtonPopup)
        setPopupMode(QToolButton::MenuButtonPopup);
    if (toolButtonStyle() != Qt::ToolButtonIconOnly)
        setToolButtonStyle(Qt::ToolButtonIconOnly);
    if (m_menu && menu() != m_menu)
        setMenu(m_menu);
}

bool CColorPickerButton::event(QEvent *event) {
    assertButtonStyle();
    return QToolButton::event(event);
}
