#include "plugins/foreignimport/CompoundFile.h"

#include "plugins/foreignimport/IoStream.h"

#include <QCoreApplication>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <exception>

namespace {

constexpr unsigned char kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr int kHeaderSize = 512;
constexpr int kHeaderTableEntries = 109;
constexpr int kEntrySize = 128;
constexpr int kNameUnits = 32;

QString compoundTr(const char *text) { return QCoreApplication::translate("CompoundFile", text); }

qint32 int32At(const char *bytes, int offset) { return qFromLittleEndian<qint32>(bytes + offset); }
qint16 int16At(const char *bytes, int offset) { return qFromLittleEndian<qint16>(bytes + offset); }

// The link fields of one directory entry, kept while the tree is linked.
struct Links {
    qint32 left;
    qint32 right;
    qint32 child;
};

}  // namespace

CompoundFile::CompoundFile(CVIStream *source)
    : m_descrambler(source ? source : &theNullStream), m_source(m_descrambler.GetStream()) {}

CompoundFile::~CompoundFile() = default;

bool CompoundFile::Open() {
    if (!m_opened) {
        m_opened = true;
        try {
            m_open = parse();
        } catch (const std::exception &error) {
            m_open = fail(compoundTr("The compound document cannot be read: %1").arg(QString::fromUtf8(error.what())));
        }
        // The tables of a refused document are of no use to anyone.
        if (!m_open) {
            m_sectorTable = {};
            m_miniSectorTable = {};
            m_miniStreamSectors = {};
        }
    }
    return m_open;
}

CompoundEntry *CompoundFile::GetRoot() const {
    if (!m_open || m_rootIndex < 0)
        return nullptr;
    return m_entries[std::size_t(m_rootIndex)].get();
}

CompoundEntry *CompoundFile::GetEntry(int index) const {
    if (index < 0 || index >= GetEntryCount())
        return nullptr;
    return m_entries[std::size_t(index)].get();
}

bool CompoundFile::fail(const QString &reason) {
    m_error = reason;
    return false;
}

bool CompoundFile::readAt(qint64 offset, void *buffer, int length) {
    if (offset < 0 || offset + length > m_fileSize)
        return false;
    if (m_source->Seek(CVIStream::FromBegin, int(offset)) != offset)
        return false;
    return m_source->Read(buffer, length) == length;
}

bool CompoundFile::parse() {
    m_fileSize = m_source->IsOpen() ? std::max(m_source->Size(), 0) : 0;
    QByteArray header(kHeaderSize, '\0');
    if (!readAt(0, header.data(), kHeaderSize))
        return fail(compoundTr("The file is too short to be a compound document."));
    if (std::memcmp(header.constData(), kSignature, sizeof kSignature) != 0)
        return fail(compoundTr("The file is not a compound document."));

    m_version = QStringLiteral("%1.%2").arg(int16At(header.constData(), 26)).arg(int16At(header.constData(), 24));

    const int sectorShift = ((int16At(header.constData(), 30) % 32) + 32) % 32;
    const int miniShift = int(qFromLittleEndian<quint32>(header.constData() + 32) % 32);
    if (sectorShift != 9 && sectorShift != 12)
        return fail(compoundTr("The compound document has an unsupported sector size (shift %1).").arg(sectorShift));
    if (miniShift != 6)
        return fail(compoundTr("The compound document has an unsupported mini sector size (shift %1).").arg(miniShift));
    m_sectorSize = 1 << sectorShift;
    m_miniSectorSize = 1 << miniShift;
    m_sectorCount = m_fileSize > m_sectorSize ? (m_fileSize - m_sectorSize + m_sectorSize - 1) / m_sectorSize : 0;

    std::vector<qint32> tableSectors;
    if (!readSectorTableList(header, tableSectors) || !readSectorTable(tableSectors))
        return false;

    const qint32 firstDirectorySector = int32At(header.constData(), 48);
    char rootStartBytes[4];
    if (firstDirectorySector < 0 ||
        !readAt((qint64(firstDirectorySector) + 1) * m_sectorSize + 116, rootStartBytes, 4))
        return fail(compoundTr("The directory of the compound document lies outside the file."));
    if (!readMiniStream(qFromLittleEndian<qint32>(rootStartBytes)))
        return false;
    if (!readMiniSectorTable(int32At(header.constData(), 60)))
        return false;
    if (!readDirectory(firstDirectorySector))
        return false;
    linkTree();
    return true;
}

