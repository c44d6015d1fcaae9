/*
 * Turns task dates and bar styles into rectangles and paints bars, milestones, summary bars,
 * progress, split ranges and link lines with them. Dates become x positions through the converter,
 * the geometry methods build rectangles from those positions, and the paint methods fill them with
 * the style's brush and pen. Critical tasks get a second fill and another pen from one set of
 * instruments, which the painters share by counting their users. A painter holds that set only
 * while the show_critical_path property is on, so critical drawing also depends on this setting.
 * Link routing is pure geometry and uses neither converter nor styles.
 */
#include "views/gantt/GanttChartContentPE.h"

#include "engine/IDocument.h"
#include "storage/ConfigPropertyFilters.h"
#include "storage/IConfig.h"
#include "views/gantt/GanttBarRenderInfo.h"
#include "views/gantt/IBaseGanttScene.h"
#include "views/gantt/IBaseGanttSceneUnit.h"
#include "views/gantt/PrintedBrush.h"

#include <QPainter>
#include <QTimeZone>

#include <cmath>
#include <limits>

namespace {
const QString kShowCriticalPath = QStringLiteral("show_critical_path");
// Progress no wider than this counts as no progress, so progressRect returns a null rectangle for
// it.
constexpr double kEpsilon = std::numeric_limits<double>::epsilon();

// The one set of critical-path instruments and the number of painters holding it.
CGanttChartContentPEV2::_criticalPathPaintInstruments *g_instruments = nullptr;
// Counts painters, not calls: a painter adds at most one, because acquireInstruments returns early
// when it already holds the set.
int g_instrumentUsers = 0;

const QColor kShadow(160, 160, 164);

// The brush of a style part for a shape of the given height.
QBrush styleBrush(CGanttBarRenderInfo *style, double gradientLength) {
    // The length matters only for a gradient; a solid style ignores it. The style must not be
    // null, so callers test it first.
    return style->isGradient() ? style->getBrush(gradientLength, false) : style->getSolidBrush(false);
}

// Checks validity only, not order: a finish before the start still passes.
bool validDates(const GanttDates &dates) { return dates.first.isValid() && dates.second.isValid(); }
}  // namespace

// Without a document or config the painter never acquires the instruments, so it draws critical
// tasks in their plain style.
CGanttChartContentPEV2::CGanttChartContentPEV2(IDocument *document, IBaseGanttSceneConv *converter)
    : CBaseContentPE(document, converter) {
    IConfig *config = document ? document->GetConfig() : nullptr;
    if (!config)
        return;
    // The current value is read here, since the slot connected below only handles later changes. A
    // property that is not set counts as off.
    if (config->GetProperty(kShowCriticalPath, QVariant(0u)).toBool())
        acquireInstruments();
    CConfigPropertyFilter *filter =
        ConnectProjectConfigProperties(config, this, SLOT(onShowCriticalPathChanged(QVariant,QString)));
    filter->AddProperty(kShowCriticalPath);
}

CGanttChartContentPEV2::~CGanttChartContentPEV2() { releaseInstruments(); }

int CGanttChartContentPEV2::criticalPathInstrumentUsers() { return g_instrumentUsers; }

// May be called repeatedly, for example when the property is set to true twice: only the first
// call creates or joins the set and raises the count.
void CGanttChartContentPEV2::acquireInstruments() {
    if (m_criticalPathInstruments)
        return;
    if (!g_instruments)
        g_instruments = new _criticalPathPaintInstruments;
    ++g_instrumentUsers;
    m_criticalPathInstruments = g_instruments;
}

// Does nothing for a painter that holds no set, so the destructor can call it whatever the setting
// was. The last holder deletes the set and nulls the global pointer, which lets a later
// acquireInstruments build a new one.
void CGanttChartContentPEV2::releaseInstruments() {
    if (!m_criticalPathInstruments || m_criticalPathInstruments != g_instruments)
        return;
    m_criticalPathInstruments = nullptr;
    if (--g_instrumentUsers == 0) {
        delete g_instruments;
        g_instruments = nullptr;
    }
}

