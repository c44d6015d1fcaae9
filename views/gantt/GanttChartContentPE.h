#pragma once
// CGanttChartContentPEV2: draws the shapes of the Gantt items with the bar styles and answers
// their geometry: bars and segments with caps and progress, milestones, summary bars, the dotted
// spacers of split tasks and the routed dependency links. While the document property
// "show_critical_path" is on, critical shapes get a red outline and a red hatch over their fill.
// Coordinates are those of the calling item; x of a date-time comes from the scene's converter.

#include "views/gantt/BaseContentPE.h"

#include <QBrush>
#include <QDateTime>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QRectF>
#include <QVariant>

#include <utility>

class CGanttBarRenderInfo;
class CGanttBarRenderInfo_X1;
class IBaseGanttSceneUnit;
class QPainter;

using GanttDates = std::pair<QDateTime, QDateTime>;

// The rectangles of one bar or segment, in the caller's coordinates.
struct GanttChunkGeometry {
    QRectF unite;     // bar with both caps
    QRectF bar;       // the bar body as long as the dates
    QRectF progress;  // the progress bar; empty without progress in the dates
    QRectF startCap;  // the start cap (14 x 14 centred on the bar's left end)
    QRectF endCap;    // the end cap
};

class CGanttChartContentPEV2 : public CBaseContentPE {
    Q_OBJECT

public:
    // The red outline and hatch shared by every painter while the critical path is shown.
    class _criticalPathPaintInstruments {
    public:
        virtual ~_criticalPathPaintInstruments() = default;
        QBrush brush{QColor(255, 0, 0), Qt::BDiagPattern};
        QPen pen{QColor(255, 0, 0)};
    };

    CGanttChartContentPEV2(IDocument *document, IBaseGanttSceneConv *converter);
    ~CGanttChartContentPEV2() override;

    int contentType() const override { return 1; }
    // Whether critical shapes are marked now.
    bool showsCriticalPath() const { return m_criticalPathInstruments != nullptr; }
    // Users of the shared instruments (for tests).
    static int criticalPathInstrumentUsers();

    virtual double barHeight() const { return 14.0; }
    virtual double summaryBarHeight() const { return 19.0; }
    virtual double progressBarHeight() const { return 4.0; }
    virtual double summaryTopOffset() const { return 3.0; }
    virtual double labelGap() const { return 10.0; }
    virtual int summaryShapeMode() const { return 2; }

    double dateTimeToX(const QDateTime &dateTime) const;
    double dateToX(const QDate &date) const;

    // Geometry.
    QRectF barRect(const QPointF &point, const GanttDates &dates) const;
    QRectF capRect(const QPointF &point) const;
    QRectF milestoneRect(const QPointF &point, bool big) const;
    QRectF summaryCapRect(const QPointF &point) const;
    QRectF summaryRect(const QPointF &point, IBaseGanttSceneUnit *unit) const;
    QRectF progressRect(double y, IBaseGanttSceneUnit *unit, const GanttDates &dates) const;
    // The rectangles paintChunk draws, without drawing.
    GanttChunkGeometry chunkGeometry(const QPointF &point, IBaseGanttSceneUnit *unit, const GanttDates &dates) const;