bool CompoundFile::readSectorTableList(const QByteArray &header, std::vector<qint32> &list) {
    const qint32 count = int32At(header.constData(), 44);
    if (count < 0)
        return fail(compoundTr("The compound document gives a negative number of sector table sectors."));
    const qint32 limit = std::min(count, m_sectorCount);
    const int fromHeader = std::min(limit, kHeaderTableEntries);
    for (int i = 0; i < fromHeader; ++i)
        list.push_back(int32At(header.constData(), 76 + 4 * i));

    // Further sector table sectors are listed in chained extension sectors, each holding
    // sectorSize / 4 - 1 numbers followed by the next extension sector.
    const int perSector = m_sectorSize / 4;
    qint64 remaining = qint64(count) - kHeaderTableEntries;
    qint32 extension = int32At(header.constData(), 68);
    std::vector<bool> visited(std::size_t(m_sectorCount), false);
    std::vector<qint32> entries(static_cast<std::size_t>(perSector));
    while (remaining > 0 && qint64(list.size()) < limit) {
        if (extension < 0 || (extension < m_sectorCount && visited[std::size_t(extension)]))
            break;
        if (extension >= m_sectorCount)
            return fail(compoundTr("An extension sector of the sector table lies past the end of the file."));
        visited[std::size_t(extension)] = true;
        if (!readAt((qint64(extension) + 1) * m_sectorSize, entries.data(), m_sectorSize))
            return fail(compoundTr("An extension sector of the sector table lies past the end of the file."));
        const qint64 take = std::min<qint64>(remaining, perSector);
        for (qint64 i = 0; i < take; ++i)
            list.push_back(qFromLittleEndian<qint32>(entries[std::size_t(i)]));
        remaining -= perSector - 1;
        if (remaining > 0) {
            extension = list.back();
            list.pop_back();
        }
    }
    if (qint64(list.size()) > limit)
        list.resize(std::size_t(limit));
    return true;
}

bool CompoundFile::readSectorTable(const std::vector<qint32> &list) {
    const std::size_t perSector = std::size_t(m_sectorSize / 4);
    const std::size_t limit = std::size_t(m_sectorCount);
    std::vector<qint32> entries(perSector);
    m_sectorTable.reserve(std::min(limit, list.size() * perSector));
    for (qint32 sector : list) {
        if (m_sectorTable.size() >= limit)
            break;
        const std::size_t take = std::min(perSector, limit - m_sectorTable.size());
        if (sector < 0) {
            // A sector-table sector marked free or unused stands for a run of such links.
            m_sectorTable.insert(m_sectorTable.end(), take, sector);
            continue;
        }
        if (!readAt((qint64(sector) + 1) * m_sectorSize, entries.data(), m_sectorSize))
            return fail(compoundTr("Sector table sector %1 lies past the end of the file.").arg(sector));
        for (std::size_t i = 0; i < take; ++i)
            m_sectorTable.push_back(qFromLittleEndian<qint32>(entries[i]));
    }
    return true;
}

std::vector<qint32> CompoundFile::chain(qint32 start) const {
    std::vector<qint32> sectors;
    std::vector<bool> visited(m_sectorTable.size(), false);
    for (qint32 sector = start; sector >= 0 && std::size_t(sector) < m_sectorTable.size();
         sector = m_sectorTable[std::size_t(sector)]) {
        if (visited[std::size_t(sector)])
            break;
        visited[std::size_t(sector)] = true;
        sectors.push_back(sector);
    }
    return sectors;
}

bool CompoundFile::readMiniStream(qint32 rootStart) {
    if (rootStart >= qint32(m_sectorTable.size()))
        return fail(compoundTr("The mini stream starts past the sector table (sector %1).").arg(rootStart));
    if (rootStart >= 0)
        m_miniStreamSectors = chain(rootStart);
    return true;
}

