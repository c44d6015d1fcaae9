/*
 * Opens a compound document held in memory and hands out the streams directly below its root. The
 * constructor does the parsing in a fixed order: header, allocation table, directory, root's
 * children, then the small-stream area, and each step relies on members filled by the one before.
 * Afterwards lookups go through the list of root children, and a stream's size against the cutoff
 * decides which table its chain is followed in. Reads from the file pass through bounds checks
 * that throw Error, so a constructed object has its tables complete. The file's bytes are
 * referenced, not copied, and larger streams are still read from them later.
 */
#include "plugins/spreadsheet/CompoundDocument.h"
#include "plugins/spreadsheet/CompoundLayout.h"

#include <algorithm>
#include <cstring>

namespace {

using compound::kEndOfChain;
using compound::kEntryBytes;
using compound::kFree;
using compound::kHeaderTableSlots;
using compound::kNoEntry;
// Must agree with the header check in the constructor, which accepts only 2^6 as the small sector
// size.
constexpr int kMiniSectorSize = 64;
const char kSignature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";

}  // namespace

// The length test comes first, so a head shorter than eight bytes gives false instead of being
// read past its end.
bool CompoundDocument::isCompoundDocument(const QByteArray &head) {
    return head.size() >= 8 && std::memcmp(head.constData(), kSignature, 8) == 0;
}

// Declared noreturn, which is why callers need no return after it and readChain can end with it.
void CompoundDocument::fail(bool cutShort, const QString &reason) const { throw Error(cutShort, reason); }

