/*
 * Holds a snapshot's task values in a map by task ID and converts the whole baseline to and from
 * one little-endian record. WriteBlob needs a buffer of at least GetBlobSize bytes and lays out
 * header, strings and entries in turn. ReadBlob checks the header and strings, then leaves the
 * entries to SetData. Task dates pass through the same seconds conversion as the baseline's own
 * date but come back in UTC rather than local time.
 */
#include "model/BaseLine.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

template <class T>
T readLE(const char *at) {
    return qFromLittleEndian<T>(at);
}

template <class T>
void writeLE(char *at, T value) {
    qToLittleEndian<T>(value, at);
}

double readDouble(const char *at) {
    // The double travels as its 64-bit pattern, so byte order is handled by the integer helpers
    // and the value returns bit for bit. For example, 1.0 is 0x3FF0000000000000 and its last two
    // stored bytes are F0 3F.
    const std::uint64_t bits = readLE<std::uint64_t>(at);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void writeDouble(char *at, double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    writeLE<std::uint64_t>(at, bits);
}

QDateTime fromStoredSeconds(std::uint32_t seconds, Qt::TimeSpec spec) {
    if (seconds == CBaseLine::kNoDate)
        return QDateTime();
    return QDateTime::fromSecsSinceEpoch(qint64(seconds), spec);
}

// UTF-16LE code units of a string, no terminator; returns the bytes written.
int writeUtf16(char *at, const QString &text) {
    // There is no bounds check here: the caller must have room for two bytes per code unit. A
    // character outside the basic plane is two units in both size() and the record, so the lengths
    // agree.
    for (qsizetype i = 0; i < text.size(); ++i)
        writeLE<std::uint16_t>(at + 2 * i, text.at(i).unicode());
    return int(2 * text.size());
}

QString readUtf16(const char *at, int bytes) {
    QString text(bytes / 2, Qt::Uninitialized);
    for (int i = 0; i < bytes / 2; ++i)
        text[i] = QChar(readLE<std::uint16_t>(at + 2 * i));
    return text;
}

// The getters return references, so the values for a task without an entry must outlive the call.
const QDateTime kNullDate;
const Duration kNoWork{-1};

}  // namespace

CBaseLine::CBaseLine() : m_date(QDateTime::currentDateTime()) {}

CBaseLine::~CBaseLine() = default;

void CBaseLine::MoveEntry(std::int32_t from, std::int32_t to) {
    const auto found = m_entries.find(from);
    if (from == to || found == m_entries.end())
        return;
    // The entry is copied out before the erase, which invalidates the iterator. Its taskId is then
    // changed too, because it must equal the map key.
    Entry entry = found->second;
    m_entries.erase(found);
    entry.taskId = to;
    m_entries[to] = entry;
}

const CBaseLine::Entry *CBaseLine::Find(const DBOID &task) const {
    const auto found = m_entries.find(task.value());
    return found == m_entries.end() ? nullptr : &found->second;
}

const QDateTime &CBaseLine::GetStart(const DBOID &task) const {
    const Entry *entry = Find(task);
    return entry ? entry->start : kNullDate;
}

const QDateTime &CBaseLine::GetFinish(const DBOID &task) const {
    const Entry *entry = Find(task);
    return entry ? entry->finish : kNullDate;
}

const Duration &CBaseLine::GetWork(const DBOID &task) const {
    const Entry *entry = Find(task);
    return entry ? entry->work : kNoWork;
}

double CBaseLine::GetCost(const DBOID &task) const {
    const Entry *entry = Find(task);
    return entry ? entry->cost : -1.0;
}

bool CBaseLine::Contains(const DBOID &task) const {
    return Find(task) != nullptr;
}

std::uint32_t CBaseLine::ToStoredSeconds(const QDateTime &date) {
    if (!date.isValid())
        return kNoDate;
    const qint64 seconds = date.toSecsSinceEpoch();
    // The upper bound excludes kNoDate itself, so a real date can never read back as a missing
    // one; the largest storable value is 4294967294.
    if (seconds < 0 || seconds >= qint64(kNoDate))
        return kNoDate;
    return std::uint32_t(seconds);
}

QDateTime CBaseLine::StoredTaskDate(const QDateTime &date) {
    return fromStoredSeconds(ToStoredSeconds(date), Qt::UTC);
}

int CBaseLine::GetBlobSize() const {
    // A four-letter name, no comments and two entries give 16 + 8 + 0 + 80 = 104 bytes.
    return kHeaderSize + int(2 * m_name.size()) + int(2 * m_comments.size()) +
           kEntrySize * int(m_entries.size());
}

