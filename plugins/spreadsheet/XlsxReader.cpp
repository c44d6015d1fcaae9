/*
 * Turns the XML parts of a zip into a Workbook and refuses at the first thing it cannot take. Both
 * public functions look at the first bytes, open the zip and pass it to readZip, which owns it
 * while a Reader works. The Reader takes the list of sheets and the list of parts first, then
 * shared texts and cell styles, and the sheets last, because cells refer to both tables by
 * position. Each part is unpacked whole by entry and then parsed; m_depth is shared by the parsing
 * loops and has to match the XML reader's position throughout.
 */
#include "plugins/spreadsheet/XlsxReader.h"

#include "plugins/spreadsheet/NumberFormatText.h"
#include "plugins/spreadsheet/WorkbookRefusal.h"
#include "plugins/spreadsheet/WorkbookText.h"
#include "storage/FileAccess.h"

#include <QFile>
#include <QHash>
#include <QLocale>
#include <QSet>
#include <QXmlStreamReader>

#include <zip.h>

#include <cmath>
#include <memory>

namespace {

constexpr zip_uint64_t kMaxEntryBytes = 256ull << 20;
// An entry of up to 16,777,216 bytes passes at any packing ratio; only a larger one is held to
// kMaxRatio.
constexpr zip_uint64_t kRatioFreeBytes = 16ull << 20;
constexpr zip_uint64_t kMaxRatio = 100;
constexpr int kMaxDepth = 64;

using WorkbookRefusal::refuse;

// What is wrong with a part of the workbook, in words.
enum class Problem { Missing, Damaged, TooLarge, Declaration, TooDeep, TooLong };

// Each answer completes the sentence refusePart begins, as in: The workbook cannot be imported:
// the sheet "Plan" is damaged.
QString problemInWords(Problem problem) {
    switch (problem) {
    case Problem::Missing: return QStringLiteral("is missing.");
    case Problem::Damaged: return QStringLiteral("is damaged.");
    case Problem::TooLarge: return QStringLiteral("is larger than this program reads.");
    case Problem::Declaration: return QStringLiteral("holds a document type declaration, which no workbook holds.");
    case Problem::TooDeep: return QStringLiteral("is nested deeper than any workbook is.");
    case Problem::TooLong: return QStringLiteral("holds a text longer than a cell takes (32,767 characters).");
    }
    return QStringLiteral("cannot be read.");
}

struct ZipCloser {
    void operator()(zip_t *zip) const { zip_discard(zip); }
};
using ZipHandle = std::unique_ptr<zip_t, ZipCloser>;

// Serves one read: the tables and the cell count only grow, so a second read would append to the
// tables and count on from the old total. The zip is borrowed and must outlive the object.
class Reader {
public:
    explicit Reader(zip_t *zip) : m_zip(zip) {}

    Workbook read(const QStringList &wanted);

private:
    // The whole entry, bounded; an empty array with found false when the entry is absent.
    QByteArray entry(const QString &name, bool required, bool *found = nullptr);
    void startXml(QXmlStreamReader &xml, const QByteArray &data);
    // The next start element below the document (checks depth and declarations); false at the end.
    bool next(QXmlStreamReader &xml, const QString &part);
    void readStrings();
    void readStyles();
    void readSheet(Worksheet &sheet, const QString &part);
    QString attribute(const QXmlStreamReader &xml, const char *name) const;
    QString elementText(QXmlStreamReader &xml, const QString &part);
    // Refuses the workbook: what is wrong with the part in words, the stored names as details.
    [[noreturn]] void refusePart(const QString &part, Problem problem, const QString &details) const;

