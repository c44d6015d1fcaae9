// The format-12 resource reader over generated tables: the type rule, accrual, availability
// counts, cost-rate tables with the default table A, the unassigned row, skipped rows, short
// values and the calendar link.

#include "CompoundTestSupport.h"
#include "ResourceTableWriter.h"

#include "plugins/foreignimport/ExtProjManager.h"
#include "plugins/foreignimport/IoException.h"
#include "plugins/foreignimport/MppReader.h"
#include "plugins/foreignimport/Protection.h"
#include "plugins/foreignimport/model/Application.h"
#include "plugins/foreignimport/model/Calendars.h"
#include "plugins/foreignimport/model/Project.h"
#include "plugins/foreignimport/model/Resources.h"

#include <gtest/gtest.h>

using namespace kvt::test;

namespace {

constexpr FPM::TTime Reference = 441676800;

struct ResourceRead {
    FPM::CApplication application;
    FPM::CProject *project = nullptr;
    CExtProjManager node;
    CVMPProtection protection;
    CMppReader reader;

    ResourceRead() {
        project = new FPM::CProject;
        application.GetProjects()->Add(project);
    }
    bool read(const std::vector<ResourceRow> &rows, int version = 12) {
        CompoundWriter writer;
        addResourceTable(writer, rows, version);
        OpenedCompound compound(writer.write());
        EXPECT_TRUE(compound.opened);
        return version == 9 ? reader.ReadResourcesMPP9(*project, protection, *compound.file.GetRoot(), node)
                            : reader.ReadResourcesMPP12(*project, protection, *compound.file.GetRoot(), node);
    }
    FPM::CResource *resource(long uid) { return project->GetResources()->GetItem(uid); }
};

}  // namespace

TEST(ResourceReader12, TypeRuleFollowsUnitCodeAndCostFlag) {
    struct Case {
        qint16 unit;
        quint32 second;
        int type;
    };
    const std::vector<Case> cases = {{-2, 0x10, 0}, {3, 0x10, 2}, {0, 0x10, 2}, {1, 0, 0}, {5, 0, 0}, {7, 0, 0},
                                     {8, 0, 1},     {6, 0, 4},    {0, 0, 4},    {9, 0, 4}, {20, 0, 4}};
    std::vector<ResourceRow> rows;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        ResourceRow row{qint32(i + 1), qint32(i + 1)};
        row.unitCode = cases[i].unit;
        row.secondMetaWord = cases[i].second;
        rows.push_back(row);
    }
    ResourceRead read;
    ASSERT_TRUE(read.read(rows));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        FPM::CResource *resource = read.resource(long(i + 1));
        ASSERT_TRUE(resource) << i;
        EXPECT_EQ(resource->GetType(), cases[i].type) << "unit " << cases[i].unit << " flag " << cases[i].second;
    }
    EXPECT_EQ(FPM::CResource::eWork, 0);
    EXPECT_EQ(FPM::CResource::eMaterial, 1);
}

