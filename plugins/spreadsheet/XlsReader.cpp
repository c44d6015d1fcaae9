/*
 * Turns the bytes of an .xls file into a Workbook, refusing what it cannot read. The workbook
 * stream is taken out of its compound container and walked as a run of typed records: Records
 * frames each one and Body reads its fields within bounds. The global records come first, because
 * they fill the tables of styles, shared texts and sheet positions that the cells of each sheet
 * refer to by index. The wanted sheets are then read at their stored positions. Records and pieces
 * are views into the stream, so its bytes must outlive the reader.
 */
#include "plugins/spreadsheet/XlsReader.h"

#include "plugins/spreadsheet/CompoundDocument.h"
#include "plugins/spreadsheet/NumberFormatText.h"
#include "plugins/spreadsheet/WorkbookRefusal.h"
#include "plugins/spreadsheet/XlsxReader.h"
#include "storage/FileAccess.h"

#include <QByteArrayView>
#include <QFile>
#include <QHash>
#include <QSet>

#include <cmath>
#include <cstring>
#include <iterator>
#include <map>
#include <vector>

namespace {

// 256 times 2^20, or 268,435,456 bytes; read compares the file's size with it before loading
// anything into memory.
constexpr qint64 kMaxFileBytes = 256ll << 20;
// The BIFF8 limit for one record's body. Longer contents go on in Continue records, so a larger
// length means the bytes at hand are not a record header.
constexpr int kMaxRecordBytes = 8224;
constexpr int kMaxColumns = 256;  // A to IV
constexpr double kDays1904 = 1462;  // from 1899-12-30 to 1904-01-01

// Record types of the workbook stream.
enum : uint16_t {
    Formula = 0x0006,
    EndOfFile = 0x000A,
    DateMode = 0x0022,
    FilePass = 0x002F,
    Font = 0x0031,
    Continue = 0x003C,
    BoundSheet = 0x0085,
    MulRk = 0x00BD,
    MulBlank = 0x00BE,
    RString = 0x00D6,
    Xf = 0x00E0,
    MergedCells = 0x00E5,
    Sst = 0x00FC,
    LabelSst = 0x00FD,
    Blank = 0x0201,
    Number = 0x0203,
    Label = 0x0204,
    BoolErr = 0x0205,
    Array = 0x0221,
    Table = 0x0236,
    Rk = 0x027E,
    Format = 0x041E,
    SharedFormula = 0x04BC,
    Bof = 0x0809,
};

using WorkbookRefusal::refuse;

// The first text stays the same for every cut file, while details tells where the data ended.
// Being noreturn, these helpers rely on refuse leaving by an exception; callers put no break or
// return after them.
[[noreturn]] void refuseCutShort(const QString &details) {
    refuse(QStringLiteral("The workbook cannot be imported: the file is cut short."), details);
}

[[noreturn]] void refuseDamaged(const QString &details) {
    refuse(QStringLiteral("The workbook cannot be imported: the file is damaged."), details);
}

[[noreturn]] void refuseProtected() {
    refuse(QStringLiteral("The workbook is protected by a password: open it in the spreadsheet program, remove the "
                          "password, save it and import that file."));
}

[[noreturn]] void refuseOldFormat(const QString &format) {
    refuse(QStringLiteral("The workbook is saved in the %1 format, which this program does not read: open it in the "
                          "spreadsheet program, save it as .xlsx or as an Excel 97-2003 workbook (.xls) and import that file.")
               .arg(format));
}

// Bounded little-endian reads inside one record.
class Body {
public:
    // The type plays no part in the reading; it only names the record in the message when a read
    // goes past the end.
    Body(QByteArrayView bytes, uint16_t type) : m_bytes(bytes), m_type(type) {}
    qsizetype size() const { return m_bytes.size(); }
    QByteArrayView bytes() const { return m_bytes; }
    uint8_t u8(qsizetype at) const { return uint8_t(check(at, 1)[0]); }
    uint16_t u16(qsizetype at) const {
        const char *p = check(at, 2);
        return uint16_t(uint8_t(p[0]) | uint8_t(p[1]) << 8);
    }
    uint32_t u32(qsizetype at) const { return uint32_t(u16(at)) | uint32_t(u16(at + 2)) << 16; }
    // Collects the eight bytes from the highest down, so the result does not depend on the byte
    // order of the machine, and copies the bits with memcpy because a pointer cast would break the
    // aliasing rules.
    double f64(qsizetype at) const {
        const char *p = check(at, 8);
        uint64_t bits = 0;
        for (int i = 7; i >= 0; --i)
            bits = bits << 8 | uint8_t(p[i]);
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    // A text of count characters, one or two bytes each, at at.
    QString chars(qsizetype at, qsizetype count, bool wide) const {
        // Narrow characters are the low bytes of UTF-16 units whose high byte is 0, which is
        // exactly Latin-1; no code page is involved.
        const char *p = check(at, wide ? 2 * count : count);
        if (!wide)
            return QString::fromLatin1(p, count);
        QString text(count, Qt::Uninitialized);
        for (qsizetype i = 0; i < count; ++i)
            text[i] = QChar(char16_t(uint8_t(p[2 * i]) | uint8_t(p[2 * i + 1]) << 8));
        return text;
    }
    // A text with its length (one or two bytes) and its flags byte at at.
    QString string(qsizetype at, int lengthBytes) const {
        // Flag 0x01 means two-byte characters. Flags 0x08 and 0x04 announce a two-byte count of
        // formatting runs and a four-byte size of phonetic data, both placed before the
        // characters, so they are stepped over. With a one-byte length at 6 and no such flags the
        // characters start at 8; with 0x08 set they start at 10. The runs and phonetic data behind
        // the characters are left unread.
        const qsizetype count = lengthBytes == 1 ? u8(at) : u16(at);
        const uint8_t flags = u8(at + lengthBytes);
        qsizetype start = at + lengthBytes + 1;
        if (flags & 0x08)
            start += 2;
        if (flags & 0x04)
            start += 4;
        return chars(start, count, flags & 0x01);
    }

private:
    // Every read of this class passes through here, since positions and lengths come from the
    // file. A read that ends exactly at the record's end is allowed, and the pointer returned is
    // good for length bytes only.
    const char *check(qsizetype at, qsizetype length) const {
        if (at < 0 || length < 0 || at + length > m_bytes.size())
            refuseDamaged(QStringLiteral("A record of type 0x%1 holds %2 bytes, fewer than its contents need.")
                              .arg(m_type, 4, 16, QLatin1Char('0'))
                              .arg(m_bytes.size()));
        return m_bytes.data() + at;
    }

    QByteArrayView m_bytes;
    uint16_t m_type;
};

struct Record {
    uint16_t type = 0;
    qsizetype offset = 0;
    QByteArrayView body;
};

// The records of the workbook stream from a position on.
class Records {
public:
    Records(const QByteArray &stream, qsizetype at) : m_stream(stream), m_at(at) {}
    bool atEnd() const { return m_at >= m_stream.size(); }
    // A record is a two-byte type, a two-byte length and the body, all low byte first. The bytes
    // 09 08 10 00 give type 0x0809 and length 16, so the next record starts 20 bytes further on.
    // Both length checks come before the view is made, so a body never reaches past the stream;
    // inside only words the message.
    Record next(const QString &inside) {
        if (m_at + 4 > m_stream.size())
            refuseCutShort(QStringLiteral("The workbook stream ends at byte %1, inside %2.").arg(m_stream.size()).arg(inside));
        const auto *p = reinterpret_cast<const unsigned char *>(m_stream.constData() + m_at);
        Record record;
        record.type = uint16_t(p[0] | p[1] << 8);
        const int length = p[2] | p[3] << 8;
        record.offset = m_at;
        if (length > kMaxRecordBytes)
            refuseDamaged(QStringLiteral("The record at byte %1 claims %2 bytes, more than a record holds.").arg(m_at).arg(length));
        if (m_at + 4 + length > m_stream.size())
            refuseCutShort(QStringLiteral("The workbook stream ends at byte %1, inside the record at byte %2 (%3).")
                               .arg(m_stream.size())
                               .arg(m_at)
                               .arg(inside));
        record.body = QByteArrayView(m_stream.constData() + m_at + 4, length);
        m_at += 4 + length;
        return record;
    }
    // The type of the next record, 0 at the end.
    uint16_t peek() const {
        // A header cut off at the end also gives 0 here; the caller's next call of next then
        // reports it as cut short.
        if (m_at + 4 > m_stream.size())
            return 0;
        return uint16_t(uint8_t(m_stream[m_at]) | uint8_t(m_stream[m_at + 1]) << 8);
    }

private:
    const QByteArray &m_stream;
    qsizetype m_at;
};

// The shared texts: one record and its continuations, read as one run of pieces. A text's
// characters may go on in the next piece, which then starts with a new flags byte.
class SharedTexts {
public:
    // Pieces must be added in file order, the Sst record first, and all of them before read; only
    // views are kept.
    void addPiece(QByteArrayView piece) {
        m_pieces.push_back(piece);
        m_total += piece.size();
    }
    std::vector<QString> read() {
        std::vector<QString> texts;
        if (m_pieces.empty() || m_pieces.front().size() < 8)
            refuseDamaged(QStringLiteral("The table of shared texts is shorter than its header."));
        // The header holds two four-byte counts, and the one at 4 is the number of distinct texts
        // stored. Reading starts behind both.
        m_at = 8;
        const Body head(m_pieces.front(), Sst);
        // Each text takes at least three bytes: no count can ask for more than the bytes allow.
        const qsizetype count = std::min<qsizetype>(head.u32(4), m_total / 3);
        // Reserving after the cap keeps a damaged count from asking for huge memory. The loop also
        // stops when the bytes run out between two texts, so the result may be shorter than the
        // count claims; readSheet therefore checks each index against the real size.
        texts.reserve(size_t(count));
        for (qsizetype i = 0; i < count && !atEnd(); ++i)
            texts.push_back(text(i));
        return texts;
    }

private:
    // Also moves the position: it steps over used-up and empty pieces, so after a false result
    // m_piece and m_at point at a byte that can be read.
    bool atEnd() {
        while (m_piece < m_pieces.size() && m_at >= m_pieces[m_piece].size()) {
            ++m_piece;
            m_at = 0;
        }
        return m_piece >= m_pieces.size();
    }
    uint8_t byte(qsizetype index) {
        if (atEnd())
            refuseDamaged(QStringLiteral("Shared text %1 of the workbook ends early.").arg(index));
        return uint8_t(m_pieces[m_piece][m_at++]);
    }
    // The low byte is read in a statement of its own, because the operands of | may be evaluated
    // in either order and each call of byte moves the position.
    qsizetype half(qsizetype index) {
        const qsizetype low = byte(index);
        return low | qsizetype(byte(index)) << 8;
    }
    // Reads one text: length, flags, the optional sizes of the data behind it, the characters,
    // then that data. The position must end on the next text's first byte, or every later text
    // would be read from the wrong place.
    QString text(qsizetype index) {
        const qsizetype count = half(index);
        uint8_t flags = byte(index);
        qsizetype skip = 0;
        // A formatting run takes four bytes, so three runs add 12 bytes to skip after the
        // characters.
        if (flags & 0x08)
            skip += 4 * half(index);
        if (flags & 0x04) {
            qsizetype extra = 0;
            for (int i = 0; i < 4; ++i)
                extra |= qsizetype(byte(index)) << (8 * i);
            skip += extra;
        }
        // The two-byte count can reach 65,535, so it is checked against the cell limit before
        // memory is reserved for it.
        if (count > Worksheet::kMaxTextLength)
            refuse(QStringLiteral("The workbook cannot be imported: one of its texts is longer than a cell takes (32,767 characters)."),
                   QStringLiteral("Shared text %1 of the workbook holds %2 characters.").arg(index).arg(count));
        QString text;
        text.reserve(count);
        while (text.size() < count) {
            // Reached only while characters are still missing. A text that ends exactly with its
            // piece leaves the loop first, and the next piece then starts with the next text's
            // length, not with a flags byte.
            if (m_at >= m_pieces[m_piece].size()) {
                if (atEnd())
                    refuseDamaged(QStringLiteral("Shared text %1 of the workbook ends early.").arg(index));
                flags = byte(index);  // a continued text gives its width again
            }
            const QByteArrayView piece = m_pieces[m_piece];
            const bool wide = flags & 0x01;
            // Counts whole characters left in this piece. A wide text of 10 characters with 12
            // bytes left takes 6 here and 4 from the next piece, which may store them narrow. One
            // odd byte left of a wide text gives 0 and is refused; without that check the loop
            // would not move on.
            const qsizetype available = (piece.size() - m_at) / (wide ? 2 : 1);
            if (available == 0)
                refuseDamaged(QStringLiteral("Shared text %1 of the workbook is split inside a character.").arg(index));
            const qsizetype take = std::min(available, count - text.size());
            text += Body(piece, Sst).chars(m_at, take, wide);
            m_at += take * (wide ? 2 : 1);
        }
        // Skipped byte by byte because this data may run over into further pieces, where no new
        // flags byte is given. A size larger than the remaining bytes ends in the refusal inside
        // byte.
        for (; skip > 0; --skip)
            byte(index);
        return text;
    }

