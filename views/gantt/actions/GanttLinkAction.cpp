/*
 * Draws a finish-to-start link by dragging from one task bar to another. begin sets the source bar
 * and the line, and each pointer move or automatic scroll goes through updateAt, which finds the
 * bar under the pointer and repaints. The popup and commit both rely on checkLink, so a link that
 * the popup marks as refused is also refused on commit. The source, target and line are the shared
 * state, and reset clears them together.
 */
#include "views/gantt/actions/GanttLinkAction.h"

#include "engine/IDocument.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "model/TaskLink.h"
#include "print/HtmlTableGenerator.h"
#include "views/gantt/GanttChunkItem.h"
#include "views/gantt/GanttItemTypes.h"
#include "views/gantt/GanttTaskItemEx.h"
#include "views/gantt/IBaseGanttScene.h"
#include "views/gantt/IBaseGanttSceneUnit.h"
#include "views/gantt/actions/GanttActionPens.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>

#include <stdexcept>
#include <vector>

namespace {
QString linkActionText(const char *text) { return QCoreApplication::translate("CBaseGanttSceneTaskAction", text); }

// A bar's rectangle grown by 2 px on the left and top and 3 px on the right and bottom.
QRectF linkActionFrame(CBaseGanttTaskItemEx *bar) { return bar->getSceneRect().adjusted(-2, -2, 3, 3); }
}  // namespace

CBaseGanttSceneLinkAction::CBaseGanttSceneLinkAction(IBaseGanttScene *scene, QObject *tracker)
    : CBaseGanttSceneTaskAction(scene, GanttActionKind::Link, tracker, false, tracker) {
    // The header and labels are set once here. showToolTipAt later changes only the value column
    // and the footer.
    CHtmlTableGenerator &popup = table();
    popup.setSize(2, 2);
    popup.setHeaderRowEnabled(true);
    popup.setHeaderRowText(linkActionText("Finish-to-Start Link"));
    popup.setHeaderRowAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    popup.setCellAlignment(0, 0, Qt::AlignLeft | Qt::AlignVCenter);
    popup.setCellText(0, 0, linkActionText("From Finish Of"));
    popup.setCellAlignment(1, 0, Qt::AlignLeft | Qt::AlignVCenter);
    popup.setCellText(1, 0, linkActionText("To Start Of"));
    for (unsigned row = 0; row < 2; ++row) {
        popup.setCellAlignment(row, 1, Qt::AlignRight | Qt::AlignVCenter);
        popup.setCellBold(row, 1);
    }
}

QString CBaseGanttSceneLinkAction::refusalText(Refusal code) {
    switch (code) {
    case DuplicateLink:
        return linkActionText(
            "There was a problem linking these tasks.\nYou cannot link a predecessor task twice to same successor task.");
    case SummaryAndSubtask:
        return linkActionText("A summary task cannot be linked to one of its subtasks.\nIf you want to link the two "
                              "tasks, outdent the subtask to a summary task,and link them.");
    default:
        return QString();
    }
}

void CBaseGanttSceneLinkAction::reset() {
    CBaseGanttSceneTaskAction::reset();
    m_source = nullptr;
    m_target = nullptr;
    m_line = QLineF();
}

void CBaseGanttSceneLinkAction::restoreCursor() {
    CBaseGanttSceneTaskAction::restoreCursor();
    // Measured while the line still exists, so that the area it covered is repainted once it is
    // gone. The source and target stay set until reset.
    const QRectF before = feedbackRect();
    m_line = QLineF();
    refresh(before);
}

CBaseGanttTaskItemEx *CBaseGanttSceneLinkAction::targetAt(const QPointF &scenePos) const {
    CBaseGanttAbstractItem *item = scene() ? scene()->itemAt(scenePos) : nullptr;
    if (!item)
        return nullptr;
    if (item->type() == GanttItemType::TaskBar)
        return static_cast<CBaseGanttTaskItemEx *>(item);
    // A segment stands for its whole bar, since links join tasks and not segments.
    if (item->type() == GanttItemType::Chunk)
        return static_cast<CBaseGanttChunkItemEx *>(item)->taskBar();
    return nullptr;
}

void CBaseGanttSceneLinkAction::begin(CBaseGanttAbstractItem *item, const QPointF &scenePos) {
    auto *bar = item && item->type() == GanttItemType::TaskBar ? static_cast<CBaseGanttTaskItemEx *>(item) : nullptr;
    // A repeated begin on the current source leaves the running drag untouched.
    if (!bar || bar == m_source)
        return;
    // The line ends at the pointer's present place, which may already differ from the point where
    // the drag began.
    const QPointF pointer = globalToScene(pointerPos());
    m_line = QLineF(scenePos, pointer);
    m_source = bar;
    m_target = targetAt(pointer);
    // A bar is never its own target, so a release over the source links nothing.
    if (m_target == m_source)
        m_target = nullptr;
    updateCursor(true);
    refresh(feedbackRect());
}

void CBaseGanttSceneLinkAction::updateAt(const QPointF &scenePos) {
    // The old area must be taken before the target and line change. Both areas are then refreshed:
    // the old one to erase the former line and frame, the new one to draw the present ones.
    const QRectF before = feedbackRect();
    m_target = targetAt(scenePos);
    m_line.setP2(scenePos);
    if (m_target == m_source)
        m_target = nullptr;
    refresh(before);
    refresh(feedbackRect());
}

// Scrolling puts another scene point under a resting pointer, so the line's end and the target are
// worked out again without a mouse move.
void CBaseGanttSceneLinkAction::onAutoScrolled() { updateAt(globalToScene(pointerPos())); }

