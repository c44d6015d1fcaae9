/*
 * Paints a four-row colour key, pairing each translated label with the swatch colour at the same
 * array position.
 */
#include "dialogs/settings/LegendWidget.h"

#include <QPaintEvent>
#include <QPainter>

#include <array>

CLegendWidget::CLegendWidget(QWidget *parent) : QWidget(parent) {}

void CLegendWidget::paintEvent(QPaintEvent *event) {
    // Translated once, on the first paint.
    static const std::array<QString, 4> texts = {tr("Working"), tr("Nonworking"), tr("Exception day"),
                                                 tr("Nondefault work week")};
    static const std::array<Qt::GlobalColor, 4> colours = {Qt::white, Qt::gray, Qt::green, Qt::yellow};
    QPainter painter(this);
    const QRect area = event->rect();
    // Integer division drops the remainder: a height of 102 gives bands of 25, so band 1 runs from
    // y 25 to 49 and two pixel rows stay empty at the bottom.
    const int band = area.height() / 4;
    for (int k = 0; k < 4; ++k) {
        const QRect textRect(QPoint(15, k * band), QPoint(area.left() + area.width() - 1, (k + 1) * band - 1));
        painter.drawText(textRect, Qt::AlignLeft, texts[std::size_t(k)]);
        painter.fillRect(QRect(0, k * band, 10, 10), colours[std::size_t(k)]);
        painter.drawRect(QRect(0, k * band, 10, 10));
    }
}
