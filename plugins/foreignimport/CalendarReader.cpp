// The calendar tables of both formats: the calendars' ids, names, week days, exceptions and work
// weeks, placed into the project (or merged into it when a pool is read) and linked to their base
// calendars.

#include "plugins/foreignimport/MppReader.h"

#include "plugins/foreignimport/ExtProjManager.h"
#include "plugins/foreignimport/FileDates.h"
#include "plugins/foreignimport/IoException.h"
#include "plugins/foreignimport/TableIndexes.h"
#include "plugins/foreignimport/TableStorage.h"
#include "plugins/foreignimport/model/Application.h"
#include "plugins/foreignimport/model/Calendars.h"
#include "plugins/foreignimport/model/Project.h"

#include <QtEndian>

#include <algorithm>
#include <array>
#include <map>
#include <memory>

namespace {

// File dates are day counts, so they are multiplied by this to give seconds. It also doubles as
// the time value of 1970-01-02, the day that week-day shifts are placed on.
constexpr FPM::TTime DaySeconds = 86400;
// The record layouts leave room for five shifts a day. Stored counts are cut to this before use,
// so a larger count cannot index past the five slots.
constexpr int MaxShifts = 5;
const wchar_t *const SkippedDaysKind = L"calendar exceptions and work weeks with too many days";

// Fixed-size pieces of a calendar value, read exactly: a short value throws the stream's read
// exception instead of reading past the value.
struct CalendarBytes {
    // The read advances the stream, so pieces constructed one after another cover consecutive
    // parts of the value. The accessors take offsets from the start of the piece and must stay
    // inside the size given here.
    explicit CalendarBytes(CVIStream &stream, int size) : bytes(size, '\0') {
        if (stream.Read(bytes.data(), size) != size)
            throw CVIOException(CVIOException::ReadError, "CVIStream>>calendar record");
    }
    quint8 u8(int at) const { return quint8(bytes[at]); }
    quint16 u16(int at) const { return qFromLittleEndian<quint16>(bytes.constData() + at); }
    qint16 s16(int at) const { return qFromLittleEndian<qint16>(bytes.constData() + at); }
    qint32 s32(int at) const { return qFromLittleEndian<qint32>(bytes.constData() + at); }
    QByteArray bytes;
};

// Skips to the next multiple of four bytes from a record's start, as the file pads names.
void padFrom(CVIStream &stream, int recordStart) {
    const int distance = stream.Tell() - recordStart;
    if (const int pad = distance % 4) {
        char skip[4];
        if (stream.Read(skip, pad) != pad)
            throw CVIOException(CVIOException::ReadError, "CVIStream>>calendar padding");
    }
}

// The length only tells whether a name is stored. With 0 nothing is consumed and the placeholder
// is returned, so the stream still stands right after the fixed part of the record.
std::wstring readName(CVIStream &stream, int length) {
    if (length == 0)
        return L"[Unnamed]";
    QString text;
    stream.ReadString(text);
    return text.toStdWString();
}

// A format-12 time of day: tenths of a minute, placed on `day`.
FPM::TTime timeOfDay12(quint32 value, FPM::TTime day) {
    // 600 tenths of a minute make an hour: 4950 gives hour 8 and minute 495 % 60 = 15, so 08:15.
    // The value 14400, a full day, wraps to hour 0 and yields `day` itself, which shift12 relies
    // on to recognise midnight.
    return day + FPM::TTime(((value / 600) % 60) % 24) * 3600 + FPM::TTime((value / 10) % 60) * 60;
}

// Start and finish of a format-12 shift on `day`; a shift ending at midnight ends the next day.
std::pair<FPM::TTime, FPM::TTime> shift12(quint16 start, quint16 duration, FPM::TTime day) {
    // A start of 9600 (16:00) with a duration of 4800 (8 hours) sums to 14400, which timeOfDay12
    // turns into `day`. The finish is then moved to the following midnight so that it does not lie
    // before the start.
    const FPM::TTime from = timeOfDay12(start, day);
    FPM::TTime to = timeOfDay12((quint32(start) + duration) & 0xFFFF, day);
    if (to == day)
        to += DaySeconds;
    return {from, to};
}

// A format-9 time of day (tenths of a minute, wrapping at a day) on 1970-01-02.
FPM::TTime fileTime9(qint16 value) {
    // Six seconds make a tenth of a minute: 4800 becomes 28800, or 08:00, and the result is
    // 115200. Adding a day before the second modulo brings a negative remainder back into the
    // range of one day.
    const FPM::TTime seconds = FPM::TTime(value) * 6;
    return DaySeconds + ((seconds % DaySeconds) + DaySeconds) % DaySeconds;
}

// Only the first two shifts are zeroed. Later slots may keep old times, so the shift count of 0 is
// what marks the day as empty for loops that run up to the count.
void clearDay(FPM::CWeekDay &day) {
    day.SetWorking(false);
    day.SetShift(1, 0, 0);
    day.SetShift(2, 0, 0);
    day.SetShiftCount(0);
}

// What a whole calendar table read shares: the project, the link-tree offsets and the budget of
// days that exceptions and work weeks may generate.
class CalendarTable {
public:
    // The object keeps references, so the project and both nodes must outlive it. One instance
    // serves a whole table, which lets the day budget add up over its calendars.
    CalendarTable(FPM::CProject &project, CExtProjManager &node, CExtProjManager &resolved, bool poolMode,
                  bool addAlways)
        : m_project(project), m_node(node), m_resolved(resolved), m_poolMode(poolMode), m_addAlways(addAlways),
          m_offset(resolved.GetUniqueIdOffset(CExtProjManager::Null())) {}

