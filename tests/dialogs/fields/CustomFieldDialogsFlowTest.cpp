// The custom field dialogs on a real document, driven as a user would: a number field computed by
// a formula and shown as indicators, a text field with a lookup table; saved, opened afresh, and
// read back through the field layer. Also saves pictures of the four dialogs.
#include "DialogDriver.h"
#include "TestSupport.h"
#include "tests/support/RecordingSinks.h"

#include "dialogs/fields/CustomFieldsDialog.h"
#include "dialogs/fields/FormulaDlg.h"
#include "dialogs/fields/GraphIndicatorsDlg.h"
#include "dialogs/fields/GraphIndicatorsModel.h"
#include "dialogs/fields/LookupListModel.h"
#include "dialogs/fields/LookupTableDlg.h"
#include "engine/Document.h"
#include "engine/IScheduleEngine.h"
#include "fields/ColumnCatalogue.h"
#include "fields/EditorData.h"
#include "fields/GraphIndicatorsImageStorage.h"
#include "fields/UserColumnCellData.h"
#include "fields/UserColumnsStorage.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "storage/ComObject.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTextEdit>

using namespace kvt::test;

namespace {

constexpr int kFormulaField = 0x5000;  // "Column1"
constexpr int kLookupField = 0x5001;   // "Column2"

std::shared_ptr<CDocument> openDocument(const QString &path) {
    auto document = CHeapComObject<CDocument>::Create();
    document->Initialize();
    document->Open(path);
    return document;
}

void clickOk(QDialog *dialog) {
    dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok)->click();
}

template <typename T>
T *child(QWidget *parent, const char *name) {
    T *found = parent->findChild<T *>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// Sets a combo cell of the indicators grid to an item, as the cell editor does.
void chooseItem(QAbstractItemModel *model, int row, int column, int item) {
    const QModelIndex index = model->index(row, column);
    auto editor = index.data(Qt::EditRole).value<CComboBoxEditorData>();
    editor.setCurrentIndex(item);
    ASSERT_TRUE(model->setData(index, QVariant::fromValue(editor)));
}

QString cellText(IDocument *document, ITask *task, int field) {
    return userColumnCellData(document, ColumnType::TaskKind, task, field, Qt::DisplayRole).value_or(QVariant()).toString();
}

qint64 cellImage(IDocument *document, ITask *task, int field) {
    const QVariant image = userColumnCellData(document, ColumnType::TaskKind, task, field, Qt::DecorationRole).value_or(QVariant());
    return image.isValid() ? image.value<QPixmap>().cacheKey() : 0;
}

qint64 storedImage(int index) { return CGraphIndicatorsImageStorage::instance().images.at(index).cacheKey(); }

}  // namespace