    zip_t *m_zip;
    QHash<QString, QString> m_sheetOfPart;  // part -> the name of the sheet it holds
    std::vector<QString> m_strings;
    std::vector<WorkbookCell> m_xfs;  // each cell style as the blank cell it gives: format, font, wrap
    // Open elements at the reader's position, 1 inside the root. Code that pulls tokens without
    // next() has to count starts and ends itself, or the depth limit and the tests for leaving a
    // container go wrong.
    int m_depth = 0;
    qsizetype m_cells = 0;  // cells of the sheets read so far
};

// A part is named by its sheet once read() has registered it, else by its role in the workbook.
void Reader::refusePart(const QString &part, Problem problem, const QString &details) const {
    QString object;
    if (m_sheetOfPart.contains(part))
        object = QStringLiteral("the sheet \"%1\"").arg(m_sheetOfPart.value(part));
    else if (part == QLatin1String("xl/sharedStrings.xml"))
        object = QStringLiteral("its table of shared texts");
    else if (part == QLatin1String("xl/styles.xml"))
        object = QStringLiteral("its table of cell formats");
    else if (part == QLatin1String("xl/workbook.xml"))
        object = QStringLiteral("its list of sheets");
    else if (part == QLatin1String("xl/_rels/workbook.xml.rels"))
        object = QStringLiteral("its list of parts");
    else
        object = QStringLiteral("a part of it");
    refuse(QStringLiteral("The workbook cannot be imported: %1 %2").arg(object, problemInWords(problem)), details);
}

// Judges the sizes the zip claims before any memory is taken for the content, then requires the
// bytes read to match the claimed size exactly.
QByteArray Reader::entry(const QString &name, bool required, bool *found) {
    const QByteArray utf8 = name.toUtf8();
    const zip_int64_t index = zip_name_locate(m_zip, utf8.constData(), 0);
    if (found)
        *found = index >= 0;
    if (index < 0) {
        if (required)
            refusePart(name, Problem::Missing, QStringLiteral("The workbook has no part \"%1\".").arg(name));
        return {};
    }
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(m_zip, static_cast<zip_uint64_t>(index), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE) ||
        !(stat.valid & ZIP_STAT_COMP_SIZE))
        refusePart(name, Problem::Damaged, QStringLiteral("The part \"%1\" of the workbook cannot be read.").arg(name));
    if (stat.size > kMaxEntryBytes)
        refusePart(name, Problem::TooLarge, QStringLiteral("The part \"%1\" of the workbook unpacks to %2 bytes, more than %3.").arg(name).arg(stat.size).arg(kMaxEntryBytes));
    // Whole-number division, with a packed size of 0 counted as 1. 20 MB packed into 150 KB gives
    // 20,480 / 150 = 136 and is refused; packed into 210 KB it gives 97 and passes.
    if (stat.size > kRatioFreeBytes && stat.size / std::max<zip_uint64_t>(stat.comp_size, 1) > kMaxRatio)
        refusePart(name, Problem::TooLarge, QStringLiteral("The part \"%1\" of the workbook unpacks more than %2 times its packed size.").arg(name).arg(kMaxRatio));
    zip_file_t *file = zip_fopen_index(m_zip, static_cast<zip_uint64_t>(index), 0);
    if (!file)
        refusePart(name, Problem::Damaged, QStringLiteral("The part \"%1\" of the workbook cannot be opened: %2").arg(name, QString::fromUtf8(zip_strerror(m_zip))));
    QByteArray data;
    data.resize(static_cast<qsizetype>(stat.size));
    zip_uint64_t done = 0;
    char probe = 0;
    bool failed = false;
    while (done < stat.size) {
        const zip_int64_t got = zip_fread(file, data.data() + done, stat.size - done);
        // A read of 0 is an early end, left to the size comparison below; only a negative result
        // is a read error with its own message.
        if (got <= 0) {
            failed = got < 0;
            break;
        }
        done += static_cast<zip_uint64_t>(got);
    }
    // An entry that holds more than it claims is as bad as one that holds less.
    const bool longer = !failed && done == stat.size && zip_fread(file, &probe, 1) > 0;
    // The message belongs to the open entry, so it is copied before zip_fclose. The entry is
    // closed before the refusals because they do not return.
    const QString error = failed ? QString::fromUtf8(zip_file_strerror(file)) : QString();
    zip_fclose(file);
    if (failed)
        refusePart(name, Problem::Damaged, QStringLiteral("The part \"%1\" of the workbook is damaged: %2").arg(name, error));
    if (done != stat.size || longer)
        refusePart(name, Problem::Damaged, QStringLiteral("The part \"%1\" of the workbook does not hold the size it claims.").arg(name));
    return data;
}

