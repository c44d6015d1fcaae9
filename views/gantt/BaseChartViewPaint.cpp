// The painting side of CBaseChartView: background, time-scale header, its tool tip, the legend
// and the printed extent.

#include "views/gantt/BaseChartView.h"

#include "engine/IDocument.h"
#include "model/ICalendar.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "views/gantt/BaseGanttScene.h"
#include "views/gantt/GanttChartContentPE.h"
#include "views/gantt/GanttItemTypes.h"
#include "views/gantt/GanttTaskItemEx.h"
#include "views/gantt/GanttTaskTextItem.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QLineF>
#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QTimeZone>
#include <QToolTip>

#include <cmath>

namespace {
// The gradient length is the extent the gradient has to span: drawBackground passes the height of
// the exposed rectangle, paintTier the height of one header tier. A solid brush ignores it.
QBrush brushOf(CBaseBrushRenderInfo *info, double gradientLength) {
    return info->isGradient() ? info->getBrush(gradientLength, false) : info->getSolidBrush(false);
}

// Zero-height rows passed in one go before the row lines stop (the rows past the sheet's end have
// the default height).
constexpr int kMostHiddenRowsInARow = 10000000;

// The helpers here are free functions without a tr() of their own, so the context is named by
// hand. It has to stay the class name, or translations filed under CBaseChartView are no longer
// found.
QString trView(const char *text) { return QCoreApplication::translate("CBaseChartView", text); }
}  // namespace

