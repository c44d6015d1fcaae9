#pragma once
// CBaseLine: one named snapshot of the plan, for every task its start, finish, work and cost.
//
// Record layout in the baselines blob (little-endian; offsets from the record's start):
//   0   4  date, seconds since 1970-01-01 00:00 UTC (unsigned)
//   4   4  zero
//   8   4  N, byte length of the name (UTF-16LE code units, no terminator)
//   12  4  C, byte length of the comments
//   16  N  name
//   16+N C comments
//   16+N+C  one 40-byte entry per task, ascending task ID:
//           task ID (4), reserved (4), start (8, low 32 bits unsigned seconds), finish (8, same),
//           work seconds (4), reserved (4), cost (8, IEEE double)
//
// Task start and finish are wall-clock model dates (Qt::UTC spec): their seconds are taken and
// given back as such. The baseline's own date is the moment it was taken, in local time. A date
// that cannot be stored (invalid, or outside 1970..2106) is written as 0xFFFFFFFF and reads back
// as a null date.
//
// Owned by the project. Editing name, date or comments changes memory only. GUI thread only.

#include "model/IBaseLine.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <map>

class CBaseLine : public IBaseLine {
public:
    static constexpr int kHeaderSize = 16;
    static constexpr int kEntrySize = 40;
    static constexpr std::uint32_t kNoDate = 0xFFFFFFFFu;

    // One task's values.
    struct Entry {
        std::int32_t taskId = 0;  // the task's identifier, also the map key
        QDateTime start;          // wall-clock start (Qt::UTC spec); null when it was not storable
        QDateTime finish;         // the same for the finish
        Duration work{-1};        // work in seconds
        double cost = -1.0;       // cost of the task with its children
    };

    // Date: the current local date-time; no name, comments or entries.
    CBaseLine();
    ~CBaseLine() override;

    // IBaseLine
    const QString &GetName() const override { return m_name; }
    void SetName(const QString &name) override { m_name = name; }
    const QDateTime &GetDate() const override { return m_date; }
    void SetDate(const QDateTime &date) override { m_date = date; }
    const QString &GetComments() const override { return m_comments; }
    void SetComments(const QString &comments) override { m_comments = comments; }
    // References into the entry (stable until the entry is replaced); a task without an entry
    // gets a null date, work -1 and cost -1.0.
    const QDateTime &GetStart(const DBOID &task) const override;
    const QDateTime &GetFinish(const DBOID &task) const override;
    const Duration &GetWork(const DBOID &task) const override;
    double GetCost(const DBOID &task) const override;

    virtual bool Contains(const DBOID &task) const;

    // Size of this baseline's record: 16 + 2 x name length + 2 x comments length + 40 x entries.
    int GetBlobSize() const;
    // Writes the record; writes nothing when length is below GetBlobSize().
    void WriteBlob(char *buffer, int length) const;
    // Fills the baseline from a record of length bytes and returns the bytes accepted. Never
    // reads past length: a header or string that does not fit makes it return -1 with the
    // baseline unchanged. An entry part that is not a multiple of 40 keeps name, comments and
    // date and stores no entries.
    int ReadBlob(const char *record, int length);
    // Stores byteLength bytes of consecutive 40-byte entry records (a later record of a task
    // replaces an earlier one) and sets name, comments and, when valid, date. A length that is not
    // a multiple of 40 returns 0 and changes nothing.
    int SetData(const char *entries, int byteLength, const QString &name, const QString &comments,
                const QDateTime &date);

    // Appends or replaces one task's values (used when a snapshot is taken).
    void SetEntry(const Entry &entry) { m_entries[entry.taskId] = entry; }
    // Gives the values of task `from` to task `to`, replacing any `to` had (a task whose row was
    // moved when its document opened); nothing when `from` has none.
    void MoveEntry(std::int32_t from, std::int32_t to);
    const std::map<std::int32_t, Entry> &Entries() const { return m_entries; }

    // The stored seconds of a model date, kNoDate when it cannot be stored.
    static std::uint32_t ToStoredSeconds(const QDateTime &date);
    // A task date as the blob gives it back: whole seconds, Qt::UTC spec, null when not storable.
    // Snapshots keep this form so that they read the same before and after a save.
    static QDateTime StoredTaskDate(const QDateTime &date);

private:
    const Entry *Find(const DBOID &task) const;

    QDateTime m_date;                        // when the baseline was taken (local time)
    QString m_comments;                      // free text
    QString m_name;                          // the baseline's name
    std::map<std::int32_t, Entry> m_entries; // task ID -> values, ascending
};
