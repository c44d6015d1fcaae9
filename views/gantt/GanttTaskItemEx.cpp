/*
 * Lays out, paints and describes the bar of one task, and manages its segments and two labels.
 * rebuildChildren creates these children, updateGeometry places the bar first and then the
 * children, and getSceneRect works out a normal task's rectangle from its segments when it is
 * asked for. Summaries and milestones have no segments and are painted here, while a normal task
 * leaves its painting to the segments. childrenFitTask compares the existing children with the
 * unit's current chunks.
 */
#include "views/gantt/GanttTaskItemEx.h"

#include "views/gantt/BaseGanttSceneTaskUnit.h"
#include "views/gantt/GanttBarRenderInfo.h"
#include "views/gantt/GanttChartContentPE.h"
#include "views/gantt/GanttDurationText.h"
#include "views/gantt/GanttChunkItem.h"
#include "views/gantt/GanttItemTypes.h"
#include "views/gantt/GanttTaskTextItem.h"
#include "views/gantt/IBaseGanttScene.h"

#include <QCoreApplication>
#include <QGraphicsScene>

namespace {
QString taskItemTr(const char *text) { return QCoreApplication::translate("CBaseGanttTaskItemEx", text); }

}  // namespace

CBaseGanttTaskItemEx::CBaseGanttTaskItemEx(ITask *task, CGanttChartContentPEV2 *painter, IDocument *document,
                                           CGanttBarRenderInfo_X16 *barStyles)
    : CBaseGanttTaskItemEx(std::make_shared<CBaseGanttSceneTaskUnit>(task, document), painter, document, barStyles) {}

// The bar is created without a parent, so its pos() is in scene coordinates. updateGeometry relies
// on this when it builds scene rectangles from pos().
CBaseGanttTaskItemEx::CBaseGanttTaskItemEx(GanttUnitPtr unit, CGanttChartContentPEV2 *painter, IDocument *document,
                                           CGanttBarRenderInfo_X16 *barStyles)
    : CBaseGanttTaskComponentItem(std::move(unit), nullptr, painter), m_barStyles(barStyles), m_document(document) {}

CBaseGanttTaskItemEx::~CBaseGanttTaskItemEx() = default;

int CBaseGanttTaskItemEx::type() const { return GanttItemType::TaskBar; }

// Null when the bar has no styles; the callers test for that.
CGanttBarRenderInfo_X1 *CBaseGanttTaskItemEx::currentStyle() const {
    return m_barStyles ? m_barStyles->selectStyle(unit().get()) : nullptr;
}

CBaseGanttAbstractItem *CBaseGanttTaskItemEx::getChild(int kind) {
    if (kind == GanttChildKind::Before)
        return m_leftLabel;
    if (kind == GanttChildKind::After)
        return m_rightLabel;
    return nullptr;
}

void CBaseGanttTaskItemEx::deleteChildren(IBaseGanttScene *scene) {
    // The loop goes over the addresses of the members, so the members themselves become null and
    // not just copies of them.
    for (CBaseGanttTaskTextItem **label : {&m_leftLabel, &m_rightLabel}) {
        if (*label) {
            scene->removeItem(*label);
            delete *label;
            *label = nullptr;
        }
    }
    for (CBaseGanttChunkItemEx *segment : std::as_const(m_segments)) {
        scene->removeItem(segment);
        delete segment;
    }
    m_segments.clear();
}

// True when the children can stay and a new layout is enough. Segments must match the chunks in
// number, order and both dates: if Thu-Fri becomes Fri-Mon, the answer is false. Label fields and
// formats are not compared, since updateLabels brings them up to date.
bool CBaseGanttTaskItemEx::childrenFitTask() const {
    if (!m_leftLabel || !m_rightLabel)
        return false;
    const IBaseGanttSceneUnit *task = unit().get();
    // A task that has turned into a summary or milestone fails here while it still has segments.
    if (task->IsSummary() || task->IsMilestone())
        return m_segments.isEmpty();
    const DateTimeRanges &chunks = task->GetChunks();
    if (chunks.size() != m_segments.size())
        return false;
    for (qsizetype index = 0; index < chunks.size(); ++index) {
        const CBaseGanttChunkItemEx *segment = m_segments.at(index);
        if (chunks.at(index) != DateTimeRange(segment->start(), segment->finish()))
            return false;
    }
    return true;
}

// Without a scene nothing is deleted and the child pointers stay as they are.
void CBaseGanttTaskItemEx::releaseChildren() {
    if (IBaseGanttScene *scene = ganttScene())
        deleteChildren(scene);
}

