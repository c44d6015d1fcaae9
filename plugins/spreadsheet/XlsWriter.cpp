/*
 * Turns a Workbook into the bytes of an .xls file and saves them. The save path runs from a size
 * check to a record stream built in memory, then to the compound document around it, and only then
 * to disk. The stream opens with workbook-wide tables of fonts, formats, styles and texts, which
 * cells refer to by number, so the cells are walked twice: once to fill the tables, once to write
 * records that look their numbers up. The tables must be complete before the globals are written,
 * and both walks must pick the same cells.
 */
#include "plugins/spreadsheet/XlsWriter.h"

#include "platform/ReplacingFile.h"
#include "plugins/spreadsheet/BiffRecords.h"
#include "plugins/spreadsheet/BiffSharedTexts.h"
#include "plugins/spreadsheet/CompoundDocumentWriter.h"
#include "pluginhost/XlsSheetRows.h"
#include "storage/FileAccess.h"

#include <QCoreApplication>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <map>
#include <stdexcept>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using namespace BiffRecord;

const QString kFontName = QStringLiteral("Calibri");
constexpr double kDefaultFontSize = Worksheet::kDefaultFontSize;
constexpr int kDefaultRowHeight = 300;  // twips: 15 points, the row of an 11-point font
constexpr int kFirstOwnFormat = 164;    // the formats below are built in
constexpr int kDefaultCellXf = 15;      // styles 0 to 14, then the cell style of unformatted cells
constexpr int kRowsPerBlock = 32;

// Groups digits the US way whatever the user's locale, so 16384 reads "16,384" inside the English
// message.
QString count(qint64 n) { return QLocale(QLocale::English, QLocale::UnitedStates).toString(n); }

// The last column a sheet uses; 0 when it has no cell.
int lastColumn(const Worksheet &sheet) {
    // Takes the last entry of a row as its rightmost cell, so it relies on rows keeping their
    // cells in column order.
    int last = 0;
    for (int r = 1; r <= sheet.rowCount(); ++r)
        if (!sheet.row(r).empty())
            last = std::max(last, sheet.row(r).back().first);
    return last;
}

// Decides which cells get a record. An empty cell, or one with an empty text, counts only if it
// carries formatting, which would otherwise be lost. Both the collecting pass and writeCell ask
// here, so that a cell written later has had its style registered.
bool writesCell(const WorkbookCell &cell) {
    const bool styled = !cell.format.isEmpty() || cell.bold || cell.wrap || cell.fontSize > 0;
    return cell.kind == WorkbookCell::Number || cell.kind == WorkbookCell::Date ||
           (cell.kind == WorkbookCell::Text && !cell.text.isEmpty()) || styled;
}

// A column width in characters as the file gives it: in 1/256 of a character, the cell padding
// of 5 pixels at 7 pixels a character included, as the .xlsx writer stores it.
unsigned widthUnits(double width) {
    // A width of 10 gives 75 pixels, and 75 / 7 * 256 rounds down to 2742. Below one character the
    // padding shrinks with the width: 0.5 gives 6 pixels, and both formulas meet at 12 pixels for
    // a width of 1. The clamp keeps the result within the record's 16-bit field.
    const double pixels = width < 1 ? std::round(width * 12) : std::round(width * 7) + 5;
    return unsigned(std::clamp(std::floor(pixels / 7 * 256), 0.0, 65535.0));
}

