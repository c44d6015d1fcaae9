#pragma once
// Reads an .xlsx workbook into a Workbook: cell values, number formats, bold, font size and wrap.
// Every size is bounded and whatever the file claims is checked against what it holds:
// zip entries inflating past 256 MB or past 100 times their packed size (above 16 MB), entries
// longer or shorter than they claim, document type declarations, XML nested deeper than 64
// levels, formulas (never evaluated), texts over 32,767 characters, cells whose stored type
// contradicts their content, cells beyond row 1,048,576 or column 16,384 and more than 4,000,000
// cells in the sheets read are refused with an XlsxError naming the part, sheet and cell. An .xls
// file is refused with its own message. Sheets keep only the cells they hold, so memory grows with
// the cells of the workbook (about 100 bytes a cell), never with the columns they leave empty.

#include "plugins/spreadsheet/Workbook.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <stdexcept>

class XlsxError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace XlsxReader {
constexpr qsizetype kMaxCells = 4000000;
// Reads the sheets named (all when the list is empty); sheets the workbook lacks are left out.
Workbook read(const QString &path, const QStringList &sheetNames = {});
Workbook readData(const QByteArray &data, const QStringList &sheetNames = {});
}  // namespace XlsxReader