    int offset() const { return m_offset; }

    // A negative id means no resource and stays -1 without any offset. Outside pool mode the node
    // maps the id. In pool mode the offset is added directly, measured from the parent node if
    // that has a valid pool node and from the null node otherwise.
    int resourceUid(int stored) {
        if (stored < 0)
            return -1;
        if (!m_poolMode)
            return m_node.MapResourceUid(stored);
        CExtProjManager &parent = m_node.GetParent();
        const bool fromParent = parent.IsValid() && parent.GetPoolNode().IsValid();
        return stored + m_resolved.GetUniqueIdOffset(fromParent ? parent : CExtProjManager::Null());
    }

    // Whether `days` more generated days fit; they are counted twice, as the calendar copies them.
    bool takeDays(qint64 days) {
        // A negative number of days, as from a work week whose finish precedes its start, costs
        // nothing. An exception with 100 occurrences costs 200. A refused request leaves the used
        // total as it was, so a smaller one later can still fit.
        const qint64 needed = 2 * std::max<qint64>(days, 0);
        if (m_usedDays + needed > CMppReader::CustomDayBudget) {
            skip();
            return false;
        }
        m_usedDays += needed;
        return true;
    }

    // Takes ownership. The calendar is either released into the project's list or, in pool mode
    // with the uid already present, destroyed on return after its content was possibly taken over
    // by the existing one. With addAlways set, the calendar is added even if the uid exists.
    void place(std::unique_ptr<FPM::CCalendar> calendar) {
        FPM::CCalendars &calendars = *m_project.GetCalendars();
        FPM::CCalendar *existing = calendars.GetItem(calendar->GetUID());
        if (!existing || !m_poolMode || m_addAlways) {
            calendars.Add(calendar.release());
            return;
        }
        if (m_project.GetResourcePoolPresedence() == 0 && calendar->GetUIDResource() - m_offset != -1)
            existing->TakeOver(*calendar);
    }

    // Must run after all rows are placed, because a derived calendar can come before its base in
    // the table. A calendar whose base uid is not found is left unlinked here.
    void linkBaseCalendars() {
        FPM::CCalendars &calendars = *m_project.GetCalendars();
        for (FPM::CCalendar *calendar : calendars.GetVector())
            if (FPM::CCalendar *base = calendars.GetItem(calendar->GetUIDBaseCalendar()))
                calendar->SetBaseCalendar(base);
    }

private:
    // The report needs an application. Without one the days are still refused, but nothing is
    // recorded.
    void skip() {
        if (FPM::CApplication *application = m_project.GetApplication())
            application->GetImportReport().Skip(SkippedDaysKind);
    }

