// CBaseGanttChartView: the printed period, the standalone chart pages and what the sheet beside
// the chart asks for its combined printout.
#include "views/gantt/BaseGanttChartView.h"

#include "views/gantt/BaseGanttScene.h"
#include "views/gantt/GanttAbstractItem.h"
#include "views/gantt/GanttItemTypes.h"
#include "views/gantt/GanttTaskTextItem.h"

#include <QFontMetricsF>
#include <QGraphicsItem>
#include <QGraphicsTextItem>
#include <QStyleOptionGraphicsItem>
#include <QTextDocument>
#include <QPainter>
#include <QScrollBar>
#include <QVariantList>

#include <cmath>

namespace {
constexpr double kPrintMargin = 10.0;  // pixels added left and right of the items

// The shown labels among the items, with the scene rectangle of their text (a label item is wider
// than its text).
QList<std::pair<QGraphicsTextItem *, QRectF>> shownLabels(const QList<QGraphicsItem *> &items) {
    QList<std::pair<QGraphicsTextItem *, QRectF>> labels;
    for (QGraphicsItem *item : items) {
        if (item->type() != GanttItemType::Label || !item->isVisible())
            continue;
        auto *label = static_cast<QGraphicsTextItem *>(static_cast<CBaseGanttTaskTextItem *>(item));
        const QString text = label->toPlainText();
        if (text.isEmpty())
            continue;
        const double margin = label->document()->documentMargin();
        const QRectF box = label->boundingRect();
        const double width = std::min(box.width() - margin, QFontMetricsF(label->font()).horizontalAdvance(text) + 1);
        labels.append({label, label->mapRectToScene(QRectF(box.left() + margin, box.top(), width, box.height()))});
    }
    return labels;
}

// The date at the left (or right) edge of all items widened by the margin; null without items.
QDate itemsEdgeDate(CBaseGanttScene *scene, bool right) {
    if (!scene || scene->getItems().isEmpty())
        return {};
    // The items made so far and the dates of every task (rows out of view have no items).
    const QRectF bounds = scene->itemsBoundingRect().united(scene->taskSpan());
    if (bounds.width() <= 0 || bounds.height() <= 0)
        return {};
    return scene->xToDateTime(right ? bounds.right() + kPrintMargin : bounds.left() - kPrintMargin).date();
}
}  // namespace

QDate CBaseGanttChartView::defaultDateFrom() {
    const QDate base = CBaseChartView::defaultDateFrom();
    const QDate left = itemsEdgeDate(ganttScene(), false);
    return !left.isValid() || (base.isValid() && base < left) ? base : left;
}

QDate CBaseGanttChartView::defaultDateTo() {
    const QDate base = CBaseChartView::defaultDateTo();
    const QDate right = itemsEdgeDate(ganttScene(), true);
    return !right.isValid() || (base.isValid() && base > right) ? base : right;
}

QRect CBaseGanttChartView::printExtent() {
    // Scene coordinates: printing must not depend on where the view is scrolled, nor on the
    // scene growing while rows get their items during the printout.
    const QRectF &extent = CBaseChartView::printExtent();
    return QRect(QPoint(int(std::floor(extent.left())), int(std::floor(extent.top()))),
                 QPoint(int(std::floor(extent.right())), int(std::floor(extent.bottom()))));
}

void CBaseGanttChartView::renderSceneRect(QPainter *painter, const QRectF &target, const QRect &source) {
    if (source.width() <= 0 || source.height() <= 0)
        return;
    ganttScene()->ensureItemsIn(QRectF(source));
    // Painted in scene coordinates as the view paints them (its background grid, the items, its
    // time-scale band), without going through the view's viewport.
    const QRectF area(source);
    painter->save();
    painter->setClipRect(target, Qt::IntersectClip);
    painter->translate(target.topLeft());
    painter->scale(target.width() / area.width(), target.height() / area.height());
    painter->translate(-area.topLeft());
    drawBackground(painter, area);
    // No bar past the printed part: a page that runs on beyond it shows only the time scale there.
    const QRectF &printed = CBaseChartView::printExtent();
    const QRectF items = printed.width() > 0
                             ? QRectF(area.left(), area.top(), std::min(area.right(), printed.right() + 1) - area.left(),
                                      area.height())
                             : area;
    if (items.width() > 0) {
        // A label is printed whole: one across the part's right edge is left to the next part,
        // one across its left edge is printed from that edge.
        QList<QGraphicsTextItem *> moved;
        QList<QPointF> movedTo;
        QList<QGraphicsTextItem *> hidden;
        for (const auto &[label, text] : shownLabels(ganttScene()->items(items))) {
            if (text.left() < items.left() && text.right() > items.left()) {
                moved << label;
                movedTo << label->scenePos() + QPointF(items.left() - text.left(), 0);
            } else if (text.left() < items.right() && text.right() > items.right()) {
                hidden << label;
            }
        }
        for (QGraphicsTextItem *label : moved + hidden)
            label->setVisible(false);
        painter->save();
        painter->setClipRect(items, Qt::IntersectClip);
        ganttScene()->render(painter, items, items, Qt::IgnoreAspectRatio);
        QStyleOptionGraphicsItem option;
        for (qsizetype i = 0; i < moved.size(); ++i) {
            painter->save();
            painter->translate(movedTo[i]);
            option.rect = moved[i]->boundingRect().toRect();
            option.exposedRect = moved[i]->boundingRect();
            moved[i]->paint(painter, &option, nullptr);
            painter->restore();
        }
        painter->restore();
        for (QGraphicsTextItem *label : moved + hidden)
            label->setVisible(true);
    }
    // The time scale's labels are printed whole on one part or another, never cut at its edge.
    setPrintingWholeLabels(true);
    drawForeground(painter, area);
    setPrintingWholeLabels(false);
    painter->restore();
}

