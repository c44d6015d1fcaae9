/*
 * Checks the tables that tie field numbers to formula names, value kinds, object kinds and stored
 * column identifiers. Names are looked up in both directions and compared with the titles in the
 * column catalogue, so a change in one table without the other fails here. Field numbers are
 * grouped: 1 to 27 are shared, the ranges from 4097, 8193 and 12289 belong to one object kind
 * each, and those from 0x6000 and 0x7000 are offered to each kind tested.
 */
#include "fields/ColumnCatalogue.h"
#include "fields/FieldKinds.h"
#include "fields/FieldNames.h"

#include <gtest/gtest.h>

namespace {

// A missing closing bracket is accepted, but the name must match in full, so "Costs" does not find
// "Cost". Texts that name no formula field give 0.
TEST(FieldNamesTest, ReferencesAreFoundWhateverTheCaseAndBrackets) {
    const struct {
        const char *text;
        int field;
    } cases[] = {{"Cost", 4},       {"COST", 4},          {"[cost]", 4},   {"[Cost", 4},
                 {"Costs", 0},      {"", 0},              {"[]", 0},       {"[% Work Completed]", 8194},
                 {"[Duration]", 24}, {"Planed Overtime Work", 27}, {"[Minutes Per Week]", 0x7002},
                 {"[Ind.]", 0}};
    for (const auto &c : cases)
        EXPECT_EQ(fieldIdFromReference(QString::fromUtf8(c.text)), c.field) << c.text;
}

// 4119 has the same text that the test above resolves to 8194. Numbers without a formula name,
// such as 2, give an empty text.
TEST(FieldNamesTest, ReferenceOfAField) {
    EXPECT_EQ(fieldReference(24), QStringLiteral("[Duration]"));
    EXPECT_EQ(fieldReference(4105), QStringLiteral("[Ignore Resource Calendar]"));
    EXPECT_EQ(fieldReference(4119), QStringLiteral("[% Work Completed]"));
    EXPECT_EQ(fieldReference(0), QString());
    EXPECT_EQ(fieldReference(2), QString());
    EXPECT_EQ(fieldReference(0x5000), QString());
}

// The formula names are the catalogue's long titles, except where a field was renamed.
TEST(FieldNamesTest, NamesAreTheLongTitlesExceptTheRenamedOnes) {
    EXPECT_EQ(fieldNameCount(), 116);
    const CModelColumnsTextData catalogue;
    // 27 keeps its stored formula name "Planed Overtime Work" under the title "Planned ...".
    const QList<int> renamed = {14, 15, 27, 4105, 8207, 12291, 12292};
    int named = 0;
    // Runs over the whole range up to the highest project field and skips the gaps. The count at
    // the end must equal fieldNameCount, so a name outside the range would be noticed.
    for (int field = 1; field <= 0x7002; ++field) {
        const QString reference = fieldReference(field);
        if (reference.isEmpty())
            continue;
        ++named;
        const QString title = QStringLiteral("[%1]").arg(catalogue.getColumnName(field, true));
        if (renamed.contains(field))
            EXPECT_NE(reference, title) << field;
        else
            EXPECT_EQ(reference, title) << field;
        // Every name leads back to its field, except the shared "% Work Completed".
        EXPECT_EQ(fieldIdFromReference(reference), field == 4119 ? 8194 : field) << field;
    }
    EXPECT_EQ(named, 116);
}

TEST(FieldNamesTest, FormulaFieldsByObjectKind) {
    // Field 2 is left out because it has no formula name, which leaves 26 shared fields.
    QList<int> common = {1};
    for (int id = 3; id <= 27; ++id)
        common << id;
    const QList<int> project = {0x6000, 0x6001, 0x6002, 0x6004, 0x6005, 0x6006, 0x6007, 0x6008,
                                0x7000, 0x7001, 0x7002};
    // The order counts as well: shared fields, then those of the object kind, then the project's.
    const auto expected = [&](int first, int last) {
        QList<int> ids = common;
        for (int id = first; id <= last; ++id)
            ids << id;
        return ids + project;
    };
    // The 99 must be gone after the first call, which shows that the list is replaced and not
    // extended. The later calls reuse the filled list for the same reason.
    QList<int> fields = {99};
    formulaFieldIds(0x1000, fields);
    EXPECT_EQ(fields, expected(4097, 4148));
    formulaFieldIds(0x2000, fields);
    EXPECT_EQ(fields, expected(8193, 8210));
    formulaFieldIds(0x3000, fields);
    EXPECT_EQ(fields, expected(12289, 12296));
    formulaFieldIds(0x4000, fields);
    // The range from 1 to 0 is empty: this kind has no fields of its own and gets the 26 shared
    // and 11 project fields.
    EXPECT_EQ(fields, expected(1, 0));
}

TEST(FieldNamesTest, StoredColumnIdentifiers) {
    // Two stored identifiers can lead to one field, as 100041 and 100046 do with 19. The last four
    // cases lie outside 100001 to 100077 and give 0.
    const struct {
        int stored, field;
    } cases[] = {{100001, 2},     {100002, 3},     {100009, 4114},  {100020, 27},    {100023, 4111},
                 {100027, 8208},  {100041, 19},    {100042, 8195},  {100046, 19},    {100056, 24},
                 {100058, 4138},  {100067, 4139},  {100075, 12292}, {100076, 12289}, {100077, 12290},
                 {100000, 0},     {100078, 0},     {5, 0},          {-100001, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(fieldIdFromStoredColumnId(c.stored), c.field) << c.stored;
    // Every stored identifier names a field of the catalogue.
    const CModelColumnsTextData catalogue;
    for (int stored = 100001; stored <= 100077; ++stored)
        EXPECT_FALSE(catalogue.getColumnName(fieldIdFromStoredColumnId(stored), true).isEmpty()) << stored;
}

TEST(FieldKindsTest, KindsOverlapAsDocumented) {
    for (int field : {7, 8, 12, 20, 21, 25, 26, 27, 4111, 4112})
        EXPECT_TRUE(isWorkField(field) && isDurationField(field)) << field;
    for (int field : {13, 14, 15, 8198})
        EXPECT_TRUE(isHyperlinkField(field) && isTextField(field)) << field;
    EXPECT_TRUE(isDateField(0x6004));
    EXPECT_FALSE(isDateField(0x6005));
    EXPECT_TRUE(isDurationField(12296));
    EXPECT_FALSE(isDurationField(4113));
    EXPECT_TRUE(isCostField(8207));
    EXPECT_TRUE(isBooleanField(4134));
    EXPECT_FALSE(isBooleanField(4103));
    EXPECT_TRUE(isObjectNumberField(12292));
    EXPECT_TRUE(isPercentField(8194));
    EXPECT_FALSE(isPercentField(4118));
    // The flag widens the answer for 4098 only; 4118 is an integer field without it.
    EXPECT_FALSE(isIntegerField(4098, false));
    EXPECT_TRUE(isIntegerField(4098, true));
    EXPECT_TRUE(isIntegerField(4118, false));
    // These numbers must belong to none of the kinds listed, even with the wider integer test.
    for (int field : {0, 2, 0x5000, 0x501D})
        EXPECT_FALSE(isDateField(field) || isDurationField(field) || isCostField(field) || isBooleanField(field) ||
                     isTextField(field) || isIntegerField(field, true) || isObjectNumberField(field))
            << field;
}

TEST(FieldKindsTest, SmallTexts) {
    // 8 * 3600 + 30 * 60 + 15 = 30615; an invalid time counts as 0.
    EXPECT_EQ(secondsSinceMidnight(QTime(8, 30, 15)), 30615);
    EXPECT_EQ(secondsSinceMidnight(QTime()), 0);
    EXPECT_EQ(indicatorTestOperatorText(2), QStringLiteral("equals"));
    EXPECT_EQ(indicatorTestOperatorText(8), QStringLiteral("does not contain"));
    // 0 and 9 lie just outside the operators and give an empty text.
    EXPECT_EQ(indicatorTestOperatorText(0), QString());
    EXPECT_EQ(indicatorTestOperatorText(9), QString());
}

}  // namespace
