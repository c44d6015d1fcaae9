/*
 * Keeps a list of colours in a combo box and turns the box's index signals into colour signals.
 * All colours enter through insertColor, which keeps them unique and ahead of the "More..." entry.
 * That entry is recognised by its position at the end, so nothing may be added after it.
 * m_rememberedColor holds the last choice, to which the box returns when the colour dialog is
 * cancelled.
 */
#include "widgets/ColorComboBox.h"

#include "widgets/ColorDialogService.h"

#include <QPainter>
#include <QPixmap>
#include <QStyleOptionComboBox>

CColorComboBox::CColorComboBox(QWidget *parent) : QComboBox(parent) {
    fillNamedColors();
    connect(this, qOverload<int>(&QComboBox::activated), this, &CColorComboBox::emitActivatedColor);
    connect(this, qOverload<int>(&QComboBox::highlighted), this,
            &CColorComboBox::emitHighlightedColor);
    setEditable(false);
}

QIcon CColorComboBox::colorIcon(const QColor &color) {
    QPixmap pixmap(12, 12);
    pixmap.fill(color);
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    // A one-pixel outline of width 11 covers pixels 0 to 11, exactly the edge of the 12-pixel
    // swatch.
    painter.drawRect(0, 0, 11, 11);
    return QIcon(pixmap);
}

// Names that stand for the same colour, such as "aqua" and "cyan", share one entry under the name
// that comes first. The flag is reset because clear() removes "More..." too.
void CColorComboBox::fillNamedColors() {
    clear();
    m_hasMoreItem = false;
    const QStringList names = QColor::colorNames();
    for (const QString &name : names)
        insertColor(QColor(name), name);
}

int CColorComboBox::colorEntryCount() const {
    return m_hasMoreItem ? count() - 1 : count();
}

bool CColorComboBox::isMoreIndex(int index) const {
    return m_hasMoreItem && index >= 0 && index == count() - 1;
}

QString CColorComboBox::userColorName(int position) const {
    return tr("User color %1").arg(position);
}

int CColorComboBox::insertColor(const QColor &color, const QString &name) {
    for (int i = 0, n = colorEntryCount(); i < n; ++i) {
        if (colorAt(i) == color) {
            setCurrentIndex(i);
            return i;
        }
    }
    if (!color.isValid())
        return -1;
    // The new entry goes right behind the last colour, which pushes "More..." down. The number in
    // a default name counts all colours: after 150 entries the next is "User color 151".
    const int position = colorEntryCount();
    insertItem(position, colorIcon(color), name.isEmpty() ? userColorName(position + 1) : name,
               color);
    return position;
}

void CColorComboBox::enableMoreItem() {
    if (m_hasMoreItem)
        return;
    addItem(tr("More..."));
    m_hasMoreItem = true;
}

bool CColorComboBox::setCurrentColor(const QColor &color) {
    if (!color.isValid()) {
        setCurrentIndex(-1);
        return false;
    }
    const int index = insertColor(color, QString());
    setCurrentIndex(index);
    if (index < 0)
        return false;
    m_rememberedColor = color;
    return true;
}

void CColorComboBox::addUserColor(const QColor &color, const QString &name) {
    insertColor(color, name);
}

QColor CColorComboBox::currentColor() const {
    const int index = currentIndex();
    if (index < 0)
        return {};
    if (isMoreIndex(index))
        return m_rememberedColor;
    return colorAt(index);
}

QColor CColorComboBox::colorAt(int index) const {
    if (index < 0 || index >= count() || isMoreIndex(index))
        return {};
    const QVariant data = itemData(index, Qt::UserRole);
    return data.canConvert<QColor>() ? data.value<QColor>() : QColor();
}

QSize CColorComboBox::sizeHint() const {
    // The width is measured on a sample user colour name, so it doesn't depend on the entries
    // present.
    const QSize contents(fontMetrics().horizontalAdvance(userColorName(99)) + 20,
                         fontMetrics().height() + 4);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_ComboBox, &option, contents, this);
}

void CColorComboBox::emitActivatedColor(int index) {
    QColor chosen;
    if (isMoreIndex(index)) {
        // The dialog opens on the last choice, or on white when there is none yet.
        const QColor initial = m_rememberedColor.isValid() ? m_rememberedColor : QColor(Qt::white);
        const QColor picked = chooseColorInDialog(initial, this);
        if (picked.isValid()) {
            setCurrentIndex(insertColor(picked, QString()));
            chosen = picked;
        } else {
            // Cancelling moves the selection from "More..." back to the remembered colour. With
            // none remembered nothing is selected, and the signal below carries an invalid colour.
            setCurrentColor(m_rememberedColor);
            chosen = m_rememberedColor;
        }
    } else {
        chosen = colorAt(index);
    }
    update();
    m_rememberedColor = chosen;
    emit activated(chosen);
}

void CColorComboBox::emitHighlightedColor(int index) {
    // "More..." stands for no colour, so passing over it sends no signal.
    if (!isMoreIndex(index))
        emit highlighted(colorAt(index));
}