void CGanttChartContentPEV2::onShowCriticalPathChanged(const QVariant &value, const QString &name) {
    if (name != kShowCriticalPath)
        return;
    if (value.toBool())
        acquireInstruments();
    else
        releaseInstruments();
}

// Without a converter every date maps to 0, so bars get zero width and progressRect returns a null
// rectangle.
double CGanttChartContentPEV2::dateTimeToX(const QDateTime &dateTime) const {
    return converter() ? converter()->dateTimeToX(dateTime) : 0.0;
}

// A date stands for its midnight in UTC, not in local time.
double CGanttChartContentPEV2::dateToX(const QDate &date) const {
    return dateTimeToX(QDateTime(date, QTime(0, 0), Qt::UTC));
}

// --- geometry ---------------------------------------------------------------------------------

QRectF CGanttChartContentPEV2::barRect(const QPointF &point, const GanttDates &dates) const {
    // Only the width comes from the dates; the left edge is the given point. Normalizing turns a
    // negative width, from a finish before the start, into a rectangle that extends left of the
    // point.
    return QRectF(point.x(), point.y(), dateTimeToX(dates.second) - dateTimeToX(dates.first), barHeight()).normalized();
}

// A square with the bar's height as its side, centred horizontally on the point, so half of it
// sticks out beyond the bar's corner.
QRectF CGanttChartContentPEV2::capRect(const QPointF &point) const {
    return QRectF(point.x() - barHeight() / 2, point.y(), barHeight(), barHeight());
}

QRectF CGanttChartContentPEV2::milestoneRect(const QPointF &point, bool big) const {
    const double side = big ? 20.0 : 10.0;
    return QRectF(point.x(), point.y(), side, side);
}

QRectF CGanttChartContentPEV2::summaryCapRect(const QPointF &point) const {
    // Rounds the side up to a whole even number, so that half of it is whole too: 7.5 becomes 8,
    // and 9 becomes 10.
    int side = int(std::ceil(std::abs(summaryBarHeight() - 2 * summaryTopOffset())));
    if (side % 2)
        ++side;
    return QRectF(point.x(), point.y(), side, side);
}

QRectF CGanttChartContentPEV2::summaryRect(const QPointF &point, IBaseGanttSceneUnit *unit) const {
    if (!unit)
        return QRectF();
    const double width = dateTimeToX(unit->GetFinish()) - dateTimeToX(unit->GetStart());
    // The bar reaches 7 units beyond the dates on both sides: a width of 100 at x 0 gives a
    // rectangle from -7 to 107.
    return QRectF(point.x() - 7, point.y() + summaryTopOffset(), width + 14, barHeight());
}

QRectF CGanttChartContentPEV2::progressRect(double y, IBaseGanttSceneUnit *unit, const GanttDates &dates) const {
    if (!unit || !validDates(dates))
        return QRectF();
    // Progress is measured from the start of this segment, so a segment that begins after the
    // progress date shows none.
    const QDateTime &progress = unit->GetProgressDate();
    if (!progress.isValid() || progress < dates.first)
        return QRectF();
    // Progress beyond the segment is cut at its finish, so the progress bar never outgrows the
    // segment.
    const QDateTime end = std::min(progress, dates.second);
    const double width = dateTimeToX(end) - dateTimeToX(dates.first);
    if (width <= kEpsilon)
        return QRectF();
    // The rectangle starts at x 0, not at the bar; chunkGeometry shifts it to the bar's left edge.
    return QRectF(0, y, width, progressBarHeight());
}

