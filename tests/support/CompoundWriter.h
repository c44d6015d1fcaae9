#pragma once
// Writes compound documents (structured-storage containers) for tests, fuzz seeds and benchmarks:
// 512- or 4096-byte sectors, small streams in the mini stream, as many sector-table sectors as the
// content needs (with extension sectors past 109), storages with balanced sibling trees. The
// layout of the last write is kept, so a test can damage exactly one field of the output.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <map>
#include <vector>

namespace kvt::test {

class CompoundWriter {
public:
    // Chain markers of the sector tables.
    static constexpr qint32 FreeSector = -1;
    static constexpr qint32 EndOfChain = -2;
    static constexpr qint32 TableSector = -3;
    static constexpr qint32 ExtensionSector = -4;
    // Directory entry fields (offsets inside the 128-byte entry).
    static constexpr int NameLengthField = 64;
    static constexpr int TypeField = 66;
    static constexpr int LeftField = 68;
    static constexpr int RightField = 72;
    static constexpr int ChildField = 76;
    static constexpr int StartField = 116;
    static constexpr int SizeField = 120;

    // sectorShift 9 (512-byte sectors, version 3) or 12 (4096-byte sectors, version 4).
    explicit CompoundWriter(int sectorShift = 9);

    // Adds a stream at a path of names separated by "/", creating the storages on the way.
    void addStream(const QString &path, const QByteArray &data);
    // Adds an empty storage at path.
    void addStorage(const QString &path);

    // The document with everything added so far.
    QByteArray write();

    // Where the last write put things.
    struct Entry {
        QString path;                // "" for the root
        bool storage = false;
        qint32 startSector = -2;     // first sector, or first mini sector for a small stream
        quint32 size = 0;
        bool mini = false;           // held in the mini stream
        std::vector<qint32> sectors; // its sectors (or mini sectors) in order
    };
    struct Layout {
        int sectorSize = 512;
        std::vector<qint32> tableSectors;      // sector-table sectors, in order
        std::vector<qint32> extensionSectors;  // extension sectors of the table list
        std::vector<qint32> directorySectors;
        std::vector<qint32> miniTableSectors;
        std::vector<qint32> miniStreamSectors;
        std::vector<Entry> entries;            // directory order, the root first

        qint64 sectorOffset(qint32 sector) const { return (qint64(sector) + 1) * sectorSize; }
        // File offset of directory entry index.
        qint64 entryOffset(int index) const;
        // File offset of the sector-table link of sector.
        qint64 linkOffset(qint32 sector) const;
        // File offset of the mini sector table link of miniSector.
        qint64 miniLinkOffset(qint32 miniSector) const;
        // File offset of the first byte of a mini sector.
        qint64 miniSectorOffset(qint32 miniSector) const;
        // Index of the entry at path; -1 when none.
        int entryIndex(const QString &path) const;
    };
    const Layout &layout() const { return m_layout; }

    // Little-endian patches of written bytes.
    static void putInt32(QByteArray &bytes, qint64 offset, qint32 value);
    static void putInt16(QByteArray &bytes, qint64 offset, qint16 value);

private:
    struct Node {
        QString name;
        bool storage = true;
        QByteArray data;
        std::map<QString, int> children; // name -> node index
    };
    int nodeAt(const QString &path, bool storage);

    int m_sectorShift;
    std::vector<Node> m_nodes; // 0 = root
    Layout m_layout;
};

}  // namespace kvt::test
