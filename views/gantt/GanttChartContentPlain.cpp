// CGanttChartContentPEV2: the plain drawing family, which paints with fixed colours instead of
// the bar styles.

#include "views/gantt/GanttChartContentPE.h"

#include "engine/IDocument.h"
#include "storage/IConfig.h"
#include "views/gantt/IBaseGanttSceneUnit.h"

#include <QPainter>

#include <cmath>
#include <limits>

namespace {
const QColor kPlainViolet(219, 103, 219);     // milestones and summary bars
const QColor kPlainTurquoise(29, 215, 214);   // progress bars and end-marker dots
const QColor kPlainLightGrey(192, 192, 192);  // end markers
const QColor kPlainShadow(160, 160, 164);

QPen plainBlackPen() { return QPen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin); }

bool plainDatesValid(const GanttDates &dates) { return dates.first.isValid() && dates.second.isValid(); }
}  // namespace

bool CGanttChartContentPEV2::criticalNow(IBaseGanttSceneUnit *unit) const {
    IConfig *config = document() ? document()->GetConfig() : nullptr;
    return unit && unit->IsCritical() && config &&
           config->GetProperty(QStringLiteral("show_critical_path"), QVariant(0u)).toBool();
}

QRectF CGanttChartContentPEV2::plainProgressRect(const QPointF &point, IBaseGanttSceneUnit *unit,
                                                 const GanttDates &dates) const {
    if (!unit || !plainDatesValid(dates))
        return {};
    const QDateTime &progress = unit->GetProgressDate();
    if (!progress.isValid() || progress < dates.first)
        return {};
    const bool beforeFinish = progress < dates.second;
    const QDateTime &end = beforeFinish ? progress : dates.second;
    const double width = dateTimeToX(end) - dateTimeToX(dates.first) - (beforeFinish ? 3 : 6);
    if (!(width > std::numeric_limits<double>::epsilon()))
        return {};
    return QRectF(point.x(), point.y(), width, progressBarHeight());
}

QRectF CGanttChartContentPEV2::endMarkerRect(const QPointF &point, bool big) {
    return big ? QRectF(point.x(), point.y(), 12, 12) : QRectF(point.x() + 3, point.y() + 3, 6, 6);
}

QRectF CGanttChartContentPEV2::barWithMarkersRect(const QPointF &point, const GanttDates &dates) const {
    return barRect(point, dates).adjusted(-6, 0, 6, 0);
}

QRectF CGanttChartContentPEV2::summaryBandRect(const QPointF &point, double width) const {
    return QRectF(point.x(), point.y(), width, summaryCapRect(point).height() / 2);
}

void CGanttChartContentPEV2::paintPlainProgress(QPainter *painter, const QPointF &point, const GanttDates &dates,
                                                IBaseGanttSceneUnit *unit, QRectF *out) {
    if (out)
        *out = QRectF();
    if (!painter)
        return;
    const QRectF rect = plainProgressRect(point, unit, dates);
    if (!(rect.width() > 0 && rect.height() > 0))
        return;
    painter->save();
    painter->setPen(plainBlackPen());
    painter->setBrush(kPlainTurquoise);
    painter->drawRect(rect);
    painter->restore();
    if (out)
        *out = rect;
}

void CGanttChartContentPEV2::paintPlainEndMarker(QPainter *painter, const QPointF &point, IBaseGanttSceneUnit *unit,
                                                 QRectF *out) {
    if (out)
        *out = QRectF();
    if (!painter || !unit)
        return;
    const QRectF outer = endMarkerRect(point, true);
    painter->save();
    painter->setPen(QPen(criticalNow(unit) ? QColor(255, 0, 0) : QColor(Qt::black)));
    painter->setBrush(kPlainLightGrey);
    painter->drawEllipse(outer);
    painter->setPen(QPen(QColor(Qt::black)));
    painter->setBrush(kPlainTurquoise);
    painter->drawEllipse(endMarkerRect(point, false));
    painter->restore();
    if (out)
        *out = outer;
}

void CGanttChartContentPEV2::paintPlainBar(QPainter *painter, const QPointF &point, IBaseGanttSceneUnit *unit,
                                           const GanttDates &dates, QRectF *out) {
    if (out)
        *out = QRectF();
    if (!painter || !unit || !plainDatesValid(dates))
        return;
    const QRectF rect = barRect(point, dates);
    if (!(rect.width() > 0 && rect.height() > 0))
        return;
    QColor fill(218, 71, 33, 100);
    if (unit->HasAlignedAssignments())
        fill = unit->HasCommonCalendarWithResources() ? QColor(21, 21, 250, 100) : QColor(21, 21, 21, 100);
    painter->save();
    painter->setPen(QPen(criticalNow(unit) ? QColor(255, 0, 0) : QColor(Qt::black)));
    painter->setBrush(fill);
    painter->drawRect(rect);
    painter->setPen(QPen(kPlainShadow, 0));
    painter->drawLine(QPointF(rect.x() + 1, rect.bottom() + 1), QPointF(rect.right() - 1, rect.bottom() + 1));
    painter->restore();
    if (out)
        *out = rect;
}

