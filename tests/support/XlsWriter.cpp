/*
 * Builds a workbook as bytes in memory, bottom up: small helpers append little-endian fields to a
 * byte array, and each finished body is wrapped with its type and length. The global records come
 * first and hold the absolute offset of each sheet's records, so their total size is worked out
 * before the sheets are laid down. The finished stream then goes into a compound document under
 * the name "Workbook".
 */
#include "XlsWriter.h"

#include "CompoundWriter.h"

#include <QDateTime>
#include <QtEndian>

#include <cstring>
#include <vector>

namespace kvt::test {

namespace {

constexpr quint16 kBof = 0x0809;
constexpr quint16 kEof = 0x000A;
constexpr quint16 kBoundSheet = 0x0085;
constexpr quint16 kXf = 0x00E0;
constexpr quint16 kRow = 0x0208;
constexpr quint16 kNumber = 0x0203;
constexpr quint16 kLabel = 0x0204;
// Cells name a style by its position among the style records, so this has to match the order in
// which xlsWorkbookStream writes them.
constexpr quint16 kDateXf = 1;       // the second style: built-in format 22, a date and time
constexpr quint16 kDateFormat = 22;

void put16(QByteArray &out, quint16 value) {
    out += char(value & 0xFF);
    out += char(value >> 8);
}

void put32(QByteArray &out, quint32 value) {
    put16(out, quint16(value & 0xFFFF));
    put16(out, quint16(value >> 16));
}

// The length field has 16 bits and nothing is split here, so a body must stay under 65536 bytes.
void record(QByteArray &out, quint16 type, const QByteArray &body) {
    put16(out, type);
    put16(out, quint16(body.size()));
    out += body;
}

QByteArray bof(quint16 kind) {
    QByteArray body;
    put16(body, 0x0600);
    put16(body, kind);
    put16(body, 0);
    put16(body, 1997);
    put32(body, 0);
    put32(body, 6);
    return body;
}

QByteArray style(quint16 format) {
    QByteArray body;
    put16(body, 0);  // font
    put16(body, format);
    body += QByteArray(16, '\0');
    return body;
}

// A text as the records hold it: its length (one or two bytes), flags 1 (two bytes a character).
QByteArray text(const QString &value, int lengthBytes) {
    // The length counts UTF-16 units, so a character outside the basic plane counts as two. With a
    // one-byte length the text can have at most 255 units.
    QByteArray out;
    if (lengthBytes == 1)
        out += char(value.size());
    else
        put16(out, quint16(value.size()));
    out += char(1);
    for (QChar c : value)
        put16(out, c.unicode());
    return out;
}

QByteArray cell(int row, int column, quint16 xf) {
    QByteArray body;
    put16(body, quint16(row));
    put16(body, quint16(column));
    put16(body, xf);
    return body;
}

QByteArray number(double value) {
    QByteArray bytes(8, '\0');
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    qToLittleEndian(bits, bytes.data());
    return bytes;
}

QByteArray sheetRecords(const XlsSheet &sheet) {
    QByteArray out;
    record(out, kBof, bof(0x0010));
    for (int i = 0; i < sheet.fillerRecords; ++i) {
        QByteArray row;
        // Row numbers start again at 0 after 65535, so more fillers than that repeat rows.
        put16(row, quint16(i & 0xFFFF));
        row += QByteArray(14, '\0');
        record(out, kRow, row);
    }
    for (std::size_t r = 0; r < sheet.rows.size(); ++r) {
        for (int c = 0; c < sheet.rows[r].size(); ++c) {
            const QString &value = sheet.rows[r][c];
            if (value.isEmpty())
                continue;
            bool whole = false;
            // Only what fits an int becomes a number: "007" is stored as 7, while "1.5" and
            // "3000000000" stay text.
            const int integer = value.toInt(&whole);
            if (value.startsWith(QLatin1String("@date:"))) {
                const QDateTime when = QDateTime::fromString(value.mid(6), Qt::ISODate);
                // Days since 1899-12-30 with the time as a fraction of a day: 1900-03-01T12:00
                // gives 61.5.
                const double days = double(QDate(1899, 12, 30).daysTo(when.date())) +
                                    double(when.time().msecsSinceStartOfDay()) / 86400000.0;
                record(out, kNumber, cell(int(r), c, kDateXf) + number(days));
            } else if (whole) {
                record(out, kNumber, cell(int(r), c, 0) + number(integer));
            } else {
                record(out, kLabel, cell(int(r), c, 0) + text(value, 2));
            }
        }
    }
    record(out, kEof, {});
    return out;
}

}  // namespace

QByteArray xlsWorkbookStream(const std::vector<XlsSheet> &sheets) {
    // The global records: beginning, two styles, the sheet entries, end; then the sheets.
    QByteArray head;
    record(head, kBof, bof(0x0005));
    record(head, kXf, style(0));
    record(head, kXf, style(kDateFormat));
    qsizetype entryBytes = 0;
    for (const XlsSheet &sheet : sheets)
        entryBytes += qsizetype(sheet.entries) * (4 + 8 + 2 * sheet.name.size());
    // The first sheet starts after the head, the entries and the 4-byte end record. One sheet
    // "Task" listed twice: 68 + 2 * (4 + 8 + 8) + 4 = 112. A change to the entry's layout must be
    // made in this sum too, or the offsets miss the sheets.
    qsizetype at = head.size() + entryBytes + 4;
    QByteArray entries, bodies;
    std::vector<qsizetype> places;
    for (const XlsSheet &sheet : sheets) {
        // Only a sheet already placed can be shared; any other index gives the sheet a place of
        // its own.
        places.push_back(sheet.placeOf >= 0 && std::size_t(sheet.placeOf) < places.size() ? places[std::size_t(sheet.placeOf)] : at);
        QByteArray entry;
        put32(entry, quint32(places.back()));
        entry += char(0);  // visible
        entry += char(0);  // a worksheet
        entry += text(sheet.name, 1);
        for (int i = 0; i < sheet.entries; ++i)
            record(entries, kBoundSheet, entry);
        // A shared place always lies before the running offset, as even an empty sheet writes its
        // begin and end records. Such a sheet's own rows and fillers are not written.
        if (places.back() != at)
            continue;
        const QByteArray body = sheetRecords(sheet);
        bodies += body;
        at += body.size();
    }
    QByteArray stream = head + entries;
    record(stream, kEof, {});
    return stream + bodies;
}

QByteArray xlsWorkbook(const std::vector<XlsSheet> &sheets) {
    CompoundWriter writer;
    writer.addStream(QStringLiteral("Workbook"), xlsWorkbookStream(sheets));
    return writer.write();
}

}  // namespace kvt::test
