#pragma once
// Reads an .xls workbook (Excel 97-2003, BIFF8 records in the "Workbook" stream of a compound
// document) into a Workbook, cell by cell as the .xlsx reader does: values, number formats, bold,
// font size, wrap and merged areas. Formulas are refused naming the cell, as are texts over 32,767
// characters, cells right of column IV (an .xls sheet has 256 columns) and more than
// XlsxReader::kMaxCells cells in the sheets read. A file cut short, one without its workbook stream
// or a sheet, a password-protected workbook and the older Excel 5.0/95 and Excel 2.0 to 4.0 formats
// are refused with an XlsxError saying so in words; the technical reason follows "Details:".
//   Workbook book = XlsReader::read(path, {"Task_Table"});

#include "plugins/spreadsheet/Workbook.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace XlsReader {
// True when the bytes start as a compound document does (an .xls workbook, or a protected .xlsx),
// or as the record stream of an older worksheet does.
bool looksLikeXls(const QByteArray &head);
// Reads the sheets named (all when the list is empty); sheets the workbook lacks are left out.
Workbook read(const QString &path, const QStringList &sheetNames = {});
Workbook readData(const QByteArray &data, const QStringList &sheetNames = {});
}  // namespace XlsReader