void CGanttChartContentPEV2::paintPlainTask(QPainter *painter, const QPointF &point, IBaseGanttSceneUnit *unit,
                                            const GanttDates &dates, QRectF *unite, QRectF *bar, QRectF *progress,
                                            QRectF *leftMarker, QRectF *rightMarker) {
    QRectF body;
    paintPlainBar(painter, point, unit, dates, &body);
    QRectF left;
    QRectF right;
    paintPlainEndMarker(painter, QPointF(point.x() - 6, point.y()), unit, &left);
    paintPlainEndMarker(painter, QPointF(body.right() - 6, point.y()), unit, &right);
    QRectF done;
    paintPlainProgress(painter, QPointF(body.x() + 3, point.y() + 4), dates, unit, &done);
    if (unite)
        *unite = body.united(left).united(right);
    if (bar)
        *bar = QRectF(point, body.size());
    if (progress)
        *progress = done;
    if (leftMarker)
        *leftMarker = QRectF(point.x(), point.y(), 12, 12);
    if (rightMarker)
        *rightMarker = QRectF(right.x() + 6, point.y(), 12, 12);
}

void CGanttChartContentPEV2::paintPlainMilestone(QPainter *painter, const QPointF &point, bool big) {
    if (!painter)
        return;
    const QRectF rect = milestoneRect(point, big);
    const QPolygonF diamond({QPointF(rect.x(), rect.center().y()), QPointF(rect.center().x(), rect.y()),
                             QPointF(rect.right(), rect.center().y()), QPointF(rect.center().x(), rect.bottom()),
                             QPointF(rect.x(), rect.center().y())});
    painter->save();
    painter->setPen(plainBlackPen());
    painter->setBrush(kPlainViolet);
    painter->drawPolygon(diamond);
    painter->restore();
}

void CGanttChartContentPEV2::paintPlainSummaryCap(QPainter *painter, const QPointF &point, QRectF *out) {
    const QRectF rect = summaryCapRect(point);
    if (out)
        *out = rect;
    if (!painter)
        return;
    const double x = rect.x(), y = rect.y(), w = rect.width(), h = rect.height();
    const QPolygonF pentagon({QPointF(x, y), QPointF(x + w, y), QPointF(x + w, y + h / 2), QPointF(x + w / 2, y + h),
                              QPointF(x, y + h / 2)});
    painter->save();
    painter->setPen(plainBlackPen());
    painter->setBrush(kPlainViolet);
    painter->drawPolygon(pentagon);
    painter->restore();
}

void CGanttChartContentPEV2::paintPlainSummaryBand(QPainter *painter, const QPointF &point, double width,
                                                   QRectF *out) {
    const QRectF rect = summaryBandRect(point, width);
    if (out)
        *out = rect;
    if (!painter)
        return;
    painter->save();
    painter->setPen(plainBlackPen());
    painter->setBrush(kPlainViolet);
    painter->drawRect(rect);
    painter->restore();
}

void CGanttChartContentPEV2::paintPlainSummary(QPainter *painter, const QPointF &point, IBaseGanttSceneUnit *unit,
                                               QRectF *out) {
    if (out)
        *out = QRectF();
    if (!painter || !unit || !unit->GetStart().isValid() || !unit->GetFinish().isValid())
        return;
    const QRectF cap = summaryCapRect(point);
    const QPointF bandStart(cap.center().x(), point.y());
    const double width = dateTimeToX(unit->GetFinish()) - dateTimeToX(unit->GetStart());
    QRectF band;
    paintPlainSummaryBand(painter, bandStart, width, &band);
    QRectF left;
    QRectF right;
    paintPlainSummaryCap(painter, point, &left);
    paintPlainSummaryCap(painter, QPointF(band.right() - 7, point.y()), &right);
    if (out)
        *out = band.united(left).united(right);
}

void CGanttChartContentPEV2::paintLinkPolyline(QPainter *painter, const QPolygonF &points, const QPolygonF &arrow,
                                               const QPen &pen) {
    if (!painter)
        return;
    painter->setPen(pen);
    painter->drawPolyline(points);
    if (arrow.isEmpty())
        return;
    painter->save();
    painter->setBrush(QColor(128, 128, 128));
    painter->drawPolygon(arrow, Qt::OddEvenFill);
    painter->restore();
}