    // Styled drawing.
    void paintChunk(QPainter *painter, const QPointF &point, IBaseGanttSceneUnit *unit, const GanttDates &dates,
                    CGanttBarRenderInfo_X1 *style, GanttChunkGeometry *out);
    void paintStyledBar(QPainter *painter, const QRectF &bar, CGanttBarRenderInfo_X1 *style, bool critical,
                        QRectF *startCap, QRectF *endCap);
    void paintStyledRect(QPainter *painter, const QRectF &rect, CGanttBarRenderInfo *part);
    void paintStyledProgress(QPainter *painter, double y, const GanttDates &dates, IBaseGanttSceneUnit *unit,
                             CGanttBarRenderInfo *part, QRectF *out);
    void paintMilestone(QPainter *painter, const QPointF &point, CGanttBarRenderInfo *style, bool critical, bool big);
    void paintSummary(QPainter *painter, IBaseGanttSceneUnit *unit, CGanttBarRenderInfo *style, QRectF *out);
    void paintStyledSummary(QPainter *painter, const QRectF &rect, CGanttBarRenderInfo *style, bool critical);
    void paintDottedLine(QPainter *painter, const QPointF &from, const QPointF &to);
    // The progress range being dragged: one red outline, progressBarHeight high, from the
    // unit's start to x on the bar whose top is y; out (when given) gets its rectangle, empty
    // when nothing is drawn (no segments, or x left of the start).
    void paintSplitRange(QPainter *painter, IBaseGanttSceneUnit *unit, double y, double x, QRectF *out);
    void paintSpacer(QPainter *painter, const QPointF &point, const QDateTime &start, const QDateTime &finish);

    // Plain drawing, with fixed colours (GanttChartContentPlain.cpp).
    QRectF plainProgressRect(const QPointF &point, IBaseGanttSceneUnit *unit, const GanttDates &dates) const;
    static QRectF endMarkerRect(const QPointF &point, bool big);
    QRectF barWithMarkersRect(const QPointF &point, const GanttDates &dates) const;
    QRectF summaryBandRect(const QPointF &point, double width) const;
    void paintPlainProgress(QPainter *painter, const QPointF &point, const GanttDates &dates, IBaseGanttSceneUnit *unit,
                            QRectF *out);
    void paintPlainEndMarker(QPainter *painter, const QPointF &point, IBaseGanttSceneUnit *unit, QRectF *out);
    void paintPlainBar(QPainter *painter, const QPointF &point, IBaseGanttSceneUnit *unit, const GanttDates &dates,
                       QRectF *out);
    // The plain bar with an end marker at each end and the plain progress bar.
    void paintPlainTask(QPainter *painter, const QPointF &point, IBaseGanttSceneUnit *unit, const GanttDates &dates,
                        QRectF *unite, QRectF *bar, QRectF *progress, QRectF *leftMarker, QRectF *rightMarker);
    void paintPlainMilestone(QPainter *painter, const QPointF &point, bool big);
    void paintPlainSummaryCap(QPainter *painter, const QPointF &point, QRectF *out);
    void paintPlainSummaryBand(QPainter *painter, const QPointF &point, double width, QRectF *out);
    void paintPlainSummary(QPainter *painter, const QPointF &point, IBaseGanttSceneUnit *unit, QRectF *out);
    void paintLinkPolyline(QPainter *painter, const QPolygonF &points, const QPolygonF &arrow, const QPen &pen);

    // Links.
    // The seven points of a link of the type (1 FS, 2 SS, 3 FF, 4 SF) and its arrow head.
    static void routeLink(const QRectF &predecessor, const QRectF &successor, int linkType, QPolygonF &points,
                          QPolygonF &arrow);
    static void linkPath(const QRectF &predecessor, const QRectF &successor, int linkType, QPainterPath &path,
                         QPolygonF &arrow, QPolygonF *points = nullptr);
    void paintLink(QPainter *painter, const QPainterPath &path, const QPolygonF &arrow, const QPen &pen);

private slots:
    void onShowCriticalPathChanged(const QVariant &value, const QString &name);

private:
    // Whether the unit is drawn critical now: "show_critical_path" on in the document, read at
    // each call, and the unit critical.
    bool criticalNow(IBaseGanttSceneUnit *unit) const;
    // Draws the half of a rounded rectangle twice as wide as rect that lies in rect.
    void paintCap(CGanttBarRenderInfo *part, QPainter *painter, const QRectF &rect, bool isStart);
    void acquireInstruments();
    void releaseInstruments();

    _criticalPathPaintInstruments *m_criticalPathInstruments = nullptr;  // shared; null: not shown
};