// Fonts, number formats and cell styles the cells use, each once.
class Styles {
public:
    // The cell style of a cell, adding its font, format and style when new.
    int xfOf(const WorkbookCell &cell) {
        // A size of 0 or less means none was set, so such a cell shares the font of one set
        // explicitly to the default size.
        const double size = cell.fontSize > 0 ? cell.fontSize : kDefaultFontSize;
        const bool defaultFont = !cell.bold && size == kDefaultFontSize;
        int font = 0;
        if (!defaultFont) {
            // The number is worked out from the map's size before the insertion; if the key
            // exists, emplace keeps the old entry and its number. Own fonts start at 5 because
            // number 4 is skipped: the first is 5, the next 6.
            const auto [at, added] = m_fonts.emplace(std::pair{cell.bold, size}, 5 + int(m_fonts.size()));
            font = at->second;
        }
        // Format 0 is the built-in General format, which needs no record.
        int format = 0;
        if (!cell.format.isEmpty()) {
            const auto [at, added] = m_formats.emplace(cell.format, kFirstOwnFormat + int(m_formats.size()));
            format = at->second;
        }
        if (font == 0 && format == 0 && !cell.wrap)
            return kDefaultCellXf;
        // Own cell styles follow the default one. If the first formatted cell is bold, it gets
        // font 5 and style 16; a bold cell that also wraps reuses font 5 but gets style 17.
        const auto [at, added] = m_xfs.emplace(std::tuple{font, format, cell.wrap}, kDefaultCellXf + 1 + int(m_xfs.size()));
        return at->second;
    }

    // Call this only after xfOf has seen each cell to be written: a style added later would have a
    // number but no record.
    void write(QByteArray &stream) const {
        for (int i = 0; i < 4; ++i)  // fonts 0 to 3 (font 4 is never written)
            stream.append(font(false, kDefaultFontSize));
        // Fonts are found by their position in the stream, while the map iterates in key order. If
        // bold 11 came first (5) and plain 14 second (6), the map yields plain 14 first, so the
        // keys are put back in order of number before writing.
        std::vector<std::pair<bool, double>> fonts(m_fonts.size());
        for (const auto &[key, index] : m_fonts)
            fonts[size_t(index - 5)] = key;
        for (const auto &[bold, size] : fonts)
            stream.append(font(bold, size));

        // The pointers refer to the map's own keys, which stay put because nothing is inserted
        // during this const method.
        std::vector<const QString *> formats(m_formats.size());
        for (const auto &[text, index] : m_formats)
            formats[size_t(index - kFirstOwnFormat)] = &text;
        for (size_t i = 0; i < formats.size(); ++i) {
            BiffBody body;
            body.u16(unsigned(kFirstOwnFormat + int(i)));
            body.string(*formats[i]);
            stream.append(body.record(Format));
        }

        // The order gives these records their numbers: one style, then 14 more, then the cell
        // style that must land on kDefaultCellXf.
        stream.append(xf(0, 0, false, true, 0x00));
        for (int i = 1; i < kDefaultCellXf; ++i)
            stream.append(xf(0, 0, false, true, 0xF4));
        stream.append(xf(0, 0, false, false, 0x00));
        std::vector<std::tuple<int, int, bool>> xfs(m_xfs.size());
        for (const auto &[key, index] : m_xfs)
            xfs[size_t(index - kDefaultCellXf - 1)] = key;
        for (const auto &[fontIndex, formatIndex, wrap] : xfs) {
            // One bit each for number format, font and alignment. A bold, wrapped cell without a
            // format gives 0x08 | 0x10 = 0x18.
            const unsigned used = (formatIndex ? 0x04 : 0) | (fontIndex ? 0x08 : 0) | (wrap ? 0x10 : 0);
            stream.append(xf(fontIndex, formatIndex, wrap, false, used));
        }

        BiffBody normal;  // the built-in style "Normal" on style 0
        normal.u16(0x8000);
        normal.u8(0);
        normal.u8(0xFF);
        stream.append(normal.record(Style));
    }

private:
    static QByteArray font(bool bold, double size) {
        BiffBody body;
        // The height is in twentieths of a point, so 11 points become 220. The clamp allows 1 to
        // about 409.5 points.
        body.u16(unsigned(std::clamp(std::lround(size * 20), 20l, 8191l)));
        body.u16(bold ? 0x0001 : 0);  // the weight below says it too; older readers look here
        body.u16(0x7FFF);  // the window text colour
        body.u16(bold ? 700 : 400);
        body.u16(0);
        body.u8(0);
        body.u8(2);  // a font without serifs
        body.u8(0);
        body.u8(0);
        body.shortString(kFontName);
        return body.record(Font);
    }
    // A style (style) or a cell style on style 0; used: the attributes it sets itself.
    static QByteArray xf(int font, int format, bool wrap, bool style, unsigned used) {
        BiffBody body;
        body.u16(unsigned(font));
        body.u16(unsigned(format));
        body.u16(style ? 0xFFF5 : 0x0001);  // locked; a style has no parent
        body.u8(0x20 | (wrap ? 0x08 : 0));  // general, bottom aligned
        body.u8(0);
        body.u8(0);
        body.u8(used);
        body.u32(0);       // no borders
        body.u32(0);       // no fill
        body.u16(0x20C0);  // fill colours: the system's
        return body.record(Xf);
    }

