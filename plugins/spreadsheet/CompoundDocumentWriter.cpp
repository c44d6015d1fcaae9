/*
 * Builds a complete compound document in one buffer around a single stream. It first settles how
 * many sectors each part needs, which fixes every sector number, then fills header, extension
 * sectors, allocation table, directory and stream at their computed offsets. The buffer starts
 * zeroed and has its final size, so the helpers write in place and fields that are zero need no
 * write. A change to the sector order must be carried through the header fields, the links and the
 * directory entry together.
 */
#include "plugins/spreadsheet/CompoundDocumentWriter.h"
#include "plugins/spreadsheet/CompoundLayout.h"

#include <QtEndian>

#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace {

// The exponent itself goes into the header; the sector size of 512 and the 128 four-byte links per
// sector follow from it.
constexpr int kSectorShift = 9;
constexpr qint64 kSectorSize = 1 << kSectorShift;
constexpr qint64 kLinksPerSector = kSectorSize / 4;
using compound::kEndOfChain;
using compound::kEntryBytes;
using compound::kFree;
using compound::kHeaderTableSlots;
using compound::kNoEntry;
// These two mark sectors taken by the table itself and by its extension. Such sectors belong to no
// chain, so they carry a marker instead of a link.
constexpr uint32_t kTableSector = 0xFFFFFFFD;
constexpr uint32_t kExtensionSector = 0xFFFFFFFC;

// Rounds up for a non-negative a and a positive b: 4097 bytes need (4097 + 511) / 512 = 9 sectors.
qint64 ceilDiv(qint64 a, qint64 b) { return (a + b - 1) / b; }

// Neither helper checks bounds; the caller must pass an offset whose two or four bytes lie inside
// the buffer.
void put16(QByteArray &bytes, qint64 at, uint16_t value) { qToLittleEndian<quint16>(value, bytes.data() + at); }
void put32(QByteArray &bytes, qint64 at, uint32_t value) { qToLittleEndian<quint32>(value, bytes.data() + at); }
qint64 offsetOf(qint64 sector) { return (sector + 1) * kSectorSize; }

// One directory entry at its offset: name, type (5 root, 2 stream), the child, start and size.
void putEntry(QByteArray &bytes, qint64 at, const QString &name, int type, uint32_t child, uint32_t start, uint32_t size) {
    for (qsizetype i = 0; i < name.size(); ++i)
        put16(bytes, at + 2 * i, name[i].unicode());
    // The length is in bytes and counts the terminating zero, which the zeroed buffer already
    // supplies: "Workbook" gives 18. With the limit of 31 characters it reaches 64 at most, the
    // full name field.
    put16(bytes, at + 64, uint16_t((name.size() + 1) * 2));
    bytes[at + 66] = char(type);
    bytes[at + 67] = 1;  // black: a tree of one node
    put32(bytes, at + 68, kNoEntry);
    put32(bytes, at + 72, kNoEntry);
    put32(bytes, at + 76, child);
    put32(bytes, at + 116, start);
    put32(bytes, at + 120, size);
}

}  // namespace