// Paints from back to front: working-time fill, non-working stretches, vertical lines, row lines,
// current hour. Unless row lines and time grid are both on, or non-working time is on, it returns
// before the base class paints, so DisplayCurrentTime by itself shows nothing.
void CBaseChartView::drawBackground(QPainter *painter, const QRectF &rect) {
    const unsigned int flags = m_displayFlags;
    const bool grid = (flags & DisplayRowLines) && (flags & DisplayTimeGrid);
    if (!grid && !(flags & DisplayNonWorkingTime))
        return;
    QGraphicsView::drawBackground(painter, rect);
    if (!painter || !m_scene)
        return;
    const TimeScaleLevel &level = currentTimeScaleLevel();
    const double band = m_showTimeScaleBand ? m_timeScaleHeight : 0;
    const QRectF area(rect.x(), rect.y() + band, rect.width(), rect.height());
    painter->save();
    QDateTime cellStart;
    QDateTime cellEnd;
    // Starting from the period around the left edge, not from the edge itself, puts the first line
    // and the first shaded cell on a period boundary even when that boundary lies left of the
    // exposed part.
    timeScalePeriodBounds(level.minor.unitSeconds, CBaseGanttScene::origin(), m_scene->xToDateTime(rect.x()), cellStart,
                          cellEnd);
    const qint64 seconds = cellStart.secsTo(cellEnd);
    // Seconds become pixels through the minor tier's ratio. With a unit of 3600 seconds drawn 10
    // wide, a period of 7200 seconds is 20 wide.
    const double width = double(seconds) * level.minorUnitWidth / level.minor.unitSeconds;
    CGanttChartRenderInfo *style = m_chartStyle.get();
    if (style->showWorkingTime() && (flags & DisplayBackground)) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(brushOf(style, rect.height()));
        painter->drawRect(area);
    }
    // Shading needs both the view's flag and the chart style. The brush set here stays on the
    // painter until drawPath below, so it must be set after the working-time fill, which uses a
    // brush of its own.
    bool shade = false;
    if ((flags & DisplayNonWorkingTime) && style->showNonWorkingTime()) {
        painter->setBrush(brushOf(style->nonWorkingTime(), rect.height()));
        shade = true;
    }
    // A period without length or width would leave x where it is and the loop below would not end.
    if ((flags & DisplayTimeGrid) && seconds > 0 && width > 0) {
        // This pen serves twice: for the vertical lines and for the outline of the shaded path.
        // Non-working cells add no line of their own, so where shading is on, the outline marks
        // the borders of a stretch.
        painter->setPen(style->showVerticalLines() ? style->makePen(false) : QPen(Qt::NoPen));
        IDocument *document = m_scene->getDocument();
        IProject *project = document ? document->GetProject() : nullptr;
        ICalendar *calendar = project ? project->GetProjectCalendar() : nullptr;
        // Adjacent non-working periods are one stretch, and all stretches one fill: a patterned
        // brush is then set up once for the whole area, not once per period (a printout would
        // otherwise carry a pattern object per period).
        QPainterPath shaded;
        QList<QLineF> lines;
        double runStart = 0;
        bool inRun = false;
        QDateTime t = cellStart;
        double x = m_scene->dateTimeToX(t);
        for (; x < rect.right(); x += width, t = t.addSecs(seconds)) {
            bool working = true;
            // Without a calendar, or when the calendar throws, the period counts as working: it
            // gets its line and no shading, and painting goes on.
            if (calendar) {
                try {
                    working = calendar->workTimeBetween(t, t.addSecs(seconds)).value() != 0;
                } catch (...) {
                }
            }
            // Example with cells 20 wide: those at 100 and 120 are non-working, the one at 140 is
            // working. The run starts at 100, stays open at 120, and at 140 one rectangle from 100
            // to 140 is added, followed by a line at 140.
            if (!working) {
                if (!inRun)
                    runStart = x;
                inRun = true;
            } else {
                if (inRun && shade)
                    shaded.addRect(QRectF(runStart, area.y(), x - runStart, area.height()));
                inRun = false;
                lines.append(QLineF(x, area.y(), x, area.y() + area.height()));
            }
        }
        // A stretch still open at the right edge has met no working cell to close it. It is closed
        // at x, the first cell start at or beyond that edge.
        if (inRun && shade)
            shaded.addRect(QRectF(runStart, area.y(), x - runStart, area.height()));
        if (!shaded.isEmpty())
            painter->drawPath(shaded);
        if (!lines.isEmpty())
            painter->drawLines(lines);
    }
    if ((flags & DisplayRowLines) && style->showHorizontalLines()) {
        painter->setPen(style->makePen(false));
        // From the first row the rectangle meets; a hidden row (in a collapsed summary) has no
        // height and no line.
        int row = m_scene->rowAtSceneY(std::max(0.0, rect.top()));
        double y = m_scene->rowToY(row);
        // Rows without height do not move y, so y alone could not end the loop. The counter covers
        // unbroken runs of such rows and starts again at each row that has a height.
        for (int hidden = 0; y <= rect.bottom() && hidden < kMostHiddenRowsInARow; ++row) {
            const int height = rowHeight(row);
            if (height <= 0) {
                ++hidden;
                continue;
            }
            hidden = 0;
            painter->drawLine(QPointF(area.x(), y), QPointF(area.right(), y));
            y += height;
        }
    }
    if (flags & DisplayCurrentTime) {
        // The line marks the start of the hour, so 14:37 is drawn at 14:00. The date comes from
        // the scene's current time, the hour from now(). The value is built as UTC, as
        // setPrintDateRange does for its dates.
        const QDateTime hour(m_scene->currentDateTime().date(), QTime(CBaseGanttScene::now().time().hour(), 0),
                             Qt::UTC);
        const double x = m_scene->dateTimeToX(hour);
        if (rect.x() <= x && x <= rect.right()) {
            painter->setPen(currentTimePen());
            painter->drawLine(QPointF(x, area.y()), QPointF(x, area.y() + area.height()));
        }
    }
    painter->restore();
}

// Both tiers hang from the top of the passed rectangle, so the header does not scroll away with
// the rows. With a height of 28, integer division makes each tier 13 high: the major one covers 0
// to 13, the minor one starts at 13 + 2 = 15 and ends at 28.
void CBaseChartView::drawForeground(QPainter *painter, const QRectF &rect) {
    if (!(m_displayFlags & DisplayTimeScale))
        return;
    QGraphicsView::drawForeground(painter, rect);
    if (!painter || !m_scene)
        return;
    painter->save();
    const TimeScaleLevel &level = currentTimeScaleLevel();
    paintTier(painter, rect, level.major, rect.top());
    paintTier(painter, rect, level.minor, rect.top() + (m_timeScaleHeight - 1) / 2 + 2);
    painter->restore();
}

