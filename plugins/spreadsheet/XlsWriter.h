#pragma once
// Writes a Workbook as an Excel 97-2003 workbook (.xls): BIFF8 records in the "Workbook" stream of
// a compound document, cell by cell as the .xlsx writer does: numbers and dates with their number
// formats, texts in the shared text table (one byte a character when every character fits, else
// UTF-16), bold, font size, wrap and column widths. A sheet with more rows or columns than an .xls
// sheet holds is refused, naming the sheet and the count, before anything is written. The file
// appears only through a complete write to a temporary file beside it, renamed over the target;
// a failed save leaves the target as it was and throws std::runtime_error.
//   XlsWriter::save(book, QStringLiteral("/tmp/plan.xls"));

#include "plugins/spreadsheet/Workbook.h"
#include "pluginhost/XlsSheetRows.h"

#include <QByteArray>
#include <QString>

namespace XlsWriter {
constexpr int kMaxRows = XlsSheetRows::kMaxRows;
constexpr int kMaxColumns = 256;

// Throws std::runtime_error with the refusal when a sheet does not fit in an .xls sheet.
void checkFits(const Workbook &book);
// The records of the workbook stream (not padded).
QByteArray workbookStream(const Workbook &book);
// The whole file.
QByteArray fileBytes(const Workbook &book);
void save(const Workbook &book, const QString &path);
}  // namespace XlsWriter