void Reader::startXml(QXmlStreamReader &xml, const QByteArray &data) {
    xml.clear();
    xml.addData(data);
    m_depth = 0;
}

// Skips text and end tags, so a caller sees starts only and must tell from m_depth when a
// container has ended. The DTD case needs no break because refusePart does not return.
bool Reader::next(QXmlStreamReader &xml, const QString &part) {
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::DTD:
            refusePart(part, Problem::Declaration, QStringLiteral("The part \"%1\" of the workbook holds a document type declaration.").arg(part));
        case QXmlStreamReader::StartElement:
            if (++m_depth > kMaxDepth)
                refusePart(part, Problem::TooDeep, QStringLiteral("The part \"%1\" of the workbook is nested more than %2 levels deep.").arg(part).arg(kMaxDepth));
            return true;
        case QXmlStreamReader::EndElement:
            --m_depth;
            break;
        default:
            break;
        }
    }
    // atEnd() is also true after an error, and a document cut short counts as one, so a truncated
    // part is refused instead of passing for a shorter one.
    if (xml.hasError())
        refusePart(part, Problem::Damaged, QStringLiteral("The part \"%1\" of the workbook is not well-formed XML: %2 (line %3)")
                   .arg(part, xml.errorString())
                   .arg(xml.lineNumber()));
    return false;
}

QString Reader::attribute(const QXmlStreamReader &xml, const char *name) const {
    const QLatin1String wanted(name);
    // Compares the name without its namespace prefix: asking for "id" on a sheet element finds
    // r:id and passes over sheetId. An absent attribute and an empty one both give an empty
    // string.
    for (const QXmlStreamAttribute &a : xml.attributes()) {
        if (a.name() == wanted)
            return a.value().toString();
    }
    return {};
}

// The text of the current element and every element below it; the reader stops at its end.
QString Reader::elementText(QXmlStreamReader &xml, const QString &part) {
    QString text;
    // level starts at 1 for the element already open, so that element's own end tag brings it to
    // 0. The same tag takes m_depth one below its value on entry, undoing the caller's count of
    // the start.
    int level = 1;
    while (level > 0 && !xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++m_depth > kMaxDepth)
                refusePart(part, Problem::TooDeep, QStringLiteral("The part \"%1\" of the workbook is nested more than %2 levels deep.").arg(part).arg(kMaxDepth));
            ++level;
            break;
        case QXmlStreamReader::EndElement:
            --m_depth;
            --level;
            break;
        case QXmlStreamReader::Characters:
            text += xml.text();
            // Bounds the raw text while it grows, at 4 x 32,767 = 131,068 characters. The margin
            // leaves room for escapes, which are longer than the characters they stand for;
            // readSheet applies the exact limit after decoding.
            if (text.size() > Worksheet::kMaxTextLength * 4)
                refusePart(part, Problem::TooLong, QStringLiteral("The part \"%1\" of the workbook holds a text longer than 32,767 characters.").arg(part));
            break;
        case QXmlStreamReader::DTD:
            refusePart(part, Problem::Declaration, QStringLiteral("The part \"%1\" of the workbook holds a document type declaration.").arg(part));
        default:
            break;
        }
    }
    if (xml.hasError())
        refusePart(part, Problem::Damaged, QStringLiteral("The part \"%1\" of the workbook is not well-formed XML: %2").arg(part, xml.errorString()));
    return text;
}