bool CompoundFile::readMiniSectorTable(qint32 firstSector) {
    if (firstSector < 0 || firstSector >= qint32(m_sectorTable.size()))
        return fail(compoundTr("The compound document has no mini sector table."));
    const std::size_t miniCount = m_miniStreamSectors.size() * std::size_t(m_sectorSize / m_miniSectorSize);
    const std::size_t perSector = std::size_t(m_sectorSize / 4);
    std::vector<qint32> links;
    std::vector<qint32> entries(perSector);
    for (qint32 sector : chain(firstSector)) {
        if (links.size() >= miniCount)
            break;
        if (!readAt((qint64(sector) + 1) * m_sectorSize, entries.data(), m_sectorSize))
            return fail(compoundTr("Mini sector table sector %1 lies past the end of the file.").arg(sector));
        for (qint32 entry : entries)
            links.push_back(qFromLittleEndian<qint32>(entry));
    }
    // Mini sectors without a link of their own end their chains.
    m_miniSectorTable.assign(miniCount, -2);
    for (std::size_t i = 0; i < links.size() && i < miniCount; ++i) {
        if (links[i] >= qint32(miniCount))
            break;
        m_miniSectorTable[i] = links[i];
    }
    return true;
}

bool CompoundFile::readDirectory(qint32 firstSector) {
    std::vector<Links> links;
    std::vector<bool> visited(m_sectorTable.size(), false);
    QByteArray sectorBytes(m_sectorSize, '\0');
    for (qint32 sector = firstSector; sector >= 0;) {
        const bool inTable = std::size_t(sector) < m_sectorTable.size();
        if (inTable) {
            if (visited[std::size_t(sector)])
                break;
            visited[std::size_t(sector)] = true;
        }
        if (!readAt((qint64(sector) + 1) * m_sectorSize, sectorBytes.data(), m_sectorSize))
            return fail(compoundTr("Directory sector %1 lies past the end of the file.").arg(sector));
        for (int at = 0; at + kEntrySize <= m_sectorSize; at += kEntrySize) {
            const char *entry = sectorBytes.constData() + at;
            // The name ends at unit (length / 2), within the field and before its last unit, and at
            // the first zero unit before that.
            const int units = std::clamp(int16At(entry, 64) / 2, 0, kNameUnits - 1);
            QString name;
            for (int i = 0; i < units; ++i) {
                const char16_t unit = qFromLittleEndian<quint16>(entry + 2 * i);
                if (unit == 0)
                    break;
                name.append(QChar(unit));
            }
            const int type = static_cast<unsigned char>(entry[66]);
            if ((type & 5) == 5)
                m_rootIndex = int(m_entries.size());
            m_entries.push_back(std::make_unique<CompoundEntry>(this, name, type, int32At(entry, 116),
                                                                qFromLittleEndian<quint32>(entry + 120)));
            links.push_back({int32At(entry, 68), int32At(entry, 72), int32At(entry, 76)});
        }
        if (!inTable)
            break;
        sector = m_sectorTable[std::size_t(sector)];
    }

    // Children are attached in pre-order of each storage's sibling tree, left before right. An
    // entry is attached at most once and the root never, so what hangs below the root is a tree.
    const qint32 count = qint32(m_entries.size());
    std::vector<bool> attached(m_entries.size(), false);
    if (m_rootIndex >= 0)
        attached[std::size_t(m_rootIndex)] = true;
    std::vector<qint32> stack;
    for (qint32 parent = 0; parent < count; ++parent) {
        CompoundEntry &storage = *m_entries[std::size_t(parent)];
        const qint32 child = links[std::size_t(parent)].child;
        if (!storage.IsStorage() || child < 0 || child >= count)
            continue;
        stack.assign(1, child);
        while (!stack.empty()) {
            const qint32 k = stack.back();
            stack.pop_back();
            CompoundEntry &entry = *m_entries[std::size_t(k)];
            if (k == parent || attached[std::size_t(k)] || entry.m_type == CompoundEntry::Free)
                continue;
            attached[std::size_t(k)] = true;
            storage.AddChild(&entry);
            const Links &sibling = links[std::size_t(k)];
            if (sibling.right >= 0 && sibling.right < count)
                stack.push_back(sibling.right);
            if (sibling.left >= 0 && sibling.left < count)
                stack.push_back(sibling.left);
        }
    }
    return true;
}