GanttChunkGeometry CGanttChartContentPEV2::chunkGeometry(const QPointF &point, IBaseGanttSceneUnit *unit,
                                                         const GanttDates &dates) const {
    GanttChunkGeometry geometry;
    if (!unit || !validDates(dates))
        return geometry;
    // The caps hang on the corners of the normalized bar, so they stay at its left and right ends
    // even when the dates are reversed. The united rectangle covers the bar and both caps, half a
    // bar height more on each side.
    geometry.bar = barRect(point, dates);
    geometry.startCap = capRect(geometry.bar.topLeft());
    geometry.endCap = capRect(geometry.bar.topRight());
    geometry.unite = geometry.bar.united(geometry.startCap).united(geometry.endCap);
    // Centres the progress bar vertically within the bar height.
    const double progressY = geometry.startCap.top() + barHeight() / 2 - progressBarHeight() / 2;
    geometry.progress = progressRect(progressY, unit, dates);
    if (!geometry.progress.isEmpty())
        geometry.progress.translate(geometry.bar.left(), 0);
    return geometry;
}

// --- styled drawing ---------------------------------------------------------------------------

void CGanttChartContentPEV2::paintChunk(QPainter *painter, const QPointF &point, IBaseGanttSceneUnit *unit,
                                        const GanttDates &dates, CGanttBarRenderInfo_X1 *style,
                                        GanttChunkGeometry *out) {
    // On missing input or invalid dates nothing is painted and the out parameter keeps its old
    // value.
    if (!painter || !unit || !style || !validDates(dates))
        return;
    const GanttChunkGeometry geometry = chunkGeometry(point, unit, dates);
    // Testing the instruments here is required: paintStyledBar uses them without a check whenever
    // it is told the bar is critical.
    const bool critical = unit->IsCritical() && m_criticalPathInstruments;
    paintStyledBar(painter, geometry.bar, style, critical, nullptr, nullptr);
    if (auto *normal = dynamic_cast<CGanttBarRenderInfo_X4 *>(style)) {
        // paintStyledRect leaves its pen and brush set, so the state is saved around it. Only
        // styles with a progress part, the X4 ones, get this step.
        painter->save();
        paintStyledRect(painter, geometry.progress, normal->progressPart());
        painter->restore();
    }
    if (out)
        *out = geometry;
}

void CGanttChartContentPEV2::paintStyledBar(QPainter *painter, const QRectF &bar, CGanttBarRenderInfo_X1 *style,
                                            bool critical, QRectF *startCapOut, QRectF *endCapOut) {
    if (!painter || !style || bar.height() == 0)
        return;
    // The body is the bar widened by both caps, the same area that chunkGeometry reports as
    // united.
    const QRectF startCap = capRect(bar.topLeft());
    const QRectF endCap = capRect(bar.topRight());
    const QRectF body = bar.united(startCap).united(endCap);
    painter->save();
    painter->setPen(critical ? m_criticalPathInstruments->pen : style->makePen(false));
    painter->setBrush(printedBrush(painter, styleBrush(style, barHeight()), body));
    painter->drawRoundedRect(body, 4, 4, Qt::AbsoluteSize);
    // The critical brush goes over the style's own fill as a second pass, so the style can show
    // through wherever that brush is not opaque.
    if (critical) {
        painter->setBrush(printedBrush(painter, m_criticalPathInstruments->brush, body));
        painter->drawRoundedRect(body, 4, 4, Qt::AbsoluteSize);
    }
    // A fill brush stays set only for its fill (see clearPrintedFill).
    clearPrintedFill(painter);
    // A pen of width 0 is cosmetic in Qt: the shadow stays one pixel wide at any zoom.
    painter->setPen(QPen(kShadow, 0));
    painter->drawLine(QPointF(bar.x() + 1, bar.bottom() + 1), QPointF(bar.right() - 1, bar.bottom() + 1));
    if (auto *withCaps = dynamic_cast<CGanttBarRenderInfo_X3 *>(style)) {
        // Integer division makes (14 - 7) / 2 equal 3, so the 7 by 8 cap starts 2 units below the
        // top of the bar. Both caps are moved inwards by the pen width of the bar's outline.
        const double capY = startCap.top() + (14 - 7) / 2 - 1;
        const double width = style->penWidth();
        paintCap(withCaps->startPart(), painter, QRectF(startCap.left() + width, capY, 7, 8), true);
        paintCap(withCaps->endPart(), painter, QRectF(endCap.left() + 7 - width, capY, 7, 8), false);
    }
    painter->restore();
    if (startCapOut)
        *startCapOut = startCap;
    if (endCapOut)
        *endCapOut = endCap;
}