// Example: a cell from 100 to 160 with visibleLeft 120 gives a label from 127 to 160. When less
// than 7 pixels of the cell are left, the width is 0, not negative.
QRectF CBaseChartView::timeScaleLabelRect(const QRectF &cell, double visibleLeft) {
    // A period that starts left of the shown part keeps its label in sight at the left edge.
    const double start = std::max(cell.left(), visibleLeft) + 7;
    return QRectF(start, cell.top(), std::max(cell.right() - start, 0.0), cell.height());
}

// Examples for a part from 0 to 150. Cell 80 to 200, label 40: 41 fits the 63 pixels from 87 to
// 150 and stays there. Label 66 in that cell: 67 fits neither here nor in the 43 pixels the next
// part offers (157 to 200), so it moves left to 83. Cell 130 to 200, label 30: 31 exceeds the 13
// here but fits those 43, so this part returns null.
QRectF CBaseChartView::printedTimeScaleLabelRect(const QRectF &cell, double left, double right, double labelWidth) {
    const QRectF shown = timeScaleLabelRect(cell, left);
    const double room = std::min(cell.right(), right) - shown.left();
    labelWidth += 1;  // the last glyph's ink may reach a pixel past its advance
    if (labelWidth <= room)
        return shown;
    // The 7 must match the inset in timeScaleLabelRect, since this predicts what the call for the
    // next part will decide. If the two differ, a label can be printed on both parts or on
    // neither.
    if (cell.right() > right) {
        // Cut by the right edge: whole on the next part when it fits between that part's left
        // edge and the cell's end, else moved left to end at this edge while it stays in its cell.
        if (labelWidth <= cell.right() - (right + 7))
            return QRectF();
        const double start = right - labelWidth;
        // The moved label keeps one pixel clear of the tick line at its cell's left edge and must
        // not begin before this part.
        if (start >= cell.left() + 1 && start >= left)
            return QRectF(start, cell.top(), labelWidth, cell.height());
        return QRectF();
    }
    // Squeezed at the left edge by a period that started on the part before: printed there.
    if (cell.left() < left)
        return QRectF();
    // A cell narrower than its label, wholly on the part: clipped to the cell as on screen.
    return shown;
}