    // For all three maps the value is the number cells use in the file. Entries are never removed,
    // since the next number comes from the map's size.
    std::map<std::pair<bool, double>, int> m_fonts;
    std::map<QString, int> m_formats;
    std::map<std::tuple<int, int, bool>, int> m_xfs;
};

// Builds a record made up only of 16-bit fields; an empty list gives a record without a body.
QByteArray simple(uint16_t type, std::initializer_list<unsigned> halves) {
    BiffBody body;
    for (unsigned half : halves)
        body.u16(half);
    return body.record(type);
}

// The record that opens the globals and each sheet; kind tells which of the two follows.
QByteArray beginning(uint16_t kind) {
    BiffBody body;
    body.u16(kVersion);
    body.u16(kind);
    body.u16(0x0DBB);  // build
    body.u16(0x07CC);  // year
    body.u32(0);
    body.u32(0x00000006);  // the lowest version that reads the file: BIFF8
    return body.record(Bof);
}

// Holds the workbook by reference, so it must outlive this object and stay unchanged between
// construction and write, which looks up the styles and texts the constructor collected.
class StreamWriter {
public:
    explicit StreamWriter(const Workbook &book) : m_book(book) {
        for (int i = 0; i < book.sheetCount(); ++i) {
            const Worksheet &sheet = book.sheetAt(i);
            for (int r = 1; r <= sheet.rowCount(); ++r)
                for (const auto &[column, cell] : sheet.row(r)) {
                    if (!writesCell(cell))
                        continue;
                    // Called for its side effect: it registers the style, and the number is asked
                    // for again in writeCell.
                    m_styles.xfOf(cell);
                    if (cell.kind == WorkbookCell::Text && !cell.text.isEmpty())
                        m_texts.add(cell.text);
                }
        }
    }

    QByteArray write() {
        QByteArray stream;
        writeGlobals(stream);
        for (int i = 0; i < m_book.sheetCount(); ++i) {
            // A sheet's position is known only once all before it is written, so it is patched
            // into the placeholder left in the globals, low byte first: 0x1234 becomes 34 12 00
            // 00.
            const auto at = uint32_t(stream.size());
            for (int k = 0; k < 4; ++k)
                stream[m_sheetOffsets[size_t(i)] + k] = char(at >> (8 * k));
            writeSheet(stream, m_book.sheetAt(i), i == 0);
        }
        return stream;
    }

private:
    void writeGlobals(QByteArray &stream) {
        stream.append(beginning(kGlobals));
        stream.append(simple(InterfaceHdr, {kUtf16CodePage}));
        stream.append(simple(InterfaceEnd, {}));
        stream.append(simple(CodePage, {kUtf16CodePage}));
        // Window: position, size, scroll bars and tabs shown, the first sheet active and selected.
        stream.append(simple(Window1, {0, 0, 0x4000, 0x2000, 0x0038, 0, 0, 1, 0x0258}));
        stream.append(simple(DateMode, {0}));
        stream.append(simple(Precision, {1}));
        m_styles.write(stream);
        for (int i = 0; i < m_book.sheetCount(); ++i) {
            BiffBody body;
            body.u32(0);  // the sheet's offset, set once known
            body.u8(0);   // visible
            body.u8(0);   // a worksheet
            body.shortString(m_book.sheetAt(i).name());
            // Must be taken before the append. The 4 skips the record's header, two bytes of type
            // and two of length, to reach the offset field that starts the body.
            m_sheetOffsets.push_back(stream.size() + 4);
            stream.append(body.record(BoundSheet));
        }
        m_texts.write(stream);
        stream.append(simple(EndOfFile, {}));
    }

