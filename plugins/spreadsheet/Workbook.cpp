/*
 * Keeps worksheets as sparse rows of cells and converts between entered text, stored values and
 * displayed text. Writes go through Worksheet::at, which creates the cell when needed, while reads
 * go through cell, which creates nothing. Entered text is tried as a percentage, a number and a
 * date in that order before it is stored as text, and the kind chosen then decides how value and
 * text present the cell. Dates are held as serial day numbers, converted by WorkbookDates without
 * regard to time zones.
 */
#include "plugins/spreadsheet/Workbook.h"

#include "plugins/spreadsheet/CellConversions.h"
#include "plugins/spreadsheet/NumberFormatText.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

const QString kSheetDateFormat = QStringLiteral("yyyy.mm.dd hh:mm:ss");

// A cheap test of the first character that also keeps words out: "inf", "nan" and a text with a
// leading space stop here and stay texts, although a number parser may accept them.
bool looksNumeric(const QString &text) {
    if (text.isEmpty())
        return false;
    const QChar first = text[0];
    return first.isDigit() || first == u'-' || first == u'+' || first == QLocale().decimalPoint().front();
}

bool readEnteredNumber(const QString &text, double *value) {
    if (!looksNumeric(text))
        return false;
    QLocale locale;
    // Under an English locale "1,234" therefore stays a text instead of turning into 1234.
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double v = locale.toDouble(text, &ok);
    // A text too large for a double, such as "1e999", is refused here and stays a text; *value is
    // written only on success.
    if (!ok || !std::isfinite(v))
        return false;
    *value = v;
    return true;
}

QDateTime readEnteredDate(const QString &text) {
    // Date and time apart, as UTC: one local time would fail in an hour skipped by daylight saving.
    for (const auto &[datePattern, separator] : {std::pair{"yyyy.MM.dd", u' '}, std::pair{"yyyy-MM-dd", u'T'}}) {
        // The separator is required, so a date without a time, such as "2010.05.03", matches
        // neither pattern and stays a text.
        const qsizetype at = text.indexOf(separator);
        if (at < 0)
            continue;
        const QDate date = QDate::fromString(text.left(at), QString::fromLatin1(datePattern));
        const QTime time = QTime::fromString(text.mid(at + 1), QStringLiteral("hh:mm:ss"));
        if (date.isValid() && time.isValid())
            return QDateTime(date, time, Qt::UTC);
    }
    return {};
}

}  // namespace

namespace WorkbookDates {

// setTimeSpec relabels the clock time as UTC without shifting it, so 2010-05-03 08:00 gives
// 40301.333... in whatever zone it was expressed. Parts of a second are dropped by secsTo.
double toSerial(const QDateTime &when) {
    static const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);
    QDateTime utc = when;
    utc.setTimeSpec(Qt::UTC);
    return static_cast<double>(epoch.secsTo(utc)) / 86400.0;
}

QDateTime fromSerial(double serial) {
    static const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);
    // Serial 2958465 is 9999-12-31, so the bound lets that whole day through. The test also keeps
    // NaN and huge values away from llround, whose result would be unspecified for them.
    if (!std::isfinite(serial) || serial < 0 || serial > 2958466)
        return {};
    // Rounds to the nearest second because most times are not exact fractions of a day: 08:00 is
    // stored as .333..., and truncating could give 07:59:59.
    return epoch.addSecs(static_cast<qint64>(std::llround(serial * 86400.0)));
}

// Only letters that act as format codes count. In #.###"d" the d is quoted, and in [Red]0.00 it is
// inside brackets, so both are number formats; [h]:mm is a date format because of its mm. A
// backslash or underscore takes the next character with it.
bool isDateFormat(const QString &format) {
    bool quoted = false;
    bool bracket = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == u'"')
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == u'\\' || c == u'_')
            ++i;
        else if (c == u'[')
            bracket = true;
        else if (c == u']')
            bracket = false;
        else if (!bracket && QStringLiteral("ymdhsYMDHS").contains(c))
            return true;
    }
    return false;
}

}  // namespace WorkbookDates

// Letters are base-26 digits running from 1 to 26: "AA" is 1 * 26 + 1 = 27 and "XFD" is 16384, the
// last column. The column limit in the loop stops a long run of letters from overflowing.
// Lowercase letters are refused, and row and column are written only on success.
bool Worksheet::parseAddress(const QString &address, int *row, int *column) {
    qsizetype i = 0;
    qint64 col = 0;
    while (i < address.size() && address[i] >= u'A' && address[i] <= u'Z' && col <= kMaxColumns) {
        col = col * 26 + (address[i].unicode() - 'A' + 1);
        ++i;
    }
    if (i == 0 || i == address.size() || col > kMaxColumns)
        return false;
    bool ok = false;
    const int r = address.mid(i).toInt(&ok, 10);
    // toInt accepts a sign, so the digit test is what refuses "B+7".
    if (!ok || r < 1 || r > kMaxRows || !address[i].isDigit())
        return false;
    *row = r;
    *column = static_cast<int>(col);
    return true;
}

