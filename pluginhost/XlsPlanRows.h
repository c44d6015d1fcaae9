#pragma once
// An export to an Excel 97-2003 workbook (.xls) refused before any work when the plan's task sheet
// would pass the rows an .xls sheet holds: the tasks the sheet lists (every task but the project's
// own row) and its heading, counted in the plan itself. The words are the spreadsheet writer's
// (XlsSheetRows.h), which refuses the other sheets when it writes them.
//   refuseXlsTaskSheetPastRows(engine, path);  // throws std::runtime_error; nothing for .xlsx

#include <QString>

class IScheduleEngine;

namespace IETool {

void refuseXlsTaskSheetPastRows(IScheduleEngine *engine, const QString &path);

}  // namespace IETool