// Joins the runs of each "si" into one text and leaves out phonetic hints (rPh). Without the part
// the table stays empty, and a cell that refers to it is refused in readSheet.
void Reader::readStrings() {
    const QString part = QStringLiteral("xl/sharedStrings.xml");
    const QByteArray data = entry(part, false);
    if (data.isEmpty())
        return;
    QXmlStreamReader xml;
    startXml(xml, data);
    while (next(xml, part)) {
        if (xml.name() != QLatin1String("si"))
            continue;
        QString text;
        int level = 1;
        bool inPhonetic = false;
        while (level > 0 && !xml.atEnd()) {
            const auto token = xml.readNext();
            if (token == QXmlStreamReader::StartElement) {
                if (++level + m_depth > kMaxDepth)
                    refusePart(part, Problem::TooDeep, QStringLiteral("The part \"%1\" of the workbook is nested more than %2 levels deep.").arg(part).arg(kMaxDepth));
                // For a "t", readElementText also consumes the end tag, so level is lowered at
                // once; the end branch never sees that tag.
                if (xml.name() == QLatin1String("rPh"))
                    inPhonetic = true;
                else if (xml.name() == QLatin1String("t") && !inPhonetic)
                    text += WorkbookText::fromXlsxText(xml.readElementText(QXmlStreamReader::IncludeChildElements)), --level;
            } else if (token == QXmlStreamReader::EndElement) {
                if (xml.name() == QLatin1String("rPh"))
                    inPhonetic = false;
                --level;
            }
            if (text.size() > Worksheet::kMaxTextLength)
                refusePart(part, Problem::TooLong,
                           QStringLiteral("Shared string %1 of the workbook is longer than 32,767 characters.").arg(m_strings.size()));
        }
        // The loop consumed the end tag of the "si", whose start next() had counted.
        --m_depth;
        // Each "si" adds one entry, even an empty one, because cells refer to texts by position.
        // If the XML broke off inside it, the following next() refuses the part.
        m_strings.push_back(text);
    }
}

// Fills m_xfs so that the position of an xf within cellXfs is the number in a cell's "s"
// attribute. Formats and fonts are looked up when the xf is met, so they have to stand before it,
// as they do in the standard order.
void Reader::readStyles() {
    const QString part = QStringLiteral("xl/styles.xml");
    const QByteArray data = entry(part, false);
    if (data.isEmpty())
        return;
    QHash<int, QString> formats;
    std::vector<std::pair<bool, double>> fonts;
    QXmlStreamReader xml;
    startXml(xml, data);
    bool inCellXfs = false;
    bool inFonts = false;
    int cellXfsDepth = 0;
    int fontsDepth = 0;
    while (next(xml, part)) {
        const auto name = xml.name();
        // Ends are not reported, so a start at the container's own depth or above shows that it
        // has closed. With cellXfs at depth 2 its xf elements are at 3, and a following cellStyles
        // at 2 clears the flag.
        if (inCellXfs && m_depth <= cellXfsDepth)
            inCellXfs = false;
        if (inFonts && m_depth <= fontsDepth)
            inFonts = false;
        if (name == QLatin1String("numFmt")) {
            formats.insert(attribute(xml, "numFmtId").toInt(), attribute(xml, "formatCode"));
        } else if (name == QLatin1String("fonts")) {
            inFonts = true;
            fontsDepth = m_depth;
        } else if (name == QLatin1String("cellXfs")) {
            // Only these xf elements count: taking in those of cellStyleXfs would shift the style
            // numbers.
            inCellXfs = true;
            cellXfsDepth = m_depth;
        } else if (inFonts && name == QLatin1String("font")) {
            fonts.emplace_back(false, 0.0);
        } else if (inFonts && !fonts.empty() && name == QLatin1String("b")) {
            const QString val = attribute(xml, "val");
            fonts.back().first = val.isEmpty() || val == QLatin1String("1") || val == QLatin1String("true");
        } else if (inFonts && !fonts.empty() && name == QLatin1String("sz")) {
            fonts.back().second = QLocale::c().toDouble(attribute(xml, "val"));
        } else if (inCellXfs && name == QLatin1String("xf")) {
            WorkbookCell xf;
            const int id = attribute(xml, "numFmtId").toInt();
            xf.format = formats.contains(id) ? formats.value(id) : NumberFormatText::builtInFormat(id);
            const int font = attribute(xml, "fontId").toInt();
            // Font 0 leaves bold and size at the cell's defaults, so cells in the workbook's base
            // font carry no font settings. A number past the list does the same.
            if (font > 0 && static_cast<size_t>(font) < fonts.size()) {
                xf.bold = fonts[static_cast<size_t>(font)].first;
                xf.fontSize = fonts[static_cast<size_t>(font)].second;
            }
            m_xfs.push_back(xf);
        } else if (inCellXfs && name == QLatin1String("alignment") && !m_xfs.empty()) {
            const QString wrap = attribute(xml, "wrapText");
            m_xfs.back().wrap = wrap == QLatin1String("1") || wrap == QLatin1String("true");
        }
    }
}

