#include "views/gantt/GanttTaskTextItem.h"

#include "views/gantt/GanttChartContentPE.h"
#include "views/gantt/GanttItemTypes.h"
#include "views/gantt/IBaseGanttSceneUnit.h"

#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QStyleOptionGraphicsItem>

CBaseGanttTaskTextItem::CBaseGanttTaskTextItem(GanttUnitPtr unit, CGanttChartContentPEV2 *painter, int kind,
                                               CBaseGanttTaskComponentItem *owner, int fieldId)
    : CBaseGanttTaskItemBase(std::move(unit), painter), m_kind(kind), m_fieldId(fieldId), m_owner(owner) {
    setAcceptHoverEvents(false);
}

int CBaseGanttTaskTextItem::type() const { return GanttItemType::Label; }

void CBaseGanttTaskTextItem::refreshText() {
    QString text = m_fieldId ? unit()->getFieldText(m_fieldId, m_textFormat) : QString();
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    setLabelText(text);
}

void CBaseGanttTaskTextItem::updateGeometry() {
    refreshText();
    const QString text = m_text;
    if (text.isEmpty()) {
        // Hidden; no text layout is made for it (most labels of a large plan are empty).
        setVisible(false);
        clearDrawing();
        return;
    }
    if (!font().bold()) {
        QFont bold = font();
        bold.setBold(true);
        setFont(bold);
    }
    const QFontMetricsF metrics(font());
    const double textWidth = metrics.horizontalAdvance(text);
    if (textWidth != 0)
        setTextWidth(textWidth + 2 * metrics.horizontalAdvance(QLatin1Char('w')));
    const double height = boundingRect().height();
    const QRectF owner = m_owner ? m_owner->getSceneRect() : QRectF();
    const double gap = contentPainter() ? contentPainter()->labelGap() : 10.0;
    const double middle = owner.top() + owner.height() / 2 - height / 2;
    QPointF position;
    switch (m_kind) {
    case GanttChildKind::Before:
        position = QPointF(m_anchor - (QGraphicsTextItem::textWidth() + gap), middle);
        break;
    case GanttChildKind::After:
        position = QPointF(m_anchor + gap, middle);
        break;
    case GanttChildKind::Top:
    case GanttChildKind::Bottom:
        position = QPointF(owner.left(), m_anchor - height);
        break;
    default:
        break;
    }
    setPos(position);
    setPaintRect(QRectF(position, boundingRect().size()));
    if (getPaintRect() != getSceneRect())
        setSceneRect(getPaintRect());
    setVisible(!text.isEmpty());
    clearDrawing();
}

void CBaseGanttTaskTextItem::paintContent(QPainter *painter) {
    QStyleOptionGraphicsItem option;
    QWidget *widget = nullptr;
    if (QGraphicsScene *owningScene = scene(); owningScene && !owningScene->views().isEmpty())
        widget = owningScene->views().constFirst();
    QGraphicsTextItem::paint(painter, &option, widget);
}