    FPM::CProject &m_project;
    CExtProjManager &m_node;
    CExtProjManager &m_resolved;
    bool m_poolMode;
    bool m_addAlways;
    int m_offset;
    qint64 m_usedDays = 0;
};

// ---- format 12 ----

struct DayRecord12 {
    // Set when the first byte of the record is 0. Otherwise the day follows the default or the
    // base calendar, and the shift fields are not used.
    bool ownHours;
    int shiftCount; // at most five
    std::array<quint16, MaxShifts> starts;
    std::array<quint16, MaxShifts> durations;
};

// A day takes 60 bytes. Starts lie two bytes apart from offset 8 and durations four bytes apart
// from offset 20, so the second day (at = 60) has its starts from 68 and its durations from 80.
// All five slots are copied, but only the first shiftCount of them count.
DayRecord12 dayRecord12(const CalendarBytes &r, int at) {
    DayRecord12 day{};
    day.ownHours = r.u8(at) == 0;
    day.shiftCount = std::min<int>(r.u8(at + 2), MaxShifts);
    for (int k = 0; k < MaxShifts; ++k) {
        day.starts[k] = r.u16(at + 8 + 2 * k);
        day.durations[k] = r.u16(at + 20 + 4 * k);
    }
    return day;
}

// Changes the week days the calendar already holds, unlike the format-9 reader, which deletes and
// rebuilds them. Work weeks later fall back on these days, so this has to run before they are
// read.
void readWeekDays12(FPM::CCalendar &calendar, const CalendarBytes &days, bool baseCalendar) {
    for (int j = 0; j < 7; ++j) {
        const DayRecord12 record = dayRecord12(days, 60 * j);
        FPM::CWeekDay *day = calendar.GetWeekDays()->GetItem(j + 1);
        if (!day)
            continue;
        if (record.ownHours) {
            calendar.SetBaseFlag(j + 1, false);
            // A day with its own hours and no shift is a day off: its old shifts go.
            if (record.shiftCount == 0) {
                clearDay(*day);
                continue;
            }
            day->SetWorking(true);
            for (int k = 0; k < record.shiftCount; ++k) {
                // Week-day shifts are placed on 1970-01-02, while those of exceptions and work
                // weeks are read on day 0 and moved by copyCustomDays.
                const auto [from, to] = shift12(record.starts[k], record.durations[k], DaySeconds);
                day->SetShift(k + 1, from, to);
                day->SetShiftCount(k + 1);
            }
        } else if (baseCalendar) {
            // A base calendar has no other calendar to fall back on, so its default day is settled
            // here: days 2 to 6 are working and keep the shifts they already have, days 1 and 7
            // are cleared.
            calendar.SetBaseFlag(j + 1, false);
            if (j >= 1 && j <= 5)
                day->SetWorking(true);
            else
                clearDay(*day);
        } else {
            calendar.SetBaseFlag(j + 1, true);
        }
    }
}

// Returns the exception, or null when its days would pass the budget.
std::unique_ptr<FPM::CCalendarException> readException12(CVIStream &value, CalendarTable &table) {
    // The padding is counted from the record's first byte, so this position must be taken before
    // anything is read.
    const int start = value.Tell();
    const CalendarBytes r(value, 92);
    auto exception = std::make_unique<FPM::CCalendarException>();
    const int shifts = std::min<int>(r.u8(14), MaxShifts);
    for (int k = 0; k < shifts; ++k) {
        const auto [from, to] = shift12(r.u16(20 + 2 * k), r.u16(32 + 4 * k), 0);
        exception->SetShift(k + 1, from, to);
        exception->SetShiftCount(k + 1);
    }
    // The name follows the 92 fixed bytes directly, and the next record starts after the padding.
    // Both must be consumed in this order, even for an exception that is dropped afterwards.
    exception->GetName() = readName(value, r.u16(88));
    padFrom(value, start);
    exception->SetStart(FileDateReference + FPM::TTime(r.u16(0)) * DaySeconds);
    exception->SetFinish(FileDateReference + FPM::TTime(r.u16(2)) * DaySeconds);
    const int occurrences = r.u16(4);
    exception->SetOccurrences(occurrences);
    exception->SetStoredFlag(r.u8(8) != 0);
    exception->SetStoredByte(r.u8(14));
    const quint8 type = r.u8(72);
    const unsigned char p0 = r.u8(76), p1 = r.u8(77), p2 = r.u8(78);
    unsigned char pattern[3] = {0, 0, 0};
    unsigned char storedType = type;
    // The meaning of the three pattern bytes depends on the type. Types 4 and 6 leave out the
    // middle byte and move the third into the second slot. Type 7 is stored as type 1 with its own
    // first value, where a plain type 1 has the fixed value 1.
    switch (type) {
    case 1: pattern[0] = 1; break;
    case 2: pattern[0] = p0; pattern[1] = p1; break;
    case 3:
    case 5: pattern[0] = p0; pattern[1] = p1; pattern[2] = p2; break;
    case 4:
    case 6: pattern[0] = p0; pattern[1] = p2; break;
    case 7: pattern[0] = p0; storedType = 1; break;
    default: break;
    }
    // Checked only after the whole record was read: returning earlier would leave the stream
    // inside this record and the next exception would be read from the wrong place.
    if (!table.takeDays(occurrences))
        return nullptr;
    // The test uses the type from the file, not storedType. A type outside 1 to 7 is passed on
    // unchanged with no pattern.
    exception->SetPattern(storedType, type >= 1 && type <= 7 ? pattern : nullptr);
    return exception;
}

// The 436 fixed bytes are seven day records of 60 bytes, then the first and last day at 420 and
// 422 and the name length at 432. Name and padding follow, as with an exception.
std::unique_ptr<FPM::CWorkWeek> readWorkWeek12(CVIStream &value, FPM::CCalendar &calendar, CalendarTable &table) {
    const int start = value.Tell();
    const CalendarBytes r(value, 436);
    auto week = std::make_unique<FPM::CWorkWeek>();
    for (int j = 0; j < 7; ++j) {
        const DayRecord12 record = dayRecord12(r, 60 * j);
        auto *day = new FPM::CWorkWeekDay;
        day->SetDay(j + 1);
        day->SetShiftCount(0);
        week->Add(day);
        week->SetType(j + 1, r.u8(60 * j));
        if (record.ownHours) {
            day->SetWorking(record.shiftCount != 0);
            for (int k = 0; k < record.shiftCount; ++k) {
                const auto [from, to] = shift12(record.starts[k], record.durations[k], 0);
                day->SetShift(k + 1, from, to);
            }
        } else if (const FPM::CWeekDay *own = calendar.GetWeekDays()->GetItem(j + 1)) {
            // A day without its own hours copies the state and shifts of the calendar's week day,
            // which readCalendarValue12 has filled by then.
            day->SetWorking(own->GetWorking());
            for (int k = 1; k <= std::min(own->GetShiftCount(), MaxShifts); ++k)
                day->SetShift(k, own->GetShift(k)->GetStart(), own->GetShift(k)->GetFinish());
        }
    }
    const int first = r.u16(420), last = r.u16(422);
    week->SetStart(FileDateReference + FPM::TTime(first) * DaySeconds);
    week->SetFinish(FileDateReference + FPM::TTime(last) * DaySeconds);
    week->GetName() = readName(value, r.u16(432));
    padFrom(value, start);
    // Both ends count: first 10 and last 16 are 7 days, which take 14 from the budget. As with
    // exceptions, the check waits until the record is fully consumed.
    if (!table.takeDays(qint64(last) - first + 1))
        return nullptr;
    // Runs only once the budget has accepted the days and the week has its days, dates and name.
    week->Initialize();
    return week;
}

// Copies generated days into the calendar's own days, their shifts moved one day later.
void copyCustomDays(FPM::CCalendar &calendar, const FPM::CCustomDays &days) {
    // A source shift starting at 28800 (08:00 on day 0) becomes 115200, the same base day that the
    // calendar's week-day shifts use.
    for (const auto &[date, source] : days.GetMap()) {
        auto day = std::make_unique<FPM::CWeekDay>();
        day->SetShift(1, 0, 0);
        day->SetShift(2, 0, 0);
        day->SetDay(source->GetDay());
        day->SetShiftCount(source->GetShiftCount());
        day->SetWorking(source->GetWorking());
        for (int k = 1; k <= std::min(source->GetShiftCount(), MaxShifts); ++k)
            day->SetShift(k, source->GetShift(k)->GetStart() + DaySeconds,
                          source->GetShift(k)->GetFinish() + DaySeconds);
        // Ownership passes only if Add accepts the day. When it refuses, the unique_ptr still owns
        // the day and deletes it.
        if (calendar.GetCustomDays()->Add({date, day.get()}))
            day.release();
    }
}

void readCalendarValue12(CVIStream &value, FPM::CCalendar &calendar, bool baseCalendar, CalendarTable &table) {
    value.Seek(CVIStream::FromBegin, 0);
    {
        // Seven day records fill 420 bytes and the number of exceptions follows at 420. Exceptions
        // vary in length because of their names, so the work weeks can be found only by reading
        // every exception first.
        const CalendarBytes days(value, 424);
        readWeekDays12(calendar, days, baseCalendar);
        const int exceptions = days.u16(420);
        for (int i = 0; i < exceptions; ++i)
            if (auto exception = readException12(value, table))
                calendar.GetCalendarExceptions()->Add(exception.release());
    }
    // The work week count sits in the first two of these four bytes. A value that ends before them
    // throws, even if it has no work weeks.
    const CalendarBytes count(value, 4);
    const int weeks = count.u16(0);
    for (int i = 0; i < weeks; ++i)
        if (auto week = readWorkWeek12(value, calendar, table))
            calendar.GetWorkWeeks()->Add(week.release());
    // Exceptions are copied before work weeks, so for a date that both cover, the exception's day
    // is the first one offered to Add.
    for (FPM::CCalendarException *exception : calendar.GetCalendarExceptions()->GetVector())
        copyCustomDays(calendar, *exception->GetCustomDays());
    for (FPM::CWorkWeek *week : calendar.GetWorkWeeks()->GetVector())
        copyCustomDays(calendar, *week->GetCustomDays());
}

// ---- format 9 ----

void readCalendarValue9(CVIStream &value, FPM::CCalendar &calendar, bool hasBase) {
    // The head is a four-byte start, holding the exception count, and seven 60-byte days, so day i
    // begins at 4 + 60 * i.
    value.Seek(CVIStream::FromBegin, 0);
    const CalendarBytes head(value, 424);
    calendar.GetWeekDays()->DeleteWeekDays();
    for (int i = 0; i < 7; ++i) {
        const int at = 4 + 60 * i;
        auto *day = new FPM::CWeekDay;
        day->SetDay(i + 1);
        const bool byDefault = head.s16(at) != 0;
        // A default day ignores its stored shift count. For the others, a count of 0 or below
        // makes a day off.
        const int stored = byDefault ? 0 : head.s16(at + 2);
        if (byDefault) {
            if (i >= 1 && i <= 5)
                day->SetWorking(true);
            else
                clearDay(*day);
        } else if (stored > 0) {
            day->SetWorking(true);
            const int shifts = std::min(stored, MaxShifts);
            for (int j = 0; j < shifts; ++j) {
                const FPM::TTime from = fileTime9(head.s16(at + 8 + 2 * j));
                // The finish is the start plus the duration and is not wrapped, so a shift over
                // midnight ends on the next day. A start of 4800 with a duration of 2400 runs from
                // 115200 to 129600, or 08:00 to 12:00.
                day->SetShift(j + 1, from, from + FPM::TTime(head.s16(at + 20 + 4 * j)) * 6);
            }
            day->SetShiftCount(shifts);
        } else {
            clearDay(*day);
        }
        calendar.GetWeekDays()->Add(day);
        // A day "as the default" of a derived calendar is its base calendar's day.
        calendar.SetBaseFlag(i + 1, byDefault && hasBase);
    }
    // A negative count is treated as no exceptions.
    const int count = std::max<int>(head.s16(0), 0);
    for (int k = 0; k < count; ++k) {
        const CalendarBytes r(value, 64);
        auto exception = std::make_unique<FPM::CCalendarException>();
        const int shifts = std::clamp<int>(r.s16(6), 0, MaxShifts);
        for (int j = 0; j < shifts; ++j) {
            const FPM::TTime from = fileTime9(r.s16(12 + 2 * j));
            exception->SetShift(j + 1, from, from + FPM::TTime(r.s16(24 + 4 * j)) * 6);
        }
        exception->SetShiftCount(shifts);
        // Signed day numbers counted from the project's reference time, unlike the unsigned ones
        // of format 12. Both ends are included: 100 to 104 gives 5 occurrences.
        const int first = r.s16(0), last = r.s16(2);
        exception->SetOccurrences(last - first + 1);
        exception->SetStart(FPM::CProject::g_tmRefTime + FPM::TTime(first) * DaySeconds);
        exception->SetFinish(FPM::CProject::g_tmRefTime + FPM::TTime(last) * DaySeconds);
        calendar.GetCalendarExceptions()->Add(exception.release());
    }
}

}  // namespace