// Splits a reference such as BC12 into letters, read in base 26 with A as 1 (2 x 26 + 3 = column
// 55), and the row 12. Values past the sheet come back as the limit plus one, so the caller can
// refuse them and the narrowing to int cannot overflow.
bool parseCellReference(const QString &ref, int *row, int *column) {
    qsizetype i = 0;
    qint64 col = 0;
    // The loop stops once col is past the limit, which keeps it small. A letter still left then
    // makes the row conversion fail, as in ZZZZ1.
    while (i < ref.size() && ref[i] >= u'A' && ref[i] <= u'Z' && col <= Worksheet::kMaxColumns)
        col = col * 26 + (ref[i++].unicode() - 'A' + 1);
    if (i == 0 || i == ref.size())
        return false;
    bool ok = false;
    const qint64 r = ref.mid(i).toLongLong(&ok, 10);
    // toLongLong would take a sign, so the first character has to be a digit: A-5 is no reference.
    if (!ok || !ref[i].isDigit())
        return false;
    *row = static_cast<int>(std::min<qint64>(r, Worksheet::kMaxRows + 1));
    *column = static_cast<int>(std::min<qint64>(col, Worksheet::kMaxColumns + 1));
    return true;
}

// Handles rows and cells as their starts arrive. row and column hold the current position, from
// which a cell without a reference follows on and which where() reports. m_cells runs on across
// the sheets.
void Reader::readSheet(Worksheet &sheet, const QString &part) {
    const QByteArray data = entry(part, true);
    QXmlStreamReader xml;
    startXml(xml, data);
    int row = 0;
    int column = 0;
    auto where = [&]() { return QStringLiteral("Sheet \"%1\", cell %2%3").arg(sheet.name(), Worksheet::columnName(column)).arg(row); };
    while (next(xml, part)) {
        const auto name = xml.name();
        if (name == QLatin1String("row")) {
            bool ok = false;
            const qint64 r = attribute(xml, "r").toLongLong(&ok);
            // A row without a readable number follows the one before. Clamping to one past the
            // limit makes a number such as 5,000,000,000 fail the range test instead of wrapping
            // in the int.
            row = ok ? static_cast<int>(std::min<qint64>(r, Worksheet::kMaxRows + 1)) : row + 1;
            column = 0;
            if (row < 1 || row > Worksheet::kMaxRows)
                refuse(QStringLiteral("Sheet \"%1\" has a row %2 outside rows 1 to 1,048,576.").arg(sheet.name()).arg(r));
            continue;
        }
        if (name == QLatin1String("f"))
            refuse(where() + QStringLiteral(" holds a formula; formulas are not imported."));
        if (name == QLatin1String("mergeCell")) {
            // A1:C2 gives two corners. A reference without exactly two readable corners adds no
            // merged range and does not stop the import.
            const QStringList corners = attribute(xml, "ref").split(u':');
            CellRange merged;
            if (corners.size() == 2 && Worksheet::parseAddress(corners[0], &merged.firstRow, &merged.firstColumn) &&
                Worksheet::parseAddress(corners[1], &merged.lastRow, &merged.lastColumn))
                sheet.addMergedRange(merged);
            continue;
        }
        if (name != QLatin1String("c"))
            continue;
        const QString ref = attribute(xml, "r");
        // A cell without a reference stands right of the previous one: after B2 comes C2, and the
        // first in a row is in column A. A reference overrides both, even the number of the row
        // element.
        int cellRow = row;
        int cellColumn = column + 1;
        if (!ref.isEmpty() && !parseCellReference(ref, &cellRow, &cellColumn))
            refuse(QStringLiteral("Sheet \"%1\" has a cell with the reference \"%2\".").arg(sheet.name(), ref.left(20)));
        row = std::max(cellRow, 1);
        column = cellColumn;
        // Row 0, as in A0, passes parseCellReference and is caught here.
        if (cellRow < 1 || cellRow > Worksheet::kMaxRows || cellColumn < 1 || cellColumn > Worksheet::kMaxColumns)
            refuse(QStringLiteral("Sheet \"%1\" has a cell %2 outside the 1,048,576 rows and 16,384 columns of a sheet.")
                       .arg(sheet.name(), ref.left(20)));
        const QString type = attribute(xml, "t");
        const QString styleText = attribute(xml, "s");
        WorkbookCell cell;
        if (!styleText.isEmpty()) {
            const int style = styleText.toInt();
            // The cell starts as a copy of its style, so format, font and wrap are set before the
            // value is judged. A style number outside the table leaves a plain cell.
            if (style >= 0 && static_cast<size_t>(style) < m_xfs.size())
                cell = m_xfs[static_cast<size_t>(style)];
        }
        QString valueText;
        bool hasValue = false;
        // m_depth already counts the "c" element, so it falls below cellDepth only at that
        // element's own end tag. elementText has already taken back the level of a "v" or "t" when
        // it returns.
        const int cellDepth = m_depth;
        while (!xml.atEnd()) {
            const auto token = xml.readNext();
            if (token == QXmlStreamReader::EndElement) {
                if (--m_depth < cellDepth)
                    break;
                continue;
            }
            if (token == QXmlStreamReader::DTD)
                refusePart(part, Problem::Declaration, QStringLiteral("The part \"%1\" of the workbook holds a document type declaration.").arg(part));
            if (token != QXmlStreamReader::StartElement)
                continue;
            if (++m_depth > kMaxDepth)
                refusePart(part, Problem::TooDeep, QStringLiteral("The part \"%1\" of the workbook is nested more than %2 levels deep.").arg(part).arg(kMaxDepth));
            if (xml.name() == QLatin1String("f"))
                refuse(where() + QStringLiteral(" holds a formula; formulas are not imported."));
            if (xml.name() == QLatin1String("v") || xml.name() == QLatin1String("t")) {
                // A text's escapes read as their characters before its length is judged.
                const bool isText = xml.name() == QLatin1String("t");
                const QString read = elementText(xml, part);
                // Appending joins the runs of an inline string into one text.
                valueText += isText ? WorkbookText::fromXlsxText(read) : read;
                hasValue = true;
                if (valueText.size() > Worksheet::kMaxTextLength)
                    refuse(where() + QStringLiteral(" holds more than 32,767 characters."));
            }
        }
        if (xml.hasError())
            refusePart(part, Problem::Damaged, QStringLiteral("The part \"%1\" of the workbook is not well-formed XML: %2").arg(part, xml.errorString()));
        if (!hasValue) {
            // A cell without a value is stored only for its number format, bold or wrap; otherwise
            // it is dropped and not counted.
            if (!cell.format.isEmpty() || cell.bold || cell.wrap)
                WorkbookRefusal::storeCounted(sheet, cellRow, cellColumn, cell, m_cells);
            continue;
        }
        if (type == QLatin1String("s")) {
            bool ok = false;
            // The value is a position in m_strings: with three shared texts, 0 to 2 are accepted
            // and 3 is refused.
            const qint64 index = valueText.trimmed().toLongLong(&ok);
            if (!ok || index < 0 || static_cast<size_t>(index) >= m_strings.size())
                refuse(where() + QStringLiteral(" refers to a shared text that the workbook does not hold."));
            cell.kind = WorkbookCell::Text;
            cell.text = m_strings[static_cast<size_t>(index)];
        } else if (type == QLatin1String("inlineStr") || type == QLatin1String("str") || type == QLatin1String("e")) {
            // An error value such as #N/A is kept as the text it shows.
            cell.kind = WorkbookCell::Text;
            cell.text = valueText;
        } else if (type == QLatin1String("b")) {
            if (valueText != QLatin1String("0") && valueText != QLatin1String("1"))
                refuse(where() + QStringLiteral(" is stored as a truth value but holds \"%1\".").arg(valueText.left(40)));
            cell.kind = WorkbookCell::Number;
            cell.number = valueText.toDouble();
        } else if (type.isEmpty() || type == QLatin1String("n")) {
            bool ok = false;
            const double number = QLocale::c().toDouble(valueText.trimmed(), &ok);
            // The conversion also accepts words such as inf and nan, which are refused here.
            if (!ok || !std::isfinite(number))
                refuse(where() + QStringLiteral(" is stored as a number but holds \"%1\".").arg(valueText.left(40)));
            cell.number = number;
            // Dates are stored as plain serial numbers, so only the format tells them apart: 45292
            // with a date format becomes a Date, without one a Number. The style therefore has to
            // be applied before this line.
            cell.kind = WorkbookDates::isDateFormat(cell.format) ? WorkbookCell::Date : WorkbookCell::Number;
        } else if (type == QLatin1String("d")) {
            QDateTime when = QDateTime::fromString(valueText.trimmed(), Qt::ISODate);
            if (!when.isValid())
                refuse(where() + QStringLiteral(" is stored as a date but holds \"%1\".").arg(valueText.left(40)));
            cell.kind = WorkbookCell::Date;
            cell.number = WorkbookDates::toSerial(when);
        } else {
            refuse(where() + QStringLiteral(" has the unknown type \"%1\".").arg(type.left(20)));
        }
        // An empty text, inline or shared, becomes an Empty cell but keeps its style and still
        // goes through storeCounted.
        if (cell.kind == WorkbookCell::Text && cell.text.isEmpty())
            cell.kind = WorkbookCell::Empty;
        WorkbookRefusal::storeCounted(sheet, cellRow, cellColumn, std::move(cell), m_cells);
    }
}

