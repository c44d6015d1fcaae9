#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "plugins/foreignimport/model/Project.h"

using namespace FPM;

namespace {

using Bytes = std::vector<unsigned char>;

template <class T>
void put(Bytes &bytes, T value) {
    unsigned char raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof(T));
    bytes.insert(bytes.end(), raw, raw + sizeof(T));
}

void putText(Bytes &bytes, const std::wstring &text) {
    for (wchar_t c : text)
        put<std::uint16_t>(bytes, static_cast<std::uint16_t>(c));
    put<std::uint16_t>(bytes, 0);
}

// A property value over little-endian bytes; dates are stored as 8-byte time values and texts as
// NUL-terminated UTF-16.
class FakeValue : public IPropertyValue {
public:
    explicit FakeValue(Bytes bytes) : m_bytes(std::move(bytes)) {}
    std::int64_t Size() const override { return static_cast<std::int64_t>(m_bytes.size()); }
    std::int64_t Tell() const override { return m_at; }
    bool Seek(std::int64_t offset) override {
        if (offset < 0 || offset > Size())
            return false;
        m_at = offset;
        return true;
    }
    bool ReadShort(std::int16_t &v) override { return read(v); }
    bool ReadInt(std::int32_t &v) override { return read(v); }
    bool ReadDouble(double &v) override { return read(v); }
    bool ReadFileDate(TTime &v) override { return read(v); }
    bool ReadString(std::wstring &v) override {
        std::wstring text;
        std::uint16_t c = 0;
        while (read(c) && c != 0)
            text.push_back(static_cast<wchar_t>(c));
        v = text;
        return true;
    }

private:
    template <class T>
    bool read(T &v) {
        if (m_at + static_cast<std::int64_t>(sizeof(T)) > Size())
            return false;
        std::memcpy(&v, m_bytes.data() + m_at, sizeof(T));
        m_at += sizeof(T);
        return true;
    }
    Bytes m_bytes;
    std::int64_t m_at = 0;
};

class FakeSource : public IPropertySource {
public:
    std::map<int, Bytes> byId;
    std::map<std::uint64_t, Bytes> byKey;
    bool empty = false;

    template <class T>
    FakeSource &set(int id, T value) {
        Bytes b;
        put(b, value);
        byId[id] = b;
        return *this;
    }
    FakeSource &setText(int id, const std::wstring &text) {
        Bytes b;
        putText(b, text);
        byId[id] = b;
        return *this;
    }
    bool IsEmpty() const override { return empty; }
    std::unique_ptr<IPropertyValue> GetItem(int id) const override {
        const auto found = byId.find(id);
        return found == byId.end() ? nullptr : std::make_unique<FakeValue>(found->second);
    }
    std::unique_ptr<IPropertyValue> GetItemByKey(std::uint64_t key) const override {
        const auto found = byKey.find(key);
        return found == byKey.end() ? nullptr : std::make_unique<FakeValue>(found->second);
    }
};

// An alias list: one leading byte, then `count` texts, `named` at their positions.
Bytes aliasList(std::size_t count, const std::map<std::size_t, std::wstring> &named) {
    Bytes bytes{0};
    for (std::size_t i = 0; i < count; ++i) {
        const auto found = named.find(i);
        putText(bytes, found == named.end() ? std::wstring() : found->second);
    }
    return bytes;
}

Bytes poolBlock(std::int32_t offset, std::int32_t a, std::int32_t b, const std::wstring &name) {
    Bytes bytes(18, 0);
    put(bytes, offset);
    bytes.resize(static_cast<std::size_t>(offset) + 46 > bytes.size() ? static_cast<std::size_t>(offset) + 46 : bytes.size(), 0);
    put(bytes, a);
    put(bytes, b);
    bytes.resize(bytes.size() + static_cast<std::size_t>(a - b + 4 - 8), 0);
    putText(bytes, name);
    bytes.resize(100, 0);
    return bytes;
}

}  // namespace

TEST(ForeignProjectProperties, AnEmptyStreamChangesNothing) {
    CProject project;
    FakeSource source;
    source.empty = true;
    source.setText(0, L"Company");
    EXPECT_FALSE(project.LoadProperties(source));
    EXPECT_EQ(project.GetCompanyName(), L"");
    EXPECT_EQ(project.GetCurrencySymbol(), L"");
}

