/*
 * Routes one dependency between two bars, draws it, picks it and describes it. updateGeometry
 * passes the bars' scene rectangles to linkPath and stores the path, arrow and points it gets
 * back; painting, picking and boundingRect work from these stored shapes. After a bar moves, its
 * links therefore need updateGeometry, and the bar must be laid out first. The same call empties
 * the tool tip, whose text updateToolTip builds from the project's link.
 */
#include "views/gantt/GanttLinkItem.h"

#include "engine/IDocument.h"
#include "fields/ResourceNamesText.h"
#include "model/IProject.h"
#include "model/TaskLink.h"
#include "views/gantt/GanttChartContentPE.h"
#include "views/gantt/GanttDurationText.h"
#include "views/gantt/GanttItemTypes.h"
#include "views/gantt/GanttLinkLayer.h"
#include "views/gantt/GanttTaskItemEx.h"
#include "views/gantt/IBaseGanttSceneUnit.h"

#include <QCoreApplication>

namespace {
// Translations are found by this context together with the source text, so changing either loses
// the existing translation.
QString linkItemTr(const char *text) { return QCoreApplication::translate("CBaseGanttLinkItem", text); }

}  // namespace

CBaseGanttLinkItem::CBaseGanttLinkItem(const QPen *linkPen, CGanttChartContentPEV2 *painter, IDocument *document,
                                       CBaseGanttTaskItemEx *predecessor, CBaseGanttTaskItemEx *successor,
                                       int linkType)
    : CBaseGanttAbstractItem(painter),
      m_predecessor(predecessor),
      m_successor(successor),
      m_linkType(linkType),
      m_document(document),
      m_linkPen(linkPen) {
    setAcceptHoverEvents(false);
}

int CBaseGanttLinkItem::type() const { return GanttItemType::Link; }

GanttUnitPtr CBaseGanttLinkItem::predecessorUnit() const { return m_predecessor ? m_predecessor->unit() : nullptr; }

GanttUnitPtr CBaseGanttLinkItem::successorUnit() const { return m_successor ? m_successor->unit() : nullptr; }

// Type and lag come from the link looked up in the project, not from m_linkType. If the project,
// its configuration, a bar or the link is missing, the text is left as it was.
void CBaseGanttLinkItem::updateToolTip() {
    IProject *project = m_document ? m_document->GetProject() : nullptr;
    if (!project || !m_document->GetConfig() || !m_predecessor || !m_successor)
        return;
    IBaseGanttSceneUnit *from = m_predecessor->unit().get();
    IBaseGanttSceneUnit *to = m_successor->unit().get();
    const TaskLink *link = project->FindTaskLink(from->GetID(), to->GetID());
    if (!link)
        return;
    // Tasks are named by their numbers, which the user sees as "ID".
    QString text = QStringLiteral("%1:%2\t%3:%4")
                       .arg(QStringLiteral("<u>") + linkItemTr("Task Link") + QStringLiteral("</u>"),
                            QStringLiteral("<b>") + linkTypeName(link->LinkType) + QStringLiteral("</b>"), linkItemTr("Lag"),
                            QStringLiteral("<b>") + ganttDurationText(Duration(link->Lag)) + QStringLiteral("</b>"));
    // The tip is HTML, so task names are escaped. Number and name go into one arg call, which
    // keeps a name containing "%1" from being taken for a placeholder.
    text += QStringLiteral("<br>") +
            linkItemTr("From: (ID <b>%1</b>) %2")
                .arg(QString::number(from->GetNumber()),
                     QStringLiteral("<b>") + from->GetName().toHtmlEscaped() + QStringLiteral("</b>"));
    text += QStringLiteral("<br>") +
            linkItemTr("To: (ID <b>%1</b>) %2")
                .arg(QString::number(to->GetNumber()),
                     QStringLiteral("<b>") + to->GetName().toHtmlEscaped() + QStringLiteral("</b>"));
    setToolTipText(text);
}

void CBaseGanttLinkItem::updateGeometry() {
    // Emptied before the bars are checked, so segments() returns nothing when one is missing.
    m_points.clear();
    setToolTipText(QString());
    invalidateToolTip();
    if (m_predecessor && m_successor) {
        QPainterPath path;
        QPolygonF arrow;
        QPolygonF points;
        // The route comes back in scene coordinates and is used unchanged as the item's local
        // shape. That holds while the item and its layer stay at the origin.
        CGanttChartContentPEV2::linkPath(m_predecessor->getSceneRect(), m_successor->getSceneRect(), m_linkType, path,
                                         arrow, &points);
        // boundingRect is computed from m_path and m_arrow, so Qt has to be told before they
        // change, while the old rectangle can still be read.
        prepareGeometryChange();
        m_path = path;
        m_arrow = arrow;
        m_points = points;
        const QRectF bounds = m_arrow.boundingRect().united(m_path.boundingRect());
        setPaintRect(bounds);
        setSceneRect(bounds);
        setPath(m_path);
        // The layer contains its children in its shape, so a link reaching outside the layer's
        // rectangle could be missed in painting and lookup.
        if (auto *layer = qgraphicsitem_cast<CGanttLinkLayer *>(parentItem()))
            layer->cover(boundingRect());
    }
    clearDrawing();
}

// Each piece joins a point to the one before it: seven points give six lines, fewer than two give
// none.
QVector<QLineF> CBaseGanttLinkItem::segments() const {
    QVector<QLineF> pieces;
    for (int i = 1; i < m_points.size(); ++i)
        pieces.append(QLineF(m_points[i - 1], m_points[i]));
    return pieces;
}

bool CBaseGanttLinkItem::contains(const QPointF &scenePos) {
    if (!getSceneRect().contains(scenePos))
        return false;
    // The probe is a short diagonal, so it can cross horizontal and vertical lines alike. From
    // (10, 20) it runs to (11, 21) and meets a vertical line at x 10.5. A bounded intersection
    // counts crossings within both lines, not on their extensions.
    const QLineF probe(scenePos, scenePos + QPointF(1, 1));
    const QVector<QLineF> pieces = segments();
    for (const QLineF &segment : pieces)
        if (probe.intersects(segment, nullptr) == QLineF::BoundedIntersection)
            return true;
    return m_arrow.containsPoint(scenePos, Qt::OddEvenFill);
}

void CBaseGanttLinkItem::paintContent(QPainter *painter) {
    if (!painter || !contentPainter() || !m_linkPen)
        return;
    // The pen is read through its pointer at each paint, so a change made in the pen itself shows
    // at the next one.
    contentPainter()->paintLink(painter, m_path, m_arrow, *m_linkPen);
}

// The margin leaves room for half the pen's width. It also gives a flat route of height 0 a
// rectangle 4 high, which the layer's cover() would otherwise ignore as empty.
QRectF CBaseGanttLinkItem::boundingRect() const {
    return m_path.boundingRect().united(m_arrow.boundingRect()).adjusted(-2, -2, 2, 2);
}

// A link is one path and an arrow, drawn as fast as a recorded picture of them would be replayed:
// no picture is kept, which in a plan of many links would cost more than the link itself.
void CBaseGanttLinkItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) { paintContent(painter); }