TEST(ResourceReader12, FieldsAvailabilitiesAndRateTables) {
    ResourceRow unassigned{0, 0};
    unassigned.values[1] = utf16Value(QStringLiteral("Stored name"));
    ResourceRow full{1, 7};
    full.accrual = 1;
    full.costPerUse = 1250;  // 12.50
    full.standardRate = 20;
    full.overtimeRate = 30;
    full.values[1] = utf16Value(QStringLiteral("Anna"));
    full.values[2] = utf16Value(QStringLiteral("A"));
    full.values[276] = availabilityValue(3, {{50, 0}, {100, 6000}, {25, 12000}});
    full.values[62] = costRateValue({{10, 1, 15, 1, 100, 0}, {11, 1, 16, 1, 200, 600}});
    ResourceRow one{2, 8};
    one.values[276] = availabilityValue(1, {{50, 0}});
    ResourceRow none{3, 9};
    none.values[276] = availabilityValue(0, {});
    // A count past the value keeps to the entries that are there.
    ResourceRow tooMany{4, 10};
    tooMany.values[276] = availabilityValue(1000, {{50, 0}, {60, 600}});
    tooMany.values[61] = costRateValue({{10, 1, 15, 1, 100, 0}}).left(16 + 44) + QByteArray();
    qToLittleEndian<qint16>(500, tooMany.values[61].data());
    ResourceRead read;
    ASSERT_TRUE(read.read({unassigned, full, one, none, tooMany}));

    EXPECT_EQ(read.resource(0)->GetName(), L"Unassigned");
    FPM::CResource *anna = read.resource(1);
    ASSERT_TRUE(anna);
    EXPECT_EQ(anna->GetName(), L"Anna");
    EXPECT_EQ(anna->GetInitials(), L"A");
    EXPECT_EQ(anna->GetUID(), 7);
    EXPECT_EQ(anna->GetAccrueAt(), 0);  // the file stores the code plus one
    EXPECT_DOUBLE_EQ(anna->GetCostPerUse(), 12.5);
    EXPECT_DOUBLE_EQ(anna->GetMaxUnits(), 100.0);
    ASSERT_EQ(anna->GetAvailabilities()->GetCount(), 2);  // n - 1 entries
    EXPECT_EQ(anna->GetAvailabilities()->GetAt(1)->GetTimeStamp(), Reference + 6000 * 6);
    EXPECT_DOUBLE_EQ(anna->GetAvailabilities()->GetAt(1)->GetAvailabilityUnit(), 100);
    // Table A is absent: one pay rate from the resource's own rates, effective at the reference date.
    FPM::CPayRates *tableA = anna->GetCostRateTables()->GetAt(0)->GetPayRates();
    ASSERT_EQ(tableA->GetCount(), 1);
    EXPECT_DOUBLE_EQ(tableA->GetAt(0)->GetStandardRate()->GetAmount(), anna->GetStandardRate()->GetAmount());
    EXPECT_DOUBLE_EQ(tableA->GetAt(0)->GetCostPerUse(), 12.5);
    EXPECT_EQ(tableA->GetAt(0)->GetEffectiveDate(), Reference);
    FPM::CPayRates *tableB = anna->GetCostRateTables()->GetAt(1)->GetPayRates();
    ASSERT_EQ(tableB->GetCount(), 2);
    EXPECT_DOUBLE_EQ(tableB->GetAt(1)->GetCostPerUse(), 2.0);
    EXPECT_EQ(tableB->GetAt(1)->GetEffectiveDate(), Reference + 3600);
    EXPECT_EQ(anna->GetCostRateTables()->GetAt(2)->GetPayRates()->GetCount(), 0);

    EXPECT_EQ(read.resource(2)->GetAvailabilities()->GetCount(), 0);
    EXPECT_EQ(read.resource(3)->GetAvailabilities()->GetCount(), 0);
    EXPECT_EQ(read.resource(4)->GetAvailabilities()->GetCount(), 2);
    EXPECT_EQ(read.resource(4)->GetCostRateTables()->GetAt(0)->GetPayRates()->GetCount(), 1);
}

TEST(ResourceReader12, SkippedRowsShortRecordsAndRefusals) {
    ResourceRow deleted{1, 1};
    deleted.metaFlags = 0x02;
    ResourceRow blank{2, 2};
    blank.recordSize = 8;
    ResourceRow shortRecord{3, 3};
    shortRecord.recordSize = 16;
    shortRecord.unitCode = 8;
    ResourceRow duplicate{3, 4};
    ResourceRead read;
    ASSERT_TRUE(read.read({deleted, blank, shortRecord, duplicate}));
    EXPECT_EQ(read.project->GetResources()->GetCount(), 1);
    FPM::CResource *material = read.resource(3);
    ASSERT_TRUE(material);
    EXPECT_EQ(material->GetUID(), 3);  // the first row of a key wins
    EXPECT_EQ(material->GetType(), FPM::CResource::eMaterial);
    EXPECT_TRUE(material->GetName().empty());

    // A fixed record between 16 and 188 bytes ends inside the fields: a refusal naming the row.
    ResourceRow cut{5, 5};
    cut.recordSize = 100;
    ResourceRead refused;
    EXPECT_THROW(refused.read({cut}), CVIOException);
    EXPECT_EQ(refused.reader.GetPosition().table, QStringLiteral("TBkndRsc"));
    EXPECT_EQ(refused.reader.GetPosition().rowUniqueId, 5);
    EXPECT_EQ(refused.reader.GetPosition().field, QStringLiteral("fixed record"));
    EXPECT_EQ(refused.project->GetResources()->GetCount(), 0);
}