TEST(ForeignProjectProperties, AbsentPropertiesTakeTheirDefaults) {
    CProject project;
    project.GetCompanyName() = L"old";
    project.SetStartWeekOn(3);
    project.SetDefaultWorkUnits(CTimeUnit::eWeeks);
    FakeSource source;
    EXPECT_TRUE(project.LoadProperties(source));
    EXPECT_EQ(project.GetCompanyName(), L"");
    EXPECT_EQ(project.GetDefaultCalendar(), L"Standard");
    EXPECT_EQ(project.GetCurrencySymbol(), L"$");
    EXPECT_EQ(project.GetCurrencySymbolPosition(), 3);
    EXPECT_EQ(project.GetCurrencyDigits(), 2);
    EXPECT_EQ(project.GetMinuteLabelDisplay(), 1);
    EXPECT_EQ(project.GetHourLabelDisplay(), 1);
    EXPECT_EQ(project.GetDayLabelDisplay(), 2);
    EXPECT_EQ(project.GetWeekLabelDisplay(), 1);
    EXPECT_EQ(project.GetMonthLabelDisplay(), 1);
    EXPECT_EQ(project.GetYearLabelDisplay(), 1);
    EXPECT_TRUE(project.GetShowEstimatedDuration());
    EXPECT_TRUE(project.GetSpaceBeforeTimeLabels());
    EXPECT_EQ(project.GetDaysPerMonth(), 20.0);
    EXPECT_EQ(project.GetHoursPerDay(), 8.0);
    EXPECT_EQ(project.GetStartWeekOn(), 3);
    EXPECT_EQ(project.GetDefaultWorkUnits(), CTimeUnit::eWeeks);
    EXPECT_EQ(project.GetCustomFields()->GetCount(), 0);
}

