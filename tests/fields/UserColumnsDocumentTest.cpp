// Custom-field settings live with the document: kept in its configuration, saved with the file,
// back after reopening; per-document tables are keyed by identifiers no other document gets.
#include "TestSupport.h"

#include "engine/Document.h"
#include "fields/CustomFieldSettingsText.h"
#include "fields/UserColumnsStorage.h"
#include "storage/ComObject.h"
#include "storage/IConfig.h"

#include <QUndoStack>
#include <gtest/gtest.h>

#include <set>

namespace {

// Builds documents, edits their custom-field settings through the process-wide store, and follows
// those settings into the configuration, the saved file and a reopened document. Data goes from a
// table in the store through storeDocumentTable into a configuration property, then into the file
// with Save; documentTable on the reopened document brings it back. The store outlives the
// documents, so the tests reuse one instance, and its tables are told apart by document identifier
// and column kind. A table has to be stored before Save, or the file lacks the edits.
std::shared_ptr<CDocument> openDocument(const QString &path) {
    auto document = CHeapComObject<CDocument>::Create();
    document->Initialize();
    document->Open(path);
    return document;
}

}  // namespace

TEST(UserColumnsDocumentTest, SettingsSurviveSaveAndReopen) {
    kvt::test::TempDir dir;
    const QString path = dir.file(QStringLiteral("plan.kvt"));
    CUserColumnsStorage &store = CUserColumnsStorage::instance();
    QString tasksText;
    {
        auto document = openDocument(QString());
        CustomFieldSettingsTable &tasks = store.documentTable(document.get(), ColumnType::TaskKind);
        // A document with nothing in its configuration gets an empty table that already knows its
        // column kind, not an error.
        EXPECT_TRUE(tasks.settings.empty());
        EXPECT_EQ(tasks.modelKind, ColumnType::TaskKind);
        CustomFieldSettings edited;  // the dialog's working copy
        edited.valueKind = CustomValueFormula;
        edited.displayKind = CustomDisplayIndicators;
        // The kinds have to be set first: this call creates the attributes and indicators that
        // match them, and the next lines dereference both.
        edited.resetAttributes();
        edited.setFormulaText(QStringLiteral("[Duration] / 3600"));
        // The second condition has an empty value. It is there to be dropped when the record is
        // assigned into the table, which is why one condition is expected after reopening.
        edited.indicators->conditions = {{IndicatorGreater, "8", 4}, {IndicatorEqual, "", 5}};
        edited.indicators->showDataBeside = true;
        *getCustomFieldSettings(0x5002, tasks.settings) = edited;
        // The record is edited in place here, through a pointer into the store's resource table,
        // while the task record above came in by assignment from a working copy.
        CustomFieldSettings &lookup = *getCustomFieldSettings(0x5000, store.documentTable(document.get(), ColumnType::ResourceKind).settings);
        lookup.valueKind = CustomValueLookup;
        lookup.resetAttributes();
        lookup.lookupTable()->entries = {{"Low", "below 8 h"}, {"High", ""}};
        lookup.lookupTable()->defaultIndex = 1;

        // The stack is marked clean first, so that the unclean state checked below can come from
        // storing the tables alone.
        document->GetUndoStack()->setClean();
        store.storeDocumentTable(document.get(), ColumnType::TaskKind);
        store.storeDocumentTable(document.get(), ColumnType::ResourceKind);
        store.storeDocumentTable(document.get(), ColumnType::AssignmentKind);  // empty: nothing stored
        EXPECT_FALSE(document->GetUndoStack()->isClean());  // closing asks to save
        EXPECT_FALSE(document->GetConfig()->GetProperty("custom_fields_assignment", QVariant()).isValid());
        // The text is taken before removeDocument, because tasks is a reference into the store and
        // its table is gone after that call.
        tasksText = customFieldSettingsText(tasks);
        document->Save(path);
        // Removing the document drops its tables of all kinds at once; the checks below look at
        // the task and the resource maps.
        store.removeDocument(document.get());
        EXPECT_EQ(store.taskTables.count(document->GetDocumentId()), 0u);
        EXPECT_EQ(store.resourceTables.count(document->GetDocumentId()), 0u);
    }
    auto reopened = openDocument(path);
    const CustomFieldSettingsTable &tasks = store.documentTable(reopened.get(), ColumnType::TaskKind);
    // Comparing the texts compares the whole table in one go; the checks below then look at single
    // values, so a loss on the writing side shows too.
    EXPECT_EQ(customFieldSettingsText(tasks), tasksText);
    ASSERT_EQ(tasks.settings.count(0x5002), 1u);
    const CustomFieldSettings &formula = *tasks.settings.at(0x5002);
    EXPECT_EQ(formula.formula()->text(), "[Duration] / 3600");
    // [Duration] is the one field reference in the formula; the number 3600 does not count as one.
    EXPECT_EQ(formula.formula()->fieldRefs().size(), 1);
    ASSERT_EQ(formula.indicators->conditions.size(), 1);
    EXPECT_EQ(formula.indicators->conditions[0].imageIndex, 4);
    EXPECT_TRUE(formula.indicators->showDataBeside);
    const CustomFieldSettings &lookup =
        *store.documentTable(reopened.get(), ColumnType::ResourceKind).settings.at(0x5000);
    EXPECT_EQ(lookup.lookupTable()->entries.size(), 2);
    EXPECT_EQ(lookup.lookupTable()->entryDescription(0), "below 8 h");
    // Index 1 is "High", whose description is empty: an entry needs a value to be kept, not a
    // description.
    EXPECT_EQ(lookup.lookupTable()->defaultIndex, 1);
    EXPECT_TRUE(store.documentTable(reopened.get(), ColumnType::AssignmentKind).settings.empty());

    // Storing what is stored already changes nothing.
    reopened->GetUndoStack()->setClean();
    // The table was read from the file unchanged, so storing it must not mark the document as
    // modified; otherwise closing an untouched document would ask to save.
    store.storeDocumentTable(reopened.get(), ColumnType::TaskKind);
    EXPECT_TRUE(reopened->GetUndoStack()->isClean());
    store.removeDocument(reopened.get());
    // Neither an identifier that is no column kind nor a null document gets a table: both are
    // refused with an exception.
    EXPECT_THROW(store.documentTable(reopened.get(), 0x4000), std::invalid_argument);
    EXPECT_THROW(store.documentTable(nullptr, ColumnType::TaskKind), std::invalid_argument);
}