// Walks the periods of one tier from the one around the left edge to the right edge, adding up
// widths as it goes. Nothing is painted for periods that end before scene x 0.
void CBaseChartView::paintTier(QPainter *painter, const QRectF &rect, const TimeScaleTier &tier, double y) {
    const TimeScaleLevel &level = currentTimeScaleLevel();
    const double left = std::max(rect.x(), 0.0);
    const double right = rect.x() + rect.width();
    const double height = (m_timeScaleHeight - 1) / 2;
    CGanttChartTimeScaleRenderInfo *scale = m_chartStyle->timeScale();
    QDateTime cell;
    QDateTime cellEnd;
    timeScalePeriodBounds(tier.unitSeconds, CBaseGanttScene::origin(), m_scene->xToDateTime(left), cell, cellEnd);
    double x = m_scene->dateTimeToX(cell);
    while (x < right) {
        // Each step asks for the next period's start, so periods of unequal length get unequal
        // cells. An invalid date ends the walk.
        const QDateTime next = nextTimeScaleStep(tier.unitSeconds, cell);
        if (!next.isValid())
            break;
        // The major tier is scaled by the minor tier's unit as well, which keeps the two aligned.
        // With a minor unit of 3600 seconds drawn 10 wide, a major period of 86400 seconds is 240
        // wide.
        const double x1 = x + double(cell.secsTo(next)) * level.minorUnitWidth / level.minor.unitSeconds;
        if (x1 <= left)
            break;
        const QRectF cellRect(x, y, x1 - x, height);
        if (m_displayFlags & DisplayTimeScaleCells) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(brushOf(scale, height));
            painter->drawRect(cellRect);
            painter->setPen(scale->makePen(false));
        } else {
            painter->setPen(Qt::black);
        }
        if (scale->showScaleSeparator())
            painter->drawLine(QPointF(x, y + height), QPointF(x1, y + height));
        if (scale->showTickLines())
            painter->drawLine(QPointF(x, y), QPointF(x, y + height));
        QString text = cell.toString(tier.format);
        if (tier.firstLetterOnly)
            text = text.left(1);
        // The separator and tick lines above use the pen chosen for the cell, so the text colour
        // may be set only after them. The next cell sets its own pen again.
        painter->setPen(scale->textColor());
        // Measuring with the painter's device gives the label's width at the resolution it is
        // printed in. Screen metrics could let a label through that is then cut at the edge of the
        // part.
        const QRectF label = m_printingWholeLabels
                                 ? printedTimeScaleLabelRect(cellRect, left, right,
                                                             QFontMetricsF(painter->font(), painter->device())
                                                                 .horizontalAdvance(text))
                                 : timeScaleLabelRect(cellRect, left);
        // QRectF::isNull needs width and height both to be zero, so this skips the labels
        // printedTimeScaleLabelRect leaves out, not a label squeezed to zero width in a cell that
        // has height.
        if (!label.isNull())
            painter->drawText(label, Qt::AlignLeft | Qt::AlignVCenter, text);
        cell = next;
        x = x1;
    }
}

// Repeats paintTier's walk for the minor tier, so the text belongs to the cell that is drawn
// there. A change to how cells are stepped or scaled has to be made in both.
QString CBaseChartView::timeScaleToolTip(double sceneX, double visibleLeft, double visibleRight) {
    if (!m_scene)
        return QString();
    const TimeScaleLevel &level = currentTimeScaleLevel();
    const int unit = level.minor.unitSeconds;
    const double left = std::max(visibleLeft, 0.0);
    QDateTime cell;
    QDateTime cellEnd;
    timeScalePeriodBounds(unit, CBaseGanttScene::origin(), m_scene->xToDateTime(left), cell, cellEnd);
    double x = m_scene->dateTimeToX(cell);
    while (x < visibleRight) {
        const QDateTime next = nextTimeScaleStep(unit, cell);
        if (!next.isValid())
            return QString();
        const double x1 = x + double(cell.secsTo(next)) * level.minorUnitWidth / unit;
        if (x1 <= left)
            return QString();
        // Both ends count as inside, and cells are tried from left to right. A point on a shared
        // border, such as 20 between cells 0 to 20 and 20 to 40, gets the left cell's text.
        if (x <= sceneX && sceneX <= x1) {
            const QString day = QStringLiteral("dd, MMM, yyyy");
            switch (unit) {
            case 62:
            case 3600:
                return cell.toString(QStringLiteral("dd, MMM, yyyy hh:mm"));
            case 86400:
                return cell.toString(day);
            case 604800:
            case 2592000:
            case 7776000:
            case 15552000:
            case 31104000:
                // The next period's start is exclusive, so the last day shown is the one before
                // it: a week starting on the 1st has its next start on the 8th and reads 1st to
                // 7th.
                return QStringLiteral("%1 - %2").arg(cell.toString(day), next.addDays(-1).toString(day));
            default:
                return cell.toString(QStringLiteral("dd, MMM, yyyy hh:mm:ss"));
            }
        }
        cell = next;
        x = x1;
    }
    return QString();
}