    std::vector<QByteArrayView> m_pieces;
    qsizetype m_total = 0;
    size_t m_piece = 0;
    qsizetype m_at = 0;
};

// One BoundSheet record: offset is the sheet's first byte counted from the start of the workbook
// stream, and kind 0 is a worksheet; BiffReader::read passes over the other kinds.
struct SheetEntry {
    QString name;
    qsizetype offset = 0;
    int kind = 0;
};

// Unpacks a number stored in four bytes. Bit 1 marks a signed integer in the upper 30 bits;
// otherwise those bits are the top of a double whose other bits are 0. Bit 0 asks for a division
// by 100. So 0xC0E7 has both bits set, holds 49383 >> 2 = 12345 and gives 123.45, while 0x3FF00000
// gives 1.0.
double rkNumber(uint32_t rk) {
    double value = 0;
    if (rk & 0x02) {
        value = double(int32_t(rk) >> 2);
    } else {
        const uint64_t bits = uint64_t(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&value, &bits, sizeof value);
    }
    return rk & 0x01 ? value / 100 : value;
}

// The result is stored as the cell's text; a code not listed reads as #N/A.
QString errorText(uint8_t code) {
    switch (code) {
    case 0x00: return QStringLiteral("#NULL!");
    case 0x07: return QStringLiteral("#DIV/0!");
    case 0x0F: return QStringLiteral("#VALUE!");
    case 0x17: return QStringLiteral("#REF!");
    case 0x1D: return QStringLiteral("#NAME?");
    case 0x24: return QStringLiteral("#NUM!");
    case 0x2A: return QStringLiteral("#N/A");
    default: return QStringLiteral("#N/A");
    }
}

// Reads one workbook stream, once per object: readGlobals appends to the font, style and sheet
// tables, so a second read would add everything again. The stream is held by reference and must
// stay alive until read returns.
class BiffReader {
public:
    explicit BiffReader(const QByteArray &stream) : m_stream(stream) {}
    Workbook read(const QStringList &wanted);

private:
    void readGlobals();
    // Reads the sheet's records from its beginning record at offset; the offset past its end.
    qsizetype readSheet(Worksheet &sheet, qsizetype offset);
    WorkbookCell styled(int xf) const;
    QString where(const Worksheet &sheet, int row, int column) const {
        return QStringLiteral("Sheet \"%1\", cell %2%3").arg(sheet.name(), Worksheet::columnName(column)).arg(row);
    }