// Returns false if the node does not resolve or the table cannot be opened. A value that is too
// short throws instead: m_position then still names the table, calendar and field being read, and
// calendars placed before it stay in the project.
bool CMppReader::readCalendars(FPM::CProject &project, CVMPProtection &protection, CompoundEntry &root,
                               CExtProjManager &node, bool poolMode, bool addAlways, int version) {
    if (!node.IsValid())
        return false;
    CExtProjManager *resolved = node.ResolveNode();
    if (!resolved || !resolved->IsValid())
        return false;
    CTableStorage storage;
    const QString table = QStringLiteral("TBkndCal");
    if (!storage.Open(root, version == 9 ? QStringLiteral("   19") : QStringLiteral("   112"), table, version,
                      protection, 10))
        return false;
    std::map<int, int> rows;
    BuildUniqueIdIndex(storage.Rows(), rows, UniqueIdIndexKind::Rows);
    CalendarTable calendars(project, node, *resolved, poolMode, addAlways);
    const int offset = calendars.offset();
    for (const auto &[id, index] : rows) {
        // The three 32-bit ids need 12 bytes. A shorter row or a negative id is passed over and
        // the remaining rows are still read.
        CVIStream *row = storage.Rows().GetItem(index);
        if (id < 0 || row->Size() < 12)
            continue;
        m_position = {table, id, QStringLiteral("ids")};
        row->Seek(CVIStream::FromBegin, 0);
        int uid = 0, baseUid = 0, resourceUid = 0;
        *row >> uid >> baseUid >> resourceUid;
        // Writers from 2013 on give a base calendar the base 0 and the resource 0 where older
        // ones give -1 to both: a base calendar is no resource's, not that of the resource 0
        // ("Unassigned"), whose name it would take.
        if (baseUid == 0 && !rows.count(0)) {
            // Done only when the table has no calendar 0. If it has one, 0 is a real base uid and
            // is kept.
            baseUid = -1;
            if (resourceUid == 0)
                resourceUid = -1;
        }
        auto calendar = std::make_unique<FPM::CCalendar>();
        calendar->SetUID(offset + uid);
        // The offset is added here even to a base of -1, so the tests below use the local baseUid
        // rather than the value kept in the calendar.
        calendar->SetUIDBaseCalendar(offset + baseUid);
        calendar->SetUIDResource(calendars.resourceUid(resourceUid));
        m_position.field = QStringLiteral("name");
        CVIStream *name = storage.Value(id, 1);
        if (name->IsOpen()) {
            QString text;
            name->Seek(CVIStream::FromBegin, 0);
            name->ReadString(text);
            calendar->GetName() = text.toStdWString();
        }
        m_position.field = QStringLiteral("calendar data");
        // The value field that holds the calendar data differs by format: 3 in format 9, 8 in
        // format 12.
        CVIStream *data = storage.Value(id, version == 9 ? 3 : 8);
        if (data->IsOpen()) {
            if (version == 9)
                readCalendarValue9(*data, *calendar, baseUid != -1);
            else
                readCalendarValue12(*data, *calendar, baseUid == -1, calendars);
        } else if (baseUid != -1) {
            // A derived calendar without data of its own takes all seven days from its base.
            for (int day = 1; day <= 7; ++day)
                calendar->SetBaseFlag(day, true);
        }
        calendars.place(std::move(calendar));
    }
    // The position is cleared only after every row was read, so that a later error does not name a
    // calendar.
    m_position = {};
    calendars.linkBaseCalendars();
    return true;
}

bool CMppReader::ReadCalendarsMPP9(FPM::CProject &project, CVMPProtection &protection, CompoundEntry &root,
                                   CExtProjManager &node, bool poolMode, bool addAlways) {
    return readCalendars(project, protection, root, node, poolMode, addAlways, 9);
}

bool CMppReader::ReadCalendarsMPP12(FPM::CProject &project, CVMPProtection &protection, CompoundEntry &root,
                                    CExtProjManager &node, bool poolMode, bool addAlways) {
    return readCalendars(project, protection, root, node, poolMode, addAlways, 12);
}
