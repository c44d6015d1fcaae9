// What a task sheet shows in custom column cells: formula texts, lookup texts, indicator images.
#include "FieldFakes.h"

#include "engine/Document.h"
#include "fields/GraphIndicatorsImageStorage.h"
#include "fields/UserColumnCellData.h"
#include "fields/UserColumnTaskDataHandler.h"
#include "fields/UserColumnsStorage.h"
#include "storage/ComObject.h"

#include <QPixmap>
#include <gtest/gtest.h>

using kvt::test::CFieldTask;

namespace {

// Column number passed to the handler by the tests that build their settings in memory. The sheet
// test uses other numbers, with settings stored for the document.
constexpr int kColumn = 0x5003;

// Uses a real document, because formulas are evaluated through it, and a fake task that the
// handler receives by pointer without its being added to the document.
class UserColumnHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        document = CHeapComObject<CDocument>::Create();
        document->Initialize();
        document->Open(QString());
        task.name = QStringLiteral("Build");
        // 28800 s are 8 h, so "[Duration] / 3600" gives the 8 that many tests below compare with.
        task.duration = Duration(28800);
        task.cost = 150;
    }

    CustomFieldSettings formulaColumn(const QString &formula, int displayKind = CustomDisplayData) {
        CustomFieldSettings settings;
        settings.valueKind = CustomValueFormula;
        settings.displayKind = displayKind;
        // Runs after both kinds are set and before the formula is stored. Callers fill the
        // indicators right after this helper returns, so the reset must not come later.
        settings.resetAttributes();
        settings.setFormulaText(formula);
        return settings;
    }

    // Builds a new handler for each read, so a change to the task or the settings between two
    // calls is picked up.
    QVariant cell(const CustomFieldSettings &settings, int role) {
        CUserColumnTaskDataHandler handler(document.get(), &task);
        return handler.value(&settings, kColumn, role);
    }

    // toString() turns an invalid value into an empty string too, so tests that must tell the two
    // apart use cell() and isValid().
    QString text(const QString &formula) { return cell(formulaColumn(formula), Qt::DisplayRole).toString(); }

    std::shared_ptr<CDocument> document;
    CFieldTask task;
};

}  // namespace

TEST_F(UserColumnHandlerTest, FormulaTexts) {
    EXPECT_EQ(text("[Duration] / 3600"), "8");
    // Doubled brackets name the same field as single ones.
    EXPECT_EQ(text("[[Name]]"), "Build");
    EXPECT_EQ(text("[Cost] * 2"), "300");
    EXPECT_EQ(text(""), "");
    EXPECT_EQ(text("undefined"), "");
    // An unknown field gives an error text; only its leading "#" is fixed here.
    EXPECT_TRUE(text("[NoSuchField] + 1").startsWith("#"));
    // Flags reach the script as true and false.
    task.milestone = true;
    EXPECT_EQ(text("[Milestone] ? 'yes' : 'no'"), "yes");
    task.milestone = false;
    // The strict comparison holds for a real boolean only; a 0 would give "false".
    EXPECT_EQ(text("[Milestone] === false"), "true");
}

// These names hold quotes, brackets and backslashes that would end a string literal early if
// pasted into the script as they are. Both the text and its length must come back unchanged, so
// the script sees one plain string.
TEST_F(UserColumnHandlerTest, TaskNamesAreData) {
    const QString names[] = {QStringLiteral("\"); alert(1); (\""), QStringLiteral("say \"hi\""),
                             QStringLiteral("\"quoted\""), QStringLiteral("a\\\" + globalThis.x + \"")};
    for (const QString &name : names) {
        task.name = name;
        EXPECT_EQ(text("[Name]"), name) << name.toStdString();
        EXPECT_EQ(text("[Name].length"), QString::number(name.size())) << name.toStdString();
    }
}

