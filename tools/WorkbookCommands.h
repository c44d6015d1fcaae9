#pragma once
// The workbook route of kvt-tool: ".xlsx" and ".xls" files are read as the program's File > Open
// reads them (the spreadsheet import with the default day of 08:00 to 17:00) and handed on as
// project XML; what the import left out goes to standard error as "warning: ..." lines. A document
// is written to a workbook as Save As writes it: ".xls" as an Excel 97-2003 workbook, else .xlsx.

#include "sdk/PluginString.h"

#include <QString>

class QTextStream;

// Whether the path names a workbook (".xlsx" or ".xls", any case).
bool isWorkbookPath(const QString &path);
// The project XML of a workbook. Throws XlsxError with the import's refusal, or
// std::runtime_error when the workbook holds no task or resource.
QString workbookProjectXml(const QString &path, QTextStream &err);
// Writes the project XML text (UTF-8) as a workbook at path; what the workbook holds otherwise than the
// plan (characters left out, notes cut) goes to err as "warning: ..." lines. Throws
// std::runtime_error with the exporter's message (a plan too large for an ".xls" sheet among
// them); nothing is written then.
void writeWorkbook(CPluginString projectXml, const QString &path, QTextStream &err);