QList<QPair<int, int>> CBaseGanttChartView::printLabelExtents() {
    QList<QPair<int, int>> labels;
    CBaseGanttScene *scene = ganttScene();
    const QRect extent = printExtent();
    if (!scene || extent.isEmpty())
        return labels;
    scene->ensureItemsIn(QRectF(extent));
    for (const auto &[label, text] : shownLabels(scene->items(QRectF(extent))))
        labels.append({int(std::floor(text.left())), int(std::ceil(text.right()))});
    return labels;
}

void CBaseGanttChartView::paintLegend(QPainter *painter, const QRect &rect) {
    if (!painter)
        return;
    painter->save();
    painter->translate(rect.topLeft());
    painter->setClipRect(QRect(QPoint(0, 0), rect.size()));
    CBaseChartView::paintLegend(rect.width(), painter);
    painter->restore();
}

void CBaseGanttChartView::renderChartPart(QPainter *painter, const QRectF &target, const QRect &source) {
    if (!painter || !ganttScene())
        return;
    // The time-scale header heads only a part that starts at the top of the printed extent; on a
    // part of rows further down it would hide rows.
    const unsigned int flags = displayFlags();
    if (source.top() > printExtent().top())
        setDisplayFlags(flags & ~DisplayTimeScale);
    renderSceneRect(painter, target, source);
    setDisplayFlags(flags);
}

QVariant CBaseGanttChartView::printViewState() {
    return QVariantList{horizontalScrollBar()->value(), verticalScrollBar()->value(), zoomIndex()};
}

void CBaseGanttChartView::restorePrintViewState(const QVariant &state) {
    const QVariantList values = state.toList();
    if (values.size() != 3)
        return;
    if (values.at(2).toInt() != zoomIndex())
        setZoomLevel(values.at(2).toInt());
    horizontalScrollBar()->setValue(values.at(0).toInt());
    verticalScrollBar()->setValue(values.at(1).toInt());
}

void CBaseGanttChartView::refreshScene() {
    if (CBaseGanttScene *scene = ganttScene()) {
        scene->refreshItemsIn(QRectF());
        scene->updateAll();
    }
}

void CBaseGanttChartView::paintGridPage(int row, int column, QPainter *painter, const QRect &pageRect) {
    if (!painter || !ganttScene() || pageRect.width() <= 0 || pageRect.height() <= 0)
        return;
    if (CBaseChartView::printExtent().width() <= 0)
        CBaseChartView::setPrintDateRange(dateFrom().isValid() ? dateFrom() : defaultDateFrom(),
                                          dateTo().isValid() ? dateTo() : defaultDateTo());
    const QRect extent = printExtent();
    const double factor = scaling().scaleFactor() > 0 ? scaling().scaleFactor() : 1.0;
    const double sourceWidth = pageRect.width() / factor;
    const double sourceHeight = pageRect.height() / factor;
    const double left = extent.left() + column * sourceWidth;
    const double top = extent.top() + row * sourceHeight;
    const double width = std::min(sourceWidth, extent.right() + 1 - left);
    const double height = std::min(sourceHeight, extent.bottom() + 1 - top);
    if (width <= 0 || height <= 0)
        return;
    const QRect source(int(std::floor(left)), int(std::floor(top)), int(std::ceil(width)), int(std::ceil(height)));
    const QRectF target(pageRect.left(), pageRect.top(), source.width() * factor, source.height() * factor);
    // The time-scale header only heads the first page row; below it would hide rows.
    const unsigned int flags = displayFlags();
    if (row > 0)
        setDisplayFlags(flags & ~DisplayTimeScale);
    painter->save();
    painter->setClipRect(target);
    renderSceneRect(painter, target, source);
    painter->restore();
    setDisplayFlags(flags);
}
