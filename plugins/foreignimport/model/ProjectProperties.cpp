// Loading a project's header fields and alias custom fields from the file's property map.

#include <array>
#include <vector>

#include "plugins/foreignimport/model/Project.h"

namespace FPM {

namespace {

// The property ids of the header.
enum PropertyId {
    kCompanyName = 0,
    kManagerName = 1,
    kProjectStart = 2,
    kProjectFinish = 3,
    kScheduleFromStart = 4,
    kProjectName = 8,
    kResourcePoolLink = 11,
    kCreator = 12,
    kDefaultCalendar = 14,
    kCurrencySymbol = 16,
    kCurrencySymbolPosition = 17,
    kCurrencyDigits = 18,
    kDefaultDurationUnits = 21,
    kDefaultWorkUnits = 22,
    kTaskUpdatesResource = 25,
    kAutoSplitTasks = 26,
    kDefaultStartTime = 28,
    kHoursPerDay = 29,
    kHoursPerWeek = 30,
    kDefaultStandardRate = 31,
    kDefaultOvertimeRate = 32,
    kDefaultFinishTime = 33,
    kStartWeekOn = 37,
    kStartYearIn = 44,
    kStandardRateUnit = 47,
    kOvertimeRateUnit = 48,
    kMinuteLabel = 51,
    kHourLabel = 52,
    kDayLabel = 53,
    kWeekLabel = 54,
    kYearLabel = 55,
    kSpaceBeforeTimeLabels = 56,
    kUseFYStartYear = 65,
    kStatusDate = 69,
    kShowEstimatedDuration = 5001,
    kMonthLabel = 5006,
    kDaysPerMonth = 5007,
};

constexpr std::uint64_t kTaskAliasesKey = 0x100001;
constexpr std::uint64_t kResourceAliasesKey = 0x100002;
constexpr std::size_t kTaskAliasCount = 318;
constexpr std::size_t kResourceAliasCount = 279;

class Reader {
public:
    explicit Reader(const IPropertySource &source) : m_source(source) {}

    bool text(int id, std::wstring &out) const {
        auto value = m_source.GetItem(id);
        std::wstring text;
        if (!value || !value->ReadString(text))
            return false;
        out = text;
        return true;
    }
    bool shortValue(int id, int &out) const {
        auto value = m_source.GetItem(id);
        std::int16_t v = 0;
        if (!value || !value->ReadShort(v))
            return false;
        out = v;
        return true;
    }
    bool intValue(int id, std::int32_t &out) const {
        auto value = m_source.GetItem(id);
        return value && value->ReadInt(out);
    }
    bool doubleValue(int id, double &out) const {
        auto value = m_source.GetItem(id);
        return value && value->ReadDouble(out);
    }
    bool date(int id, TTime &out) const {
        auto value = m_source.GetItem(id);
        return value && value->ReadFileDate(out);
    }

