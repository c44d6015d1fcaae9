// Lookup tables, indicator conditions and the settings records of custom columns.
#include "fields/CustomFieldSettings.h"
#include "fields/CustomFieldSettingsText.h"

#include <gtest/gtest.h>

namespace {

// Edits lookup tables, indicator conditions and settings records in memory, then passes whole
// tables through their text form. The lookup tests start from small tables built here, where each
// description is the lower-case value, and follow the default index through each edit. The
// indicator tests cover single comparisons first and then the condition list. The settings tests
// show that a record's attributes depend on its kinds, so the kind is set before resetAttributes.
// The last test writes records as JSON text, reads them back, and then feeds the reader text that
// does not fit.
CustomFieldLookupTable tableOf(const QStringList &values, int defaultIndex) {
    CustomFieldLookupTable table;
    for (const QString &value : values)
        table.entries.append({value, value.toLower()});
    table.defaultIndex = defaultIndex;
    return table;
}

// Empty values stay visible as nothing between two commas: two blank entries inserted between A
// and B give "A,,,B".
QString valuesOf(const CustomFieldLookupTable &table) {
    QStringList values;
    for (const CustomFieldLookupEntry &entry : table.entries)
        values << entry.value;
    return values.join(QLatin1Char(','));
}

}  // namespace

TEST(LookupTableTest, DefaultFollowsItsEntry) {
    struct Case {
        const char *what;
        // Takes the table by reference and may hold its own expectations on the returned result,
        // so a case can check both the return value and the table.
        std::function<void(CustomFieldLookupTable &)> edit;
        const char *values;
        int defaultIndex;
    };
    // Each case starts from A,B,C,D with B, index 1, as the default, and the index has to follow
    // B. Removing A gives 1 - 1 = 0, inserting two entries at 1 gives 1 + 2 = 3, and sorting
    // downwards puts B at 2. When B itself goes, the default becomes -1. Bad indexes and unknown
    // sort orders leave both the list and the default alone.
    const Case cases[] = {
        {"remove the default", [](auto &t) { EXPECT_TRUE(t.removeEntries(1, 1)); }, "A,C,D", -1},
        {"remove before the default", [](auto &t) { t.removeEntries(0, 1); }, "B,C,D", 0},
        {"remove past the end stops there", [](auto &t) { t.removeEntries(2, 9); }, "A,B", 1},
        {"remove at a bad index", [](auto &t) { EXPECT_FALSE(t.removeEntries(4, 1)); }, "A,B,C,D", 1},
        {"insert before the default", [](auto &t) { t.insertEntries(1, 2); }, "A,,,B,C,D", 3},
        {"insert after the end appends", [](auto &t) { t.insertEntries(7, 1); }, "A,B,C,D,", 1},
        {"move the default up", [](auto &t) { t.moveEntryUp(1); }, "B,A,C,D", 0},
        {"move the entry below the default up", [](auto &t) { t.moveEntryUp(2); }, "A,C,B,D", 2},
        {"move the default down", [](auto &t) { t.moveEntryDown(1); }, "A,C,B,D", 2},
        {"move the entry above the default down", [](auto &t) { t.moveEntryDown(0); }, "B,A,C,D", 0},
        {"move the first up: nothing", [](auto &t) { t.moveEntryUp(0); }, "A,B,C,D", 1},
        {"move the last down: nothing", [](auto &t) { t.moveEntryDown(3); }, "A,B,C,D", 1},
        {"empty the default's value",
         [](auto &t) { EXPECT_TRUE(t.setEntryValue(1, QString())); t.removeEmptyEntries(); }, "A,C,D", -1},
        {"empty a value before the default",
         [](auto &t) { t.setEntryValue(0, QString()); t.removeEmptyEntries(); }, "B,C,D", 0},
        {"sort descending", [](auto &t) { t.sortEntries(1); }, "D,C,B,A", 2},
        {"sort with an unknown order", [](auto &t) { t.sortEntries(2); }, "A,B,C,D", 1},
    };
    for (const Case &c : cases) {
        // A new table for each case keeps the edits from building on one another.
        CustomFieldLookupTable table = tableOf({"A", "B", "C", "D"}, 1);
        c.edit(table);
        EXPECT_EQ(valuesOf(table), QString::fromLatin1(c.values)) << c.what;
        EXPECT_EQ(table.defaultIndex, c.defaultIndex) << c.what;
    }
}

