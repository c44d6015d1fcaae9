#pragma once
// The streams directly below the root of a compound document (the container of .xls workbooks),
// read from the file's bytes. Only what a workbook needs: the header, the sector allocation
// tables, the mini stream and the root's children. Every chain walk stops at a revisit, every
// sector is checked against the bytes the file holds, and a stream whose sectors do not hold its
// size is refused, so damaged input costs at most the file's own size.
//   CompoundDocument doc(bytes);              // throws CompoundDocument::Error when not readable
//   if (doc.hasStream("Workbook")) QByteArray book = doc.stream("Workbook");

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <stdexcept>
#include <vector>

class CompoundDocument {
public:
    // Why the document or a stream cannot be read: cut short (the file ends before what it
    // claims) or otherwise damaged, with the technical reason.
    class Error : public std::runtime_error {
    public:
        Error(bool cutShort, const QString &reason) : std::runtime_error(reason.toStdString()), m_cutShort(cutShort) {}
        bool cutShort() const { return m_cutShort; }

    private:
        bool m_cutShort;
    };

    // True when the bytes start with the compound document signature.
    static bool isCompoundDocument(const QByteArray &head);

    // Reads the header, the tables and the directory. The bytes must outlive the object.
    explicit CompoundDocument(const QByteArray &data);

    // Names of the streams directly below the root, in directory order.
    QStringList streamNames() const;
    bool hasStream(const QString &name) const;
    // The whole stream; throws Error when its sectors do not hold its size.
    QByteArray stream(const QString &name) const;

private:
    struct Entry {
        QString name;
        int type = 0;
        uint32_t left = 0xFFFFFFFF;
        uint32_t right = 0xFFFFFFFF;
        uint32_t child = 0xFFFFFFFF;
        uint32_t start = 0;
        uint64_t size = 0;
    };

    [[noreturn]] void fail(bool cutShort, const QString &reason) const;
    uint32_t word(qsizetype offset) const;
    // The file offset of a sector; throws when the file does not hold it whole.
    qsizetype sectorOffset(uint32_t sector) const;
    // The sectors of a chain in order, each once; throws on a loop or a link outside the table.
    std::vector<uint32_t> chain(uint32_t start, const std::vector<uint32_t> &table, const char *what) const;
    QByteArray readChain(uint32_t start, uint64_t size, const char *what) const;
    const Entry *find(const QString &name) const;

    const QByteArray &m_data;
    int m_sectorSize = 512;
    std::vector<uint32_t> m_fat;
    std::vector<uint32_t> m_miniFat;
    QByteArray m_miniStream;
    uint32_t m_cutoff = 4096;
    std::vector<Entry> m_entries;
    std::vector<int> m_rootChildren;
};