TEST(ForeignProjectProperties, PresentPropertiesAndTheirConversions) {
    const struct {
        const char *what;
        FakeSource source;
        std::function<void(CProject &)> check;
    } cases[] = {
        {"29 and 30 in minutes", FakeSource().set<std::int32_t>(29, 480).set<std::int32_t>(30, 2400),
         [](CProject &p) {
             EXPECT_EQ(p.GetHoursPerDay(), 8.0);
             EXPECT_EQ(p.GetHoursPerWeek(), 40.0);
             EXPECT_EQ(p.GetDaysPerMonth(), 20.0);
         }},
        {"22 of 3 gives days", FakeSource().set<std::int16_t>(22, 3),
         [](CProject &p) { EXPECT_EQ(p.GetDefaultWorkUnits(), CTimeUnit::eDays); }},
        {"22 of 9 leaves the units", FakeSource().set<std::int16_t>(22, 9),
         [](CProject &p) { EXPECT_EQ(p.GetDefaultWorkUnits(), CTimeUnit::eMonths); }},
        {"47 of 2 with 31", FakeSource().set<double>(31, 12.5).set<std::int16_t>(47, 2),
         [](CProject &p) {
             EXPECT_EQ(p.GetDefaultStandardRate(), 12.5);
             EXPECT_EQ(p.GetDefaultStandardRateUnit(), CTimeUnit::eHours);
         }},
        {"47 of 3 with 31", FakeSource().set<double>(31, 100.0).set<std::int16_t>(47, 3),
         [](CProject &p) { EXPECT_EQ(p.GetDefaultStandardRateUnit(), CTimeUnit::eDays); }},
        {"47 without 31", FakeSource().set<std::int16_t>(47, 3),
         [](CProject &p) {
             EXPECT_EQ(p.GetDefaultStandardRate(), 1.5);
             EXPECT_EQ(p.GetDefaultStandardRateUnit(), CTimeUnit::eMonths);
         }},
        {"32 without 48", FakeSource().set<double>(32, 20.0),
         [](CProject &p) {
             EXPECT_EQ(p.GetDefaultOvertimeRate(), 20.0);
             EXPECT_EQ(p.GetDefaultOvertimeRateUnit(), CTimeUnit::eHours);
         }},
        {"28 and 33 in tenths of a minute", FakeSource().set<std::int16_t>(28, 4800).set<std::int16_t>(33, 10200),
         [](CProject &p) {
             EXPECT_EQ(p.GetDefaultStartTime(), 28800);
             EXPECT_EQ(p.GetDefaultFinishTime(), 61200);
         }},
        {"texts, dates and flags",
         FakeSource()
             .setText(0, L"Quorum")
             .setText(8, L"Bridge")
             .setText(14, L"Night")
             .set<TTime>(2, 1234567)
             .set<std::int16_t>(44, 4)
             .set<std::int16_t>(65, 1)
             .set<std::int16_t>(4, 0)
             .set<std::int16_t>(5001, 0)
             .set<std::int16_t>(5007, 22),
         [](CProject &p) {
             EXPECT_EQ(p.GetCompanyName(), L"Quorum");
             EXPECT_EQ(p.GetProjectName(), L"Bridge");
             EXPECT_EQ(p.GetDefaultCalendar(), L"Night");
             EXPECT_EQ(p.GetProjectStart(), 1234567);
             EXPECT_EQ(p.GetStartYearIn(), 3);
             EXPECT_TRUE(p.GetUseFYStartYear());
             EXPECT_FALSE(p.GetScheduleFromStart());
             EXPECT_FALSE(p.GetShowEstimatedDuration());
             EXPECT_EQ(p.GetDaysPerMonth(), 22.0);
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        CProject project;
        project.SetDefaultWorkUnits(CTimeUnit::eMonths);
        project.SetDefaultStandardRate(1.5);
        project.SetDefaultStandardRateUnit(CTimeUnit::eMonths);
        EXPECT_TRUE(project.LoadProperties(c.source));
        c.check(project);
    }
}

TEST(ForeignProjectProperties, AliasListsOfTheRightLengthNameCustomFields) {
    const struct {
        const char *what;
        std::uint64_t key;
        std::size_t count;
        std::map<std::size_t, std::wstring> named;
        std::map<unsigned, std::wstring> expected;
    } cases[] = {
        {"318 task texts", 0x100001, 318, {{118, L"Owner"}, {0, L"no field"}, {123, L"Sixth"}, {287, L"Last"}},
         {{0x0B400033, L"Owner"}, {0x0B400042, L"Sixth"}, {0x0B400108, L"Last"}}},
        {"317 task texts", 0x100001, 317, {{118, L"Owner"}}, {}},
        {"319 task texts", 0x100001, 319, {{118, L"Owner"}}, {}},
        {"279 resource texts", 0x100002, 279, {{52, L"Dept"}, {155, L"Even"}, {156, L"Odd"}},
         {{0x0C400008, L"Dept"}, {0x0C400116, L"Even"}, {0x0C400118, L"Odd"}}},
        {"318 resource texts", 0x100002, 318, {{52, L"Dept"}}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        CProject project;
        FakeSource source;
        source.byKey[c.key] = aliasList(c.count, c.named);
        EXPECT_TRUE(project.LoadProperties(source));
        std::map<unsigned, std::wstring> fields;
        for (CCustomField *field : project.GetCustomFields()->GetVector())
            fields[field->GetUID()] = field->GetName();
        EXPECT_EQ(fields, c.expected);
    }
}

TEST(ForeignProjectProperties, TheResourcePoolNameAndADamagedBlock) {
    const struct {
        const char *what;
        Bytes block;
        std::wstring expected;
    } cases[] = {
        {"a sound block", poolBlock(10, 8, 0, L"Pool.mpp"), L"Pool.mpp"},
        {"a one-letter name", poolBlock(10, 8, 0, L"x"), L"x"},
        {"a block of 92 bytes", Bytes(92, 0), L"kept"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        CProject project;
        project.GetResourcePoolName() = L"kept";
        FakeSource source;
        source.byId[11] = c.block;
        source.setText(0, L"Company");
        EXPECT_TRUE(project.LoadProperties(source));
        EXPECT_EQ(project.GetResourcePoolName(), c.expected);
        EXPECT_EQ(project.GetCompanyName(), L"Company");
    }
    const struct {
        const char *what;
        std::int32_t offset, a, b;
    } damaged[] = {{"offset past the end", 0x7FFFFFF0, 0, 0},
                   {"offset before the start", -1000, 0, 0},
                   {"name before the start", 10, 0, 0x7FFFFFFF},
                   {"name past the end", 10, 0x7FFFFFFF, 0}};
    for (const auto &d : damaged) {
        SCOPED_TRACE(d.what);
        Bytes block(18, 0);
        put(block, d.offset);
        block.resize(56, 0);
        put(block, d.a);
        put(block, d.b);
        block.resize(100, 0);
        CProject project;
        project.GetResourcePoolName() = L"kept";
        FakeSource source;
        source.byId[11] = block;
        source.setText(1, L"Manager");
        EXPECT_TRUE(project.LoadProperties(source));
        EXPECT_EQ(project.GetResourcePoolName(), L"kept");
        EXPECT_EQ(project.GetManagerName(), L"Manager");
    }
}