TEST(UserColumnsDocumentTest, DamagedSettingsAreSkippedAndKept) {
    auto document = openDocument(QString());
    // The broken text is put in place before the first documentTable call for this document, so
    // that loading the table meets it.
    document->GetConfig()->SetProperty("custom_fields_task", QStringLiteral("{broken"));
    CUserColumnsStorage &store = CUserColumnsStorage::instance();
    EXPECT_TRUE(store.documentTable(document.get(), ColumnType::TaskKind).settings.empty());
    // Reading leaves the unreadable text where it was. Replacing it with an empty table would lose
    // settings that might still be recovered.
    EXPECT_EQ(document->GetConfig()->GetProperty("custom_fields_task", QVariant()).toString(), "{broken");
    store.removeDocument(document.get());
}

TEST(UserColumnsDocumentTest, DocumentIdentifiersAreNeverReused) {
    CUserColumnsStorage &store = CUserColumnsStorage::instance();
    std::set<quint64> seen;
    // Each document goes out of scope at the end of its round, so a later one may get the same
    // address; the identifier must differ all the same.
    for (int round = 0; round < 5; ++round) {
        auto document = openDocument(QString());
        const quint64 id = document->GetDocumentId();
        EXPECT_NE(id, 0u);
        EXPECT_TRUE(seen.insert(id).second);
        // A table left behind by a closed document never reaches the next one.
        CustomFieldSettingsTable &tasks = store.documentTable(document.get(), ColumnType::TaskKind);
        EXPECT_TRUE(tasks.settings.empty()) << round;
        // This leaves a record in the store without calling removeDocument. If an identifier came
        // back, the next round would find this record and its empty check would fail.
        getCustomFieldSettings(0x5000, tasks.settings)->valueKind = CustomValueFormula;
    }
}
