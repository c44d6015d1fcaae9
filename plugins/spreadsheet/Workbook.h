#pragma once
// The workbook model the spreadsheet export writes and the import reads: named worksheets of cells
// (value, number format, font, wrap) and column widths. Entering a cell's FormulaR1C1 converts it
// the way a spreadsheet does: a text that reads as a number (default locale, no group separators)
// becomes that number, "150%" becomes 1.5 shown as "0%", "2010.05.03 08:00:00" becomes a date;
// other texts stay texts. Formulas are never evaluated: a text starting with "=" stays a text.
// setText stores a text as a text cell without that conversion.
//   Workbook book; Worksheet &sheet = book.addSheet("Task_Table");
//   sheet.setFormulaR1C1(2, 3, QStringLiteral("2.5")); sheet.setNumberFormat(2, 3, "#.###\"d\"");
//   sheet.text(2, 3);  // "2.5d"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVariant>

#include <deque>
#include <utility>
#include <vector>

struct WorkbookCell {
    enum Kind : unsigned char { Empty, Number, Text, Date };
    Kind kind = Empty;
    bool bold = false;
    bool wrap = false;
    double number = 0;     // Number; Date: days since 1899-12-30
    double fontSize = 0;   // 0: the default size
    QString text;          // Text
    QString format;        // number format in file notation; empty: General
};

// A block of cells, both corners included (a merged area of a sheet).
struct CellRange {
    int firstRow = 1;
    int firstColumn = 1;
    int lastRow = 1;
    int lastColumn = 1;
};

struct UsedRange {
    int firstRow = 1;
    int firstColumn = 1;
    int rowCount = 0;
    int columnCount = 0;
};

class Worksheet {
public:
    static constexpr int kMaxRows = 1048576;
    static constexpr int kMaxColumns = 16384;
    static constexpr int kMaxTextLength = 32767;
    static constexpr double kDefaultFontSize = 11;

    explicit Worksheet(QString name) : m_name(std::move(name)) {}
    const QString &name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }

    // Rows and columns count from 1. Writing outside the sheet's bounds throws std::out_of_range.
    void setFormulaR1C1(int row, int column, const QVariant &value);
    // Stores a text as a text cell, whatever it reads as ("007" stays "007", "50%" stays "50%");
    // an empty text leaves the cell empty. Throws std::length_error past kMaxTextLength, as
    // setFormulaR1C1 does.
    void setText(int row, int column, const QString &text);
    void setNumberFormat(int row, int column, const QString &format);
    void setWrapText(int row, int column, bool wrap);
    void setBold(int row, int column, bool bold);
    double fontSize(int row, int column) const;
    void setFontSize(int row, int column, double size);
    // Stores a cell as it stands (the reader's way in); no conversion.
    void setCell(int row, int column, WorkbookCell cell);

    // Cell texts as the import reads them: what was entered (numbers in C notation, dates as
    // "yyyy-MM-ddThh:mm:ss"), the text shown under the number format, the value.
    QString formulaR1C1(int row, int column) const;
    QString text(int row, int column) const;
    QString value(int row, int column) const;
    // The cell, or null when it was never written (also past the last row or column).
    const WorkbookCell *cell(int row, int column) const;

    void setColumnWidth(int column, double width);
    // The width set for a column; 0 when none was set.
    double columnWidth(int column) const;
    const std::vector<double> &columnWidths() const { return m_widths; }

    UsedRange usedRange() const;
    int rowCount() const { return static_cast<int>(m_rows.size()); }
    // The cells a row holds (only those written), by column in ascending order. A sheet costs
    // memory for its cells, never for the empty columns before them.
    using Row = std::vector<std::pair<int, WorkbookCell>>;
    const Row &row(int row) const { return m_rows[static_cast<size_t>(row - 1)]; }
    // Cells written to the sheet so far.
    qsizetype cellCount() const { return m_cellCount; }

    // Merged areas as the file gives them: the top-left cell holds the value, the others none.
    // They only name why a cell is empty: past kMaxMergedRanges a sheet keeps no more of them.
    static constexpr int kMaxMergedRanges = 65536;
    void addMergedRange(const CellRange &range);
    // The merged area a cell lies in other than as its top-left cell; null when none.
    const CellRange *mergedInto(int row, int column) const;

    // "B7" -> row 7, column 2; false for anything that is not a cell address inside the sheet.
    static bool parseAddress(const QString &address, int *row, int *column);
    static QString columnName(int column);

private:
    WorkbookCell &at(int row, int column);

    QString m_name;
    std::vector<Row> m_rows;
    qsizetype m_cellCount = 0;
    std::vector<double> m_widths;
    std::vector<CellRange> m_merged;
};

class Workbook {
public:
    Worksheet &addSheet(const QString &name);
    // The sheet of that name, null when there is none.
    Worksheet *sheet(const QString &name);
    const Worksheet *sheet(const QString &name) const;
    int sheetCount() const { return static_cast<int>(m_sheets.size()); }
    Worksheet &sheetAt(int index) { return m_sheets[static_cast<size_t>(index)]; }
    const Worksheet &sheetAt(int index) const { return m_sheets[static_cast<size_t>(index)]; }
    // A sheet the file lists again under a name already read (names compare as the spreadsheet
    // program compares them, without case): the first stays, the others are only counted.
    void countRepeatedSheet(const QString &name);
    // The names listed more than once and how many times each was listed, in the order met.
    const std::vector<std::pair<QString, qsizetype>> &repeatedSheets() const { return m_repeated; }

private:
    std::deque<Worksheet> m_sheets;
    std::vector<std::pair<QString, qsizetype>> m_repeated;
    QHash<QString, std::size_t> m_repeatedIndex;  // case-folded name -> its place in m_repeated
};

namespace WorkbookDates {
// Days since 1899-12-30 (the spreadsheet serial) of a date and time, and back.
double toSerial(const QDateTime &when);
QDateTime fromSerial(double serial);
// True when a number format shows a date or time (y, m, d, h or s outside quotes and brackets).
bool isDateFormat(const QString &format);
}  // namespace WorkbookDates