Workbook Reader::read(const QStringList &wanted) {
    struct SheetRef {
        QString name;
        QString id;
    };
    std::vector<SheetRef> sheets;
    {
        const QString part = QStringLiteral("xl/workbook.xml");
        const QByteArray data = entry(part, true);
        QXmlStreamReader xml;
        startXml(xml, data);
        while (next(xml, part)) {
            if (xml.name() == QLatin1String("sheet"))
                sheets.push_back({attribute(xml, "name"), attribute(xml, "id")});
        }
    }
    QHash<QString, QString> targets;
    {
        const QString part = QStringLiteral("xl/_rels/workbook.xml.rels");
        const QByteArray data = entry(part, true);
        QXmlStreamReader xml;
        startXml(xml, data);
        while (next(xml, part)) {
            if (xml.name() == QLatin1String("Relationship")) {
                QString target = attribute(xml, "Target");
                // A target with a leading slash counts from the root of the zip, any other from
                // the folder of workbook.xml: worksheets/sheet1.xml becomes
                // xl/worksheets/sheet1.xml.
                target = target.startsWith(u'/') ? target.mid(1) : QStringLiteral("xl/") + target;
                targets.insert(attribute(xml, "Id"), target);
            }
        }
    }
    // Both tables must be filled before any sheet is read: shared-text cells would otherwise be
    // refused and style numbers would find nothing.
    readStrings();
    readStyles();
    Workbook book;
    // A name listed again is the same sheet to whoever asks for it by name: the first is read,
    // the others only counted.
    QSet<QString> read;
    for (const SheetRef &ref : sheets) {
        // A sheet not asked for is skipped before its part is opened, so damage in that part does
        // not stop the import.
        if (!wanted.isEmpty() && !wanted.contains(ref.name, Qt::CaseInsensitive))
            continue;
        if (read.contains(ref.name.toCaseFolded())) {
            book.countRepeatedSheet(ref.name);
            continue;
        }
        read.insert(ref.name.toCaseFolded());
        if (!targets.contains(ref.id))
            refuse(QStringLiteral("The workbook cannot be imported: the sheet \"%1\" is missing.").arg(ref.name),
                   QStringLiteral("The workbook names no part for the sheet \"%1\".").arg(ref.name));
        // Registered before the reading, so that a refusal inside the part names the sheet.
        m_sheetOfPart.insert(targets.value(ref.id), ref.name);
        Worksheet &sheet = book.addSheet(ref.name);
        readSheet(sheet, targets.value(ref.id));
    }
    return book;
}