    const QByteArray &m_stream;
    QHash<int, QString> m_formats;
    // Bold, then the size in points, in file order, since styles refer to fonts by position.
    std::vector<std::pair<bool, double>> m_fonts;
    std::vector<WorkbookCell> m_xfs;  // each style as the blank cell it gives: format, font, wrap
    std::vector<QString> m_texts;
    std::vector<SheetEntry> m_sheets;
    bool m_1904 = false;
    // Runs on across all sheets of the workbook, so storeCounted gets the total and not the count
    // of one sheet.
    qsizetype m_cells = 0;
};

// Fills the tables that readSheet looks things up in. The version is settled before any other
// record is read, because older versions lay out their records differently. Formats and fonts are
// looked up the moment a style record arrives, so they have to stand before it in the stream.
void BiffReader::readGlobals() {
    Records records(m_stream, 0);
    const Record first = records.next(QStringLiteral("its first record"));
    const Body bof(first.body, first.type);
    // These are the beginning-of-file types of BIFF2, BIFF3 and BIFF4; later versions share one
    // type and differ in the version field checked below.
    if (first.type == 0x0009 || first.type == 0x0209 || first.type == 0x0409)
        refuseOldFormat(QStringLiteral("Excel 2.0 to 4.0"));
    if (first.type != Bof)
        refuseDamaged(QStringLiteral("The workbook stream does not start with a beginning-of-file record."));
    const uint16_t version = bof.u16(0);
    if (version == 0x0500)
        refuseOldFormat(QStringLiteral("Excel 5.0/95"));
    if (version != 0x0600)
        refuseDamaged(QStringLiteral("The workbook stream gives the version 0x%1, not 0x0600.").arg(version, 4, 16, QLatin1Char('0')));
    SharedTexts shared;
    bool sawShared = false;
    for (;;) {
        if (records.atEnd())
            refuseCutShort(QStringLiteral("The workbook stream ends before the end of its global records."));
        const Record record = records.next(QStringLiteral("the global records"));
        const Body body(record.body, record.type);
        switch (record.type) {
        case EndOfFile:
            // The shared texts are decoded only now, once all their pieces have been gathered.
            if (sawShared)
                m_texts = shared.read();
            return;
        // The contents of records after this one are encrypted, so reading stops here. The call
        // does not return, hence no break.
        case FilePass: refuseProtected();
        case DateMode: m_1904 = body.u16(0) == 1; break;
        // A weight of 700 or more is bold, and heights are stored in twentieths of a point: 220 is
        // 11 points.
        case Font: m_fonts.emplace_back(body.u16(6) >= 700, body.u16(0) / 20.0); break;
        case Format: m_formats.insert(body.u16(0), body.string(2, 2)); break;
        case Xf: {
            WorkbookCell style;
            const int font = body.u16(0);
            const int format = body.u16(2);
            // A format defined in the file wins over the built-in one with the same number.
            // General becomes an empty format, which lets put recognise a cell without formatting.
            style.format = m_formats.contains(format) ? m_formats.value(format) : NumberFormatText::builtInFormat(format);
            if (style.format.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0)
                style.format.clear();
            // Font 4 is never written: the fonts after it count from 5.
            const int index = font >= 4 ? font - 1 : font;
            // Font 6 in the file is thus entry 5 here. Entry 0 is the workbook's default font:
            // cells using it, or a font that was not stored, keep the plain bold and size values
            // of a new WorkbookCell.
            if (index > 0 && size_t(index) < m_fonts.size()) {
                style.bold = m_fonts[size_t(index)].first;
                style.fontSize = m_fonts[size_t(index)].second;
            }
            style.wrap = body.u8(6) & 0x08;
            m_xfs.push_back(style);
            break;
        }
        case BoundSheet: m_sheets.push_back({body.string(6, 1), qsizetype(body.u32(0)), body.u8(5)}); break;
        case Sst:
            sawShared = true;
            shared.addPiece(record.body);
            // Only continuations that directly follow the shared texts belong to them; a Continue
            // record met elsewhere falls to the default case and is skipped.
            while (records.peek() == Continue)
                shared.addPiece(records.next(QStringLiteral("the table of shared texts")).body);
            break;
        default: break;
        }
    }
}

// A style number outside the table gives an unformatted cell and does not refuse the workbook.
WorkbookCell BiffReader::styled(int xf) const {
    return xf >= 0 && size_t(xf) < m_xfs.size() ? m_xfs[size_t(xf)] : WorkbookCell();
}

qsizetype BiffReader::readSheet(Worksheet &sheet, qsizetype offset) {
    if (offset < 0 || offset + 4 > m_stream.size())
        refuse(QStringLiteral("The workbook cannot be imported: the sheet \"%1\" is missing.").arg(sheet.name()),
               QStringLiteral("The sheet \"%1\" starts at byte %2, past the end of the workbook stream (%3 bytes).")
                   .arg(sheet.name())
                   .arg(offset)
                   .arg(m_stream.size()));
    Records records(m_stream, offset);
    const QString inside = QStringLiteral("the sheet \"%1\"").arg(sheet.name());
    const Record first = records.next(inside);
    // The second field of the beginning record tells what kind of part starts here, and 0x0010 is
    // a worksheet. This catches a stored position that points at something else.
    if (first.type != Bof || Body(first.body, first.type).u16(2) != 0x0010)
        refuse(QStringLiteral("The workbook cannot be imported: the sheet \"%1\" is missing.").arg(sheet.name()),
               QStringLiteral("No worksheet starts at byte %1, where the workbook places the sheet \"%2\".").arg(offset).arg(sheet.name()));
    // The one way by which cells enter the sheet. Row and column count from 1, and the order of
    // the steps matters: the style is applied first because the format decides whether a number is
    // a date and whether an empty cell is worth keeping.
    const auto put = [&](int row, int column, int xf, WorkbookCell cell) {
        if (column < 1 || column > kMaxColumns)
            refuse(QStringLiteral("Sheet \"%1\" has a cell in column %2, outside the 256 columns of an .xls sheet.").arg(sheet.name()).arg(column));
        const WorkbookCell style = styled(xf);
        cell.format = style.format;
        cell.bold = style.bold;
        cell.wrap = style.wrap;
        cell.fontSize = style.fontSize;
        // The file stores dates as plain numbers, so only the format tells them apart. In a
        // workbook with the 1904 date system day 0 becomes 1462, which makes all dates count from
        // 1899-12-30.
        if (cell.kind == WorkbookCell::Number && WorkbookDates::isDateFormat(cell.format)) {
            cell.kind = WorkbookCell::Date;
            if (m_1904)
                cell.number += kDays1904;
        }
        if (cell.kind == WorkbookCell::Text && cell.text.isEmpty())
            cell.kind = WorkbookCell::Empty;
        // An empty cell is kept only for its format, bold or wrap; a font size alone does not keep
        // it. One dropped here does not add to m_cells.
        if (cell.kind == WorkbookCell::Empty && cell.format.isEmpty() && !cell.bold && !cell.wrap)
            return;
        WorkbookRefusal::storeCounted(sheet, row, column, std::move(cell), m_cells);
    };
    // The eight stored bytes can spell infinity or a not-a-number value, which later arithmetic
    // could not handle; row and column serve only to name the cell.
    const auto number = [&](int row, int column, double value) {
        if (!std::isfinite(value))
            refuse(where(sheet, row, column) + QStringLiteral(" is stored as a number but holds none."));
        WorkbookCell cell;
        cell.kind = WorkbookCell::Number;
        cell.number = value;
        return cell;
    };
    const auto text = [](const QString &value) {
        WorkbookCell cell;
        cell.kind = WorkbookCell::Text;
        cell.text = value;
        return cell;
    };
    for (;;) {
        if (records.atEnd())
            refuseCutShort(QStringLiteral("The workbook stream ends inside %1.").arg(inside));
        const Record record = records.next(inside);
        const Body body(record.body, record.type);
        switch (record.type) {
        // The end is the first byte after this record, its four header bytes included: an empty
        // end record at byte 1000 gives 1004. BiffReader::read uses it to detect sheets that
        // overlap.
        case EndOfFile: return record.offset + 4 + record.body.size();
        case Formula:
            refuse(where(sheet, body.u16(0) + 1, body.u16(2) + 1) + QStringLiteral(" holds a formula; formulas are not imported."));
        // These records start with a cell range: first row, last row, then the first column as a
        // single byte at 4, unlike the two-byte column at 2 of a cell record.
        case SharedFormula:
        case Array:
        case Table:
            refuse(where(sheet, body.u16(0) + 1, body.u8(4) + 1) + QStringLiteral(" holds a formula; formulas are not imported."));
        // Cell records begin with row, column and style number, two bytes each, and the value
        // follows at 6. Rows and columns count from 0 in the file and from 1 in the Worksheet.
        case Number: put(body.u16(0) + 1, body.u16(2) + 1, body.u16(4), number(body.u16(0) + 1, body.u16(2) + 1, body.f64(6))); break;
        case Rk: put(body.u16(0) + 1, body.u16(2) + 1, body.u16(4), number(body.u16(0) + 1, body.u16(2) + 1, rkNumber(body.u32(6)))); break;
        case MulRk: {
            const int row = body.u16(0) + 1;
            const int firstColumn = body.u16(2) + 1;
            // Four bytes of row and first column stand before the cells and two bytes of last
            // column behind them; each cell takes a two-byte style and a four-byte number. A body
            // of 24 bytes therefore holds (24 - 6) / 6 = 3 cells.
            const qsizetype count = (body.size() - 6) / 6;
            for (qsizetype i = 0; i < count; ++i)
                put(row, firstColumn + int(i), body.u16(4 + 6 * i), number(row, firstColumn + int(i), rkNumber(body.u32(6 + 6 * i))));
            break;
        }
        case LabelSst: {
            const int row = body.u16(0) + 1;
            const int column = body.u16(2) + 1;
            const uint32_t index = body.u32(6);
            if (index >= m_texts.size())
                refuse(where(sheet, row, column) + QStringLiteral(" refers to a shared text that the workbook does not hold."));
            put(row, column, body.u16(4), text(m_texts[index]));
            break;
        }
        case Label:
        case RString: {
            const int row = body.u16(0) + 1;
            const int column = body.u16(2) + 1;
            // Checked before the text is read, so that the message can name the cell.
            if (body.u16(6) > Worksheet::kMaxTextLength)
                refuse(where(sheet, row, column) + QStringLiteral(" holds more than 32,767 characters."));
            put(row, column, body.u16(4), text(body.string(6, 2)));
            break;
        }
        case BoolErr: {
            const int row = body.u16(0) + 1;
            const int column = body.u16(2) + 1;
            // Byte 7 tells an error code from a truth value in byte 6. Errors are stored as their
            // text and truth values as the numbers 0 and 1.
            if (body.u8(7) != 0) {
                put(row, column, body.u16(4), text(errorText(body.u8(6))));
            } else {
                if (body.u8(6) > 1)
                    refuse(where(sheet, row, column) + QStringLiteral(" is stored as a truth value but holds %1.").arg(body.u8(6)));
                put(row, column, body.u16(4), number(row, column, body.u8(6)));
            }
            break;
        }
        // Blank cells carry only a style; put drops those whose style adds nothing.
        case Blank: put(body.u16(0) + 1, body.u16(2) + 1, body.u16(4), WorkbookCell()); break;
        case MulBlank: {
            const int row = body.u16(0) + 1;
            const int firstColumn = body.u16(2) + 1;
            // As in MulRk, but each cell is only a two-byte style: 12 bytes hold 3 cells.
            const qsizetype count = (body.size() - 6) / 2;
            for (qsizetype i = 0; i < count; ++i)
                put(row, firstColumn + int(i), body.u16(4 + 2 * i), WorkbookCell());
            break;
        }
        case MergedCells: {
            const int count = body.u16(0);
            for (int i = 0; i < count; ++i) {
                const qsizetype at = 2 + 8 * qsizetype(i);
                // The file gives first row, last row, first column, last column, while the range
                // is built as first row, first column, last row, last column. Stored 0, 1, 0, 2
                // becomes {1, 1, 2, 3}. A count larger than the record holds is refused by the
                // bounds check of Body.
                sheet.addMergedRange({body.u16(at) + 1, body.u16(at + 4) + 1, body.u16(at + 2) + 1, body.u16(at + 6) + 1});
            }
            break;
        }
        // Records that carry no cell data used here are passed over; their length alone leads to
        // the next one.
        default: break;
        }
    }
}

// An empty wanted list asks for all worksheets. Names are compared without regard to case, and a
// wanted name the workbook does not list is not reported here.
Workbook BiffReader::read(const QStringList &wanted) {
    readGlobals();
    Workbook book;
    // Each sheet is read once. A name listed again is the same sheet to whoever asks for it by
    // name: the first entry is read and the others only counted. The sheets read hold bytes of
    // their own: one that starts or runs inside another (by its first byte -> its end and name)
    // makes the file damaged.
    QSet<QString> read;  // the case-folded names read
    std::map<qsizetype, std::pair<qsizetype, QString>> spans;
    const auto refuseShared = [&](const QString &name, qsizetype start, qsizetype end, const QString &other) {
        refuse(QStringLiteral("The workbook cannot be imported: the file is damaged. Its sheets \"%1\" and \"%2\" are "
                              "stored on the same bytes.")
                   .arg(name, other),
               QStringLiteral("The sheet \"%1\" takes bytes %2 to %3 of the workbook stream.").arg(name).arg(start).arg(end - 1));
    };
    for (const SheetEntry &entry : m_sheets) {
        if (entry.kind != 0 || (!wanted.isEmpty() && !wanted.contains(entry.name, Qt::CaseInsensitive)))
            continue;
        const QString key = entry.name.toCaseFolded();
        if (read.contains(key)) {
            book.countRepeatedSheet(entry.name);
            continue;
        }
        // Finds the neighbours by starting byte: next starts after this sheet, and the one before
        // it starts at or before it. With a sheet on bytes 1000 to 1499, an entry at 1200 is
        // refused before its records are read, while one at 1500 is accepted because the stored
        // end is exclusive.
        auto next = spans.upper_bound(entry.offset);
        if (next != spans.begin()) {
            const auto &[start, span] = *std::prev(next);
            if (entry.offset < span.first)
                refuseShared(span.second, start, span.first, entry.name);
        }
        Worksheet &sheet = book.addSheet(entry.name);
        const qsizetype end = readSheet(sheet, entry.offset);
        // The other half of the check needs the end, which is known only after reading: a sheet
        // from 500 that ends at 1100 runs into one starting at 1000. The iterator is still valid,
        // as spans has not changed since the lookup.
        if (next != spans.end() && next->first < end)
            refuseShared(entry.name, entry.offset, end, next->second.second);
        read.insert(key);
        spans.emplace(entry.offset, std::pair(end, entry.name));
    }
    return book;
}

// The bytes start with a beginning-of-file record of any BIFF version (2.0 to 8), its length as
// those records have it: the record stream of an older worksheet, saved without a container.
bool startsWithBof(const QByteArray &head) {
    // Four bytes are enough: 09 08 10 00 is type 0x0809 with length 16. The length range keeps
    // other data that happens to begin with one of these types from matching so easily.
    if (head.size() < 4)
        return false;
    const uint16_t type = uint16_t(uint8_t(head[0]) | uint8_t(head[1]) << 8);
    const uint16_t length = uint16_t(uint8_t(head[2]) | uint8_t(head[3]) << 8);
    return (type == 0x0009 || type == 0x0209 || type == 0x0409 || type == Bof) && length >= 4 && length <= 20;
}

}  // namespace

namespace XlsReader {

// Looks at the first bytes only. Other programs use the same container, so a true result does not
// promise a workbook; readData finds that out from the stream names.
bool looksLikeXls(const QByteArray &head) { return CompoundDocument::isCompoundDocument(head) || startsWithBof(head); }

// A bare record stream goes to the same BiffReader, whose readGlobals names the old format in its
// refusal. Data with neither beginning is handed to CompoundDocument, whose errors are turned into
// refusals below.
Workbook readData(const QByteArray &data, const QStringList &sheetNames) {
    // A worksheet of Excel 2.0 to 4.0 is its record stream alone, with no container around it.
    if (!CompoundDocument::isCompoundDocument(data.left(8)) && startsWithBof(data))
        return BiffReader(data).read(sheetNames);
    QByteArray stream;
    try {
        const CompoundDocument document(data);
        // An .xlsx saved with a password is an encrypted package inside a compound container, so
        // it can arrive here. It is tested first, since otherwise the user would be told that the
        // workbook stream is missing.
        if (document.hasStream(QStringLiteral("EncryptedPackage")))
            refuseProtected();
        if (!document.hasStream(QStringLiteral("Workbook"))) {
            // Excel 5.0/95 names its stream Book, and later versions name it Workbook. A file with
            // both is read from Workbook.
            if (document.hasStream(QStringLiteral("Book")))
                refuseOldFormat(QStringLiteral("Excel 5.0/95"));
            refuse(QStringLiteral("The workbook cannot be imported: its workbook stream is missing."),
                   QStringLiteral("The file holds the streams: %1.").arg(document.streamNames().join(QStringLiteral(", "))));
        }
        stream = document.stream(QStringLiteral("Workbook"));
    } catch (const CompoundDocument::Error &error) {
        if (error.cutShort())
            refuseCutShort(QString::fromUtf8(error.what()));
        refuseDamaged(QString::fromUtf8(error.what()));
    }
    // The reader refers to stream without owning it, which is why stream is declared outside the
    // try block.
    BiffReader reader(stream);
    return reader.read(sheetNames);
}

Workbook read(const QString &path, const QStringList &sheetNames) {
    QFile file(path);
    QString problem;
    if (!openRegularFile(file, &problem))
        refuse(QStringLiteral("The workbook \"%1\" cannot be opened: %2").arg(path, problem));
    if (file.size() > kMaxFileBytes)
        refuse(QStringLiteral("The workbook \"%1\" is larger than this program reads (256 MB).").arg(path));
    const QByteArray data = file.readAll();
    // readAll reports no failure through its result, which may simply be short or empty, so the
    // file's error state is checked before the data is used.
    if (file.error() != QFileDevice::NoError)
        refuse(QStringLiteral("The workbook \"%1\" cannot be read: %2").arg(path, file.errorString()));
    return readData(data, sheetNames);
}

}  // namespace XlsReader
