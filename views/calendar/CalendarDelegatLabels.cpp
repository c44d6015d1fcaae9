// CCalendarDelegat: the bars' texts of a printed page, painted over the page's cells once these
// are all painted. A text too wide for its bar reads from the bar's start and runs on through the
// days of its lane that no other bar takes, up to the end of the week row.
#include "views/calendar/CalendarDelegat.h"

#include "engine/IDocument.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "views/calendar/CalendarDayGeometry.h"
#include "views/calendar/CalendarDayLanes.h"
#include "views/calendar/CalendarDelegatData.h"
#include "views/calendar/CalendarModel.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace {
// Whether another listed task than `task` takes the lane on the day.
bool laneTaken(const CCalendarModel &model, const QDate &day, int level, DBOID task) {
    for (const DBOID &id : model.tasksOn(day))
        if (id != task && model.taskLevel(id) == level)
            return true;
    return false;
}
}  // namespace

void CCalendarDelegat::paintLabels(QPainter *painter, const QRect &cell, const CCalendarDelegatData &value, int column,
                                   CCalendarModel *model) const {
    IProject *project = m_document ? m_document->GetProject() : nullptr;
    if (!project || !model)
        return;
    const QDate date = value.date.date();
    const int left = cell.left();
    const int right = cell.right();
    const int width = right - left;
    // The rest of the week row from this cell on.
    painter->setClipRect(QRect(left, cell.top(), width * (7 - column) + 1, cell.height()), Qt::ReplaceClip);
    const QFontMetrics metrics(painter->font());
    int highest = -1;
    for (const CCalendarDelegatData::Entry &entry : value.entries)
        highest = std::max(highest, entry.level);
    const int shown = calendarShownLevels(cell.height(), highest);
    int hidden = 0;
    for (const CCalendarDelegatData::Entry &entry : value.entries)
        hidden += entry.level >= shown ? 1 : 0;
    if (hidden > 0) {
        painter->setPen(QPen(Qt::black, 1));
        painter->drawText(calendarMoreMarkRect(cell, shown), Qt::AlignRight | Qt::AlignVCenter,
                          QCoreApplication::translate("CCalendarDelegat", "+%1 more").arg(hidden));
    }
    for (const CCalendarDelegatData::Entry &entry : value.entries) {
        if (entry.level >= shown)
            continue;
        ITask *task = entryTask(project, entry.taskId);
        if (!task)
            return;
        const QDate start = task->GetStart().date();
        const QDate finish = task->GetFinish().date();
        // Painted once a week row: from the start day, or from the row's first day.
        if (date != start && column != 0)
            continue;
        const int top = cell.top() + 20 * entry.level + 23;
        const int bottom = cell.top() + 20 * entry.level + 37;
        const int lastColumn = column + int(std::min<qint64>(date.daysTo(finish), 6 - column));
        const float startFraction = date == start ? taskStartDayFraction(task) : 0.0f;
        const float finishFraction = lastColumn - column == date.daysTo(finish) ? taskFinishDayFraction(task) : 0.0f;
        const QRect barRect = taskTextRect(date, start, finish, startFraction, finishFraction, column, left, right, top,
                                           bottom - 1);
        QString text = barText(task);
        const int textWidth = metrics.horizontalAdvance(text);
        painter->setPen(QPen(entry.selected ? Qt::white : Qt::black, 1));
        if (textWidth <= barRect.width()) {
            painter->drawText(barRect, Qt::AlignCenter, text);
            continue;
        }
        // Room to the right: the rest of the finish day and the days after it that no other bar
        // of the lane takes, when the bar ends in this row.
        int roomRight = barRect.right();
        if (lastColumn - column == date.daysTo(finish) && !laneTaken(*model, finish, entry.level, entry.taskId)) {
            int free = lastColumn;
            while (free < 6 && !laneTaken(*model, date.addDays(free + 1 - column), entry.level, entry.taskId))
                ++free;
            roomRight = right + width * (free - column) - 5;
        }
        const QRect room(QPoint(barRect.left(), top), QPoint(std::max(barRect.left(), roomRight), bottom - 1));
        if (textWidth > room.width())
            text = metrics.elidedText(text, Qt::ElideRight, room.width());
        painter->drawText(room, Qt::AlignLeft | Qt::AlignVCenter, text);
    }
}