TEST_F(UserColumnHandlerTest, LookupColumnIsOutOfRange) {
    CustomFieldSettings settings;
    settings.valueKind = CustomValueLookup;
    settings.resetAttributes();
    settings.lookupTable()->entries = {{"Low", ""}, {"High", ""}};
    CUserColumnTaskDataHandler handler(document.get(), &task);
    // Starts as true, so the false checked below was written by the call.
    bool success = true;
    EXPECT_EQ(handler.computeText(settings, kColumn, &success), "#OUT OF RANGE");
    EXPECT_FALSE(success);
    EXPECT_EQ(cell(settings, Qt::DisplayRole).toString(), "#OUT OF RANGE");

    CustomFieldSettings none;
    EXPECT_EQ(handler.computeText(none, kColumn, &success), "");
    EXPECT_FALSE(success);
    EXPECT_FALSE(handler.value(nullptr, kColumn, Qt::DisplayRole).isValid());
    // A column that displays data answers the display role; editing and decoration get an invalid
    // value.
    EXPECT_FALSE(cell(formulaColumn("1"), Qt::EditRole).isValid());
    EXPECT_FALSE(cell(formulaColumn("1"), Qt::DecorationRole).isValid());
}

TEST_F(UserColumnHandlerTest, IndicatorImages) {
    const QList<QPixmap> &images = CGraphIndicatorsImageStorage::instance().images;
    // ASSERT, because the checks below index into this list.
    ASSERT_EQ(images.size(), 20);
    for (const QPixmap &image : images)
        EXPECT_FALSE(image.isNull());

    CustomFieldSettings settings = formulaColumn("[Duration] / 3600", CustomDisplayIndicators);
    // Each condition holds an operator, a value and an image index, and the first match wins.
    // Compared as numbers, 8 > 10 would fail and the second condition would pick image 7.
    settings.indicators->conditions = {{IndicatorGreater, "10", 4}, {IndicatorEqual, "8", 7}};
    // "8" is greater than "10" as text: the first condition holds.
    QVariant image = cell(settings, Qt::DecorationRole);
    ASSERT_TRUE(image.canConvert<QPixmap>());
    // Copies of a QPixmap share one cache key, so equal keys mean the same image.
    EXPECT_EQ(image.value<QPixmap>().cacheKey(), images[4].cacheKey());
    EXPECT_FALSE(cell(settings, Qt::DisplayRole).isValid());  // data beside is off
    settings.indicators->showDataBeside = true;
    EXPECT_EQ(cell(settings, Qt::DisplayRole).toString(), "8");

    // No condition holds: neither image nor text.
    settings.indicators->conditions = {{IndicatorLess, "10", 4}};
    EXPECT_FALSE(cell(settings, Qt::DecorationRole).isValid());
    EXPECT_FALSE(cell(settings, Qt::DisplayRole).isValid());

    // Image indexes that name no image.
    for (int index : {20, -2, -1}) {
        // With 20 images the valid indexes are 0 to 19, so 20 is one past the end. The condition
        // itself holds, yet the text is withheld together with the image.
        settings.indicators->conditions = {{IndicatorEqual, "8", index}};
        EXPECT_FALSE(cell(settings, Qt::DecorationRole).isValid()) << index;
        EXPECT_FALSE(cell(settings, Qt::DisplayRole).isValid()) << index;
    }

    // A failing formula shows nothing in indicator display.
    CustomFieldSettings failing = formulaColumn("noSuchName", CustomDisplayIndicators);
    // "Not equal to x" would hold for an error text as well, so the empty cells show that a failed
    // formula never gets as far as a match.
    failing.indicators->conditions = {{IndicatorNotEqual, "x", 0}};
    failing.indicators->showDataBeside = true;
    EXPECT_FALSE(cell(failing, Qt::DecorationRole).isValid());
    EXPECT_FALSE(cell(failing, Qt::DisplayRole).isValid());
}