void CBaseGanttTaskItemEx::rebuildChildren() {
    if (IBaseGanttScene *scene = ganttScene()) {
        deleteChildren(scene);
        CGanttBarRenderInfo_X1 *style = currentStyle();
        if (!unit()->IsSummary() && !unit()->IsMilestone()) {
            for (const auto &chunk : unit()->GetChunks()) {
                auto *segment = new CBaseGanttChunkItemEx(unit(), this, contentPainter(), m_barStyles, chunk);
                m_segments.append(segment);
                scene->addItem(segment);
                // A segment makes its neighbours only if it finds a scene, so it has to be added
                // to the scene before this call.
                segment->rebuildChildren();
            }
        }
        // Without a style the labels start with field 0; updateLabels sets the real field once
        // there is a style.
        const int leftField = style ? style->labelField(CGanttBarRenderInfo_X1::LeftLabel) : 0;
        const int rightField = style ? style->labelField(CGanttBarRenderInfo_X1::RightLabel) : 0;
        m_leftLabel = new CBaseGanttTaskTextItem(unit(), contentPainter(), GanttChildKind::Before, this, leftField);
        m_rightLabel = new CBaseGanttTaskTextItem(unit(), contentPainter(), GanttChildKind::After, this, rightField);
        scene->addItem(m_leftLabel);
        scene->addItem(m_rightLabel);
        m_leftLabel->rebuildChildren();
        m_rightLabel->rebuildChildren();
    }
    setZValue(type());
}

void CBaseGanttTaskItemEx::updateToolTip() {
    IBaseGanttSceneUnit *task = unit().get();
    const QString name = (task->GetName().isEmpty() ? taskItemTr("Unnamed") : task->GetName()).toHtmlEscaped();
    QString text;
    // A milestone shows just its finish and needs no document. For the other kinds the text stays
    // empty without one.
    if (task->IsMilestone()) {
        text = QStringLiteral("<center><u>") + taskItemTr("Milestone") + QStringLiteral("</u></center>") +
               taskItemTr("Task: <b>%1</b>").arg(name) + QStringLiteral("<br>") +
               taskItemTr("Finish: <b>%1</b>").arg(task->getFieldText(23, QVariant()).toHtmlEscaped());
    } else if (m_document) {
        text = QStringLiteral("<center><u>") + (task->IsSummary() ? taskItemTr("Summary") : taskItemTr("Task")) +
               QStringLiteral("</u></center>") + taskItemTr("Task: <b>%1</b>").arg(name) + QStringLiteral("<br>") +
               taskItemTr("Start: <b>%1</b>\tDuration: <b>%2</b>")
                   .arg(task->getFieldText(22, QVariant()).toHtmlEscaped(), ganttDurationText(task->GetDuration())) +
               QStringLiteral("<br>") + taskItemTr("Finish: <b>%1</b>").arg(task->getFieldText(23, QVariant()).toHtmlEscaped());
        if (!task->IsSummary() && task->GetPercentComplete() > 0)
            text += QStringLiteral("<br>") +
                    taskItemTr("CompleteThrough: <b>%1</b>").arg(task->getFieldText(4135, QVariant()).toHtmlEscaped()) +
                    QStringLiteral("<br>") +
                    taskItemTr("% Complete: <b>%1</b>").arg(task->getFieldText(4117, QVariant()).toHtmlEscaped());
    }
    // Non-breaking spaces keep each line of the tip from wrapping. The replacement runs over the
    // tags as well, which works because none of the tags written above contains a space; a tag
    // with an attribute would be broken.
    text.replace(QLatin1Char(' '), QStringLiteral("&nbsp;"));
    setToolTipText(text);
}

void CBaseGanttTaskItemEx::updateLabels() {
    CGanttBarRenderInfo_X1 *style = currentStyle();
    if (!style)
        return;
    const std::pair<CBaseGanttTaskTextItem *, int> labels[] = {{m_leftLabel, CGanttBarRenderInfo_X1::LeftLabel},
                                                              {m_rightLabel, CGanttBarRenderInfo_X1::RightLabel}};
    for (const auto &[label, index] : labels) {
        if (!label)
            continue;
        // Compared before the setters run, since afterwards both sides would be equal. Only a
        // label whose field or format differs is laid out again here.
        const bool changed = label->fieldId() != style->labelField(index) || label->textFormat() != style->labelFormat(index);
        label->setFieldId(style->labelField(index));
        label->setTextFormat(style->labelFormat(index));
        if (changed)
            label->updateGeometry();
    }
}

