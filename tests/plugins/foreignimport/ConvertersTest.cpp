// The shared converters and lookups of the foreign table readers: file dates, the format-9 value
// index, number and money texts, row indexes, interval lists, the digit-aware order, indicator
// criteria, the linked-file tree and where a linked file is found.

#include "TableWriter.h"

#include "plugins/foreignimport/CompareNatural.h"
#include "plugins/foreignimport/ExtProjManager.h"
#include "plugins/foreignimport/FieldDescriptors.h"
#include "plugins/foreignimport/FileDates.h"
#include "plugins/foreignimport/FileStream.h"
#include "plugins/foreignimport/FixedDataStreams.h"
#include "plugins/foreignimport/FixedMetaStreams.h"
#include "plugins/foreignimport/PropsMap.h"
#include "plugins/foreignimport/IndicatorCriteria.h"
#include "plugins/foreignimport/IndicatorFieldValues.h"
#include "plugins/foreignimport/VarMetaMapVista.h"
#include "plugins/foreignimport/IoException.h"
#include "plugins/foreignimport/ResolvePoolPath.h"
#include "plugins/foreignimport/TableIndexes.h"
#include "plugins/foreignimport/TextConverters.h"
#include "plugins/foreignimport/VarMetaMap9.h"
#include "plugins/foreignimport/model/Project.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kvt::test;

