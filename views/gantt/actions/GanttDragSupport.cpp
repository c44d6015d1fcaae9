/*
 * Holds the pointer tracking and popup layout that several drag actions share. Neither part keeps
 * state: the caller passes its own action or table, and the callback decides what a new pointer
 * position means.
 */
#include "views/gantt/actions/GanttDragSupport.h"

#include "print/HtmlTableGenerator.h"
#include "views/gantt/actions/GanttMouseAction.h"

#include <QColor>
#include <QCoreApplication>
#include <QEvent>

bool ganttFollowLeftDrag(CBaseGanttSceneMouseAction &action, const QEvent *event,
                         const std::function<void(const QPointF &)> &follow) {
    if (event->type() != QEvent::MouseMove || !CBaseGanttSceneMouseAction::isLeftButtonDown())
        return false;
    // The position is asked for now rather than read from the event, which may be older than the
    // pointer's present place.
    const QPoint global = CBaseGanttSceneMouseAction::pointerPos();
    if (action.isInsideViewport(global))
        follow(action.globalToScene(global));
    // User input is left out so that another mouse move cannot re-enter the drag from here.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return true;
}

void ganttSetUpValuePopup(CHtmlTableGenerator &table, const QString &header, const QStringList &labels) {
    // Clearing first removes the values and footer of an earlier popup.
    table.clear();
    table.setSize(unsigned(labels.size()), 2);
    table.setHeaderRowEnabled(true);
    table.setHeaderRowText(header);
    table.setHeaderRowAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    table.setFooterRowEnabled(false);
    for (unsigned row = 0; row < unsigned(labels.size()); ++row) {
        table.setCellText(row, 0, labels.at(row));
        table.setCellAlignment(row, 0, Qt::AlignLeft);
        table.setCellAlignment(row, 1, Qt::AlignRight);
        table.setCellBold(row, 1);
    }
}

void ganttShowNothingChangesFooter(CHtmlTableGenerator &table, bool on) {
    table.setFooterRowEnabled(on);
    // The footer's text and colour matter only while it is shown, so they are set on each turning
    // on.
    if (!on)
        return;
    table.setFooterRowTextColor(QColor(Qt::red));
    table.setFooterRowAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    table.setFooterRowText(
        QCoreApplication::translate("CBaseGanttSceneTaskAction", "Off the bar: released here, nothing changes"));
}
