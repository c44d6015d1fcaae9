#include "CompoundWriter.h"

#include <QtEndian>

#include <algorithm>
#include <functional>

namespace kvt::test {

namespace {

constexpr int kEntrySize = 128;
constexpr int kMiniSectorSize = 64;
constexpr quint32 kMiniCutoff = 4096;

qint64 ceilDiv(qint64 a, qint64 b) { return (a + b - 1) / b; }

// The order of names in a sibling tree: shorter names first, then by upper-case units.
bool nameLess(const QString &a, const QString &b) {
    if (a.size() != b.size())
        return a.size() < b.size();
    return a.toUpper() < b.toUpper();
}

}  // namespace

CompoundWriter::CompoundWriter(int sectorShift) : m_sectorShift(sectorShift) {
    Node root;
    root.name = QStringLiteral("Root Entry");
    m_nodes.push_back(root);
}

int CompoundWriter::nodeAt(const QString &path, bool storage) {
    int current = 0;
    const QStringList names = path.split(u'/');
    for (int i = 0; i < names.size(); ++i) {
        const bool last = i + 1 == names.size();
        auto found = m_nodes[std::size_t(current)].children.find(names[i]);
        if (found != m_nodes[std::size_t(current)].children.end()) {
            current = found->second;
            continue;
        }
        Node node;
        node.name = names[i];
        node.storage = last ? storage : true;
        m_nodes.push_back(node);
        const int index = int(m_nodes.size() - 1);
        m_nodes[std::size_t(current)].children[names[i]] = index;
        current = index;
    }
    return current;
}

void CompoundWriter::addStream(const QString &path, const QByteArray &data) {
    const int index = nodeAt(path, false);
    m_nodes[std::size_t(index)].storage = false;
    m_nodes[std::size_t(index)].data = data;
}

void CompoundWriter::addStorage(const QString &path) { nodeAt(path, true); }

qint64 CompoundWriter::Layout::entryOffset(int index) const {
    const qint64 at = qint64(index) * kEntrySize;
    return sectorOffset(directorySectors[std::size_t(at / sectorSize)]) + at % sectorSize;
}

qint64 CompoundWriter::Layout::linkOffset(qint32 sector) const {
    const int perSector = sectorSize / 4;
    return sectorOffset(tableSectors[std::size_t(sector / perSector)]) + qint64(sector % perSector) * 4;
}

qint64 CompoundWriter::Layout::miniLinkOffset(qint32 miniSector) const {
    const int perSector = sectorSize / 4;
    return sectorOffset(miniTableSectors[std::size_t(miniSector / perSector)]) + qint64(miniSector % perSector) * 4;
}

qint64 CompoundWriter::Layout::miniSectorOffset(qint32 miniSector) const {
    const int perSector = sectorSize / kMiniSectorSize;
    return sectorOffset(miniStreamSectors[std::size_t(miniSector / perSector)]) +
           qint64(miniSector % perSector) * kMiniSectorSize;
}

int CompoundWriter::Layout::entryIndex(const QString &path) const {
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].path == path)
            return int(i);
    return -1;
}

void CompoundWriter::putInt32(QByteArray &bytes, qint64 offset, qint32 value) {
    qToLittleEndian<qint32>(value, bytes.data() + offset);
}

void CompoundWriter::putInt16(QByteArray &bytes, qint64 offset, qint16 value) {
    qToLittleEndian<qint16>(value, bytes.data() + offset);
}