namespace CompoundDocumentWriter {

QByteArray singleStream(const QString &name, const QByteArray &data) {
    if (data.size() < kMiniStreamCutoff)
        throw std::invalid_argument("A stream of a compound document written here holds at least 4,096 bytes.");
    if (name.isEmpty() || name.size() > 31)
        throw std::invalid_argument("A stream name of a compound document holds 1 to 31 characters.");
    // The directory entry stores the size in 32 bits, so a larger one would be truncated by the
    // cast.
    if (quint64(data.size()) > 0xFFFFFFFFull - kSectorSize)
        throw std::invalid_argument("A stream of a version 3 compound document holds less than 4 GB.");

    // Sectors in file order: the allocation table, its extension sectors, the directory, the stream.
    const qint64 streamSectors = ceilDiv(data.size(), kSectorSize);
    // The 1 is the directory sector.
    const qint64 fixedSectors = 1 + streamSectors;
    qint64 tableSectors = 1;
    qint64 extensionSectors = 0;
    // The table must also cover its own sectors, so its size depends on itself and is repeated
    // until it settles. With 127 stream sectors, one table sector makes 129 in total, which needs
    // two; with two the total is 130, which two still cover. Extension sectors come in only past
    // 109 table sectors.
    for (;;) {
        const qint64 total = fixedSectors + tableSectors + extensionSectors;
        const qint64 neededTables = ceilDiv(total, kLinksPerSector);
        const qint64 neededExtensions =
            neededTables > kHeaderTableSlots ? ceilDiv(neededTables - kHeaderTableSlots, kLinksPerSector - 1) : 0;
        if (neededTables == tableSectors && neededExtensions == extensionSectors)
            break;
        tableSectors = neededTables;
        extensionSectors = neededExtensions;
    }
    const qint64 firstExtension = tableSectors;
    const qint64 directory = firstExtension + extensionSectors;
    const qint64 firstData = directory + 1;
    const qint64 totalSectors = firstData + streamSectors;

    // The offset of the sector after the last one is the file's length, header included.
    QByteArray bytes(qsizetype(offsetOf(totalSectors)), '\0');

    // Header.
    static const unsigned char signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    std::memcpy(bytes.data(), signature, 8);
    put16(bytes, 0x18, 0x003E);  // minor version
    put16(bytes, 0x1A, 0x0003);  // major version: 512-byte sectors
    put16(bytes, 0x1C, 0xFFFE);  // byte order: little-endian
    put16(bytes, 0x1E, kSectorShift);
    put16(bytes, 0x20, 6);  // 64-byte mini sectors
    put32(bytes, 0x2C, uint32_t(tableSectors));
    put32(bytes, 0x30, uint32_t(directory));
    put32(bytes, 0x38, uint32_t(kMiniStreamCutoff));
    // Tells a reader that there are no small streams; CompoundDocument then skips that part.
    put32(bytes, 0x3C, kEndOfChain);  // no mini stream table
    put32(bytes, 0x40, 0);
    put32(bytes, 0x44, extensionSectors > 0 ? uint32_t(firstExtension) : kEndOfChain);
    put32(bytes, 0x48, uint32_t(extensionSectors));
    // The table occupies the first sectors of the file, so slot i simply holds i.
    for (int i = 0; i < kHeaderTableSlots; ++i)
        put32(bytes, 0x4C + 4 * i, i < tableSectors ? uint32_t(i) : kFree);

    // The list of table sectors past the header's slots: each extension sector holds 127 and the
    // number of the next extension sector.
    qint64 listed = kHeaderTableSlots;
    for (qint64 e = 0; e < extensionSectors; ++e) {
        const qint64 at = offsetOf(firstExtension + e);
        for (qint64 i = 0; i < kLinksPerSector - 1; ++i, ++listed)
            put32(bytes, at + 4 * i, listed < tableSectors ? uint32_t(listed) : kFree);
        put32(bytes, at + 4 * (kLinksPerSector - 1), e + 1 < extensionSectors ? uint32_t(firstExtension + e + 1) : kEndOfChain);
    }

    // The allocation table: table sectors 0.., then the one directory sector and the stream's chain.
    const auto link = [&](qint64 sector, uint32_t value) {
        put32(bytes, offsetOf(sector / kLinksPerSector) + 4 * (sector % kLinksPerSector), value);
    };
    // Must run before the real links are set. The table usually has more slots than the file has
    // sectors, and a slot left at zero would read as a link to sector 0.
    for (qint64 s = 0; s < tableSectors * kLinksPerSector; ++s)
        link(s, kFree);
    for (qint64 s = 0; s < tableSectors; ++s)
        link(s, kTableSector);
    for (qint64 s = firstExtension; s < directory; ++s)
        link(s, kExtensionSector);
    link(directory, kEndOfChain);
    // The stream's sectors are consecutive, so each links to its successor and the last ends the
    // chain.
    for (qint64 s = firstData; s < totalSectors; ++s)
        link(s, s + 1 < totalSectors ? uint32_t(s + 1) : kEndOfChain);

    // The directory: the root, the stream, two unused entries.
    const qint64 entries = offsetOf(directory);
    // Child 1 is the index of the stream's entry written next. The root has no mini stream, hence
    // the end marker and size 0.
    putEntry(bytes, entries, QStringLiteral("Root Entry"), 5, 1, kEndOfChain, 0);
    putEntry(bytes, entries + kEntryBytes, name, 2, kNoEntry, uint32_t(firstData), uint32_t(data.size()));
    // The type of these entries stays 0, but their links need the marker, since zero would point
    // to the root entry.
    for (int unused = 2; unused < kSectorSize / kEntryBytes; ++unused) {
        const qint64 at = entries + unused * kEntryBytes;
        put32(bytes, at + 68, kNoEntry);
        put32(bytes, at + 72, kNoEntry);
        put32(bytes, at + 76, kNoEntry);
    }

    // The rest of the last sector stays zero: 5000 bytes fill 5120, and the size in the directory
    // tells a reader where to stop.
    std::memcpy(bytes.data() + offsetOf(firstData), data.constData(), size_t(data.size()));
    return bytes;
}

}  // namespace CompoundDocumentWriter
