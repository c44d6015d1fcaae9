#pragma once
// What the workbook readers (.xlsx and .xls) refuse a workbook with, and the bound on the cells
// they store from it.

#include "plugins/spreadsheet/Workbook.h"

#include <QString>

namespace WorkbookRefusal {

// Throws XlsxError: the refusal in words, then the names inside the file, when they help whoever
// mends it, after "Details: ".
[[noreturn]] void refuse(const QString &message, const QString &details = QString());

// Stores the cell and counts it in cells (a cell written again counts once); refuses the workbook
// when the cells of the sheets read pass XlsxReader::kMaxCells, naming the sheet and row.
void storeCounted(Worksheet &sheet, int row, int column, WorkbookCell cell, qsizetype &cells);

}  // namespace WorkbookRefusal
