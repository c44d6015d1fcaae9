#include "views/gantt/RolledUpItems.h"

#include "model/ITask.h"
#include "views/gantt/GanttBarRenderInfo.h"
#include "views/gantt/GanttChartContentPE.h"
#include "views/gantt/GanttItemTypes.h"
#include "views/gantt/IBaseGanttScene.h"
#include "views/gantt/IBaseGanttSceneUnit.h"

namespace {
constexpr qint64 kProjectSummaryTask = 1;
}  // namespace

// --- the roll-up bar --------------------------------------------------------------------------

CRolledUpTaskItemEx::CRolledUpTaskItemEx(ITask *task, CGanttChartContentPEV2 *painter, IDocument *document,
                                         CGanttBarRenderInfo_X16 *barStyles)
    : CBaseGanttTaskItemEx(task, painter, document, barStyles), m_task(task) {}

CRolledUpTaskItemEx::~CRolledUpTaskItemEx() {
    // The marker's destructor clears m_marker; a marker already deleted with its summary bar
    // cleared it before.
    delete m_marker;
}

void CRolledUpTaskItemEx::rebuildChildren() {
    if (IBaseGanttScene *scene = ganttScene()) {
        if (m_marker) {
            scene->removeItem(m_marker);
            delete m_marker;
            m_marker = nullptr;
        }
        ITask *parent = m_task ? m_task->GetParent() : nullptr;
        const qint64 parentId = m_task ? m_task->GetParentID().value() : 0;
        if (m_task && !m_task->IsSummary() && parent && parentId != kProjectSummaryTask && parentId != 0 &&
            m_task->IsRollup()) {
            CBaseGanttTaskItemEx *summaryItem = scene->getTaskItemByTaskId(m_task->GetParentID());
            if (summaryItem && parent->IsRollup()) {
                m_marker = createRolledUpMarker(summaryItem);
                if (m_marker) {
                    scene->addItem(m_marker);
                    m_marker->rebuildChildren();
                }
            }
        }
    }
    CBaseGanttTaskItemEx::rebuildChildren();
}

void CRolledUpTaskItemEx::updateGeometry() {
    CBaseGanttTaskItemEx::updateGeometry();
    if (m_marker)
        m_marker->updateGeometry();
}

void CRolledUpTaskItemEx::paintContent(QPainter *painter) {
    CGanttChartContentPEV2 *content = contentPainter();
    if (content && barStyles() && unit()->IsSummary() && !unit()->IsMilestone()) {
        content->paintSummary(painter, unit().get(), barStyles()->summary(), nullptr);
        return;
    }
    CBaseGanttTaskItemEx::paintContent(painter);
}

CRolledUpMilestone *CRolledUpTaskItemEx::createRolledUpMarker(CBaseGanttTaskItemEx *summaryItem) {
    return summaryItem ? new CRolledUpMilestone(this, summaryItem) : nullptr;
}

CRolledUpMilestone *CDateRolledUpTaskItemEx::createRolledUpMarker(CBaseGanttTaskItemEx *summaryItem) {
    return summaryItem ? new CDateRolledUpMilestone(this, summaryItem) : nullptr;
}

// --- the marker -------------------------------------------------------------------------------

CRolledUpMilestone::CRolledUpMilestone(CRolledUpTaskItemEx *owner, CBaseGanttTaskItemEx *summaryItem)
    : CBaseGanttTaskComponentItem(owner->unit(), summaryItem, owner->contentPainter()),
      m_owner(owner),
      m_style(owner->barStyles() ? owner->barStyles()->milestone() : nullptr) {}

CRolledUpMilestone::~CRolledUpMilestone() {
    if (IBaseGanttScene *scene = ganttScene())
        scene->removeItem(this);
    if (m_owner && m_owner->rolledUpMarker() == this)
        m_owner->forgetMarker();
}

int CRolledUpMilestone::type() const { return GanttItemType::RolledUpMilestone; }

CBaseGanttTaskComponentItem *CRolledUpMilestone::parentComponent() {
    return dynamic_cast<CBaseGanttTaskItemEx *>(parentItem());
}

void CRolledUpMilestone::paintContent(QPainter *painter) {
    if (CGanttChartContentPEV2 *content = contentPainter())
        content->paintMilestone(painter, QPointF(0, 1), m_style, unit()->IsCritical(), true);
}

void CRolledUpMilestone::updateGeometry() {
    auto *summary = dynamic_cast<CBaseGanttTaskItemEx *>(parentItem());
    CGanttChartContentPEV2 *content = contentPainter();
    if (!summary || !content)
        return;
    const QRectF shape = content->milestoneRect(QPointF(0, 0), true);
    const double x = content->dateTimeToX(unit()->GetStart()) - content->dateTimeToX(summary->unit()->GetStart()) -
                     shape.width() / 2;
    const double y = (summary->rect().height() - shape.height()) / 2;
    setPos(x, y);
    setRect(0, 0, shape.width(), shape.height());
    const QRectF inScene = mapRectToScene(rect());
    setPaintRect(inScene);
    setSceneRect(inScene);
    clearDrawing();
}

// --- the dated marker -------------------------------------------------------------------------

CDateRolledUpMilestone::~CDateRolledUpMilestone() {
    if (m_dateLabel) {
        if (IBaseGanttScene *scene = ganttScene())
            scene->removeItem(m_dateLabel);
        delete m_dateLabel;
    }
}

void CDateRolledUpMilestone::rebuildChildren() {
    if (IBaseGanttScene *scene = ganttScene()) {
        if (m_dateLabel) {
            scene->removeItem(m_dateLabel);
            delete m_dateLabel;
            m_dateLabel = nullptr;
        }
        m_dateLabel = new CDateRolledUpText(unit(), contentPainter(), this);
        scene->addItem(m_dateLabel);
        m_dateLabel->rebuildChildren();
    }
    setZValue(type());
}

void CDateRolledUpMilestone::updateGeometry() {
    CRolledUpMilestone::updateGeometry();
    if (m_dateLabel) {
        m_dateLabel->setAnchor(getSceneRect().top());
        m_dateLabel->updateGeometry();
    }
}

CBaseGanttAbstractItem *CDateRolledUpMilestone::getChild(int kind) {
    return kind == GanttChildKind::Top ? m_dateLabel : nullptr;
}

CDateRolledUpText::CDateRolledUpText(GanttUnitPtr unit, CGanttChartContentPEV2 *painter,
                                     CBaseGanttTaskComponentItem *owner)
    : CBaseGanttTaskTextItem(std::move(unit), painter, GanttChildKind::Top, owner, 0) {}

void CDateRolledUpText::refreshText() {
    if (!unit())
        return;
    const QDate start = unit()->GetStart().date();
    setLabelText(QStringLiteral("%1.%2").arg(start.day()).arg(start.month()));
}