bool CBaseGanttSceneLinkAction::eventFilter(QObject *watched, QEvent *event) {
    if (m_source && isActive() && !isLocked()) {
        if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            requestFinalization();
        } else if (event->type() == QEvent::MouseMove && isLeftButtonDown()) {
            const QPoint global = pointerPos();
            // Outside the viewport the line and target keep their last values.
            if (isInsideViewport(global))
                updateAt(globalToScene(global));
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
    }
    // The event goes on to the base class even when it was handled above.
    return CBaseGanttSceneTaskAction::eventFilter(watched, event);
}

QRectF CBaseGanttSceneLinkAction::feedbackRect() {
    // A line drawn leftwards or upwards gives a rectangle of negative size, which is normalized
    // before it is joined with the bars and grown.
    QRectF area = QRectF(m_line.p1(), m_line.p2()).normalized();
    if (m_source)
        area = area.united(m_source->getSceneRect());
    if (m_target)
        area = area.united(m_target->getSceneRect());
    return area.adjusted(-1, -1, 1, 1);
}

void CBaseGanttSceneLinkAction::paintFeedback(QPainter *painter) {
    if (!painter || !m_source)
        return;
    painter->setBrush(Qt::NoBrush);
    painter->setPen(ganttFeedbackPen(Qt::red));
    painter->drawRect(linkActionFrame(m_source));
    // The default pen draws the line thin and black, apart from the red frames.
    painter->setPen(QPen());
    painter->drawLine(m_line);
    if (m_target) {
        painter->setPen(ganttFeedbackPen(Qt::red));
        painter->drawRect(linkActionFrame(m_target));
    }
}

CBaseGanttSceneLinkAction::Refusal CBaseGanttSceneLinkAction::checkLink() const {
    const IBaseGanttSceneUnit *from = m_source ? m_source->unit().get() : nullptr;
    const IBaseGanttSceneUnit *to = m_target ? m_target->unit().get() : nullptr;
    // With an end missing, or both ends on one task, there is nothing to refuse. NotRefused
    // therefore does not mean that a link can be made, and callers must test the ends themselves.
    if (!from || !to || from->GetID() == to->GetID())
        return NotRefused;
    IDocument *document = scene() ? scene()->getDocument() : nullptr;
    IProject *project = document ? document->GetProject() : nullptr;
    // Looked up in both directions: a link from task 3 to task 5 also rules out one from 5 to 3.
    if (project && (project->FindTaskLink(from->GetID(), to->GetID()) || project->FindTaskLink(to->GetID(), from->GetID())))
        return DuplicateLink;
    // A summary is checked by looking for the target among its children, and a plain task by
    // comparing its parent with the target. A link between the two is thus refused whichever one
    // the drag starts from.
    if (from->IsSummary()) {
        for (const ITask *child : from->GetChildren())
            if (child && child->GetID() == to->GetID())
                return SummaryAndSubtask;
    } else if (from->GetParentID() == to->GetID()) {
        return SummaryAndSubtask;
    }
    return NotRefused;
}

// The position passed in is ignored, and the popup follows the end of the line instead.
void CBaseGanttSceneLinkAction::showToolTipAt(const QPointF &) {
    if (!m_source || !m_source->unit())
        return;
    const QString task = linkActionText("Task");
    CHtmlTableGenerator &popup = table();
    popup.setCellText(0, 1, QStringLiteral("%1 %2").arg(task).arg(m_source->unit()->GetNumber()));
    popup.setCellText(1, 1, m_target && m_target->unit() ? QStringLiteral("%1 %2").arg(task).arg(m_target->unit()->GetNumber())
                                                          : QStringLiteral("-"));
    const Refusal refusal = checkLink();
    // Set on every call, so the warning disappears when the pointer leaves a refused target.
    popup.setFooterRowEnabled(refusal != NotRefused);
    if (refusal != NotRefused) {
        popup.setFooterRowTextColor(QColor(Qt::red));
        popup.setFooterRowAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        popup.setFooterRowText(refusalText(refusal));
    }
    // The popup sits 8 pixels below the line's end, clear of the point being aimed at.
    const QPoint at = sceneToGlobal(m_line.p2()) + QPoint(0, 8);
    showTable(&at);
}

void CBaseGanttSceneLinkAction::commit() {
    const GanttUnitPtr from = m_source ? m_source->unit() : nullptr;
    const GanttUnitPtr to = m_target ? m_target->unit() : nullptr;
    // A release off any other bar ends here without setting a result or a message.
    if (!from || !to || from->GetID() == to->GetID())
        return;
    // Checked again because the popup only displays the refusal and does not store it.
    const Refusal refusal = checkLink();
    if (refusal != NotRefused) {
        setResultMessage(refusalText(refusal), QMessageBox::Warning);
        setResult(GanttActionResult::Refused);
        return;
    }
    // The predecessor's ID comes first and the link is added to the successor: a drag from task 3
    // to task 5 gives 5 the predecessor 3.
    TaskLink link(from->GetID(), to->GetID());
    link.LinkType = TaskLink::FinishToStart;
    link.Lag = 0;
    try {
        to->AddPredecessors(std::vector<TaskLink>{link});
    } catch (const std::logic_error &error) {
        setResultMessage(QString::fromUtf8(error.what()), QMessageBox::Warning);
        setResult(GanttActionResult::Refused);
        return;
    }
    setResult(GanttActionResult::Committed);
}
