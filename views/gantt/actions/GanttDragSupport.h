#pragma once
// What the Gantt drag actions share beyond their base classes: following the pointer while the
// left button drags it, and the two-column popup of labelled values (label left, value right in
// bold, a centred header above).

#include <QPointF>
#include <QStringList>

#include <functional>

class CBaseGanttSceneMouseAction;
class CHtmlTableGenerator;
class QEvent;

// For a mouse move with the left button held: calls follow with the pointer's scene point when the
// pointer lies inside the chart's viewport, then processes the pending events (not user input) so
// the feedback repaints during the drag. Answers whether the event was such a move.
bool ganttFollowLeftDrag(CBaseGanttSceneMouseAction &action, const QEvent *event,
                         const std::function<void(const QPointF &)> &follow);

// Empties the table and sets it up with the header and one row per label; the values go into
// column 1.
void ganttSetUpValuePopup(CHtmlTableGenerator &table, const QString &header, const QStringList &labels);

// Turns on the popup's footer (red, centred) that says a release where the pointer is leaves the
// plan as it is, the pointer being off the dragged bar; or turns it off.
void ganttShowNothingChangesFooter(CHtmlTableGenerator &table, bool on);
