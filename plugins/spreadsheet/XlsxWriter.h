#pragma once
// Writes a Workbook as an .xlsx file with libxlsxwriter, row by row (constant memory mode). The
// file appears only through a successful save to a temporary name beside it (ReplacingFile), read
// back whole and renamed over the target; a failed save leaves the target as it was and throws
// std::runtime_error ("Cannot save the file. <cause>" when a write failed).

#include "plugins/spreadsheet/Workbook.h"

#include <QString>

namespace XlsxWriter {
void save(const Workbook &book, const QString &path);
}