void CompoundFile::linkTree() {
    if (m_rootIndex < 0)
        return;
    std::vector<CompoundEntry *> pending{m_entries[std::size_t(m_rootIndex)].get()};
    while (!pending.empty()) {
        CompoundEntry *storage = pending.back();
        pending.pop_back();
        for (CompoundEntry *child : storage->m_children) {
            child->m_path = storage->m_path.isEmpty() ? child->m_name : storage->m_path + u'/' + child->m_name;
            pending.push_back(child);
        }
    }
}

bool CompoundFile::ForEachEntry(const std::function<void(CompoundEntry *)> &visit) const {
    CompoundEntry *root = GetRoot();
    if (!root)
        return true;
    std::vector<CompoundEntry *> pending{root};
    std::size_t walked = 0;
    while (!pending.empty()) {
        if (++walked > m_entries.size())
            return false;
        CompoundEntry *storage = pending.back();
        pending.pop_back();
        for (int i = 0; i < storage->GetChildCount(); ++i) {
            CompoundEntry *entry = storage->GetChild(i);
            visit(entry);
            if (entry->IsStorage())
                pending.push_back(entry);
        }
    }
    return true;
}

bool CompoundFile::refuse(CompoundEntry &entry, const QString &reason) {
    entry.m_error = reason;
    m_error = reason;
    return false;
}

bool CompoundFile::buildStream(CompoundEntry &entry) {
    const quint32 size = entry.m_size;
    if (size == 0) {
        entry.m_stream.emplace(m_source, std::vector<qint32>{}, m_sectorSize, 0);
        return true;
    }
    const QString path = entry.Path();
    if (size > quint32(m_fileSize))
        return refuse(entry, compoundTr("The stream \"%1\" declares %2 bytes, more than the file holds.").arg(path).arg(size));
    const bool mini = size < MiniStreamCutoff;
    const qint32 unit = mini ? m_miniSectorSize : m_sectorSize;
    const std::vector<qint32> &table = mini ? m_miniSectorTable : m_sectorTable;
    const std::size_t needed = (std::size_t(size) + std::size_t(unit) - 1) / std::size_t(unit);
    if (needed > table.size())
        return refuse(entry, compoundTr("The stream \"%1\" ends before its declared size.").arg(path));

    std::vector<qint32> sectors;
    sectors.reserve(needed);
    for (qint32 sector = entry.m_startSector; sectors.size() < needed; sector = table[std::size_t(sector)]) {
        if (sector < 0 || std::size_t(sector) >= table.size())
            return refuse(entry, compoundTr("The stream \"%1\" ends before its declared size.").arg(path));
        sectors.push_back(sector);
    }
    std::vector<qint32> sorted = sectors;
    std::sort(sorted.begin(), sorted.end());
    const auto twice = std::adjacent_find(sorted.begin(), sorted.end());
    if (twice != sorted.end())
        return refuse(entry, compoundTr("The stream \"%1\" uses sector %2 twice.").arg(path).arg(*twice));

    const int perSector = m_sectorSize / m_miniSectorSize;
    std::vector<qint32> offsets;
    offsets.reserve(needed);
    for (std::size_t i = 0; i < needed; ++i) {
        const qint32 sector = sectors[i];
        const qint64 offset = mini ? (qint64(m_miniStreamSectors[std::size_t(sector / perSector)]) + 1) * m_sectorSize +
                                         qint64(sector % perSector) * m_miniSectorSize
                                   : (qint64(sector) + 1) * m_sectorSize;
        const qint64 length = std::min<qint64>(unit, qint64(size) - qint64(i) * unit);
        if (offset + length > m_fileSize)
            return refuse(entry, compoundTr("The stream \"%1\" has a sector past the end of the file.").arg(path));
        offsets.push_back(qint32(offset));
    }
    entry.m_stream.emplace(m_source, offsets, unit, qint32(size));
    return true;
}