QString Worksheet::columnName(int column) {
    QString name;
    while (column > 0) {
        // Subtracting 1 first makes up for the missing zero digit: 28 gives B (27 % 26 = 1), then
        // 27 / 26 = 1 gives A, so the name is "AB".
        const int digit = (column - 1) % 26;
        name.prepend(QChar(u'A' + digit));
        column = (column - 1) / 26;
    }
    return name;
}

// Finds or creates a cell, keeping each row sorted by column, which the binary searches here and
// in cell rely on. The returned reference is good only until another cell is added to the same
// row, since that may move the row's cells.
WorkbookCell &Worksheet::at(int row, int column) {
    if (row < 1 || row > kMaxRows || column < 1 || column > kMaxColumns)
        throw std::out_of_range("cell outside the sheet");
    if (static_cast<size_t>(row) > m_rows.size())
        m_rows.resize(static_cast<size_t>(row));
    Row &cells = m_rows[static_cast<size_t>(row - 1)];
    // Cells mostly come in column order: the end of the row is tried first.
    if (cells.empty() || cells.back().first < column) {
        ++m_cellCount;
        return cells.emplace_back(column, WorkbookCell()).second;
    }
    const auto found = std::lower_bound(cells.begin(), cells.end(), column,
                                        [](const std::pair<int, WorkbookCell> &c, int col) { return c.first < col; });
    if (found != cells.end() && found->first == column)
        return found->second;
    ++m_cellCount;
    return cells.insert(found, {column, WorkbookCell()})->second;
}

const WorkbookCell *Worksheet::cell(int row, int column) const {
    if (row < 1 || column < 1 || static_cast<size_t>(row) > m_rows.size())
        return nullptr;
    const Row &cells = m_rows[static_cast<size_t>(row - 1)];
    const auto found = std::lower_bound(cells.begin(), cells.end(), column,
                                        [](const std::pair<int, WorkbookCell> &c, int col) { return c.first < col; });
    return found != cells.end() && found->first == column ? &found->second : nullptr;
}

// Replaces the whole cell, format and font included, whereas setText and setFormulaR1C1 keep the
// formatting already set.
void Worksheet::setCell(int row, int column, WorkbookCell cell) { at(row, column) = std::move(cell); }

namespace {

void checkTextLength(const QString &sheet, int row, int column, const QString &text) {
    if (text.size() > Worksheet::kMaxTextLength)
        throw std::length_error(QStringLiteral("Cell %1!%2%3 would hold %4 characters; a cell holds at most 32,767.")
                                    .arg(sheet, Worksheet::columnName(column))
                                    .arg(row)
                                    .arg(text.size())
                                    .toStdString());
}

}  // namespace

void Worksheet::setText(int row, int column, const QString &text) {
    // Checked before at, so a text that is too long leaves the sheet unchanged.
    checkTextLength(m_name, row, column, text);
    WorkbookCell &c = at(row, column);
    c.kind = text.isEmpty() ? WorkbookCell::Empty : WorkbookCell::Text;
    c.text = text;
}

// Numeric variants are stored directly, with true as 1 and false as 0; other types go through
// their text form. The format is filled in only when empty, so one set earlier with
// setNumberFormat survives. Setting a date format afterwards does not turn a Number into a Date.
void Worksheet::setFormulaR1C1(int row, int column, const QVariant &value) {
    WorkbookCell &c = at(row, column);
    c.text.clear();
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
        c.kind = WorkbookCell::Number;
        c.number = value.toDouble();
        return;
    default:
        break;
    }
    const QString text = value.toString();
    checkTextLength(m_name, row, column, text);
    double number = 0;
    if (text.isEmpty()) {
        c.kind = WorkbookCell::Empty;
    } else if (text.endsWith(u'%') && readEnteredNumber(text.chopped(1), &number)) {
        c.kind = WorkbookCell::Number;
        // "150%" is stored as 1.5 under "0%", and "12.5%" under a point-decimal locale as 0.125
        // under "0.00%", so the fraction stays visible.
        c.number = number / 100;
        if (c.format.isEmpty())
            c.format = number == std::trunc(number) ? QStringLiteral("0%") : QStringLiteral("0.00%");
    } else if (readEnteredNumber(text, &number)) {
        c.kind = WorkbookCell::Number;
        c.number = number;
    } else if (const QDateTime when = readEnteredDate(text); when.isValid()) {
        c.kind = WorkbookCell::Date;
        c.number = WorkbookDates::toSerial(when);
        if (c.format.isEmpty())
            c.format = kSheetDateFormat;
    } else {
        c.kind = WorkbookCell::Text;
        c.text = text;
    }
}

void Worksheet::setNumberFormat(int row, int column, const QString &format) { at(row, column).format = format; }
void Worksheet::setWrapText(int row, int column, bool wrap) { at(row, column).wrap = wrap; }
void Worksheet::setBold(int row, int column, bool bold) { at(row, column).bold = bold; }
void Worksheet::setFontSize(int row, int column, double size) { at(row, column).fontSize = size; }

double Worksheet::fontSize(int row, int column) const {
    const WorkbookCell *c = cell(row, column);
    return c && c->fontSize > 0 ? c->fontSize : kDefaultFontSize;
}