TEST(ResourceReader12, ResourceCalendarIsLinkedAndNamedAfterItsResource) {
    ResourceRead read;
    auto *calendar = new FPM::CCalendar;
    calendar->SetUID(12);
    calendar->SetUIDResource(1);
    read.project->GetCalendars()->Add(calendar);
    ResourceRow row{1, 1};
    row.values[1] = utf16Value(QStringLiteral("Bert"));
    ASSERT_TRUE(read.read({row}));
    EXPECT_EQ(read.resource(1)->GetCalendar(), calendar);
    EXPECT_EQ(calendar->GetName(), L"Bert");
}

TEST(ResourceReader12, CustomFieldsWithValueListsAndIndicators) {
    constexpr quint32 Number1 = 0x0C400000 + 112, Cost1 = 0x0C400000 + 123;
    // The definitions: Number1 listed (a value-list field), Cost1 with the criterion "equals 12.50".
    QByteArray definitions;
    appendInt32(definitions, 0);
    appendInt32(definitions, 2);
    const QByteArray numberBlock = [] {
        QByteArray block;
        appendInt32(block, 0);
        return block + QByteArray(32, '\0');
    }();
    QByteArray costBlock;
    appendInt32(costBlock, 2);
    costBlock += QByteArray(32, '\0') + numberCriterion(7, 1005, 1250);
    appendInt32(definitions, qint32(Number1));
    appendInt32(definitions, 24);
    appendInt32(definitions, qint32(Cost1));
    appendInt32(definitions, 24 + int(numberBlock.size()));
    definitions += numberBlock + costBlock;

    ResourceRow row{1, 1};
    QByteArray reference(30, '\0');
    qToLittleEndian<qint32>(77, reference.data() + 2);
    row.values[112] = reference;                  // Number1: the value-list entry 77
    row.values[123] = doubleBytes(1250);          // Cost1: 12.50
    row.values[124] = doubleBytes(12345);         // Cost2: 123.45
    row.values[113] = doubleBytes(12345);         // Number2: kept as stored
    row.values[8] = utf16Value(QStringLiteral("Hello"));
    CompoundWriter writer;
    addResourceTable(writer, {row});
    writer.addStream(QStringLiteral("   112/Props"),
                     propsStream({{quint32(definitions.size()), 0x1390, 0x40, 0x02, 0, 0, definitions}}, false));
    QByteArray outlineValues;
    appendInt32(outlineValues, 8);
    outlineValues += doubleBytes(12345);
    writer.addStream(QStringLiteral("   112/TBkndOutlCode/VarMeta"), varMeta12({{77, 0, 22}}));
    writer.addStream(QStringLiteral("   112/TBkndOutlCode/Var2Data"), outlineValues);

    ResourceRead read;
    OpenedCompound compound(writer.write());
    ASSERT_TRUE(compound.opened);
    ASSERT_TRUE(read.reader.ReadResourcesMPP12(*read.project, read.protection, *compound.file.GetRoot(), read.node));
    FPM::CResource *resource = read.resource(1);
    ASSERT_TRUE(resource);
    EXPECT_DOUBLE_EQ(resource->GetNumber(1), 12345);  // from the value list, not the reference bytes
    EXPECT_DOUBLE_EQ(resource->GetNumber(2), 12345);
    EXPECT_DOUBLE_EQ(resource->GetCost(0), 12.5);
    EXPECT_DOUBLE_EQ(resource->GetCost(1), 123.45);
    EXPECT_EQ(resource->GetTexts()[0], L"Hello");
    ASSERT_EQ(resource->GetCustomFieldIndicators().count(Cost1), 1u);
    EXPECT_EQ(resource->GetCustomFieldIndicators().at(Cost1).first, 7);
    EXPECT_EQ(resource->GetCustomFieldIndicators().count(Number1), 0u);
}