TEST(CustomFieldDialogsFlowTest, FieldsDefinedInTheDialogsSurviveSaveAndReopen) {
    MessageBoxRecorder boxes;  // answers OK
    TempDir dir;
    const QString path = dir.file(QStringLiteral("plan.kvt"));
    CUserColumnsStorage &store = CUserColumnsStorage::instance();
    {
        auto document = openDocument(QString());
        ITask *sixteen = document->GetScheduleEngine()->addTask(-1);
        sixteen->SetDuration(Duration(16 * 3600), false);
        ITask *eight = document->GetScheduleEngine()->addTask(-1);
        eight->SetDuration(Duration(8 * 3600), false);

        whenModal<CCustomFieldsDialog>([&](CCustomFieldsDialog *dialog) {
            auto *fields = child<QComboBox>(dialog, "cbFields");
            ASSERT_EQ(fields->count(), 30);
            EXPECT_EQ(fields->itemText(0), "Column1");
            EXPECT_TRUE(child<QRadioButton>(dialog, "rbNone")->isChecked());

            // Column1: a formula, first refused, then taken.
            whenModal<CFormulaDlg>([&](CFormulaDlg *formula) {
                auto *edit = child<QTextEdit>(formula, "teFormula");
                edit->setPlainText(QStringLiteral("[Duration] /"));
                clickOk(formula);
                EXPECT_TRUE(formula->isVisible());
                ASSERT_FALSE(boxes.shown().isEmpty());
                EXPECT_EQ(boxes.shown().last().icon, QMessageBox::Warning);
                EXPECT_EQ(boxes.shown().last().text, "The formula is incomplete!");
                edit->setPlainText(QStringLiteral("[Duration] / 3600"));
                saveScreenshot(formula, QStringLiteral("formula_dialog"));
                clickOk(formula);
                EXPECT_FALSE(formula->isVisible());
            });
            child<QPushButton>(dialog, "btnFormula")->click();
            EXPECT_TRUE(boxes.shown().first().text.startsWith("Any existing data in the \"Column1\" field"));
            EXPECT_TRUE(child<QRadioButton>(dialog, "rbFormula")->isChecked());

            // Column1 shows indicators: green at 16 hours, red otherwise.
            whenModal<CGraphIndicatorsDlg>([&](CGraphIndicatorsDlg *indicators) {
                EXPECT_EQ(indicators->windowTitle(), "Graphical Indicators for \"Column1\"");
                CGraphIndicatorsModel *model = indicators->model();
                chooseItem(model, 0, 0, IndicatorEqual - 1);
                ASSERT_TRUE(model->setData(model->index(0, 1), QStringLiteral("16")));
                chooseItem(model, 0, 2, 0);
                chooseItem(model, 1, 0, IndicatorNotEqual - 1);
                ASSERT_TRUE(model->setData(model->index(1, 1), QStringLiteral("16")));
                chooseItem(model, 1, 2, 4);
                child<QCheckBox>(indicators, "chxAllowDisplayData")->setChecked(true);
                indicators->findChild<QTableView *>()->setCurrentIndex(model->index(1, 1));
                saveScreenshot(indicators, QStringLiteral("graphical_indicators_dialog"));
                clickOk(indicators);
            });
            child<QPushButton>(dialog, "btnGraphicalInds")->click();
            EXPECT_TRUE(child<QRadioButton>(dialog, "rbGraphicalInds")->isChecked());

            // Column2: a lookup table with a default entry.
            fields->setCurrentIndex(1);
            EXPECT_TRUE(child<QRadioButton>(dialog, "rbNone")->isChecked());
            EXPECT_TRUE(child<QRadioButton>(dialog, "rbData")->isChecked());
            whenModal<CLookupTableDlg>([&](CLookupTableDlg *lookup) {
                EXPECT_EQ(lookup->windowTitle(), "Edit Lookup Table for \"Column2\"");
                CLookupListModel *model = lookup->model();
                model->setData(model->index(0, 0), QStringLiteral("Low"));
                model->setData(model->index(0, 1), QStringLiteral("under a day"));
                model->setData(model->index(1, 0), QStringLiteral("High"));
                model->setData(model->index(2, 1), QStringLiteral("a description without a value"));
                auto *grid = child<QTableView>(lookup, "tvLookup");
                child<QCheckBox>(lookup, "chxAllowToUseDefaultValue")->click();
                grid->setCurrentIndex(model->index(1, 0));
                child<QPushButton>(lookup, "btnSetDefaultValue")->click();
                saveScreenshot(lookup, QStringLiteral("lookup_table_dialog"));
                clickOk(lookup);
            });
            child<QPushButton>(dialog, "btnLookup")->click();
            fields->setCurrentIndex(0);
            EXPECT_TRUE(child<QRadioButton>(dialog, "rbFormula")->isChecked());
            saveScreenshot(dialog, QStringLiteral("custom_fields_dialog"));
            clickOk(dialog);
        });
        ASSERT_TRUE(runCustomFieldsDialog(nullptr, document.get(), ColumnType::TaskKind));
        EXPECT_EQ(boxes.shown().size(), 2);  // the question and the refused formula

        EXPECT_EQ(cellText(document.get(), sixteen, kFormulaField), "16");
        EXPECT_EQ(cellImage(document.get(), sixteen, kFormulaField), storedImage(0));
        EXPECT_EQ(cellImage(document.get(), eight, kFormulaField), storedImage(4));
        document->Save(path);
        store.removeDocument(document.get());
    }

    auto reopened = openDocument(path);
    IProject *project = reopened->GetProject();
    ITask *sixteen = project->GetTaskByNumber(1);
    ITask *eight = project->GetTaskByNumber(2);
    ASSERT_TRUE(sixteen && eight);
    EXPECT_EQ(cellText(reopened.get(), sixteen, kFormulaField), "16");
    EXPECT_EQ(cellText(reopened.get(), eight, kFormulaField), "8");
    EXPECT_EQ(cellImage(reopened.get(), sixteen, kFormulaField), storedImage(0));
    EXPECT_EQ(cellImage(reopened.get(), eight, kFormulaField), storedImage(4));

    CustomFieldSettingsTable &tasks = store.documentTable(reopened.get(), ColumnType::TaskKind);
    const CustomFieldSettings *lookup = getCustomFieldSettings(kLookupField, tasks.settings);
    ASSERT_NE(lookup->lookupTable(), nullptr);
    ASSERT_EQ(lookup->lookupTable()->entries.size(), 2);  // the row without a value was dropped
    EXPECT_EQ(lookup->lookupTable()->entryValue(0), "Low");
    EXPECT_EQ(lookup->lookupTable()->entryDescription(0), "under a day");
    EXPECT_EQ(lookup->lookupTable()->defaultIndex, 1);
    EXPECT_TRUE(isUserColumnEditable(reopened.get(), ColumnType::TaskKind, kLookupField));
    EXPECT_EQ(cellText(reopened.get(), sixteen, kLookupField), "#OUT OF RANGE");  // tasks hold no own value
    store.removeDocument(reopened.get());
}