void CBaseLine::WriteBlob(char *buffer, int length) const {
    if (!buffer || length < GetBlobSize())
        return;
    // Clearing first leaves the reserved gaps, at offset 4 of the header and offsets 4 and 28 of
    // each entry, as zeros instead of whatever the buffer held.
    std::memset(buffer, 0, std::size_t(GetBlobSize()));
    writeLE<std::uint32_t>(buffer, ToStoredSeconds(m_date));
    writeLE<std::int32_t>(buffer + 8, std::int32_t(2 * m_name.size()));
    writeLE<std::int32_t>(buffer + 12, std::int32_t(2 * m_comments.size()));
    char *at = buffer + kHeaderSize;
    at += writeUtf16(at, m_name);
    at += writeUtf16(at, m_comments);
    for (const auto &[taskId, entry] : m_entries) {
        // Work is kept in the record's 32-bit field; a larger value is clamped rather than wrapped.
        const std::int64_t work = std::clamp<std::int64_t>(entry.work.value(),
                                                           std::numeric_limits<std::int32_t>::min(),
                                                           std::numeric_limits<std::int32_t>::max());
        writeLE<std::int32_t>(at, taskId);
        // Widening from unsigned keeps the upper four bytes zero, even for kNoDate, which is
        // stored as 0x00000000FFFFFFFF.
        writeLE<std::int64_t>(at + 8, std::int64_t(ToStoredSeconds(entry.start)));
        writeLE<std::int64_t>(at + 16, std::int64_t(ToStoredSeconds(entry.finish)));
        writeLE<std::int32_t>(at + 24, std::int32_t(work));
        writeDouble(at + 32, entry.cost);
        at += kEntrySize;
    }
}

int CBaseLine::ReadBlob(const char *record, int length) {
    if (!record || length < kHeaderSize)
        return -1;
    const std::int32_t nameBytes = readLE<std::int32_t>(record + 8);
    const std::int32_t commentBytes = readLE<std::int32_t>(record + 12);
    // Both lengths must fit in what follows the header; compared in 64 bits so nothing wraps.
    if (nameBytes < 0 || commentBytes < 0 ||
        std::int64_t(kHeaderSize) + nameBytes + commentBytes > std::int64_t(length))
        return -1;
    const QDateTime date = fromStoredSeconds(readLE<std::uint32_t>(record), Qt::LocalTime);
    const QString name = readUtf16(record + kHeaderSize, nameBytes);
    const QString comments = readUtf16(record + kHeaderSize + nameBytes, commentBytes);
    // Whatever follows the strings is taken as entries. With length 104, an 8-byte name and no
    // comments, entries start at 24 and fill 80 bytes.
    const int entriesAt = kHeaderSize + nameBytes + commentBytes;
    const int entryBytes = length - entriesAt;
    int accepted = SetData(record + entriesAt, entryBytes, name, comments, date);
    // SetData returns 0 both for a refused length and for no entries at all. In the second case it
    // has already stored the name, comments and date, so only the first needs this branch.
    if (accepted == 0 && entryBytes != 0) {
        // Entries that are not whole records are dropped; the name, comments and date stay.
        m_name = name;
        m_comments = comments;
        if (date.isValid())
            m_date = date;
    }
    // A result below length tells the caller that the entries were refused: length 110 with the
    // same strings leaves 86 bytes, not a multiple of 40, and returns 24.
    return entriesAt + accepted;
}

int CBaseLine::SetData(const char *entries, int byteLength, const QString &name, const QString &comments,
                       const QDateTime &date) {
    // Checked before anything is stored, so a refused call leaves the baseline as it was.
    if (byteLength < 0 || byteLength % kEntrySize != 0)
        return 0;
    for (int at = 0; at < byteLength; at += kEntrySize) {
        const char *record = entries + at;
        Entry entry;
        entry.taskId = readLE<std::int32_t>(record);
        // The cast keeps the low 32 bits of the 8-byte field and ignores the rest, which lets the
        // kNoDate comparison work.
        entry.start = fromStoredSeconds(std::uint32_t(readLE<std::uint64_t>(record + 8)), Qt::UTC);
        entry.finish = fromStoredSeconds(std::uint32_t(readLE<std::uint64_t>(record + 16)), Qt::UTC);
        entry.work = Duration(readLE<std::int32_t>(record + 24));
        entry.cost = readDouble(record + 32);
        // Entries merge into the map: tasks absent from the data keep the values they had.
        m_entries[entry.taskId] = entry;
    }
    m_name = name;
    m_comments = comments;
    // An invalid date leaves the previous one in place, which for a new baseline is its creation
    // time.
    if (date.isValid())
        m_date = date;
    return byteLength;
}