    // A text field with its default when absent.
    void text(int id, std::wstring &field, const wchar_t *absent) const {
        if (!text(id, field))
            field = absent;
    }
    // A short field; absent leaves `field` as it is unless a default is given.
    template <class Setter>
    void shortValue(int id, Setter set) const {
        int v = 0;
        if (shortValue(id, v))
            set(v);
    }

private:
    const IPropertySource &m_source;
};

// The field identifier of each position of an alias list, 0 where the position has none.
struct AliasRun {
    int first;
    int last;
    int number;
    int step;
    int positionStep;
};

std::vector<unsigned> aliasTable(std::size_t size, unsigned base, std::initializer_list<AliasRun> runs) {
    std::vector<unsigned> table(size, 0);
    for (const AliasRun &run : runs) {
        int number = run.number;
        for (int position = run.first; position <= run.last; position += run.positionStep) {
            table[static_cast<std::size_t>(position)] = base + static_cast<unsigned>(number);
            number += run.step;
        }
    }
    return table;
}

const std::vector<unsigned> &taskAliasTable() {
    static const std::vector<unsigned> table = aliasTable(
        kTaskAliasCount, 0x0B400000,
        {{118, 123, 0x33, 3, 1}, {124, 127, 0x43, 1, 1}, {128, 129, 0x34, 1, 1},  {130, 131, 0x37, 1, 1},
         {132, 133, 0x3A, 1, 1}, {134, 135, 0x3D, 1, 1}, {136, 137, 0x40, 1, 1},  {138, 147, 0x11A, 1, 1},
         {149, 153, 0x57, 1, 1}, {154, 158, 0x12E, 1, 1}, {159, 163, 0x67, 1, 2}, {165, 177, 0x113, 1, 2},
         {184, 193, 0x109, 1, 1}, {194, 213, 0x13D, 1, 1}, {214, 223, 0x133, 1, 1}, {227, 236, 0x1A0, 2, 1},
         {237, 246, 0x48, 1, 1}, {247, 256, 0x124, 1, 1}, {278, 280, 0x6A, 1, 1},  {281, 287, 0x102, 1, 1}});
    return table;
}

const std::vector<unsigned> &resourceAliasTable() {
    static const std::vector<unsigned> table = aliasTable(
        kResourceAliasCount, 0x0C400000,
        {{52, 53, 0x8, 1, 1},    {54, 56, 0x1E, 1, 1},   {57, 61, 0x61, 1, 1},   {62, 81, 0xE1, 1, 1},
         {82, 86, 0x66, 1, 1},   {87, 91, 0xDC, 1, 1},   {92, 96, 0x6B, 1, 1},   {97, 101, 0xBE, 1, 1},
         {102, 106, 0x70, 1, 1}, {107, 121, 0xCD, 1, 1}, {122, 124, 0x75, 1, 1}, {125, 131, 0xB7, 1, 1},
         {145, 154, 0xAD, 1, 1}, {155, 164, 0x116, 2, 1}, {165, 174, 0x7E, 1, 1}, {175, 184, 0xC3, 1, 1},
         {207, 209, 0x7B, 1, 1}, {210, 216, 0xA6, 1, 1}});
    return table;
}

// The alias texts of one list: read from offset 1 while the value lasts, at most one text more
// than a list that is used can hold.
std::vector<std::wstring> aliasTexts(IPropertyValue &value, std::size_t limit) {
    std::vector<std::wstring> texts;
    if (!value.Seek(1))
        return texts;
    while (value.Tell() < value.Size() && texts.size() < limit) {
        std::wstring text;
        const std::int64_t before = value.Tell();
        if (!value.ReadString(text) || value.Tell() <= before)
            break;
        texts.push_back(std::move(text));
    }
    return texts;
}

}  // namespace

bool CProject::LoadProperties(const IPropertySource &properties) {
    if (properties.IsEmpty())
        return false;
    processMPP9CustomFields(properties);
    const Reader read(properties);

    read.text(kCompanyName, m_companyName, L"");
    read.shortValue(kStartWeekOn, [&](int v) { m_startWeekOn = v; });
    read.shortValue(kStartYearIn, [&](int v) { m_startYearIn = v - 1; });
    read.shortValue(kUseFYStartYear, [&](int v) { m_useFYStartYear = v != 0; });
    if (auto block = properties.GetItem(kResourcePoolLink))
        readResourcePoolName(*block);
    read.date(kProjectStart, m_projectStart);
    read.date(kProjectFinish, m_projectFinish);
    read.shortValue(kScheduleFromStart, [&](int v) { m_scheduleFromStart = v != 0; });
    read.date(kStatusDate, m_statusDate);
    read.text(kManagerName, m_managerName, L"");
    read.text(kProjectName, m_projectName, L"");
    read.text(kCreator, m_projectCreator, L"");
    read.text(kDefaultCalendar, m_defaultCalendar, L"Standard");
    read.text(kCurrencySymbol, m_currencySymbol, L"$");

    auto shortOr = [&](int id, int absent) {
        int v = absent;
        read.shortValue(id, v);
        return v;
    };
    m_currencySymbolPosition = shortOr(kCurrencySymbolPosition, 3);
    m_currencyDigits = shortOr(kCurrencyDigits, 2);
    m_minuteLabelDisplay = shortOr(kMinuteLabel, 1);
    m_hourLabelDisplay = shortOr(kHourLabel, 1);
    m_dayLabelDisplay = shortOr(kDayLabel, 2);
    m_weekLabelDisplay = shortOr(kWeekLabel, 1);
    m_monthLabelDisplay = shortOr(kMonthLabel, 1);
    m_yearLabelDisplay = shortOr(kYearLabel, 1);
    m_showEstimatedDuration = shortOr(kShowEstimatedDuration, 1) != 0;
    m_spaceBeforeTimeLabels = shortOr(kSpaceBeforeTimeLabels, 1) != 0;

    read.shortValue(kDefaultDurationUnits, [&](int v) { m_defaultDurationUnits = static_cast<CTimeUnit::eTimeUnits>(v); });
    read.shortValue(kDefaultWorkUnits, [&](int v) {
        if (v >= 1 && v <= 5)
            m_defaultWorkUnits = static_cast<CTimeUnit::eTimeUnits>(2 * v + 1);
    });
    read.shortValue(kTaskUpdatesResource, [&](int v) { m_taskUpdatesResource = v != 0; });
    read.shortValue(kAutoSplitTasks, [&](int v) { m_autoSplitTasks = v != 0; });
    // Tenths of a minute after 1970-01-01 00:00.
    read.shortValue(kDefaultStartTime, [&](int v) { m_defaultStartTime = static_cast<TTime>(v) * 6; });
    read.shortValue(kDefaultFinishTime, [&](int v) { m_defaultFinishTime = static_cast<TTime>(v) * 6; });
    std::int32_t minutes = 0;
    if (read.intValue(kHoursPerDay, minutes))
        m_hoursPerDay = minutes / 60.0;
    if (read.intValue(kHoursPerWeek, minutes))
        m_hoursPerWeek = minutes / 60.0;
    m_daysPerMonth = shortOr(kDaysPerMonth, 20);

    double rate = 0.0;
    if (read.doubleValue(kDefaultStandardRate, rate)) {
        m_defaultStandardRate = rate;
        m_defaultStandardRateUnit = static_cast<CTimeUnit::eTimeUnits>(shortOr(kStandardRateUnit, 2) * 2 + 1);
    }
    if (read.doubleValue(kDefaultOvertimeRate, rate)) {
        m_defaultOvertimeRate = rate;
        m_defaultOvertimeRateUnit = static_cast<CTimeUnit::eTimeUnits>(shortOr(kOvertimeRateUnit, 2) * 2 + 1);
    }
    return true;
}

void CProject::readResourcePoolName(IPropertyValue &block) {
    constexpr std::int64_t kMinimumLength = 92;
    const std::int64_t size = block.Size();
    if (size <= kMinimumLength)
        return;
    std::int32_t offset = 0;
    if (!block.Seek(18) || !block.ReadInt(offset))
        return;
    const std::int64_t x = static_cast<std::int64_t>(offset) + 46;
    std::int32_t a = 0;
    std::int32_t b = 0;
    if (x < 0 || x > size || !block.Seek(x) || !block.ReadInt(a) || !block.ReadInt(b))
        return;
    const std::int64_t nameAt = x + a - static_cast<std::int64_t>(b) + 4;
    std::wstring name;
    if (nameAt < 0 || nameAt > size || !block.Seek(nameAt) || !block.ReadString(name))
        return;
    m_resourcePoolName = name;
}

void CProject::processMPP9CustomFields(const IPropertySource &properties) {
    const struct {
        std::uint64_t key;
        std::size_t count;
        const std::vector<unsigned> &table;
    } lists[] = {{kTaskAliasesKey, kTaskAliasCount, taskAliasTable()},
                 {kResourceAliasesKey, kResourceAliasCount, resourceAliasTable()}};
    for (const auto &list : lists) {
        auto value = properties.GetItemByKey(list.key);
        if (!value)
            continue;
        const std::vector<std::wstring> texts = aliasTexts(*value, list.count + 1);
        if (texts.size() != list.count)
            continue;
        for (std::size_t i = 0; i < texts.size(); ++i)
            if (!texts[i].empty() && list.table[i] != 0)
                m_customFields.Add(new CCustomField(list.table[i], texts[i]));
    }
}

}  // namespace FPM
