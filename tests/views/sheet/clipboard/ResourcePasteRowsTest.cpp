// Pasted resource records are written as whole rows (calendar, week, days, resource, rate group,
// rate) inside the paste's bulk edit. What they leave must be what adding each resource and
// setting its fields one by one left: every stored row the same (the new rows' identifiers too),
// the model as read from those rows, and the same refusals with the same messages, leaving
// nothing behind; the paste undoes and redoes in one step.

#include "LiveDocumentFixture.h"

#include "commands/UndoStackMacroGuard.h"
#include "engine/BulkEditScope.h"
#include "model/IResource.h"
#include "storage/MessageError.h"
#include "views/sheet/clipboard/KVTMimeData.h"
#include "views/sheet/clipboard/RecordPaste.h"

#include <QSignalBlocker>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

using namespace kvt::test;

namespace resource_paste_rows {

// The paste as it was made before rows were written whole: each resource inserted, then each
// field set.
int pasteFieldByField(LiveDocument &plan, const QList<CResourceRecord> &records, int first) {
    IScheduleEngine *engine = &plan.engine();
    CUndoStackMacroGuard macro(&plan.undoStack(), QStringLiteral("Paste Resource(s)"));
    QSignalBlocker blocker(&plan.engine());
    CBulkEditScope bulk(engine, QStringLiteral("Paste Resource(s)"));
    int number = first;
    for (const CResourceRecord &record : records)
        CKVTMimeData::applyRecord(record, engine->insertResource(number++));
    bulk.commit();
    return int(records.size());
}

std::string firstDifference(const QStringList &a, const QStringList &b) {
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        const QString left = i < a.size() ? a[i] : QStringLiteral("(none)");
        const QString right = i < b.size() ? b[i] : QStringLiteral("(none)");
        if (left != right)
            return (left + QLatin1String("\n  instead of  ") + right).toStdString();
    }
    return {};
}

// Three tasks and two resources, the second on a calendar of its own.
struct Plan : LiveDocument {
    Plan() {
        addTasks(3);
        for (const QString &name : {QStringLiteral("Held 1"), QStringLiteral("Held 2")})
            engine().addResource(-1)->SetName(name);
        settle();
        undoStack().clear();
    }
};

// Records with every field away from a new resource's values, a material one, one of a new
// resource's values, and texts empty rather than null.
QList<CResourceRecord> variedRecords() {
    QList<CResourceRecord> records;
    CResourceRecord full;
    full.name = QStringLiteral("Full");
    full.initials = QStringLiteral("F");
    full.email = QStringLiteral("full@example.org");
    full.department = QStringLiteral("Dept");
    full.role = QStringLiteral("Role");
    full.jobTitle = QStringLiteral("Title");
    full.group = QStringLiteral("Group");
    full.code = QStringLiteral("C-1");
    full.notes = QStringLiteral("notes");
    full.hyperlink = QStringLiteral("text");
    full.hyperlinkAddress = QStringLiteral("https://example.org/r");
    full.hyperlinkSubAddress = QStringLiteral("part");
    full.accrueAt = 1;
    full.maxUnits = 2.5;
    full.standardRate = 40;
    full.overtimeRate = 60;
    full.costPerUse = 12.25;
    records << full;
    CResourceRecord material;
    material.name = QStringLiteral("Concrete");
    material.type = 2;
    material.materialLabel = QStringLiteral("m3");
    material.accrueAt = 2;
    material.maxUnits = 7;       // not stored for a material resource
    material.overtimeRate = 9;   // nor this
    material.standardRate = 80;
    material.costPerUse = 5;
    records << material;
    records << CResourceRecord();
    CResourceRecord empty;
    empty.name = QStringLiteral("");
    empty.notes = QStringLiteral("");
    empty.maxUnits = 0;
    empty.standardRate = -0.0;
    records << empty;
    CResourceRecord unlabelled;
    unlabelled.name = QStringLiteral("Sand");
    unlabelled.type = 2;
    unlabelled.materialLabel = QStringLiteral("");
    records << unlabelled;
    return records;
}

TEST(ResourcePasteRows, WholeRowsStoreWhatFieldByFieldEditsStored) {
    // At the end (rows written whole) and before held resources (field by field, as before).
    for (const int first : {3, 5, 1}) {
        SCOPED_TRACE(first);
        Plan byFields;
        Plan whole;
        ASSERT_EQ(byFields.allRows(), whole.allRows());
        const QStringList before = whole.allRows();
        pasteFieldByField(byFields, variedRecords(), first);
        ASSERT_EQ(pasteResourceRecords(*whole.document, variedRecords(), first), 5);
        byFields.settle();
        whole.settle();
        const QStringList rows = whole.allRows();
        const QStringList expected = byFields.allRows();
        EXPECT_TRUE(rows == expected) << firstDifference(rows, expected);
        whole.expectEqualsFreshLoad();
        ASSERT_NE(whole.project().GetResourceByNumber(first), nullptr);
        EXPECT_EQ(whole.project().GetResourceByNumber(first)->GetName(), QStringLiteral("Full"));
        EXPECT_EQ(whole.project().GetResourceByNumber(first)->GetStandardRate(), 40);
        EXPECT_EQ(whole.undoStack().count(), 1);
        whole.undoStack().undo();
        EXPECT_TRUE(whole.allRows() == before) << firstDifference(whole.allRows(), before);
        whole.expectEqualsFreshLoad();
        whole.undoStack().redo();
        EXPECT_TRUE(whole.allRows() == expected) << firstDifference(whole.allRows(), expected);
        whole.expectEqualsFreshLoad();
    }
}

// Each bad value is refused with the message the field edit gave, and the document is left as
// it was, without an undo step.
TEST(ResourcePasteRows, RefusedValuesGiveTheFieldEditsMessagesAndLeaveNothing) {
    const auto message = [](const std::function<void()> &paste) {
        try {
            paste();
        } catch (const CMessageError &error) {
            return error.message();
        } catch (const std::exception &error) {
            return QString::fromUtf8(error.what());
        }
        return QStringLiteral("no refusal");
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<std::function<void(CResourceRecord &)>> faults = {
        [](CResourceRecord &r) { r.type = 3; },
        [](CResourceRecord &r) { r.accrueAt = 0; },
        [](CResourceRecord &r) { r.accrueAt = 4; },
        [](CResourceRecord &r) { r.maxUnits = -1; },
        [nan](CResourceRecord &r) { r.maxUnits = nan; },
        [](CResourceRecord &r) { r.materialLabel = QStringLiteral("kg"); },
        [nan](CResourceRecord &r) { r.standardRate = nan; },
        [nan](CResourceRecord &r) { r.costPerUse = nan; },
    };
    for (std::size_t i = 0; i < faults.size(); ++i) {
        SCOPED_TRACE(i);
        QList<CResourceRecord> records = variedRecords();
        faults[i](records[2]);
        Plan byFields;
        Plan whole;
        const QStringList before = whole.allRows();
        const QString expected = message([&] { pasteFieldByField(byFields, records, 3); });
        EXPECT_NE(expected, QStringLiteral("no refusal"));
        EXPECT_EQ(message([&] { pasteResourceRecords(*whole.document, records, 3); }), expected);
        whole.settle();
        EXPECT_TRUE(whole.allRows() == before) << firstDifference(whole.allRows(), before);
        EXPECT_EQ(whole.undoStack().count(), 0);
        whole.expectEqualsFreshLoad();
    }
}

}  // namespace resource_paste_rows