TEST(LookupTableTest, SortCopyAndLookup) {
    CustomFieldLookupTable table = tableOf({"C", "B", "A"}, 1);
    table.sortEntries(0);
    EXPECT_EQ(valuesOf(table), "A,B,C");
    // B is in the middle before and after the sort, so its index stays 1 although the other two
    // entries change places.
    EXPECT_EQ(table.defaultIndex, 1);

    // With -1 there is no default to follow, and sorting has to cope with that.
    CustomFieldLookupTable noDefault = tableOf({"b", "B", "a"}, -1);
    noDefault.sortEntries(0);
    EXPECT_EQ(valuesOf(noDefault), "B,a,b");  // UTF-16 order: capitals first

    // The default is Y at index 3. Copying drops the two empty entries before it, so the index
    // must become 3 - 2 = 1, or it would point past the end of the copy.
    CustomFieldLookupTable withGaps = tableOf({"", "X", "", "Y"}, 3);
    withGaps.allowUserValues = true;
    const CustomFieldLookupTable copy(withGaps);
    EXPECT_EQ(valuesOf(copy), "X,Y");
    EXPECT_EQ(copy.defaultIndex, 1);
    EXPECT_TRUE(copy.allowUserValues);
    CustomFieldLookupTable assigned;
    // Assignment drops the empty entries just as the copy constructor does.
    assigned = withGaps;
    EXPECT_EQ(valuesOf(assigned), "X,Y");

    EXPECT_TRUE(copy.containsValue("X"));
    // Values are matched with case, so x does not find X.
    EXPECT_FALSE(copy.containsValue("x"));
    // An index outside the table reads as an empty text and a write to one returns false, so
    // callers need no range check of their own.
    EXPECT_EQ(copy.entryValue(5), "");
    EXPECT_FALSE(assigned.setEntryDescription(-1, "d"));
}