void CGanttChartContentPEV2::paintCap(CGanttBarRenderInfo *part, QPainter *painter, const QRectF &rect,
                                      bool isStart) {
    if (!part || !painter || rect.isEmpty())
        return;
    const double penWidth = part->penWidth();
    painter->save();
    // The shape drawn below is twice as wide as the cap, and this clip keeps one half of it, so
    // the cap is rounded on the side facing the bar's middle and cut straight on the outer side.
    // For a start cap from 10 to 17 the whole shape runs from 3 to 17. The clip is enlarged by the
    // pen width to keep the right and bottom outline, and intersecting respects a clip already
    // set.
    painter->setClipRect(rect.adjusted(0, 0, penWidth, penWidth), Qt::IntersectClip);
    painter->setPen(part->makePen(false));
    const QRectF whole(isStart ? rect.left() - rect.width() : rect.left(), rect.top(), 2 * rect.width(),
                       rect.height());
    painter->setBrush(printedBrush(painter, styleBrush(part, rect.height()), whole));
    painter->drawRoundedRect(whole, 2, 2, Qt::AbsoluteSize);
    clearPrintedFill(painter);
    painter->restore();
}

void CGanttChartContentPEV2::paintStyledRect(QPainter *painter, const QRectF &rect, CGanttBarRenderInfo *part) {
    if (!painter || !part || rect.isEmpty())
        return;
    // The painter's pen and brush are changed and not restored; a caller that needs its own state
    // must save it, as paintChunk does.
    painter->setBrush(printedBrush(painter, styleBrush(part, rect.height()), rect));
    painter->setPen(part->makePen(false));
    painter->drawRect(rect);
    clearPrintedFill(painter);
}

void CGanttChartContentPEV2::paintStyledProgress(QPainter *painter, double y, const GanttDates &dates,
                                                 IBaseGanttSceneUnit *unit, CGanttBarRenderInfo *part, QRectF *out) {
    // The rectangle starts at x 0, so the painter's origin has to be at the segment's start. The
    // out parameter receives a null rectangle when there is no progress to draw.
    const QRectF rect = progressRect(y, unit, dates);
    paintStyledRect(painter, rect, part);
    if (out)
        *out = rect;
}

void CGanttChartContentPEV2::paintMilestone(QPainter *painter, const QPointF &point, CGanttBarRenderInfo *style,
                                            bool critical, bool big) {
    if (!painter || !style)
        return;
    // A request for critical drawing is dropped when this painter holds no instruments, so the
    // pointer is used below only when set.
    critical = critical && m_criticalPathInstruments;
    const QRectF rect = milestoneRect(point, big);
    // The point is the top left corner of the enclosing square, not the diamond's centre. At (0,
    // 0) with side 10 the corners are (0, 5), (5, 0), (10, 5) and (5, 10), and the first is
    // repeated to close the outline.
    const QPolygonF diamond({QPointF(rect.x(), rect.y() + rect.height() / 2),
                             QPointF(rect.x() + rect.width() / 2, rect.y()),
                             QPointF(rect.x() + rect.width(), rect.y() + rect.height() / 2),
                             QPointF(rect.x() + rect.width() / 2, rect.y() + rect.height()),
                             QPointF(rect.x(), rect.y() + rect.height() / 2)});
    painter->save();
    painter->setPen(critical ? m_criticalPathInstruments->pen : style->makePen(false));
    painter->setBrush(printedBrush(painter, styleBrush(style, rect.height()), rect));
    painter->drawPolygon(diamond, Qt::OddEvenFill);
    if (critical) {
        painter->setBrush(printedBrush(painter, m_criticalPathInstruments->brush, rect));
        painter->drawPolygon(diamond, Qt::OddEvenFill);
    }
    clearPrintedFill(painter);
    painter->restore();
}