// Assembles four little-endian bytes, so the result does not depend on the host's byte order: 06
// 01 00 00 gives 0x106, or 262.
uint32_t CompoundDocument::word(qsizetype offset) const {
    if (offset < 0 || offset + 4 > m_data.size())
        fail(true, QStringLiteral("The file ends at byte %1, inside its tables.").arg(m_data.size()));
    const auto *p = reinterpret_cast<const unsigned char *>(m_data.constData() + offset);
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Sector numbers start after the header, which takes up one whole sector, hence the + 1: with
// 512-byte sectors, sector 0 starts at 512 and sector 3 at 2048. The product is formed in 64 bits
// so that a large sector number cannot wrap to a small offset.
qsizetype CompoundDocument::sectorOffset(uint32_t sector) const {
    const qint64 offset = (qint64(sector) + 1) * m_sectorSize;
    if (sector >= 0xFFFFFFFA)
        fail(false, QStringLiteral("A chain refers to the reserved sector number %1.").arg(sector));
    if (offset + m_sectorSize > m_data.size())
        fail(true, QStringLiteral("Sector %1 lies beyond the end of the file (%2 bytes).").arg(sector).arg(m_data.size()));
    return qsizetype(offset);
}

// Follows the links from start, where table[n] is the number of the sector after n, until the end
// marker. The caller chooses the table: m_fat for sectors of the file, m_miniFat for small
// sectors. A start equal to the end marker gives an empty list.
std::vector<uint32_t> CompoundDocument::chain(uint32_t start, const std::vector<uint32_t> &table, const char *what) const {
    std::vector<uint32_t> sectors;
    std::vector<bool> seen(table.size(), false);
    for (uint32_t at = start; at != kEndOfChain;) {
        // An ordinary number past the table is reported as a file cut short; a reserved marker
        // such as the free one, met in the middle of a chain, is reported as damage.
        if (at >= table.size())
            fail(at < 0xFFFFFFFA, QStringLiteral("The chain of the %1 leads to sector %2, which the allocation table does not hold.")
                                      .arg(QLatin1String(what))
                                      .arg(at));
        // Without this test a chain that links back to itself would grow the list without end.
        if (seen[at])
            fail(false, QStringLiteral("The chain of the %1 runs in a loop at sector %2.").arg(QLatin1String(what)).arg(at));
        seen[at] = true;
        sectors.push_back(at);
        at = table[at];
    }
    return sectors;
}

QByteArray CompoundDocument::readChain(uint32_t start, uint64_t size, const char *what) const {
    // Tested before the reserve below, so a damaged size cannot ask for more memory than the file
    // itself takes.
    if (size > uint64_t(m_data.size()))
        fail(true, QStringLiteral("The %1 claims %2 bytes, more than the file holds.").arg(QLatin1String(what)).arg(size));
    QByteArray bytes;
    bytes.reserve(qsizetype(size));
    if (size == 0)
        return bytes;
    // The whole chain is walked before the first byte is copied, so a loop is refused even when it
    // lies past the last sector needed.
    for (uint32_t sector : chain(start, m_fat, what)) {
        const qsizetype offset = sectorOffset(sector);
        // The last sector is taken in part: 1000 bytes in 512-byte sectors are read as 512 and
        // then 488. Sectors left over in the chain are ignored.
        const qsizetype take = qsizetype(std::min<uint64_t>(uint64_t(m_sectorSize), size - uint64_t(bytes.size())));
        bytes.append(m_data.constData() + offset, take);
        if (uint64_t(bytes.size()) == size)
            return bytes;
    }
    fail(true, QStringLiteral("The sectors of the %1 hold %2 of its %3 bytes.").arg(QLatin1String(what)).arg(bytes.size()).arg(size));
}

CompoundDocument::CompoundDocument(const QByteArray &data) : m_data(data) {
    // From here on the header fields can be read without leaving the data, as they all lie within
    // the first 512 bytes.
    if (data.size() < 512)
        fail(true, QStringLiteral("The file holds %1 bytes, less than the 512 of a compound document's header.").arg(data.size()));
    if (!isCompoundDocument(data))
        fail(false, QStringLiteral("The file is not a compound document."));
    const auto half = [&](int offset) {
        return uint16_t(uint8_t(data[offset]) | uint8_t(data[offset + 1]) << 8);
    };
    const int shift = half(0x1E);
    // A shift of 9 gives 512-byte sectors and 12 gives 4096. The value must be set before
    // sectorOffset or readChain is called, as both compute with it.
    if ((shift != 9 && shift != 12) || half(0x20) != 6 || half(0x1C) != 0xFFFE)
        fail(false, QStringLiteral("The header gives sector sizes of 2^%1 and 2^%2 bytes, which no compound document uses.")
                        .arg(shift)
                        .arg(half(0x20)));
    m_sectorSize = 1 << shift;
    const qsizetype sectorCount = data.size() / m_sectorSize;  // the header's sector included
    m_cutoff = word(0x38);

    // The sector allocation table: the header's slots, then the chain of extension sectors.
    const uint32_t fatSectors = word(0x2C);
    // Bounds the list below by the size of the file, whatever count the header claims.
    if (fatSectors > uint64_t(sectorCount))
        fail(true, QStringLiteral("The header counts %1 allocation sectors; the file holds %2 sectors.").arg(fatSectors).arg(sectorCount));
    std::vector<uint32_t> fatList;
    for (int i = 0; i < kHeaderTableSlots && fatList.size() < fatSectors; ++i)
        fatList.push_back(word(0x4C + 4 * i));
    uint32_t extension = word(0x44);
    const int perSector = m_sectorSize / 4;
    // An extension sector holds table sector numbers in all its slots but the last, which names
    // the next extension sector: 127 numbers with 512-byte sectors. The hop count ends the walk if
    // those links form a loop.
    for (qsizetype hops = 0; fatList.size() < fatSectors; ++hops) {
        if (extension == kEndOfChain || extension == kFree || hops > sectorCount)
            fail(false, QStringLiteral("The list of allocation sectors ends after %1 of %2.").arg(fatList.size()).arg(fatSectors));
        const qsizetype offset = sectorOffset(extension);
        for (int i = 0; i < perSector - 1 && fatList.size() < fatSectors; ++i)
            fatList.push_back(word(offset + 4 * i));
        extension = word(offset + 4 * (perSector - 1));
    }
    // Table sectors are joined in list order, because the position in m_fat is the sector number.
    // With 128 links per sector, the link of sector 300 is slot 44 of the third table sector.
    m_fat.reserve(fatList.size() * size_t(perSector));
    for (uint32_t sector : fatList) {
        const qsizetype offset = sectorOffset(sector);
        for (int i = 0; i < perSector; ++i)
            m_fat.push_back(word(offset + 4 * i));
    }

    // The directory.
    const QByteArray directory = readChain(word(0x30), uint64_t(chain(word(0x30), m_fat, "directory").size()) * uint64_t(m_sectorSize), "directory");
    for (qsizetype at = 0; at + kEntryBytes <= directory.size(); at += kEntryBytes) {
        const auto *p = reinterpret_cast<const unsigned char *>(directory.constData() + at);
        const auto get = [p](int offset) {
            return uint32_t(p[offset]) | uint32_t(p[offset + 1]) << 8 | uint32_t(p[offset + 2]) << 16 | uint32_t(p[offset + 3]) << 24;
        };
        Entry entry;
        // The stored length is in bytes and is capped at the 64-byte name field, so a damaged
        // length cannot run into the fields after it. Reading also stops at the first zero unit.
        const int nameBytes = std::min(int(p[64] | p[65] << 8), 64);
        QString name;
        for (int i = 0; i + 1 < nameBytes; i += 2) {
            const char16_t unit = char16_t(p[i] | p[i + 1] << 8);
            if (unit == 0)
                break;
            name += QChar(unit);
        }
        entry.name = name;
        entry.type = p[66];
        entry.left = get(68);
        entry.right = get(72);
        entry.child = get(76);
        entry.start = get(116);
        // With 512-byte sectors only the low half of the size counts; whatever the high half holds
        // is ignored.
        entry.size = m_sectorSize == 512 ? get(120) : (uint64_t(get(124)) << 32 | get(120));
        m_entries.push_back(entry);
    }
    if (m_entries.empty() || m_entries.front().type != 5)
        fail(false, QStringLiteral("The directory holds no root entry."));

    // The root's children: its child's tree of siblings, each entry once.
    std::vector<bool> seen(m_entries.size(), false);
    // An explicit stack replaces recursion, so a degenerate tree cannot exhaust the call stack.
    // Only sibling links are followed, never an entry's own child, which keeps the contents of
    // nested storages out of the list. The right link is pushed first, so the left subtree is
    // visited first.
    std::vector<uint32_t> pending{m_entries.front().child};
    while (!pending.empty()) {
        const uint32_t at = pending.back();
        pending.pop_back();
        if (at == kNoEntry)
            continue;
        if (at >= m_entries.size() || seen[at])
            fail(false, QStringLiteral("The directory's tree refers to entry %1 twice or past its end.").arg(at));
        seen[at] = true;
        m_rootChildren.push_back(int(at));
        pending.push_back(m_entries[at].right);
        pending.push_back(m_entries[at].left);
    }

    // The mini stream and its table, read only when a small stream needs them.
    const Entry &root = m_entries.front();
    const uint32_t miniFatStart = word(0x3C);
    // Either marker means there are no small streams; both members then stay empty.
    if (miniFatStart != kEndOfChain && miniFatStart != kFree) {
        // The chain's length supplies the byte count, since readChain needs an exact size.
        const std::vector<uint32_t> sectors = chain(miniFatStart, m_fat, "table of small streams");
        const QByteArray table = readChain(miniFatStart, uint64_t(sectors.size()) * uint64_t(m_sectorSize), "table of small streams");
        for (qsizetype at = 0; at + 4 <= table.size(); at += 4)
            m_miniFat.push_back(uint32_t(uint8_t(table[at])) | uint32_t(uint8_t(table[at + 1])) << 8 |
                                uint32_t(uint8_t(table[at + 2])) << 16 | uint32_t(uint8_t(table[at + 3])) << 24);
        // The root entry's start and size describe the container that small sectors are cut from,
        // not a stream of its own.
        m_miniStream = readChain(root.start, root.size, "stream of small streams");
    }
}

// Storages are skipped even when the name matches. The pointer stays valid because m_entries does
// not change after construction.
const CompoundDocument::Entry *CompoundDocument::find(const QString &name) const {
    for (int index : m_rootChildren) {
        const Entry &entry = m_entries[size_t(index)];
        if (entry.type == 2 && entry.name.compare(name, Qt::CaseInsensitive) == 0)
            return &entry;
    }
    return nullptr;
}

QStringList CompoundDocument::streamNames() const {
    QStringList names;
    for (int index : m_rootChildren) {
        if (m_entries[size_t(index)].type == 2)
            names << m_entries[size_t(index)].name;
    }
    return names;
}

bool CompoundDocument::hasStream(const QString &name) const { return find(name) != nullptr; }

QByteArray CompoundDocument::stream(const QString &name) const {
    const Entry *entry = find(name);
    if (!entry)
        fail(false, QStringLiteral("The document holds no stream \"%1\".").arg(name));
    const QByteArray what = QStringLiteral("stream \"%1\"").arg(name).toUtf8();
    // The limit comes from the header. A stream of exactly that size already lies in ordinary
    // sectors.
    if (entry->size >= m_cutoff)
        return readChain(entry->start, entry->size, what.constData());
    QByteArray bytes;
    for (uint32_t sector : chain(entry->start, m_miniFat, what.constData())) {
        // Small sectors are counted from the start of the mini stream, with no header to skip:
        // sector 3 starts at byte 192.
        const qint64 offset = qint64(sector) * kMiniSectorSize;
        if (offset + kMiniSectorSize > m_miniStream.size())
            fail(true, QStringLiteral("Small sector %1 of the %2 lies beyond the stream of small streams.").arg(sector).arg(QLatin1String(what)));
        const qsizetype take = qsizetype(std::min<uint64_t>(kMiniSectorSize, entry->size - uint64_t(bytes.size())));
        bytes.append(m_miniStream.constData() + offset, take);
        if (uint64_t(bytes.size()) == entry->size)
            return bytes;
    }
    // Reached when the chain runs out first. An empty stream whose start is the end marker passes
    // and gives no bytes.
    if (uint64_t(bytes.size()) != entry->size)
        fail(true, QStringLiteral("The sectors of the %1 hold %2 of its %3 bytes.").arg(QLatin1String(what)).arg(bytes.size()).arg(entry->size));
    return bytes;
}