// Writers from 2013 on leave the baseline work and cost out of the fixed record (172 bytes instead
// of 188): the fields after each gap are read 8 bytes earlier, the baselines as none. Their
// format-9 rows number the variable values two higher.
TEST(ResourceReader, ShortRecordOfNewerWritersReadsItsFields) {
    const auto number = [](double v) {
        QByteArray bytes(8, '\0');
        qToLittleEndian<double>(v, bytes.data());
        return bytes;
    };
    // Offsets of the full record; a short record holds the same value 8 or 16 bytes earlier.
    const struct {
        int full;
        double stored;
    } fields[] = {{52, 4800000}, {60, 1200000}, {68, 360000}, {76, 540000}, {84, 1700}, {92, 3600000},
                  {100, 4260000}, {124, 6300}, {140, 409000}, {148, 8800}, {164, 54000}, {172, 6000}, {180, 48000}};
    for (const int size : {188, 172}) {
        SCOPED_TRACE(size);
        ResourceRow row{1, 1};
        row.recordSize = size;
        row.costPerUse = 0;
        for (const auto &f : fields) {
            if (size == 172 && (f.full == 68 || f.full == 148))
                continue;  // not in the short record
            const int at = size == 188 ? f.full : f.full - (f.full > 148 ? 16 : f.full > 68 ? 8 : 0);
            row.fixedBytes[at] = number(f.stored);
        }
        ResourceRead read;
        ASSERT_TRUE(read.read({row}));
        FPM::CResource *r = read.resource(1);
        ASSERT_TRUE(r);
        EXPECT_DOUBLE_EQ(r->GetWork()->getHours(), 80.0);
        EXPECT_DOUBLE_EQ(r->GetActualWork()->getHours(), 20.0);
        EXPECT_DOUBLE_EQ(r->GetBaselineWork()->getHours(), size == 188 ? 6.0 : 0.0);
        EXPECT_DOUBLE_EQ(r->GetOvertimeWork()->getHours(), 9.0);
        EXPECT_DOUBLE_EQ(r->GetCostPerUse(), 17.0);
        EXPECT_DOUBLE_EQ(r->GetRemainingWork()->getHours(), 60.0);
        EXPECT_DOUBLE_EQ(r->GetRegularWork()->getHours(), 71.0);
        EXPECT_DOUBLE_EQ(r->GetPeakUnits(), 63.0);
        EXPECT_DOUBLE_EQ(r->GetCost(), 4090.0);
        EXPECT_DOUBLE_EQ(r->GetBaselineCost(), size == 188 ? 88.0 : 0.0);
        EXPECT_DOUBLE_EQ(r->GetOvertimeCost(), 540.0);
        EXPECT_DOUBLE_EQ(r->GetActualOvertimeCost(), 60.0);
        EXPECT_DOUBLE_EQ(r->GetRemainingOvertimeCost(), 480.0);
    }
    // Format 9: the name and initials are values 1 and 3 of a full row, 3 and 5 of a short one.
    for (const int size : {188, 172}) {
        SCOPED_TRACE(size);
        const int shift = size == 188 ? 0 : 2;
        ResourceRow row{1, 1};
        row.recordSize = size;
        row.values = {{qint16(1 + shift), utf16Value(QStringLiteral("Resource 1"))},
                      {qint16(3 + shift), utf16Value(QStringLiteral("R"))}};
        if (shift)
            row.values[1] = utf16Value(QStringLiteral("not the name"));
        ResourceRead read;
        ASSERT_TRUE(read.read({row}, 9));
        ASSERT_TRUE(read.resource(1));
        EXPECT_EQ(read.resource(1)->GetName(), L"Resource 1");
        EXPECT_EQ(read.resource(1)->GetInitials(), L"R");
    }
}