// Takes over the zip. The handle is made first and so goes last, after the Reader that borrows it,
// also when read() throws.
Workbook readZip(zip_t *zip, const QStringList &sheetNames) {
    ZipHandle handle(zip);
    Reader reader(zip);
    return reader.read(sheetNames);
}

[[noreturn]] void refuseOpen(const QString &what, int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    refuse(QStringLiteral("%1 is not an .xlsx workbook, or it is damaged.").arg(what),
           QStringLiteral("%1 is not a readable .xlsx workbook: %2").arg(what, text));
}

// Returns for input that does not begin with these eight bytes, shorter input included, and leaves
// it to the zip open.
void refuseLegacy(const QByteArray &head) {
    if (head.startsWith(QByteArray::fromHex("d0cf11e0a1b11ae1")))
        refuse(QStringLiteral("This is an .xls workbook, not an .xlsx one: XlsReader reads it."));
}

}  // namespace

namespace XlsxReader {

Workbook read(const QString &path, const QStringList &sheetNames) {
    QFile file(path);
    QString problem;
    if (!openRegularFile(file, &problem))
        refuse(QStringLiteral("The workbook \"%1\" cannot be opened: %2").arg(path, problem));
    refuseLegacy(file.read(8));
    file.close();
    int code = 0;
    zip_t *zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!zip)
        refuseOpen(QStringLiteral("\"%1\"").arg(path), code);
    return readZip(zip, sheetNames);
}

Workbook readData(const QByteArray &data, const QStringList &sheetNames) {
    refuseLegacy(data.left(8));
    zip_error_t error;
    zip_error_init(&error);
    // The 0 leaves the buffer with the caller: libzip reads it in place, so data has to live until
    // readZip has closed the zip, which happens before it returns.
    zip_source_t *source = zip_source_buffer_create(data.constData(), static_cast<zip_uint64_t>(data.size()), 0, &error);
    if (!source) {
        zip_error_fini(&error);
        refuse(QStringLiteral("The workbook cannot be read."));
    }
    zip_t *zip = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (!zip) {
        const int code = zip_error_code_zip(&error);
        // A failed open leaves the source with the caller; after a successful one the zip owns and
        // frees it.
        zip_source_free(source);
        zip_error_fini(&error);
        refuseOpen(QStringLiteral("The data"), code);
    }
    zip_error_fini(&error);
    return readZip(zip, sheetNames);
}

}  // namespace XlsxReader
