#pragma once
// Reader of compound documents (the structured-storage container: a header, sector allocation
// tables, a mini stream for small streams and a directory of storages and streams). Open parses
// the header, the tables and the directory once; afterwards entries are found by path from the
// root and their streams read lazily from the source.
//
// Damaged input never makes the reader loop, grow without bound or read outside its lists: every
// chain walk stops at a revisit, no table holds more entries than the file has sectors, only the
// sector sizes 512 and 4096 with 64-byte mini sectors are accepted, and a stream whose sectors do
// not hold its declared size is refused when it is opened. Every refusal keeps its reason.

#include "plugins/foreignimport/CompoundEntry.h"
#include "plugins/foreignimport/FileDecrypter.h"
#include "plugins/foreignimport/InputStream.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <vector>

class CompoundFile {
public:
    // Streams below this size live in the mini stream, whatever the header says.
    static constexpr quint32 MiniStreamCutoff = 4096;

    // Nothing is read yet. The source is not owned and must outlive the container and every
    // stream taken from it.
    explicit CompoundFile(CVIStream *source);
    ~CompoundFile();

    CompoundFile(const CompoundFile &) = delete;
    CompoundFile &operator=(const CompoundFile &) = delete;

    // Parses the document on the first call; the result of that parse on later calls. False with
    // Error() telling why when the source is not a readable compound document.
    bool Open();
    // The root storage; null before a successful Open or when the directory has none.
    CompoundEntry *GetRoot() const;
    // Major and minor version as "major.minor"; empty before Open.
    const QString &GetVersion() const { return m_version; }
    // Why Open failed, or why the last stream was refused.
    const QString &Error() const { return m_error; }

    // Every directory entry in directory order, free slots included.
    int GetEntryCount() const { return int(m_entries.size()); }
    CompoundEntry *GetEntry(int index) const;
    // Bytes of a regular sector.
    int SectorSize() const { return m_sectorSize; }
    // Calls visit for every entry below the root: a storage's children in order, then the
    // storages found among them, the last found first. False when the walk took more storages
    // than the directory has entries (an entry hanging below the root twice) and stopped there.
    bool ForEachEntry(const std::function<void(CompoundEntry *)> &visit) const;

private:
    friend class CompoundEntry;

    bool parse();
    bool readAt(qint64 offset, void *buffer, int length);
    bool readSectorTableList(const QByteArray &header, std::vector<qint32> &list);
    bool readSectorTable(const std::vector<qint32> &list);
    bool readMiniStream(qint32 rootStart);
    bool readMiniSectorTable(qint32 firstSector);
    bool readDirectory(qint32 firstSector);
    void linkTree();
    // Sectors of the chain from start, in chain order, each at most once.
    std::vector<qint32> chain(qint32 start) const;
    bool fail(const QString &reason);
    // Builds the entry's stream over its sectors; false with the entry's reason when they do not
    // hold its size.
    bool buildStream(CompoundEntry &entry);
    bool refuse(CompoundEntry &entry, const QString &reason);

    CFileDecrypter m_descrambler;                         // yields the stream to parse
    CVIStream *m_source;                                  // not owned; what the descrambler yields
    qint32 m_fileSize = 0;                                // bytes in the source
    bool m_opened = false;                                // Open ran
    bool m_open = false;                                  // and succeeded
    QString m_version;                                    // "major.minor"
    QString m_error;                                      // last reason
    int m_sectorSize = 0;                                 // 512 or 4096
    int m_miniSectorSize = 0;                             // 64
    qint32 m_sectorCount = 0;                             // sectors the file holds after the header
    std::vector<qint32> m_sectorTable;                    // next link of each sector
    std::vector<qint32> m_miniStreamSectors;              // sectors of the mini stream, in order
    std::vector<qint32> m_miniSectorTable;                // next link of each mini sector
    int m_rootIndex = -1;                                 // the last root entry of the directory
    std::vector<std::unique_ptr<CompoundEntry>> m_entries;// every entry, in directory order
};
