#pragma once
// An export to an Excel 97-2003 workbook (.xls) refused before any work when the plan's task sheet
// would pass the rows an .xls sheet holds: the tasks the sheet lists (every task but the project's
// own row) and its heading, counted in the plan itself. The words are the spreadsheet writer's
// (XlsSheetRows.h), which refuses the other sheets when it writes them.
//   refuseXlsTaskSheetPastRows(engine, path);  // throws std::runtime_error; nothing for .xlsx
//   refuseStoredXlsTaskSheetPastRows(plan, path);  // the same, counted in a .kvt before loading it

#include <QString>
#include <QtGlobal>

#include <optional>

class IScheduleEngine;

namespace IETool {

// The rows of the plan's task sheet: the heading and every task numbered 1 or more.
qint64 xlsTaskSheetRows(IScheduleEngine *engine);
// The same rows counted in a stored plan (.kvt) without loading it (storedNumberedTaskCount);
// nothing when it cannot be counted so (no .kvt, or one that opening refuses on its face).
std::optional<qint64> storedXlsTaskSheetRows(const QString &storedPlan);

void refuseXlsTaskSheetPastRows(IScheduleEngine *engine, const QString &path);
// The refusal counted in the stored plan, so that a plan too large is refused without loading it.
// Nothing when the stored plan cannot be counted: loading it says why, and the count on the
// loaded plan follows.
void refuseStoredXlsTaskSheetPastRows(const QString &storedPlan, const QString &path);

}  // namespace IETool
