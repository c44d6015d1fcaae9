/*
 * Turns a refusal into a thrown XlsxError and keeps a running cell total while a workbook is read.
 * The caller owns that total and passes the same variable for every sheet, so the bound covers
 * them together.
 */
#include "plugins/spreadsheet/WorkbookRefusal.h"

#include "plugins/spreadsheet/XlsxReader.h"

#include <QLocale>

#include <utility>

namespace WorkbookRefusal {

void refuse(const QString &message, const QString &details) {
    throw XlsxError((details.isEmpty() ? message : message + QStringLiteral("\nDetails: ") + details).toStdString());
}

void storeCounted(Worksheet &sheet, int row, int column, WorkbookCell cell, qsizetype &cells) {
    const qsizetype before = sheet.cellCount();
    sheet.setCell(row, column, std::move(cell));
    cells += sheet.cellCount() - before;
    // Checked after storing: exactly kMaxCells cells pass, and the first one beyond throws with
    // that cell already in the sheet.
    if (cells > XlsxReader::kMaxCells) {
        QLocale english(QLocale::English);  // the bound with its group separators, as the other bounds are written
        english.setNumberOptions(QLocale::DefaultNumberOptions);
        refuse(QStringLiteral("The workbook holds more than %1 cells in the sheets read (sheet \"%2\", row %3); "
                              "split it into smaller workbooks.")
                   .arg(english.toString(XlsxReader::kMaxCells), sheet.name())
                   .arg(row));
    }
}

}  // namespace WorkbookRefusal
