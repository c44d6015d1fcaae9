#pragma once
// The rows an Excel 97-2003 (.xls) sheet holds and the refusal of a sheet past them, in one place
// for the spreadsheet plug-in's writer and for the exports that count a plan's rows before any
// other work (XlsPlanRows.h).
//   throw std::runtime_error(XlsSheetRows::refusal(QStringLiteral("Task_Table"), 65538).toStdString());

#include <QLocale>
#include <QString>

namespace XlsSheetRows {

constexpr int kMaxRows = 65536;
// The rows of an .xlsx sheet, which the refusal offers instead.
constexpr int kMaxXlsxRows = 1048576;

// A count with its group separators, as the refusals write their counts.
inline QString countText(qint64 n) { return QLocale(QLocale::English, QLocale::UnitedStates).toString(n); }

inline QString refusal(const QString &sheet, qint64 rows) {
    return QStringLiteral("The plan does not fit in an Excel 97-2003 workbook (.xls): the sheet \"%1\" would have %2 rows, "
                          "and an .xls sheet holds %3. Save it as an .xlsx workbook, whose sheets hold %4 rows.")
        .arg(sheet, countText(rows), countText(kMaxRows), countText(kMaxXlsxRows));
}

}  // namespace XlsSheetRows