TEST(IndicatorTest, TestsCompareTexts) {
    struct Case {
        int test;
        // v is the text being tested and t the text of the condition. The order matters: test 7
        // looks for t inside v.
        const char *v, *t;
        bool holds;
    };
    // Numbers are compared as texts, character by character: "9" is greater than "10" because '9'
    // comes after '1'. Tests 4 and 6 also hold for equal texts, and tests 2 and 7 mind the case.
    // Numbers 0 and 9 are no tests and do not hold even for two equal texts.
    const Case cases[] = {
        {1, "abc", "ABC", true},  {2, "abc", "ABC", false}, {2, "8", "8", true},
        {3, "9", "10", true},     {5, "10", "9", true},     {4, "9", "9", true},
        {4, "10", "9", false},    {6, "9", "9", true},      {6, "9", "10", false},
        {7, "overdue", "due", true}, {7, "overdue", "Due", false}, {8, "overdue", "x", true},
        {0, "a", "a", false},     {9, "a", "a", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(indicatorTestHolds(c.test, c.v, c.t), c.holds) << c.test << " " << c.v << " " << c.t;
}

TEST(IndicatorTest, ConditionListEdits) {
    CustomFieldIndicators indicators;
    indicators.insertConditions(0, 3);
    ASSERT_EQ(indicators.conditions.size(), 3);
    // A new condition has no image yet, which is stored as -1 because 0 is a usable image index.
    EXPECT_EQ(indicators.conditions[0].imageIndex, -1);
    indicators.setConditionTest(0, 2);
    indicators.setConditionValue(0, "1");
    indicators.setConditionTest(2, 5);
    indicators.setConditionValue(2, "9");
    indicators.setConditionImage(2, 4);
    indicators.setConditionImage(7, 4);  // bad index: nothing
    // Whole rows change places, so the row with "9" and image 4 comes first and the one with "1"
    // last. Row 1 is left blank for the copy below.
    indicators.swapConditions(0, 2);
    indicators.swapConditions(0, 3);  // bad index: nothing
    EXPECT_EQ(indicators.conditions[0].value, "9");
    indicators.showDataBeside = true;

    const CustomFieldIndicators copy(indicators);  // the empty middle row is dropped
    ASSERT_EQ(copy.conditions.size(), 2);
    // The rows that are kept stay in order with their images; dropping the blank one does not mix
    // them up.
    EXPECT_EQ(copy.conditions[0].imageIndex, 4);
    EXPECT_TRUE(copy.showDataBeside);

    CustomFieldIndicators assigned;
    assigned = indicators;  // conditions only
    EXPECT_EQ(assigned.conditions.size(), 3);
    EXPECT_FALSE(assigned.showDataBeside);

    // Ten are asked for but two remain from index 1 on; the count is cut at the end of the list
    // and row 0 stays.
    indicators.removeConditions(1, 10);
    EXPECT_EQ(indicators.conditions.size(), 1);
    // Index 1 is now one past the last row, so nothing is removed.
    indicators.removeConditions(1, 1);
    EXPECT_EQ(indicators.conditions.size(), 1);
    // An index beyond the end appends, as it does for lookup entries, so no gap can arise.
    indicators.insertConditions(5, 1);
    EXPECT_EQ(indicators.conditions.size(), 2);
}

TEST(CustomFieldSettingsTest, RecordsByIdentifier) {
    CustomFieldSettingsMap map;
    // The two identifiers lie just outside the accepted range, which starts at 0x5000 and ends
    // below 0x6000. They yield null, so a caller with an unchecked identifier has to test the
    // result.
    EXPECT_EQ(getCustomFieldSettings(0x4FFF, map), nullptr);
    EXPECT_EQ(getCustomFieldSettings(0x6000, map), nullptr);
    CustomFieldSettings *first = getCustomFieldSettings(0x5000, map);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->valueKind, 0);
    EXPECT_EQ(first->displayKind, 0);
    // A new record has no attributes or indicators at all; code that reads them must check for
    // null until the kinds have been set up.
    EXPECT_EQ(first->attributes, nullptr);
    EXPECT_EQ(first->indicators, nullptr);
    EXPECT_EQ(getCustomFieldSettings(0x5000, map), first);
    // Asking again returned the same record, and the two refused identifiers left nothing behind
    // in the map.
    EXPECT_EQ(map.size(), 1u);
}

TEST(CustomFieldSettingsTest, KindsAndAssignment) {
    CustomFieldSettings settings;
    settings.valueKind = CustomValueFormula;
    settings.resetAttributes();
    ASSERT_NE(settings.formula(), nullptr);
    // A record holds the attributes of one value kind at a time; the accessor for the other kind
    // returns null.
    EXPECT_EQ(settings.lookupTable(), nullptr);
    settings.setFormulaText("[Duration] / 3600");
    EXPECT_EQ(settings.formula()->fieldRefs().size(), 1);
    // setDisplayKind creates the indicators by itself. Writing the displayKind field directly
    // would need a resetAttributes call afterwards.
    settings.setDisplayKind(CustomDisplayIndicators);
    ASSERT_NE(settings.indicators, nullptr);
    settings.indicators->conditions = {{2, "8", 0}, {0, "7", 1}, {3, "", 2}};
    settings.indicators->showDataBeside = true;

    CustomFieldSettings copy;
    copy = settings;
    EXPECT_EQ(copy.formula()->text(), "[Duration] / 3600");
    // The copied formula must know its field references as well as its text.
    EXPECT_EQ(copy.formula()->fieldRefs().size(), 1);
    ASSERT_EQ(copy.indicators->conditions.size(), 1);  // test 0 and empty value dropped
    EXPECT_TRUE(copy.indicators->showDataBeside);

    // Changing the value kind discards the formula.
    copy.valueKind = CustomValueLookup;
    // Changing valueKind alone leaves the old attributes in place; this call replaces the formula
    // with an empty lookup table.
    copy.resetAttributes();
    EXPECT_EQ(copy.formula(), nullptr);
    ASSERT_NE(copy.lookupTable(), nullptr);
    EXPECT_TRUE(copy.lookupTable()->entries.isEmpty());
    copy.setFormulaText("1");  // no formula: nothing
    copy.setDisplayKind(CustomDisplayData);
    EXPECT_EQ(copy.indicators, nullptr);

    CustomFieldSettings none;
    none = copy;
    // Assigning a record to itself must not clear its own attributes before they are copied.
    none = none;
    EXPECT_EQ(none.valueKind, CustomValueLookup);
}

TEST(CustomFieldSettingsTextTest, RoundTripAndBadInput) {
    CustomFieldSettingsTable table(ColumnType::TaskKind);
    CustomFieldSettings *formula = getCustomFieldSettings(0x5000, table.settings);
    formula->valueKind = CustomValueFormula;
    formula->displayKind = CustomDisplayIndicators;
    formula->resetAttributes();
    // The quotes, the backslash and the non-ASCII characters have to survive both the escaping and
    // the encoding of the text.
    formula->setFormulaText(QString::fromUtf8("[Name] + \"\\\"«»\""));
    formula->indicators->conditions = {{2, "8", 3}, {7, "[Name]", 19}};
    formula->indicators->showDataInTooltips = true;
    CustomFieldSettings *lookup = getCustomFieldSettings(0x501D, table.settings);
    lookup->valueKind = CustomValueLookup;
    lookup->resetAttributes();
    *lookup->lookupTable() = tableOf({"Low", "High"}, 1);
    lookup->lookupTable()->allowUserValues = true;
    getCustomFieldSettings(0x5001, table.settings);  // empty: not written

    CustomFieldSettingsTable read(ColumnType::TaskKind);
    QStringList problems;
    ASSERT_TRUE(readCustomFieldSettingsText(customFieldSettingsText(table), read, &problems));
    EXPECT_TRUE(problems.isEmpty());
    // Three records exist, but the blank one at 0x5001 is not written, so two come back.
    EXPECT_EQ(read.settings.size(), 2u);
    EXPECT_EQ(customFieldSettingsText(read), customFieldSettingsText(table));
    EXPECT_EQ(read.settings.at(0x5000)->formula()->text(), formula->formula()->text());
    EXPECT_EQ(read.settings.at(0x501D)->lookupTable()->defaultIndex, 1);

    // Outside input: nothing that does not fit gets in.
    EXPECT_FALSE(readCustomFieldSettingsText("not json", read, &problems));
    // The table held two records from the read above. A failed read empties it, so old settings
    // are not taken for the content of the bad text.
    EXPECT_TRUE(read.settings.empty());
    // The list is emptied first because the count below must cover the next text alone.
    problems.clear();
    EXPECT_TRUE(readCustomFieldSettingsText(
        R"({"version":1,"fields":[{"field":12,"valueKind":2,"displayKind":0},)"
        R"({"field":20481,"valueKind":7,"displayKind":0},)"
        R"({"field":20482,"valueKind":1,"displayKind":1,"lookup":{"entries":[{"value":"a"}],"defaultIndex":5},)"
        R"("indicators":{"conditions":[{"test":99,"value":"x","image":2},{"test":2,"value":"y","image":"z"}]}}]})",
        read, &problems));
    // Two records are reported and left out: field 12 is outside the range, and 20481 (0x5001) has
    // an unknown value kind. The repairs made inside the third record, 20482 (0x5002), add no
    // problem to the list.
    EXPECT_EQ(problems.size(), 2);
    ASSERT_EQ(read.settings.size(), 1u);
    const CustomFieldSettings &kept = *read.settings.at(0x5002);
    // Index 5 does not exist in a list of one entry, so the record is kept without a default.
    EXPECT_EQ(kept.lookupTable()->defaultIndex, -1);
    ASSERT_EQ(kept.indicators->conditions.size(), 1);  // the unknown test is dropped
    // The image "z" is not a number; the condition stays and gets no image.
    EXPECT_EQ(kept.indicators->conditions[0].imageIndex, -1);
}