void CBaseGanttTaskItemEx::updateGeometry() {
    invalidateToolTip();
    updateLabels();
    CGanttChartContentPEV2 *painter = contentPainter();
    IBaseGanttSceneUnit *task = unit().get();
    const double top = barTop();
    const double start = painter->dateTimeToX(task->GetStart());
    if (task->IsSummary()) {
        const double width = painter->dateTimeToX(task->GetFinish()) - start;
        const double height = painter->summaryBarHeight();
        setRect(0, 0, width, height);
        setPos(start, top);
        setPaintRect(QRectF(start, top, width, height));
        QRectF sceneRect;
        // In this mode half a cap sticks out at each end: with caps 8 wide, a bar from 100 to 200
        // gets a scene rectangle from 96 to 204. The labels are anchored to this wider rectangle,
        // clear of the caps.
        if (painter->summaryShapeMode() == 1) {
            const double cap = painter->summaryCapRect(QPointF()).width();
            sceneRect = QRectF(start - cap / 2, top, width + cap, height);
        } else {
            sceneRect = painter->summaryRect(QPointF(start, top), task);
        }
        setSceneRect(sceneRect);
        if (m_leftLabel)
            m_leftLabel->setAnchor(sceneRect.left());
        if (m_rightLabel)
            m_rightLabel->setAnchor(sceneRect.right());
    } else if (task->IsMilestone()) {
        // The symbol is centred on the start date. With side 12 and the start at x 100 it lies
        // from 94 to 106; the right label is anchored at 106, the left one at 82. Both anchors
        // read pos(), so setPos comes first.
        const double side = painter->milestoneRect(QPointF(), false).width();
        setPos(start - side / 2, top);
        setRect(0, 0, side, side);
        if (m_leftLabel)
            m_leftLabel->setAnchor(pos().x() - side);
        if (m_rightLabel)
            m_rightLabel->setAnchor(pos().x() + side);
    } else {
        const double width = painter->dateTimeToX(task->GetFinish()) - start;
        setRect(0, 0, width, painter->barHeight());
        setPos(start, top);
        // The segments read their scene position, which depends on the bar's, so this loop must
        // come after setPos.
        for (CBaseGanttChunkItemEx *segment : std::as_const(m_segments))
            segment->updateGeometry();
        if (m_leftLabel)
            m_leftLabel->setAnchor(start);
        if (m_rightLabel)
            m_rightLabel->setAnchor(start + width);
        // An empty rectangle marks the stored one as out of date, and getSceneRect then builds it
        // again from the segments just placed.
        setSceneRect(QRectF());
    }
    // A summary has stored its own paint rectangle above; the other two kinds take it from the
    // position and size just set.
    if (!task->IsSummary()) {
        setPaintRect(QRectF(pos(), rect().size()));
        if (task->IsMilestone())
            setSceneRect(getPaintRect());
    }
    refreshChildren();
    clearDrawing();
}

// The rectangle is worked out on the first call after a layout and stored for later calls. With no
// segments the stored rectangle is returned as it is.
const QRectF &CBaseGanttTaskItemEx::getSceneRect() {
    const QRectF &stored = CBaseGanttAbstractItem::getSceneRect();
    if (unit()->IsSummary() || unit()->IsMilestone() || m_segments.isEmpty() || !stored.isEmpty())
        return stored;
    // Uniting the first and last segment covers those between them, provided the chunks are in
    // time order.
    QRectF span = m_segments.first()->getSceneRect().united(m_segments.last()->getSceneRect());
    // If the task starts before its first piece, the rectangle reaches back to the task start and
    // takes in the spacer there.
    if (unit()->GetStart() < m_segments.first()->start())
        span.setLeft(contentPainter()->dateTimeToX(unit()->GetStart()));
    setSceneRect(span);
    // The method returns a reference, so it has to be the stored rectangle and not the local span.
    return CBaseGanttAbstractItem::getSceneRect();
}

void CBaseGanttTaskItemEx::paintContent(QPainter *painter) {
    CGanttChartContentPEV2 *content = contentPainter();
    if (!content || !m_barStyles)
        return;
    if (unit()->IsSummary())
        content->paintSummary(painter, unit().get(), m_barStyles->summary(), nullptr);
    else if (unit()->IsMilestone())
        content->paintMilestone(painter, QPointF(0, 0), m_barStyles->milestone(), unit()->IsCritical(), false);
}

// Null is ignored and the old styles stay. The same pointer also returns early, so a caller that
// changed the contents of the set must call updateGeometry itself.
void CBaseGanttTaskItemEx::setBarStyles(CGanttBarRenderInfo_X16 *styles) {
    if (!styles || styles == m_barStyles)
        return;
    m_barStyles = styles;
    for (CBaseGanttChunkItemEx *segment : std::as_const(m_segments)) {
        if (segment->barStyles() != styles) {
            segment->setBarStyles(styles);
            segment->updateGeometry();
        }
    }
    // Runs after the new pointer is set, so that updateLabels reads fields and formats from the
    // new styles.
    updateGeometry();
}