    void writeSheet(QByteArray &stream, const Worksheet &sheet, bool active) {
        stream.append(beginning(kWorksheet));
        stream.append(simple(CalcMode, {1}));
        stream.append(simple(CalcCount, {100}));
        stream.append(simple(RefMode, {1}));
        stream.append(simple(Iteration, {0}));
        stream.append(simple(DefaultRowHeight, {0, kDefaultRowHeight}));
        stream.append(simple(DefColWidth, {8}));
        const std::vector<double> &widths = sheet.columnWidths();
        // Entry 0 is column A. Widths may reach further than the cells checkFits looks at, so
        // columns past the limit are dropped here; a width of 0 or less leaves the column at the
        // default.
        for (size_t col = 0; col < widths.size() && col < size_t(XlsWriter::kMaxColumns); ++col)
            if (widths[col] > 0)
                stream.append(simple(ColInfo, {unsigned(col), unsigned(col), widthUnits(widths[col]), kDefaultCellXf, 0x0002, 0}));

        // The used range, counted from 1; lastRow stays 0 as long as no row with cells has been
        // found.
        int firstRow = 0;
        int lastRow = 0;
        int firstColumn = 0;
        int endColumn = 0;
        for (int r = 1; r <= sheet.rowCount(); ++r) {
            if (sheet.row(r).empty())
                continue;
            // The first row with cells seeds firstColumn, as a minimum taken against the initial 0
            // would stay 0.
            if (lastRow == 0) {
                firstRow = r;
                firstColumn = sheet.row(r).front().first;
            }
            lastRow = r;
            firstColumn = std::min(firstColumn, sheet.row(r).front().first);
            endColumn = std::max(endColumn, sheet.row(r).back().first);
        }
        BiffBody dimensions;
        // The file counts from 0 and wants the end as one past the last, which equals the last
        // counted from 1. Cells from B3 to D7 give rows 2 and 7, columns 1 and 4. A sheet without
        // cells gives zeros.
        dimensions.u32(lastRow ? uint32_t(firstRow - 1) : 0);
        dimensions.u32(uint32_t(lastRow));
        dimensions.u16(lastRow ? unsigned(firstColumn - 1) : 0);
        dimensions.u16(unsigned(endColumn));
        dimensions.u16(0);
        stream.append(dimensions.record(Dimensions));

        // Rows in blocks of 32: the row records of a block, then its cells.
        for (int block = 1; block <= sheet.rowCount(); block += kRowsPerBlock) {
            // With 40 rows the blocks are 1 to 32 and 33 to 40.
            const int end = std::min(sheet.rowCount(), block + kRowsPerBlock - 1);
            for (int r = block; r <= end; ++r) {
                const Worksheet::Row &cells = sheet.row(r);
                if (cells.empty())
                    continue;
                BiffBody row;
                // The row number has only 16 bits here, which is why checkFits must have passed
                // before.
                row.u16(unsigned(r - 1));
                row.u16(unsigned(cells.front().first - 1));
                row.u16(unsigned(cells.back().first));
                row.u16(kDefaultRowHeight);
                row.u16(0);
                row.u16(0);
                row.u32(0x00000100);
                stream.append(row.record(Row));
            }
            for (int r = block; r <= end; ++r)
                for (const auto &[column, cell] : sheet.row(r))
                    writeCell(stream, r - 1, column - 1, cell);
        }

        // Gridlines, headings and zeros shown; the first sheet selected.
        stream.append(simple(Window2, {active ? 0x06B6u : 0x00B6u, 0, 0, 64, 0, 0, 0, 0, 0}));
        stream.append(simple(EndOfFile, {}));
    }