TEST(CustomFieldDialogsFlowTest, CancelledQuestionKeepsTheKindAndCancelDiscardsWorkingCopies) {
    MessageBoxRecorder boxes;
    boxes.sink->answer = QMessageBox::Cancel;
    auto document = openDocument(QString());
    CUserColumnsStorage &store = CUserColumnsStorage::instance();
    CustomFieldSettingsTable &tasks = store.documentTable(document.get(), ColumnType::TaskKind);
    CustomFieldSettings *stored = getCustomFieldSettings(kFormulaField, tasks.settings);
    stored->valueKind = CustomValueLookup;
    stored->resetAttributes();
    stored->lookupTable()->entries = {{"A", ""}};

    whenModal<CCustomFieldsDialog>([&](CCustomFieldsDialog *dialog) {
        EXPECT_TRUE(child<QRadioButton>(dialog, "rbLookup")->isChecked());
        child<QPushButton>(dialog, "btnFormula")->click();  // Cancel: no formula dialog opens
        EXPECT_TRUE(child<QRadioButton>(dialog, "rbLookup")->isChecked());
        EXPECT_EQ(dialog->workingSettings(kFormulaField, false), nullptr);
        // A kind change goes to the working copy only; switching indicators off and on empties them.
        child<QRadioButton>(dialog, "rbNone")->click();
        child<QRadioButton>(dialog, "rbGraphicalInds")->click();
        dialog->workingSettings(kFormulaField, false)->indicators->conditions = {{IndicatorEqual, "1", 0}};
        child<QRadioButton>(dialog, "rbData")->click();
        child<QRadioButton>(dialog, "rbGraphicalInds")->click();
        EXPECT_TRUE(dialog->workingSettings(kFormulaField, false)->indicators->conditions.isEmpty());
        EXPECT_EQ(stored->valueKind, CustomValueLookup);
        dialog->reject();
    });
    EXPECT_FALSE(runCustomFieldsDialog(nullptr, document.get(), ColumnType::TaskKind));
    EXPECT_EQ(stored->valueKind, CustomValueLookup);
    EXPECT_EQ(stored->displayKind, CustomDisplayData);
    ASSERT_NE(stored->lookupTable(), nullptr);
    EXPECT_EQ(stored->lookupTable()->entries.size(), 1);

    const CModelColumnsTextData titles;
    EXPECT_FALSE(showCustomFieldsDialog(&titles, &tasks, {}, document.get(), nullptr));
    EXPECT_FALSE(showCustomFieldsDialog(&titles, nullptr, {kFormulaField}, document.get(), nullptr));
    store.removeDocument(document.get());
}