void CGanttChartContentPEV2::paintSummary(QPainter *painter, IBaseGanttSceneUnit *unit, CGanttBarRenderInfo *style,
                                          QRectF *out) {
    if (!painter || !unit || !style)
        return;
    // Painted relative to the origin, so the painter must already be moved to the summary's start;
    // the rectangle's left edge is then at -7.
    const QRectF rect = summaryRect(QPointF(0, 0), unit);
    paintStyledSummary(painter, rect, style, unit->IsCritical() && m_criticalPathInstruments);
    if (out)
        *out = rect;
}

void CGanttChartContentPEV2::paintStyledSummary(QPainter *painter, const QRectF &rect, CGanttBarRenderInfo *style,
                                                bool critical) {
    if (!painter || !style)
        return;
    critical = critical && m_criticalPathInstruments;
    painter->save();
    painter->setPen(critical ? m_criticalPathInstruments->pen : style->makePen(false));
    painter->setBrush(printedBrush(painter, styleBrush(style, rect.height()), rect));
    painter->drawRoundedRect(rect, 4, 4);
    if (critical) {
        painter->setBrush(printedBrush(painter, m_criticalPathInstruments->brush, rect));
        painter->drawRoundedRect(rect, 4, 4);
    }
    clearPrintedFill(painter);
    painter->setPen(QPen(kShadow, 0));
    // The shadow is shortened by 4 at both ends, the corner radius, so that it lies only under the
    // straight part of the lower edge.
    painter->drawLine(QPointF(rect.x() + 4, rect.bottom() + 1), QPointF(rect.right() - 4, rect.bottom() + 1));
    painter->restore();
}

void CGanttChartContentPEV2::paintDottedLine(QPainter *painter, const QPointF &from, const QPointF &to) {
    if (!painter)
        return;
    painter->save();
    painter->setPen(QPen(QBrush(QColor(0, 0, 255)), 1, Qt::DotLine, Qt::SquareCap, Qt::BevelJoin));
    painter->drawLine(from, to);
    painter->restore();
}

void CGanttChartContentPEV2::paintSpacer(QPainter *painter, const QPointF &point, const QDateTime &start,
                                         const QDateTime &finish) {
    if (!start.isValid() || !finish.isValid())
        return;
    // Only the length comes from the dates: the line starts at the given point and stays
    // horizontal.
    paintDottedLine(painter, point, QPointF(point.x() + dateTimeToX(finish) - dateTimeToX(start), point.y()));
}

// --- links ------------------------------------------------------------------------------------