namespace {

CVFileIOStream streamOf(const QByteArray &bytes) {
    CVFileIOStream stream;
    stream.OpenBytes(bytes);
    return stream;
}


QByteArray wide(const QString &text, bool terminated = true) {
    QByteArray bytes(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    return terminated ? bytes + QByteArray(2, '\0') : bytes;
}

int firstFieldOfType(int code) {
    for (int i = 0; i < FieldDescriptorCount; ++i)
        if (const CFieldDescriptor *d = TaskFieldDescriptor(i); d && d->code == code)
            return 0x0B400000 + i;
    return -1;
}

}  // namespace

TEST(FileDates, PairsBecomeUtcTimesWithoutA2038Limit) {
    const struct {
        qint16 time, days;
        FPM::CivilDateTime expected;
    } cases[] = {
        {0, 0, {{1983, 12, 31}, 0, 0, 0}},      {14399, 1, {{1984, 1, 1}, 23, 59, 54}},
        {600, 1, {{1984, 1, 1}, 1, 0, 0}},      {-1, -1, {{1983, 12, 31}, 0, 0, 0}},
        {0, 32767, {{2073, 9, 16}, 0, 0, 0}},
    };
    for (const auto &c : cases) {
        QByteArray bytes;
        appendInt16(bytes, c.time);
        appendInt16(bytes, c.days);
        CVFileIOStream stream = streamOf(bytes);
        EXPECT_EQ(FPM::civil::Split(ReadFileDate(stream)), c.expected) << c.time << "/" << c.days;
    }
    QByteArray times;
    appendInt16(times, 4800);   // 08:00
    appendInt16(times, 14400);  // a whole day wraps to 00:00
    appendInt16(times, -10);    // a span keeps its sign
    CVFileIOStream stream = streamOf(times);
    EXPECT_EQ(ReadFileTime(stream), 86400 + 8 * 3600);
    EXPECT_EQ(ReadFileTime(stream), 86400);
    EXPECT_EQ(ReadTimeSpan(stream), -60);
    EXPECT_THROW(ReadFileDate(stream), CVIOException);
}

TEST(VarMetaMap9, ItemsIndexSignedIdsAndFirstPairWins) {
    QByteArray bytes;
    for (qint32 v : {qint32(0xFADFADBA), 0, 3, 0, 0, 9})
        appendInt32(bytes, v);
    const auto item = [&](quint16 low, quint8 high, quint8 type, qint32 offset) {
        appendInt16(bytes, qint16(low));
        bytes.append(char(high));
        bytes.append(char(type));
        appendInt32(bytes, offset);
    };
    item(0xFFFF, 0x80, 7, 100);  // negative id
    item(5, 0, 7, 200);
    item(5, 0, 7, 300);           // repeated pair: the first wins
    CVFileIOStream stream = streamOf(bytes);
    CVVMetaMap9 map;
    ASSERT_TRUE(map.Load(&stream)) << map.Error().toStdString();
    const int negative = int(0xFF80FFFF);
    EXPECT_EQ(map.GetOffset(negative, 7), 100);
    EXPECT_EQ(map.GetOffset(5, 7), 200);
    EXPECT_EQ(map.GetOffset(5, 8), -1);
    EXPECT_EQ(map.GetUniqueIdCount(), 2);
    EXPECT_EQ(map.GetUniqueId(0), negative);
    EXPECT_EQ(map.GetUniqueId(-1), -1);
    EXPECT_EQ(map.GetUniqueId(2), -1);
    EXPECT_EQ(map.GetOffsets(), (std::vector<int>{100, 200, 300}));

    bytes[0] = 0;
    CVFileIOStream damaged = streamOf(bytes);
    EXPECT_FALSE(map.Load(&damaged));
}

TEST(TextConverters, NumbersAndMoneyFollowTheProjectSettings) {
    FPM::CProject project;
    std::wstring text;
    FormatNumberText(text, 0.0004, true, project);
    EXPECT_EQ(text, L"0");
    FormatNumberText(text, 0.0004, false, project);
    EXPECT_EQ(text, L"0.00");
    FormatNumberText(text, 12.0, true, project);
    EXPECT_EQ(text, L"12");
    FormatNumberText(text, 12.5, true, project);
    EXPECT_EQ(text, L"12.5");
    project.SetDecimalSeparator(u',');
    FormatNumberText(text, 1.5, false, project);
    EXPECT_EQ(text, L"1,50");
    project.SetDecimalSeparator(u'.');

    const struct {
        double value;
        int digits;
        long position;
        const wchar_t *expected;
    } money[] = {
        {1234567.891, 2, 0, L"$1,234,567.89"}, {1234567.891, 0, 0, L"$1,234,568"}, {1234567.891, 1, 3, L"1,234,567.9 $"},
        {-123.0, 2, 1, L"-123.00$"},            {-1234.0, 2, 2, L"$ -1,234.00"},     {5.0, 2, 7, L""},
        {0.0001, 0, 0, L"$0"},
    };
    project.GetCurrencySymbol() = L"$";
    project.SetThousandSeparator(u',');
    for (const auto &m : money) {
        project.SetCurrencyDigits(m.digits);
        project.SetCurrencySymbolPosition(m.position);
        FormatCurrencyText(text, m.value, project);
        EXPECT_EQ(text, m.expected) << m.value << " " << m.digits;
    }

    QByteArray ansi("Caf\xe9 \x80", 6);
    ansi += QByteArray("\0tail", 5);
    CVFileIOStream stream = streamOf(ansi);
    ReadAnsiString(stream, text);
    EXPECT_EQ(text, L"Caf\u00e9 \u20ac");
}

TEST(TableIndexes, IntervalListsStayInTheirValue) {
    FPM::CProject project;
    QByteArray value;
    appendInt16(value, 2);       // records
    appendInt16(value, 24);      // stride 20
    appendInt16(value, 28);      // first record
    appendInt16(value, 0);
    value += doubleBytes(7.5);   // handed back
    value += doubleBytes(480 * 60000.0);
    appendInt32(value, 100);     // start 75
    for (int i = 0; i < 2; ++i) {
        value += doubleBytes(60000.0 * (i + 1));
        value += doubleBytes(0.5);
        appendInt32(value, 40 * (i + 1));
    }
    FPM::CDuration total;
    FPM::TSpan start = -1;
    double extra = 0;
    std::vector<FPM::CAssignInterval> intervals;
    CVFileIOStream stream = streamOf(value);
    ASSERT_TRUE(ReadContourIntervals(project, stream, total, start, intervals, extra));
    EXPECT_EQ(extra, 7.5);
    EXPECT_EQ(start, 75);
    ASSERT_EQ(intervals.size(), 2u);
    EXPECT_EQ(intervals[1].GetToTime(), 60);
    EXPECT_EQ(intervals[1].GetValue(), 0.5);

    const std::vector<std::pair<std::string, QByteArray>> refused = {
        {"27 bytes", value.left(27)}, {"records past the end", value.left(value.size() - 1)}};
    for (const auto &[what, bytes] : refused) {
        std::vector<FPM::CAssignInterval> none;
        FPM::TSpan untouched = -1;
        CVFileIOStream s = streamOf(bytes);
        EXPECT_FALSE(ReadContourIntervals(project, s, total, untouched, none, extra)) << what;
        EXPECT_TRUE(none.empty()) << what;
        EXPECT_EQ(untouched, -1) << what;
    }
}

TEST(CompareNatural, DigitRunsCaseAndWordCharacters) {
    const struct {
        const char *a, *b;
        int expected;
    } cases[] = {
        {"a9", "a10", -1},  {"file007", "file7", -1}, {"abc", "ABD", -1}, {"a", "a1", -1}, {"-x", "x", -1},
        {"", "x", -1},      {"x", "", 1},             {"", "", 0},        {"Abc", "abc", 0}, {"a10", "a9", 1},
        {"x1y", "x01y", 1}, {"12", "a", -1},          {"a b", "a_b", -1},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(CompareNatural(QString::fromLatin1(c.a), QString::fromLatin1(c.b)), c.expected) << c.a << " vs " << c.b;
        EXPECT_EQ(CompareNatural(QString::fromLatin1(c.b), QString::fromLatin1(c.a)), -c.expected) << c.b << " vs " << c.a;
    }
}

TEST(IndicatorCriteria, TestsOfTheFourKinds) {
    EXPECT_TRUE(TestIndicatorNumber(1000, 1, 1, 5, {}, {}));
    EXPECT_TRUE(TestIndicatorNumber(1000, 5, 1, 5, {}, {}));
    EXPECT_FALSE(TestIndicatorNumber(1008, 5, 1, 5, {}, {}));
    EXPECT_TRUE(TestIndicatorNumber(1001, 101, 100, 0, {}, {}));
    EXPECT_FALSE(TestIndicatorNumber(0, 101, 100, 0, {}, {}));
    EXPECT_FALSE(TestIndicatorNumber(999, 101, 100, 0, {}, {}));
    EXPECT_TRUE(TestIndicatorDate(1004, 10, 10, 0, {}, {}));
    EXPECT_TRUE(TestIndicatorText(1002, QStringLiteral("a9"), QStringLiteral("a10"), {}, {}, {}));
    EXPECT_TRUE(TestIndicatorText(1007, {}, {}, {}, QStringLiteral("lan"), QStringLiteral("PLAN")));
    EXPECT_TRUE(TestIndicatorDuration(1009, {}, {}, {}, QStringLiteral("x"), QStringLiteral("PLAN")));
    EXPECT_TRUE(TestIndicatorNumber(1010, 0, 0, 0, QStringLiteral("plan"), QStringLiteral("Plan")));
}

namespace {

}  // namespace

TEST(IndicatorCriteria, LoaderReadsBlocksAndStopsWhereItMust) {
    const int numberField = firstFieldOfType(1);
    const int flagField = firstFieldOfType(2);
    ASSERT_GT(numberField, 0);
    const QByteArray criteria = numberCriterion(3, 1000, 1, 5) + numberCriterion(4, 1001, 100);
    {
        FPM::CProject project;
        IndicatorCriteriaMap map;
        CVFileIOStream stream = streamOf(criteriaProperty(quint32(numberField), 2, criteria + numberCriterion(5, -1, 0)));
        LoadIndicatorCriteria(map, stream, project, false);
        ASSERT_EQ(map.fields.count(quint32(numberField)), 1u);
        const auto &list = map.fields.at(quint32(numberField));
        ASSERT_EQ(list.size(), 2u);
        EXPECT_EQ(list[0].number2, 5);
        EXPECT_EQ(list[1].imageIndex, 4);
        EXPECT_EQ(project.GetCustomFields()->GetCount(), 1);
    }
    {
        FPM::CProject project;
        IndicatorCriteriaMap map;
        CVFileIOStream stream = streamOf(criteriaProperty(quint32(numberField), 1, criteria));
        LoadIndicatorCriteria(map, stream, project, false);
        EXPECT_TRUE(map.fields.empty());
        EXPECT_EQ(project.GetCustomFields()->GetCount(), 0);
    }
    {
        // Six bytes in: found by the scan, missed from 36 bytes in.
        const QByteArray bytes = criteriaProperty(quint32(numberField), 2, criteria, 6);
        FPM::CProject project;
        IndicatorCriteriaMap scanned, plain;
        CVFileIOStream a = streamOf(bytes), b = streamOf(bytes);
        LoadIndicatorCriteria(scanned, a, project, true);
        LoadIndicatorCriteria(plain, b, project, false);
        ASSERT_EQ(scanned.fields.at(quint32(numberField)).size(), 2u);
        EXPECT_EQ(scanned.fields.at(quint32(numberField))[0].imageIndex, 3);
        EXPECT_TRUE(plain.fields.empty() || plain.fields.at(quint32(numberField))[0].imageIndex != 3);
    }
    if (flagField > 0) {
        // A field type without a known operand size ends the list at its first criterion.
        FPM::CProject project;
        IndicatorCriteriaMap map;
        CVFileIOStream stream = streamOf(criteriaProperty(quint32(flagField), 2, criteria));
        LoadIndicatorCriteria(map, stream, project, false);
        EXPECT_TRUE(map.fields.empty());
    }
    {
        // A field listed twice keeps its first list and gets one custom field.
        QByteArray block;
        appendInt32(block, 2);
        block += QByteArray(32, '\0') + criteria;
        QByteArray twice;
        appendInt32(twice, 0);
        appendInt32(twice, 2);
        appendInt32(twice, numberField);
        appendInt32(twice, 24);
        appendInt32(twice, numberField);
        appendInt32(twice, 24 + int(block.size()));
        twice += block + block;
        FPM::CProject project;
        IndicatorCriteriaMap map;
        CVFileIOStream stream = streamOf(twice);
        LoadIndicatorCriteria(map, stream, project, false);
        EXPECT_EQ(map.fields.size(), 1u);
        EXPECT_EQ(project.GetCustomFields()->GetCount(), 1);
    }
    {
        // A count far past the property's size reads only what is there.
        QByteArray bytes = criteriaProperty(quint32(numberField), 2, criteria.left(criteria.size() - 3));
        bytes[4] = '\xff';
        bytes[5] = '\xff';
        FPM::CProject project;
        IndicatorCriteriaMap map;
        CVFileIOStream stream = streamOf(bytes);
        LoadIndicatorCriteria(map, stream, project, false);
        EXPECT_LE(map.fieldCount, (bytes.size() - 8) / 8);
    }
}

TEST(IndicatorFieldValues, RowValueNamesTheFieldValue) {
    const quint32 field = 0x0B400010;
    const QByteArray property = criteriaProperty(field, 0, QByteArray());
    IndicatorCriteriaMap criteria;
    criteria.fieldCount = 1;
    // Row 1's value of type 7 (30 bytes) refers to value 50; row 2's is too short.
    QByteArray rowData;
    appendInt32(rowData, 30);
    QByteArray row(30, '\0');
    qToLittleEndian<qint32>(50, row.data() + 2);
    rowData += row;
    appendInt32(rowData, 25);
    rowData += QByteArray(25, '\0');
    QByteArray valueData;
    appendInt32(valueData, 6);
    appendInt32(valueData, 1234);
    appendInt16(valueData, 3);
    CVFileIOStream rowMeta = streamOf(varMeta12({{1, 0, 7}, {2, 34, 7}})), rowVar = streamOf(rowData);
    CVFileIOStream valueMeta = streamOf(varMeta12({{50, 0, 22}})), valueVar = streamOf(valueData);
    CVVMetaMapVista rowIndex, valueIndex;
    ASSERT_TRUE(rowIndex.Load(&rowMeta) && valueIndex.Load(&valueMeta));
    CVVDataMap rows(&rowIndex), values(&valueIndex);
    ASSERT_TRUE(rows.Load(&rowVar, nullptr) && values.Load(&valueVar, nullptr));
    CVFileIOStream prop = streamOf(property);

    int number = 0;
    short index = 0;
    EXPECT_TRUE(ReadIndicatorFieldInt(criteria, prop, rows, values, field, 1, 7, number, index, true));
    EXPECT_EQ(number, 1234);
    EXPECT_EQ(index, 3);
    EXPECT_TRUE(ReadIndicatorFieldInt(criteria, prop, rows, values, field, 1, 7, number, index, false));
    EXPECT_EQ(index, -1);
    FPM::TTime date = 0;
    index = 9;
    EXPECT_TRUE(ReadIndicatorFieldDate(criteria, prop, rows, values, field, 1, 7, date, index, true));
    EXPECT_EQ(index, -1);
    EXPECT_FALSE(ReadIndicatorFieldInt(criteria, prop, rows, values, field + 1, 1, 7, number, index, true));
    EXPECT_FALSE(ReadIndicatorFieldInt(criteria, prop, rows, values, field, 2, 7, number, index, true));
    EXPECT_FALSE(ReadIndicatorFieldInt(criteria, prop, rows, values, field, 1, 8, number, index, true));
    double wide = 0;
    EXPECT_THROW(ReadIndicatorFieldDouble(criteria, prop, rows, values, field, 1, 7, wide, index, true), CVIOException);
}

TEST(TableIndexes, UniqueIdIndexVariantsAndCustomFieldNames) {
    // Records: id 5, id -2, a 3-byte record, id 5 again.
    QByteArray data;
    for (qint32 id : {5, -2})
        appendInt32(data, id), data += QByteArray(4, '\0');
    data += QByteArray(3, 'x');
    appendInt32(data, 5);
    data += QByteArray(4, '\0');
    CVFileIOStream metaStream = streamOf(fixedMetaForOffsets({0, 8, 16, 19}, 12)), dataStream = streamOf(data);
    CVFMetaStreams meta;
    CVFDataStreams records;
    ASSERT_TRUE(meta.Load(&metaStream, 10) && records.Load(&meta, &dataStream, nullptr));
    std::map<int, int> rows{{99, 9}}, tasks{{99, 9}}, filters;
    BuildUniqueIdIndex(records, rows, UniqueIdIndexKind::Rows);
    BuildUniqueIdIndex(records, tasks, UniqueIdIndexKind::Tasks);
    BuildUniqueIdIndex(records, filters, UniqueIdIndexKind::FiltersAndGroupings);
    EXPECT_EQ(rows, (std::map<int, int>{{-2, 1}, {5, 0}, {99, 9}}));
    EXPECT_EQ(tasks, (std::map<int, int>{{5, 0}}));
    EXPECT_EQ(filters, (std::map<int, int>{{-2, 1}, {5, 3}}));

    // Two names, the second one's offset past the end.
    QByteArray names(8, '\0');
    appendInt32(names, 2);
    appendInt32(names, 0x0B400001);
    appendInt32(names, 28);
    appendInt32(names, 0x0B400002);
    appendInt32(names, 5000);
    appendInt32(names, 0);
    names += wide(QStringLiteral("Risk"));
    CVFileIOStream props = streamOf(propsStream({{quint32(names.size()), 1, 0x40, 4, 0, 0, names}}, false));
    CVPropsMap map(&props, nullptr);
    ASSERT_TRUE(map.Load(false));
    FPM::CProject project;
    ReadCustomFieldNames(project, map);
    ASSERT_EQ(project.GetCustomFields()->GetCount(), 1);
    EXPECT_EQ(project.GetCustomFields()->GetAt(0)->GetName(), L"Risk");
}