bool CBaseChartView::event(QEvent *event) {
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QRectF visible = mapToScene(viewport()->rect().adjusted(0, 0, 1, 1)).boundingRect();
        // The help position is converted through the viewport, because the view's own coordinates
        // also include its frame.
        const QPointF point = mapToScene(viewport()->mapFromGlobal(help->globalPos()));
        QString text;
        // Only the lower tier has tips: with a header height of 28, the band from 13 to 28 pixels
        // below the visible top.
        if (point.y() >= visible.top() + (m_timeScaleHeight - 1) / 2 && point.y() <= visible.top() + m_timeScaleHeight)
            text = timeScaleToolTip(point.x(), visible.left(), visible.right());
        if (text.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), text);
        }
    }
    return QGraphicsView::event(event);
}

// Lays out two columns of half the width with three rows each: a right-aligned caption, then a
// sample painted by the scene's content painter with the view's default styles. Without a scene,
// content painter or painter it paints nothing.
void CBaseChartView::paintLegend(int width, QPainter *painter) {
    CGanttChartContentPEV2 *content = m_scene ? m_scene->getContentPainter() : nullptr;
    if (!content || !painter)
        return;
    const int a = style()->pixelMetric(QStyle::PM_LayoutLeftMargin, nullptr, this);
    const int b = style()->pixelMetric(QStyle::PM_LayoutTopMargin, nullptr, this);
    const int half = width / 2;
    painter->save();
    painter->setPen(Qt::black);
    const QFontMetrics metrics = painter->fontMetrics();
    const QString left[] = {trView("Split"), trView("Task"), trView("Milestone")};
    const QString right[] = {trView("Summary"), trView("Progress"), trView("Link")};
    const int h = metrics.height();
    int widest = 0;
    for (const QString &text : left)
        widest = std::max(widest, metrics.horizontalAdvance(text));
    for (const QString &text : right)
        widest = std::max(widest, metrics.horizontalAdvance(text) - (half - a));
    CGanttBarRenderInfo_X16 &styles = m_taskBarStyles->defaultStyles;
    for (int row = 0; row < 3; ++row) {
        // One top margin precedes each row: with a margin of 9 and a text height of 15, the rows
        // start at 9, 33 and 57.
        const int y = b + row * (h + b);
        painter->setPen(Qt::black);  // the samples leave their own pens set
        painter->drawText(QRect(a, y, widest, h), Qt::AlignRight | Qt::AlignVCenter, left[row]);
        painter->drawText(QRect(half, y, widest, h), Qt::AlignRight | Qt::AlignVCenter, right[row]);
        const int r1 = a + widest;
        const int r2 = half + widest;
        switch (row) {
        case 0:
            content->paintDottedLine(painter, QPointF(r1 + a, y + h / 2), QPointF(half - a, y + h / 2));
            content->paintStyledSummary(painter, QRectF(r2 + a, y, width - a - (r2 + a), h), styles.summary(), false);
            break;
        case 1:
            content->paintStyledBar(painter, QRectF(r1 + 2 * a, y, half - 2 * a - (r1 + 2 * a), h), styles.normal(0), false,
                                    nullptr, nullptr);
            content->paintStyledRect(painter, QRectF(r2 + a, y + h / 3, width - a - (r2 + a), h / 3),
                                     styles.normal(0)->progressPart());
            break;
        default: {
            content->paintMilestone(painter, QPointF(r1 + a, y), styles.milestone(), false, false);
            const QRectF bar(r2 + 2 * a, y, width - 2 * a - (r2 + 2 * a), h);
            QPainterPath path;
            QPolygonF arrow;
            CGanttChartContentPEV2::linkPath(bar, bar, 1, path, arrow);
            content->paintLink(painter, path, arrow,
                               QPen(QBrush(Qt::darkGray), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
            break;
        }
        }
    }
    painter->restore();
}

// The period runs from 00:00 of the first day to 23:59 of the last. With an invalid date or no
// scene the previous extent stays as it was.
void CBaseChartView::setPrintDateRange(const QDate &from, const QDate &to) {
    if (!from.isValid() || !to.isValid() || !m_scene)
        return;
    const QDateTime start(from, QTime(0, 0), Qt::UTC);
    const QDateTime end(to, QTime(23, 59), Qt::UTC);
    const double x = m_scene->dateTimeToX(start);
    double right = m_scene->dateTimeToX(end);
    // Bars in progress at the end of the period are cut there, but the label after such a bar may
    // reach further right, so the extent grows to take in the widest one.
    const QList<CBaseGanttAbstractItem *> items = m_scene->itemsAtTime(end);
    for (CBaseGanttAbstractItem *item : items) {
        if (item->type() != GanttItemType::TaskBar)
            continue;
        auto *label = dynamic_cast<CBaseGanttTaskTextItem *>(item->getChild(GanttChildKind::After));
        if (label && label->isVisible())  // a label without text prints nothing
            right = std::max(right, label->x() + label->boundingRect().width());
    }
    const QRectF sceneArea = m_scene->sceneRect();
    const QRectF items2 = m_scene->itemsBoundingRect().normalized();
    const double top = std::min(sceneArea.top(), items2.top());
    // The smaller bottom wins, so empty scene space below the last item is not printed: a scene
    // from 0 to 1000 with items from 10 to 400 gives 0 to 400.
    const double bottom = std::min(sceneArea.bottom(), items2.bottom());
    m_printExtent = QRectF(x, top, right - x, bottom - top);
}

// Never returns false: failure is reported by throwing a QString, already translated, which
// callers have to catch by that type.
bool CBaseChartView::checkPrintable() {
    if (!m_scene || m_scene->items().isEmpty())
        throw trView("There is no data for you to print");
    return true;
}

// With no document, project or summary task the date is invalid, and setPrintDateRange ignores a
// period with an invalid end.
QDate CBaseChartView::defaultDateFrom() {
    IProject *project = m_document ? m_document->GetProject() : nullptr;
    ITask *summary = project ? project->GetTask(DBOID(1)) : nullptr;
    return summary ? summary->GetStart().date() : QDate();
}

QDate CBaseChartView::defaultDateTo() {
    IProject *project = m_document ? m_document->GetProject() : nullptr;
    ITask *summary = project ? project->GetTask(DBOID(1)) : nullptr;
    return summary ? summary->GetFinish().date() : QDate();
}

// The extent must be cleared here, because printSizeForRange computes a new one only when it is
// empty. Otherwise a new period would print at the old one's size.
void CBaseChartView::setDateRange(const QDate &from, const QDate &to) {
    m_printExtent = QRectF();
    CPrintable::setDateRange(from, to);
}

// While an extent is held, from and to have no effect, so a new period has to come through
// setDateRange first. Mapping to view coordinates includes the view's transform, and rounding up
// keeps a partial pixel: 801 pixels at factor 0.5 give 401.
QSize CBaseChartView::printSizeForRange(const QDate &from, const QDate &to) {
    if (m_printExtent.width() <= 0 || m_printExtent.height() <= 0)
        setPrintDateRange(from, to);
    const double factor = scaling().scaleFactor();
    const QPoint topLeft = mapFromScene(m_printExtent.topLeft());
    const QPoint bottomRight = mapFromScene(m_printExtent.bottomRight());
    const int width = int(std::ceil(factor * (bottomRight.x() - topLeft.x())));
    int height = int(std::ceil(factor * (bottomRight.y() - topLeft.y())));
    // An extent without height falls back to the widget's size hint, so the row count does not
    // drop to zero.
    if (height < 1)
        height = sizeHint().height();
    return QSize(width, height);
}

// A started page counts as a whole one: a height of 1000 on pages of 400 takes 3. A page without
// height gives 0 instead of a division by zero.
int CBaseChartView::datedRowCount(const QRect &pageRect, const QDate &from, const QDate &to) {
    const int pageHeight = pageRect.height();
    return pageHeight > 0 ? int(std::ceil(double(printSizeForRange(from, to).height()) / pageHeight)) : 0;
}

int CBaseChartView::datedColumnCount(const QRect &pageRect, const QDate &from, const QDate &to) {
    const int pageWidth = pageRect.width();
    return pageWidth > 0 ? int(std::ceil(double(printSizeForRange(from, to).width()) / pageWidth)) : 0;
}
