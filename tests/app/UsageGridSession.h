#pragma once
// Helpers of the sessions that type into the time-phased grids of Task Usage and Resource Usage
// on the real main window.

#include "model/DBOID.h"
#include "tests/app/PlanSession.h"

#include <QDate>
#include <QModelIndex>
#include <QString>
#include <QUuid>

class CBaseTableView;
class CBaseUsageView;
class CBaseUsageTimesView;
class CViewGroup;
class ITask;

namespace kvt::test {

// Clicks the tool box's button of the view; false when it has none or another view came up.
bool clickViewButton(PlanSession &session, const QUuid &id);
// Clicks the tool box's button of the view group; the group that came up, null when none did.
CViewGroup *openViewGroup(PlanSession &session, const QUuid &id);
// The sheet of the view shown now: the view itself or the left half of its group; null when the
// view shown is no sheet.
CBaseTableView *shownSheet(PlanSession &session);

// The grid cell of the assignment's Work row in the column that starts on the day; invalid when
// the sheet lists no such row or the grid no such column.
QModelIndex workCellOf(CBaseUsageView &sheet, CBaseUsageTimesView &grid, const DBOID &assignment, const QDate &day);

// The n-th working day (from 0) of the task's calendar from the task's start date on.
QDate workingDayOf(const ITask &task, int n);

// Clicks the grid cell and types the text into it key by key as a person does, then Return.
void typeIntoGridCell(CBaseUsageTimesView &grid, const QModelIndex &cell, const QString &text);

}  // namespace kvt::test
