#pragma once
// Writes small .xls workbooks (BIFF8 records in the "Workbook" stream of a compound document) for
// tests and benchmarks: sheets of number and text cells, in the layout the workbook import reads.
// A sheet can be listed more than once in the global records, each entry at the same place, can
// be listed at the place of another, and can carry records that are not cells (row records)
// before its cells.
//   kvt::test::XlsSheet tasks{"Task_Table", {{"ID", "Name"}, {"1", "Survey"}}};
//   tasks.entries = 20000; tasks.fillerRecords = 100000;
//   QByteArray file = kvt::test::xlsWorkbook({tasks});

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace kvt::test {

struct XlsSheet {
    QString name;
    // Rows from row 1, cells from column A. A text that reads as a whole number is written as a
    // number cell, "@date:" and an ISO date and time as a number cell in a date format; any other
    // text as a text cell; an empty text leaves the cell out.
    std::vector<QStringList> rows;
    int entries = 1;        // times the global records list the sheet, each at its one place
    int fillerRecords = 0;  // row records (not cells) before the cells
    int placeOf = -1;       // an earlier sheet whose place the entries give instead of one of its own
};

// The workbook stream of the sheets, and the whole file.
QByteArray xlsWorkbookStream(const std::vector<XlsSheet> &sheets);
QByteArray xlsWorkbook(const std::vector<XlsSheet> &sheets);

}  // namespace kvt::test