TEST_F(UserColumnHandlerTest, ConditionsEvaluateWithTheTask) {
    CustomFieldSettings settings = formulaColumn("[Cost]", CustomDisplayIndicators);
    // Skipped: a failing value, an undefined value; then a reference to the task's own cost.
    settings.indicators->conditions = {
        {IndicatorEqual, "noSuchName", 1}, {IndicatorNotEqual, "undefined", 2}, {IndicatorEqual, "[Cost]", 3}};
    // The second condition would hold if "undefined" were compared with 150, so image 3 proves
    // that it was passed over.
    EXPECT_EQ(cell(settings, Qt::DecorationRole).value<QPixmap>().cacheKey(),
              CGraphIndicatorsImageStorage::instance().images[3].cacheKey());
    CUserColumnTaskDataHandler handler(document.get(), &task);
    EXPECT_EQ(settings.indicators->findMatchingCondition(&handler, "1"), -1);
    // The result is the position in the list, here 2, and not the image index 3; -1 means no
    // match.
    EXPECT_EQ(settings.indicators->findMatchingCondition(&handler, "150"), 2);
}

TEST_F(UserColumnHandlerTest, SheetCellRoad) {
    // The settings live in a shared storage under the document's pointer. The reference lets the
    // test fill columns that userColumnCellData() then finds by number.
    CustomFieldSettingsTable &tasks = CUserColumnsStorage::instance().documentTable(document.get(), ColumnType::TaskKind);
    // Value kind 0: the ordinary data, not editable.
    EXPECT_FALSE(userColumnCellData(document.get(), ColumnType::TaskKind, &task, 0x5000, Qt::DisplayRole).has_value());
    EXPECT_FALSE(isUserColumnEditable(document.get(), ColumnType::TaskKind, 0x5000));
    // Another column or role: the ordinary data.
    EXPECT_FALSE(userColumnCellData(document.get(), ColumnType::TaskKind, &task, 3, Qt::DisplayRole).has_value());
    *getCustomFieldSettings(0x5001, tasks.settings) = formulaColumn("[Duration] / 3600");
    EXPECT_FALSE(userColumnCellData(document.get(), ColumnType::TaskKind, &task, 0x5001, Qt::ToolTipRole).has_value());
    EXPECT_EQ(userColumnCellData(document.get(), ColumnType::TaskKind, &task, 0x5001, Qt::DisplayRole)->toString(), "8");
    EXPECT_FALSE(isUserColumnEditable(document.get(), ColumnType::TaskKind, 0x5001));
    // No task, or a sheet of another kind: an empty value.
    EXPECT_FALSE(userColumnCellData(document.get(), ColumnType::TaskKind, nullptr, 0x5001, Qt::DisplayRole)->isValid());
    CustomFieldSettingsTable &resources =
        CUserColumnsStorage::instance().documentTable(document.get(), ColumnType::ResourceKind);
    *getCustomFieldSettings(0x5001, resources.settings) = formulaColumn("1");
    // The resource column has a working formula, but a task cannot feed a resource sheet, so the
    // cell stays empty.
    EXPECT_FALSE(userColumnCellData(document.get(), ColumnType::ResourceKind, &task, 0x5001, Qt::DisplayRole)->isValid());
    // A lookup column is editable and shows "#OUT OF RANGE".
    CustomFieldSettings &lookup = *getCustomFieldSettings(0x5002, tasks.settings);
    lookup.valueKind = CustomValueLookup;
    lookup.resetAttributes();
    EXPECT_TRUE(isUserColumnEditable(document.get(), ColumnType::TaskKind, 0x5002));
    EXPECT_EQ(userColumnCellData(document.get(), ColumnType::TaskKind, &task, 0x5002, Qt::DisplayRole)->toString(),
              "#OUT OF RANGE");
    // The storage outlives the test, so the document's entries are removed while its pointer is
    // still valid.
    CUserColumnsStorage::instance().removeDocument(document.get());
}
