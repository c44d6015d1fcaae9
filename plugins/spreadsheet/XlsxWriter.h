#pragma once
// Writes a Workbook as an .xlsx file with libxlsxwriter, row by row (constant memory mode). The
// file appears only through a successful save to a temporary name beside it, renamed over the
// target; a failed save leaves the target as it was and throws std::runtime_error.

#include "plugins/spreadsheet/Workbook.h"

#include <QString>

namespace XlsxWriter {
void save(const Workbook &book, const QString &path);
}