void CGanttChartContentPEV2::routeLink(const QRectF &p, const QRectF &s, int linkType, QPolygonF &points,
                                       QPolygonF &arrow) {
    // Types 1 and 3 leave the predecessor on the right, types 1 and 2 reach the successor on the
    // left. dOut points away from the predecessor, dIn into the successor, and v is 1 downwards
    // and -1 upwards or on equal height. The result has seven points in all cases; some may
    // coincide.
    points.clear();
    arrow.clear();
    const bool leavesRight = linkType == 1 || linkType == 3;
    const double xP = leavesRight ? p.right() : p.left();
    const double dOut = leavesRight ? 1 : -1;
    const double yP = p.top() + p.height() / 2;
    const bool arrivesLeft = linkType == 1 || linkType == 2;
    const double xS = arrivesLeft ? s.left() : s.right();
    const double dIn = arrivesLeft ? 1 : -1;
    const double yS = s.top() + s.height() / 2;
    const double v = yP < yS ? 1 : -1;

    const QPointF p0(xP, yP);
    const QPointF p1(xP + 5 * dOut, yP);
    QPointF p5;
    QPointF end;
    double o = 0;
    bool vertical = true;
    // The successor's edge lies far enough out, so the link drops straight onto it and ends 6
    // units short of its centre line. With type 1, from (100, 10) to an edge at (150, 40), it runs
    // through (105, 10) and (150, 10) down to (150, 34).
    if ((xS - p1.x()) * dOut >= 0) {
        end = p5 = QPointF(xS, yS - 6 * v);
        o = xS - p1.x();
    } else if (const double xi = xS + 5 * dIn; (xi - p1.x()) * dOut >= 0) {
        // The edge itself is too close, but a point 5 units inside the successor is reachable.
        // With the start at 100 and the edge at 102, the line drops at x 107.
        end = p5 = QPointF(xi, yS - 6 * v);
        o = xi - p1.x();
    } else {
        // The successor lies behind, so the link enters sideways from 9 units outside its edge.
        // For type 1 with an edge at (50, 40), the line goes from (105, 10) down to y 20, back to
        // x 41, down to y 40 and right to (50, 40).
        end = QPointF(xS, yS);
        p5 = QPointF(xS - 9 * dIn, yS);
        vertical = false;
    }
    const QPointF p2(p1.x() + o, yP);
    QPointF p3(p2.x(), yP + 10 * v);
    QPointF p4(p5.x(), yP + 10 * v);
    if (!vertical) {
        // Removes a needless detour when one vertical run is enough. In type 3 from (100, 10) to a
        // right edge at (50, 40), e is 59 - 105 = -46, so p4 becomes (105, 40) and the line drops
        // directly at x 105. With the edge at 98, e is 2, and the first run is extended to x 107
        // before it drops.
        const double e = p5.x() - p2.x();
        double f = p2.x();
        if (e * dOut >= 0) {
            p3 = QPointF(p5.x(), yP);
            f = p5.x();
        }
        if (e * dIn >= 0)
            p4 = QPointF(f, yS);
    }
    points << p0 << p1 << p2 << p3 << p4 << p5 << end;
    // The arrow's tip is the end of the line, and its base lies 4 units back along the last run:
    // above or below the tip for a vertical arrival, beside it for a sideways one.
    if (vertical)
        arrow << end << QPointF(end.x() + 4, end.y() - 4 * v) << QPointF(end.x() - 4, end.y() - 4 * v) << end;
    else
        arrow << end << QPointF(end.x() - 4 * dIn, end.y() + 4) << QPointF(end.x() - 4 * dIn, end.y() - 4) << end;
}

void CGanttChartContentPEV2::linkPath(const QRectF &predecessor, const QRectF &successor, int linkType,
                                      QPainterPath &path, QPolygonF &arrow, QPolygonF *pointsOut) {
    QPolygonF points;
    routeLink(predecessor, successor, linkType, points, arrow);
    // Starts from an empty path, so a path object that the caller reuses does not keep an earlier
    // route.
    path = QPainterPath();
    if (points.size() != 7)
        return;
    path.moveTo(points.first());
    for (const QPointF &point : points)
        path.lineTo(point);
    if (pointsOut)
        *pointsOut = points;
}

void CGanttChartContentPEV2::paintLink(QPainter *painter, const QPainterPath &path, const QPolygonF &arrow,
                                       const QPen &pen) {
    if (!painter || path.isEmpty())
        return;
    // The pen and the empty brush remain set after the call; only the arrow's grey fill is undone.
    // The arrow is outlined with the same pen as the line.
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(path);
    if (arrow.isEmpty())
        return;
    painter->save();
    painter->setBrush(QColor(128, 128, 128));
    painter->drawPolygon(arrow, Qt::OddEvenFill);
    painter->restore();
}

void CGanttChartContentPEV2::paintSplitRange(QPainter *painter, IBaseGanttSceneUnit *unit, double y, double x,
                                             QRectF *out) {
    // Cleared first, so the caller gets a null rectangle whenever nothing is drawn.
    if (out)
        *out = QRectF();
    if (!painter || !unit || unit->GetChunks().isEmpty() || !unit->GetStart().isValid())
        return;
    const double start = dateTimeToX(unit->GetStart());
    if (start > x)
        return;
    const double height = progressBarHeight();
    // The frame runs from one unit after the task's start to x and is centred in the bar height.
    // Here x is a position on the converter's scale, not a width.
    const QRectF range(start + 1, y + (barHeight() - height) / 2, x - start - 1, height);
    painter->save();
    painter->setPen(QPen(QColor(255, 0, 0), 1, Qt::SolidLine));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(range);
    painter->restore();
    if (out)
        *out = range;
}
