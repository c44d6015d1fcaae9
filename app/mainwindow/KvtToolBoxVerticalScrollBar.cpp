/*
 * Collapses a vertical scroll bar to zero width and scrolls through two tool buttons that belong
 * to the nearest scroll area. The first show finds that area, creates the buttons and connects
 * them; later shows and resizes only place them again. Pressing a button changes the bar's own
 * value, and that value change in turn decides which of the buttons may keep repeating while held.
 * Because the buttons are children of the area and not of the bar, the bar has to show and hide
 * them itself.
 */
#include "app/mainwindow/KvtToolBoxVerticalScrollBar.h"

#include <QAbstractScrollArea>
#include <QStyle>
#include <QToolButton>

CKvtToolBoxVerticalScrollBar::CKvtToolBoxVerticalScrollBar(QWidget *parent) : QScrollBar(Qt::Vertical, parent) {}

QSize CKvtToolBoxVerticalScrollBar::sizeHint() const {
    QSize hint = QScrollBar::sizeHint();
    // Only the width is dropped, so a layout that follows the hint reserves no column for the bar;
    // the height stays the style's.
    hint.setWidth(0);
    return hint;
}

void CKvtToolBoxVerticalScrollBar::showEvent(QShowEvent *event) {
    // The buttons and connections are made once. Without a scroll-area ancestor all three pointers
    // stay null, so the search runs again on the next show.
    if (!m_upButton && !m_downButton && !m_scrollArea) {
        for (QWidget *w = parentWidget(); w; w = w->parentWidget()) {
            if (auto *area = qobject_cast<QAbstractScrollArea *>(w)) {
                m_scrollArea = area;
                break;
            }
        }
        if (m_scrollArea) {
            m_upButton = new QToolButton(m_scrollArea);
            m_downButton = new QToolButton(m_scrollArea);
            m_upButton->setAutoRepeat(true);
            m_downButton->setAutoRepeat(true);
            m_upButton->setStyleSheet(QStringLiteral("QToolButton { border-radius: 2px; border: 1px solid gray; }"));
            m_downButton->setStyleSheet(m_upButton->styleSheet());
            m_upButton->setArrowType(Qt::UpArrow);
            m_downButton->setArrowType(Qt::DownArrow);
            connect(m_upButton, &QToolButton::pressed, this, &CKvtToolBoxVerticalScrollBar::onUpClicked);
            connect(m_downButton, &QToolButton::pressed, this, &CKvtToolBoxVerticalScrollBar::onDownClicked);
            connect(this, &QScrollBar::valueChanged, this, &CKvtToolBoxVerticalScrollBar::onValueChanged);
        }
    }
    QScrollBar::showEvent(event);
    placeButtons();
    if (m_upButton && m_downButton) {
        m_upButton->show();
        m_downButton->show();
    }
}

void CKvtToolBoxVerticalScrollBar::hideEvent(QHideEvent *event) {
    QScrollBar::hideEvent(event);
    if (m_upButton)
        m_upButton->hide();
    if (m_downButton)
        m_downButton->hide();
}

void CKvtToolBoxVerticalScrollBar::resizeEvent(QResizeEvent *event) {
    QScrollBar::resizeEvent(event);
    placeButtons();
}

void CKvtToolBoxVerticalScrollBar::placeButtons() {
    if (!m_upButton || !m_downButton || !m_scrollArea)
        return;
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // The buttons are square and 2 pixels larger than the style's bar: an extent of 16 gives 18 x
    // 18.
    const int s = extent + 2;
    m_upButton->setFixedSize(s, s);
    m_downButton->setFixedSize(s, s);
    const QRect g = geometry();
    const QPoint topLeft = m_scrollArea->mapFromGlobal(mapToGlobal(g.topLeft()));
    const QPoint bottomRight = m_scrollArea->mapFromGlobal(mapToGlobal(g.bottomRight()));
    const int right = bottomRight.x();
    m_upButton->setGeometry(right - s, topLeft.y(), s, s);
    m_downButton->setGeometry(right - s, bottomRight.y() - s, s, s);
}

void CKvtToolBoxVerticalScrollBar::onUpClicked() {
    // setValue clamps to the range, so a step past the end stops at it: from 3 with a step of 20
    // and a minimum of 0 the value becomes 0.
    setValue(value() - singleStep());
}

void CKvtToolBoxVerticalScrollBar::onDownClicked() {
    setValue(value() + singleStep());
}

void CKvtToolBoxVerticalScrollBar::onValueChanged(int value) {
    if (!m_upButton || !m_downButton)
        return;
    // With a range of 0 to 100, value 0 stops the up button repeating, 100 stops the down button,
    // and 50 lets both repeat.
    if (value <= 0) {
        m_upButton->setAutoRepeat(false);
        m_downButton->setAutoRepeat(true);
    } else if (value >= maximum()) {
        m_downButton->setAutoRepeat(false);
        m_upButton->setAutoRepeat(true);
    } else {
        m_upButton->setAutoRepeat(true);
        m_downButton->setAutoRepeat(true);
    }
}