    // Takes row and column counted from 0. Each cell record starts with row, column and style; the
    // kind decides what follows and which record type closes it.
    void writeCell(QByteArray &stream, int row, int column, const WorkbookCell &cell) {
        if (!writesCell(cell))
            return;
        BiffBody body;
        body.u16(unsigned(row));
        body.u16(unsigned(column));
        body.u16(unsigned(m_styles.xfOf(cell)));
        switch (cell.kind) {
        case WorkbookCell::Number:
        case WorkbookCell::Date:
            // A date is stored as a plain number; only its number format makes it show as a date.
            body.f64(cell.number);
            stream.append(body.record(Number));
            return;
        case WorkbookCell::Text:
            if (!cell.text.isEmpty()) {
                body.u32(m_texts.indexOf(cell.text));
                stream.append(body.record(LabelSst));
                return;
            }
            // An empty text gets here only when the cell is formatted, and goes out as a blank
            // cell that keeps its style.
            break;
        case WorkbookCell::Empty:
            break;
        }
        stream.append(body.record(Blank));
    }

    const Workbook &m_book;
    Styles m_styles;
    BiffSharedTexts m_texts;
    // For each sheet, where in the stream its offset field lies, not where the sheet itself
    // begins.
    std::vector<qsizetype> m_sheetOffsets;
};

}  // namespace

namespace XlsWriter {

// Throws at the first sheet that is too large. Only rows that hold cells count, so empty rows at
// the end of a sheet don't get it refused.
void checkFits(const Workbook &book) {
    for (int i = 0; i < book.sheetCount(); ++i) {
        const Worksheet &sheet = book.sheetAt(i);
        int rows = 0;
        for (int r = sheet.rowCount(); r >= 1 && rows == 0; --r)
            if (!sheet.row(r).empty())
                rows = r;
        if (rows > kMaxRows)
            throw std::runtime_error(XlsSheetRows::refusal(sheet.name(), rows).toStdString());
        const int columns = lastColumn(sheet);
        // All four values go into a single arg call, so a sheet name that contains "%2" is not
        // itself filled in.
        if (columns > kMaxColumns)
            throw std::runtime_error(
                QStringLiteral("The plan does not fit in an Excel 97-2003 workbook (.xls): the sheet \"%1\" would have %2 "
                               "columns, and an .xls sheet holds %3. Save it as an .xlsx workbook, whose sheets hold %4 columns.")
                    .arg(sheet.name(), count(columns), count(kMaxColumns), count(Worksheet::kMaxColumns))
                    .toStdString());
    }
}

QByteArray workbookStream(const Workbook &book) {
    // Has to come first, because the writer narrows row and column numbers to 16 bits without
    // checking them.
    checkFits(book);
    return StreamWriter(book).write();
}

QByteArray fileBytes(const Workbook &book) {
    QByteArray stream = workbookStream(book);
    // Zeros after the last end-of-file record: a shorter stream would belong in the mini stream.
    if (stream.size() < CompoundDocumentWriter::kMiniStreamCutoff)
        stream.append(CompoundDocumentWriter::kMiniStreamCutoff - stream.size(), '\0');
    return CompoundDocumentWriter::singleStream(QStringLiteral("Workbook"), stream);
}

void save(const Workbook &book, const QString &path) {
    // The bytes are complete before the file is opened, so a workbook that is refused leaves the
    // target alone.
    const QByteArray bytes = fileBytes(book);
    ReplacingFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        // The cause said as a document's save says it (a missing folder, a full disk, a limit).
        const QString problem = fileWriteProblem(path, file);
        file.cancelWriting();
        // The message is looked up under the context "CSqlStorage"; changing the context or the
        // wording here alone would lose its translation.
        throw std::runtime_error(QCoreApplication::translate("CSqlStorage", "Cannot save the file. %1").arg(problem).toStdString());
    }
}

}  // namespace XlsWriter
