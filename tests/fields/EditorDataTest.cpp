/*
 * These tests pin down the data that cell editors work on: a table model that can sit on a
 * read-only base, the records for line edits, spin boxes and combo boxes, and the readers that
 * turn typed text into numbers. Builders wrap a record in a QVariant, and the tests unpack it
 * again to look at its fields. Number parsing can depend on the default locale, which is shared by
 * the whole process, so the fixture sets it before each test and resets it afterwards.
 */
#include "fields/ComboBoxEditorDataBuilders.h"
#include "fields/DataTableModel.h"
#include "fields/EditorData.h"
#include "fields/EditorDataBuilders.h"

#include "NotBuiltInterfaces.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

// A table of `rows` rows of one column holding "b0", "b1", ...
IDataTablePtr baseOf(int rows) {
    IDataTablePtr table = CDataTableModel::create();
    CDataTableModel *model = CDataTableModel::of(table);
    model->resetSize(rows, 1);
    for (int r = 0; r < rows; ++r)
        model->setCellValue(r, 0, QStringLiteral("b%1").arg(r));
    return table;
}

class EditorDataTest : public ::testing::Test {
protected:
    // US English makes the point the decimal sign. The reset in TearDown also runs after a failed
    // assertion, so the German locale used further down cannot leak into later tests.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

TEST_F(EditorDataTest, BaseTableRowsComeFirstAndStayReadOnly) {
    CDataTableModel model;
    model.setBaseTable(baseOf(3));
    // The returned index counts the base rows: they take 0 to 2, so the first own row is 3.
    EXPECT_EQ(model.appendRow(), 3);
    EXPECT_TRUE(model.flags(model.index(3, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.flags(model.index(2, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.setCellValue(1, 0, QStringLiteral("x")));
    EXPECT_EQ(model.getData(1, 0).toString(), QStringLiteral("b1"));

    // Own rows A, B after the base; a row inserted at 4 lands between them; removing 3 removes A.
    model.setCellValue(3, 0, QStringLiteral("A"));
    model.appendRow();
    model.setCellValue(4, 0, QStringLiteral("B"));
    ASSERT_TRUE(model.insertRows(4, 1));
    EXPECT_EQ(model.getData(5, 0).toString(), QStringLiteral("B"));
    ASSERT_TRUE(model.removeRows(3, 1));
    // The blank row inserted at 4 has moved up to 3 and B from 5 to 4. With three base rows and
    // two own rows the count is five, and the refused calls below must not alter it.
    EXPECT_FALSE(model.getData(3, 0).isValid());
    EXPECT_EQ(model.getData(4, 0).toString(), QStringLiteral("B"));
    EXPECT_FALSE(model.insertRows(1, 1));  // inside the base
    EXPECT_FALSE(model.resetSize(2, 2));   // refused with a base table
    EXPECT_EQ(model.rowCount(), 5);
}

TEST_F(EditorDataTest, SizesRolesAndKeys) {
    CDataTableModel model;
    // Columns are kept even when there are no rows.
    ASSERT_TRUE(model.resetSize(0, 5));
    EXPECT_EQ(model.columnCount(), 5);
    EXPECT_FALSE(model.insertColumns(0, 1));  // no own rows yet
    ASSERT_TRUE(model.resetSize(2, 3));
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.columnCount(), 3);
    EXPECT_FALSE(model.getData(1, 2).isValid());
    EXPECT_TRUE(model.setCellValue(1, 2, 7));
    EXPECT_EQ(model.data(model.index(1, 2), Qt::EditRole).toInt(), 7);
    // Values are served for editing but not for unrelated roles, and a write under such a role is
    // refused.
    EXPECT_FALSE(model.data(model.index(1, 2), Qt::ToolTipRole).isValid());
    EXPECT_FALSE(model.setData(model.index(1, 2), 8, Qt::DecorationRole));
    EXPECT_FALSE(model.getValue(1, 2).isValid());  // no key mapping without a base table
    EXPECT_EQ(model.getColumnIndex(2), -1);
}

TEST_F(EditorDataTest, LineEditKeepsOnlyMatchingTextAndValidPatterns) {
    // "(" is not a valid regular expression. The pattern is dropped and the text kept whole, so a
    // bad pattern does not cost the user the cell's content.
    CLineEditEditorData broken(nullptr, QModelIndex(), false, QStringLiteral("abc"), QStringLiteral("("));
    EXPECT_TRUE(broken.pattern.isEmpty());
    EXPECT_EQ(broken.text, QStringLiteral("abc"));

    auto text = [](const QVariant &v) { return v.value<CLineEditEditorData>().text; };
    // Stray characters are removed, so "12/3" becomes "123". The comma in "1,5" is not dropped in
    // the same way, which would turn it into 15; the whole text goes instead.
    EXPECT_EQ(text(makeNumericLineEditEditorData(nullptr, {}, QStringLiteral("12/3"))), QStringLiteral("123"));
    EXPECT_EQ(text(makeNumericLineEditEditorData(nullptr, {}, QStringLiteral("1.5 days"))), QStringLiteral("1.5"));
    EXPECT_EQ(text(makeNumericLineEditEditorData(nullptr, {}, QStringLiteral("abc"))), QString());
    EXPECT_EQ(text(makeNumericLineEditEditorData(nullptr, {}, QStringLiteral("1,5"))), QString());
    // Percent text that does not fit is discarded whole, not trimmed: "150" and "50 % x" both give
    // an empty text.
    EXPECT_EQ(text(makeLineEditEditorData(nullptr, {}, QStringLiteral("150"), false)), QString());
    EXPECT_EQ(text(makeLineEditEditorData(nullptr, {}, QStringLiteral("50 % x"), true)), QString());
    for (bool decimals : {false, true}) {
        EXPECT_EQ(text(makeLineEditEditorData(nullptr, {}, QStringLiteral("50 %"), decimals)), QStringLiteral("50 %"));
    }
    // The comma is accepted as a decimal sign here although the default locale is US English.
    EXPECT_EQ(text(makeLineEditEditorData(nullptr, {}, QStringLiteral("12,5 %"), true)), QStringLiteral("12,5 %"));
}

TEST_F(EditorDataTest, PercentAndNumberReaders) {
    bool ok = true;
    // The value returned on failure varies: -1 for an empty string but 0 for "abc" and for the
    // out-of-range 101. Since 0 is also a valid percentage, callers must look at the flag.
    EXPECT_EQ(parseInteger(QString(), &ok), -1);
    EXPECT_FALSE(ok);
    EXPECT_EQ(parseInteger(QStringLiteral("abc"), &ok), 0);
    EXPECT_FALSE(ok);
    EXPECT_EQ(parseInteger(QStringLiteral("101"), &ok), 0);
    EXPECT_FALSE(ok);
    EXPECT_EQ(parseInteger(QStringLiteral("100%"), &ok), 100);
    EXPECT_TRUE(ok);
    EXPECT_EQ(parseNumber(QString(), &ok), 0.0);
    EXPECT_FALSE(ok);
    EXPECT_EQ(parseNumber(QStringLiteral("12.5 %"), &ok), 12.5);
    EXPECT_TRUE(ok);
    EXPECT_EQ(stripPercentText(QStringLiteral("12,5 %"), kDecimalPercentPattern), QStringLiteral("12,5"));
    EXPECT_EQ(parsePercentText(QStringLiteral("100 %"), &ok), 100);
    EXPECT_TRUE(ok);
    // A lone percent sign has no digits left once stripped, and so ends as -1 with the flag
    // cleared.
    EXPECT_EQ(parsePercentText(QStringLiteral("%"), &ok), -1);
    EXPECT_FALSE(ok);
    // Unneeded decimals are left out, so zero with four places is "0" and not "0.0000".
    EXPECT_EQ(formatNumber(0.0, 4, true), QStringLiteral("0"));
    EXPECT_EQ(formatNumber(2.5, 2, true), QStringLiteral("2.5"));
}

TEST_F(EditorDataTest, SpinBoxReadsNumberAndUnit) {
    QVariant value;
    QString suffix;
    ASSERT_TRUE(CSpinBoxEditorData::parseNumber(QStringLiteral("-3h"), value));
    // The type inside the variant matters as well as the value: whole numbers arrive as int and
    // fractions, as in the German case below, as double.
    EXPECT_EQ(value.metaType(), QMetaType::fromType<int>());
    EXPECT_EQ(value.toInt(), -3);
    ASSERT_TRUE(CSpinBoxEditorData::parseSuffix(QStringLiteral("-3h"), suffix));
    EXPECT_EQ(suffix, QStringLiteral("h"));
    // A failed parse returns false and leaves the output alone, so the -3 read earlier is still
    // there.
    EXPECT_FALSE(CSpinBoxEditorData::parseNumber(QStringLiteral("days"), value));
    EXPECT_EQ(value.toInt(), -3);  // unchanged

    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    CSpinBoxEditorData data(nullptr, QModelIndex(), QStringLiteral("5,5 days?"));
    EXPECT_EQ(data.value.metaType(), QMetaType::fromType<double>());
    EXPECT_DOUBLE_EQ(data.value.toDouble(), 5.5);
    EXPECT_EQ(data.suffix, QStringLiteral("days?"));
    // Four hundred nines exceed the range of a double, and the parser must report failure instead
    // of handing back infinity.
    EXPECT_FALSE(CSpinBoxEditorData::parseNumber(QString(400, QLatin1Char('9')) + QStringLiteral(",5"), value));
}

TEST_F(EditorDataTest, ComboListsFromMaps) {
    EXPECT_FALSE(makeCellComboBoxEditorData({}, 1, nullptr, {}, false, false, 0, QString()).isValid());
    // The key 7 is not in the map, so nothing is selected and the index is -1, not the first
    // entry.
    auto combo = makeCellComboBoxEditorData({{1, QStringLiteral("a")}, {2, QStringLiteral("b")}}, 7, nullptr, {},
                                            true, false, 0, QString())
                     .value<CComboBoxEditorData>();
    EXPECT_EQ(combo.currentIndex, -1);
    EXPECT_FALSE(combo.spellCheck);  // not editable
    EXPECT_EQ(combo.completerItems, combo.items);

    combo.text = QStringLiteral("typed");
    combo.editable = true;
    // Choosing an entry discards typed text, so the record never holds both. Row 1 is "b", whose
    // key 2 sits in column 1; column 0 holds the label.
    combo.setCurrentIndex(1);
    EXPECT_TRUE(combo.text.isEmpty());
    EXPECT_EQ(combo.currentValue(1).toInt(), 2);

    const QMap<int, QString> accrual{{1, QStringLiteral("Start")}, {2, QStringLiteral("End")}, {3, QStringLiteral("Prorated")}};
    // The third argument asks for sorting, which shows as sort order 0, while 0 leaves it at -1.
    // The selection must still follow the key: 3 is "Prorated" wherever sorting puts it.
    const QVariant sorted = makeComboBoxEditorData(accrual, 3, 1, QString());
    ASSERT_TRUE(holdsEditorData<CComboBoxEditorData>(sorted));
    const auto data = sorted.value<CComboBoxEditorData>();
    EXPECT_EQ(data.sortOrder, 0);
    EXPECT_EQ(data.currentValue(0).toString(), QStringLiteral("Prorated"));
    EXPECT_FALSE(data.editable);
    EXPECT_EQ(makeComboBoxEditorData(accrual, 9, 0, QString()).value<CComboBoxEditorData>().currentIndex, -1);
    EXPECT_EQ(makeComboBoxEditorData(accrual, 1, 0, QString()).value<CComboBoxEditorData>().sortOrder, -1);
    EXPECT_TRUE(makeComboBoxEditorData({}, 1, 0, QString()).isNull());
    // "b" is given first but ends up at index 1, after "a", and the selection has to point to its
    // final place.
    const auto text = makeTextComboBoxEditorData({{QStringLiteral("b"), QStringLiteral("B")}, {QStringLiteral("a"), QStringLiteral("A")}},
                                                 QStringLiteral("b"), QString())
                          .value<CComboBoxEditorData>();
    EXPECT_EQ(text.sortOrder, 0);
    EXPECT_EQ(text.currentIndex, 1);
}

class CTypeTask : public CNotBuiltITask {
public:
    void SetTaskType(ETaskType type) override { set = toStored(type); }
    // Holds the last type set, as its stored number; 0 means the setter has not been called.
    int set = 0;
};

TEST_F(EditorDataTest, TaskTypeChoiceKeepsEffortDriving) {
    const auto data = makeTaskTypeEditorData(ETaskType(4)).value<CComboBoxEditorData>();
    EXPECT_EQ(data.currentValue(0).toString(), QStringLiteral("Fixed Units"));
    CTypeTask task;
    // The same "Fixed Units" choice leads to two stored types: 4 when the flag is true and 3 when
    // it is false. The label alone therefore cannot say which one to store.
    applyTaskTypeChoice(true, data, &task);
    EXPECT_EQ(task.set, 4);
    applyTaskTypeChoice(false, data, &task);
    EXPECT_EQ(task.set, 3);
    // With no task there is nothing to check but that the call returns.
    applyTaskTypeChoice(true, data, nullptr);
}

TEST_F(EditorDataTest, RecordsTravelInVariantsUnderTheirNames) {
    // Must come before the lookups, because QMetaType::fromName finds only types that have been
    // registered.
    registerEditorDataTypes();
    EXPECT_EQ(QMetaType::fromName("CComboBoxEditorData"), QMetaType::fromType<CComboBoxEditorData>());
    EXPECT_EQ(QMetaType::fromName("COutliningData"), QMetaType::fromType<COutliningData>());
    CHyperLinkEditData link(nullptr, QModelIndex(), QStringLiteral("http://x"), nullptr);
    const QVariant value = QVariant::fromValue(link);
    EXPECT_EQ(value.value<CHyperLinkEditData>().text, QStringLiteral("http://x"));
    // A variant holding some other type must be told apart, since value<> would quietly return a
    // default record for it.
    EXPECT_FALSE(holdsEditorData<CComboBoxEditorData>(QVariant(QStringLiteral("x"))));
    EXPECT_EQ(CDateTimeEditData().dateTime.timeSpec(), Qt::UTC);
}

}  // namespace