QString Worksheet::formulaR1C1(int row, int column) const { return value(row, column); }

QString Worksheet::value(int row, int column) const {
    const WorkbookCell *c = cell(row, column);
    if (!c)
        return {};
    switch (c->kind) {
    case WorkbookCell::Empty:
        return {};
    case WorkbookCell::Text:
        return c->text;
    case WorkbookCell::Number:
        // Fifteen significant digits hide binary noise: 0.1 + 0.2 reads "0.3". Larger magnitudes
        // switch to an exponent, so 1e15 reads "1e+15".
        return QString::number(c->number, 'g', 15);
    case WorkbookCell::Date: {
        const QDateTime when = WorkbookDates::fromSerial(c->number);
        // A serial that fromSerial refuses, such as -1, is given as the plain number here, while
        // text shows "#####" for it.
        return when.isValid() ? when.toString(QStringLiteral("yyyy-MM-ddThh:mm:ss")) : QString::number(c->number, 'g', 15);
    }
    }
    return {};
}

QString Worksheet::text(int row, int column) const {
    const WorkbookCell *c = cell(row, column);
    if (!c)
        return {};
    switch (c->kind) {
    case WorkbookCell::Empty:
        return {};
    case WorkbookCell::Text:
        return c->text;
    case WorkbookCell::Number:
        return NumberFormatText::render(c->number, c->format);
    case WorkbookCell::Date: {
        const QDateTime when = WorkbookDates::fromSerial(c->number);
        return when.isValid() ? when.toString(QStringLiteral("yyyy.MM.dd hh:mm:ss")) : QStringLiteral("#####");
    }
    }
    return {};
}

void Worksheet::setColumnWidth(int column, double width) {
    if (column < 1 || column > kMaxColumns)
        throw std::out_of_range("column outside the sheet");
    if (static_cast<size_t>(column) > m_widths.size())
        m_widths.resize(static_cast<size_t>(column));
    m_widths[static_cast<size_t>(column - 1)] = width;
}

double Worksheet::columnWidth(int column) const {
    return column >= 1 && static_cast<size_t>(column) <= m_widths.size() ? m_widths[static_cast<size_t>(column - 1)] : 0;
}

void Worksheet::addMergedRange(const CellRange &range) {
    if (m_merged.size() < size_t(kMaxMergedRanges))
        m_merged.push_back(range);
}

// With B2:D3 merged, C2 yields the range, while B2 and E2 yield null. Each call scans the list
// from the start, up to kMaxMergedRanges entries.
const CellRange *Worksheet::mergedInto(int row, int column) const {
    for (const CellRange &range : m_merged) {
        if (row >= range.firstRow && row <= range.lastRow && column >= range.firstColumn && column <= range.lastColumn &&
            (row != range.firstRow || column != range.firstColumn))
            return &range;
    }
    return nullptr;
}

UsedRange Worksheet::usedRange() const {
    int firstRow = 0;
    int lastRow = 0;
    int firstColumn = 0;
    int lastColumn = 0;
    for (size_t r = 0; r < m_rows.size(); ++r) {
        for (const auto &[column, cell] : m_rows[r]) {
            // Cells that carry only formatting do not widen the range.
            if (cell.kind == WorkbookCell::Empty)
                continue;
            const int rr = static_cast<int>(r) + 1;
            if (firstRow == 0)
                firstRow = rr;
            // Rows are visited in ascending order, so the latest one is the last; columns restart
            // with each row and need a minimum and a maximum. Values in C2 and B5 give first row
            // 2, first column 2, 4 rows and 2 columns.
            lastRow = rr;
            if (firstColumn == 0 || column < firstColumn)
                firstColumn = column;
            lastColumn = std::max(lastColumn, column);
        }
    }
    // A sheet without values answers with the single cell A1, not with zero counts.
    if (firstRow == 0)
        return {1, 1, 1, 1};
    return {firstRow, firstColumn, lastRow - firstRow + 1, lastColumn - firstColumn + 1};
}

// The deque keeps earlier sheet references valid as sheets are added. The name is not checked for
// duplicates, and sheet returns the first match.
Worksheet &Workbook::addSheet(const QString &name) { return m_sheets.emplace_back(name); }

void Workbook::countRepeatedSheet(const QString &name) {
    const QString key = name.toCaseFolded();
    if (const auto found = m_repeatedIndex.constFind(key); found != m_repeatedIndex.cend()) {
        ++m_repeated[*found].second;
        return;
    }
    m_repeatedIndex.insert(key, m_repeated.size());
    // Starts at 2 because the first call already reports the second listing; a name listed three
    // times gets two calls and ends at 3.
    m_repeated.emplace_back(name, 2);
}

Worksheet *Workbook::sheet(const QString &name) {
    for (Worksheet &s : m_sheets) {
        if (s.name().compare(name, Qt::CaseInsensitive) == 0)
            return &s;
    }
    return nullptr;
}

const Worksheet *Workbook::sheet(const QString &name) const { return const_cast<Workbook *>(this)->sheet(name); }