QByteArray CompoundWriter::write() {
    const int ss = 1 << m_sectorShift;
    const qint64 perSector = ss / 4;
    Layout layout;
    layout.sectorSize = ss;
    const int count = int(m_nodes.size());

    // Paths, in directory order (the order the nodes were added).
    layout.entries.resize(std::size_t(count));
    std::function<void(int, const QString &)> namePaths = [&](int index, const QString &path) {
        layout.entries[std::size_t(index)].path = path;
        layout.entries[std::size_t(index)].storage = m_nodes[std::size_t(index)].storage;
        for (const auto &[name, child] : m_nodes[std::size_t(index)].children)
            namePaths(child, path.isEmpty() ? name : path + u'/' + name);
    };
    namePaths(0, QString());

    // Sizes of every region.
    qint64 miniSectors = 0;
    qint64 bigSectors = 0;
    for (int i = 1; i < count; ++i) {
        const Node &node = m_nodes[std::size_t(i)];
        if (node.storage || node.data.isEmpty())
            continue;
        if (quint32(node.data.size()) < kMiniCutoff)
            miniSectors += ceilDiv(node.data.size(), kMiniSectorSize);
        else
            bigSectors += ceilDiv(node.data.size(), ss);
    }
    const qint64 miniStreamSectorCount = ceilDiv(miniSectors * kMiniSectorSize, ss);
    const qint64 miniTableSectorCount = ceilDiv(miniSectors * 4, ss);
    const qint64 directorySectorCount = ceilDiv(qint64(count) * kEntrySize, ss);
    const qint64 data = directorySectorCount + miniTableSectorCount + miniStreamSectorCount + bigSectors;
    qint64 tableCount = 1;
    qint64 extensionCount = 0;
    for (;;) {
        const qint64 total = data + tableCount + extensionCount;
        const qint64 neededTables = ceilDiv(total, perSector);
        const qint64 neededExtensions = neededTables > 109 ? ceilDiv(neededTables - 109, perSector - 1) : 0;
        if (neededTables == tableCount && neededExtensions == extensionCount)
            break;
        tableCount = neededTables;
        extensionCount = neededExtensions;
    }
    const qint64 totalSectors = data + tableCount + extensionCount;

    // Sector numbers of each region, in file order.
    qint32 next = 0;
    auto take = [&](qint64 n) {
        std::vector<qint32> sectors;
        for (qint64 i = 0; i < n; ++i)
            sectors.push_back(next++);
        return sectors;
    };
    layout.tableSectors = take(tableCount);
    layout.extensionSectors = take(extensionCount);
    layout.directorySectors = take(directorySectorCount);
    layout.miniTableSectors = take(miniTableSectorCount);
    layout.miniStreamSectors = take(miniStreamSectorCount);

    std::vector<qint32> table(std::size_t(tableCount * perSector), FreeSector);
    auto chainUp = [](std::vector<qint32> &links, const std::vector<qint32> &sectors) {
        for (std::size_t i = 0; i < sectors.size(); ++i)
            links[std::size_t(sectors[i])] = i + 1 < sectors.size() ? sectors[i + 1] : EndOfChain;
    };
    for (qint32 s : layout.tableSectors)
        table[std::size_t(s)] = TableSector;
    for (qint32 s : layout.extensionSectors)
        table[std::size_t(s)] = ExtensionSector;
    chainUp(table, layout.directorySectors);
    chainUp(table, layout.miniTableSectors);
    chainUp(table, layout.miniStreamSectors);

    std::vector<qint32> miniTable(std::size_t(miniTableSectorCount * perSector), FreeSector);
    qint32 nextMini = 0;
    for (int i = 1; i < count; ++i) {
        const Node &node = m_nodes[std::size_t(i)];
        Entry &entry = layout.entries[std::size_t(i)];
        if (node.storage) {
            entry.startSector = 0;
            continue;
        }
        entry.size = quint32(node.data.size());
        if (node.data.isEmpty())
            continue;
        entry.mini = entry.size < kMiniCutoff;
        if (entry.mini) {
            for (qint64 k = 0; k < ceilDiv(entry.size, kMiniSectorSize); ++k)
                entry.sectors.push_back(nextMini++);
            chainUp(miniTable, entry.sectors);
        } else {
            entry.sectors = take(ceilDiv(entry.size, ss));
            chainUp(table, entry.sectors);
        }
        entry.startSector = entry.sectors.front();
    }
    Entry &root = layout.entries[0];
    root.storage = true;
    root.sectors = layout.miniStreamSectors;
    root.startSector = root.sectors.empty() ? EndOfChain : root.sectors.front();
    root.size = quint32(miniSectors * kMiniSectorSize);
    Q_ASSERT(next == totalSectors);

    QByteArray bytes(qsizetype((totalSectors + 1) * ss), '\0');

    // Header.
    static const unsigned char signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    std::copy(signature, signature + 8, bytes.data());
    putInt16(bytes, 24, 0x3E);
    putInt16(bytes, 26, m_sectorShift == 12 ? 4 : 3);
    putInt16(bytes, 28, qint16(0xFFFE));
    putInt16(bytes, 30, qint16(m_sectorShift));
    putInt16(bytes, 32, 6);
    putInt32(bytes, 40, m_sectorShift == 12 ? qint32(directorySectorCount) : 0);
    putInt32(bytes, 44, qint32(tableCount));
    putInt32(bytes, 48, layout.directorySectors.front());
    putInt32(bytes, 56, qint32(kMiniCutoff));
    putInt32(bytes, 60, layout.miniTableSectors.empty() ? EndOfChain : layout.miniTableSectors.front());
    putInt32(bytes, 64, qint32(miniTableSectorCount));
    putInt32(bytes, 68, layout.extensionSectors.empty() ? EndOfChain : layout.extensionSectors.front());
    putInt32(bytes, 72, qint32(extensionCount));
    for (int i = 0; i < 109; ++i)
        putInt32(bytes, 76 + 4 * i, i < tableCount ? layout.tableSectors[std::size_t(i)] : FreeSector);

    // Extension sectors: perSector - 1 table sector numbers and the next extension sector.
    qint64 listed = 109;
    for (std::size_t e = 0; e < layout.extensionSectors.size(); ++e) {
        const qint64 at = layout.sectorOffset(layout.extensionSectors[e]);
        for (qint64 i = 0; i < perSector - 1; ++i, ++listed)
            putInt32(bytes, at + 4 * i, listed < tableCount ? layout.tableSectors[std::size_t(listed)] : FreeSector);
        putInt32(bytes, at + 4 * (perSector - 1),
                 e + 1 < layout.extensionSectors.size() ? layout.extensionSectors[e + 1] : EndOfChain);
    }
    for (std::size_t i = 0; i < table.size(); ++i)
        putInt32(bytes, layout.linkOffset(qint32(i)), table[i]);
    for (std::size_t i = 0; i < miniTable.size(); ++i)
        putInt32(bytes, layout.miniLinkOffset(qint32(i)), miniTable[i]);

    // Directory: every slot starts empty, then each entry with its sibling tree links.
    const qint64 slotCount = directorySectorCount * ss / kEntrySize;
    for (qint64 i = 0; i < slotCount; ++i) {
        const qint64 at = layout.sectorOffset(layout.directorySectors[std::size_t(i * kEntrySize / ss)]) +
                          (i * kEntrySize) % ss;
        putInt32(bytes, at + LeftField, -1);
        putInt32(bytes, at + RightField, -1);
        putInt32(bytes, at + ChildField, -1);
    }
    std::vector<qint32> left(std::size_t(count), -1), right(std::size_t(count), -1), child(std::size_t(count), -1);
    for (int i = 0; i < count; ++i) {
        std::vector<int> kids;
        for (const auto &[name, index] : m_nodes[std::size_t(i)].children)
            kids.push_back(index);
        std::sort(kids.begin(), kids.end(),
                  [&](int a, int b) { return nameLess(m_nodes[std::size_t(a)].name, m_nodes[std::size_t(b)].name); });
        std::function<qint32(int, int)> balance = [&](int from, int to) -> qint32 {
            if (from >= to)
                return -1;
            const int middle = (from + to) / 2;
            const int index = kids[std::size_t(middle)];
            left[std::size_t(index)] = balance(from, middle);
            right[std::size_t(index)] = balance(middle + 1, to);
            return index;
        };
        child[std::size_t(i)] = balance(0, int(kids.size()));
    }
    for (int i = 0; i < count; ++i) {
        const Node &node = m_nodes[std::size_t(i)];
        const Entry &entry = layout.entries[std::size_t(i)];
        const qint64 at = layout.entryOffset(i);
        const int units = int(std::min<qsizetype>(node.name.size(), 31));
        for (int u = 0; u < units; ++u)
            qToLittleEndian<quint16>(node.name[u].unicode(), bytes.data() + at + 2 * u);
        putInt16(bytes, at + NameLengthField, qint16((units + 1) * 2));
        bytes[at + TypeField] = char(i == 0 ? 5 : (node.storage ? 1 : 2));
        bytes[at + TypeField + 1] = 1;  // black
        putInt32(bytes, at + LeftField, left[std::size_t(i)]);
        putInt32(bytes, at + RightField, right[std::size_t(i)]);
        putInt32(bytes, at + ChildField, node.storage ? child[std::size_t(i)] : -1);
        putInt32(bytes, at + StartField, entry.startSector);
        putInt32(bytes, at + SizeField, qint32(entry.size));
    }

    // Stream contents.
    for (int i = 1; i < count; ++i) {
        const Node &node = m_nodes[std::size_t(i)];
        const Entry &entry = layout.entries[std::size_t(i)];
        const int unit = entry.mini ? kMiniSectorSize : ss;
        for (std::size_t k = 0; k < entry.sectors.size(); ++k) {
            const qint64 at = entry.mini ? layout.miniSectorOffset(entry.sectors[k]) : layout.sectorOffset(entry.sectors[k]);
            const qint64 from = qint64(k) * unit;
            const qint64 n = std::min<qint64>(unit, node.data.size() - from);
            std::copy(node.data.constData() + from, node.data.constData() + from + n, bytes.data() + at);
        }
    }
    m_layout = layout;
    return bytes;
}

}  // namespace kvt::test
