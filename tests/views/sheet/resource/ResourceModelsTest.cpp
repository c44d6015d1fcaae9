// The resource sheet model and proxy on real documents: rows and numbering, columns and tables,
// typing into an empty row, the indicator strip, bold pool names, tool tips, the assignment row
// texts, and the filters and groupings run by command identifier with undo.

#include "ResourceSheetFixture.h"

#include "fields/DurationParser.h"
#include "model/IAssignment.h"
#include "model/ITask.h"
#include "views/sheet/models/BaseAssignmentModelImpl.h"

#include <QBuffer>
#include <QDataStream>
#include <QFont>
#include <QPixmap>
#include <QSignalSpy>

using namespace kvt::test;

namespace {

// These are field identifiers, not column positions. getColumnName and getAssignmentFieldText take
// them as they are, while headerData needs the position that column() gives.
constexpr int IndType = 0x0002, NameType = 0x0003, TypeType = 0x2001, MaxUnitsType = 0x200C, NotesType = 0x0010;

using ResourceModels = ResourceSheetFixture;

TEST_F(ResourceModels, RowRShowsResourceRPlusOneAndFiveHundredEmptyRowsFollow) {
    EXPECT_EQ(model->modelName(), QStringLiteral("ResourceSheetView"));
    // The plan holds five resources, so rows 0 to 4 are filled and row 5 is the first empty one.
    // The checks on rows 4 and 5 below sit on either side of that boundary.
    EXPECT_EQ(model->rowCount(), 5 + 500);
    EXPECT_EQ(model->columnCount(), 38);
    QStringList tables = model->columns().tableNames();
    tables.sort();
    EXPECT_EQ(tables, QStringList({"Cost", "Entry", "Hyperlink", "Quillet", "Summary", "Usage", "Work"}));
    EXPECT_EQ(model->columns().table(QStringLiteral("Entry"))->positions().size(), 13u);
    EXPECT_EQ(model->columns().activeTableName(), QStringLiteral("Entry"));
    EXPECT_EQ(model->data(cell(0, NameType)).toString(), QStringLiteral("Ann"));
    EXPECT_EQ(model->data(cell(4, NameType)).toString(), QStringLiteral("Eve"));
    EXPECT_EQ(model->data(cell(5, NameType)).toString(), QString());
    EXPECT_EQ(model->headerData(0, Qt::Vertical).toInt(), 1);
    EXPECT_EQ(model->headerData(4, Qt::Vertical).toInt(), 5);
    EXPECT_FALSE(model->headerData(5, Qt::Vertical).isValid());
    EXPECT_EQ(model->headerData(column(NameType), Qt::Horizontal).toString(), QStringLiteral("Resource Name"));
    EXPECT_EQ(model->getColumnName(0x0013, false), QStringLiteral("Accrue At"));
    // Rows count from 0 and resource numbers from 1, so row 0 is resource 1. A row before the
    // first gives null instead of failing.
    EXPECT_EQ(model->resourceAtRow(0), resource(1));
    EXPECT_EQ(model->resourceAtRow(-1), nullptr);

    // A new project: 500 empty rows, no numbers in the row header.
    open(QString());
    // With no resources the count is the 500 empty rows alone, and row 0 behaves as row 5 did
    // above: no resource, no header number, no text.
    EXPECT_EQ(model->rowCount(), 500);
    EXPECT_EQ(model->resourceAtRow(0), nullptr);
    EXPECT_FALSE(model->headerData(0, Qt::Vertical).isValid());
    EXPECT_EQ(model->data(cell(0, NameType)).toString(), QString());
    EXPECT_EQ(model->data(cell(0, IndType), Qt::DecorationRole), QVariant());
}

// The write is deferred: setData accepts the value and returns true, but the resource appears only
// once turn() has let the event loop run. Checks on the document therefore have to come after
// turn().
TEST_F(ResourceModels, TypingMaxUnitsIntoAnEmptyRowAddsAWorkResourceAsOneStep) {
    const int steps = undoStack().index();
    ASSERT_TRUE(model->flags(cell(7, MaxUnitsType)) & Qt::ItemIsEditable);
    // The spy is set up before setData and read after the turn, so its single signal covers both
    // the call and the deferred write.
    QSignalSpy written(model.get(), &CBaseTableModel::onSetData);
    ASSERT_TRUE(model->setData(cell(7, MaxUnitsType), QStringLiteral("150")));
    EXPECT_EQ(resource(8), nullptr);  // written on the next turn of the event loop
    turn();
    ASSERT_NE(resource(8), nullptr);
    EXPECT_EQ(resource(8)->GetType(), EResourceType::Work);
    EXPECT_DOUBLE_EQ(resource(8)->GetMaxUnits(), 150.0);
    EXPECT_EQ(undoStack().index(), steps + 1);
    EXPECT_EQ(undoStack().undoText(), QStringLiteral("Add Resource"));
    EXPECT_EQ(written.count(), 1);
    // Row 6 has no resource of its own, yet it is numbered because resource 8 now lies below it.
    // Header numbers run up to the last resource number, which is why row 5 had none while that
    // number was 5.
    EXPECT_EQ(model->headerData(6, Qt::Vertical).toInt(), 7);  // the gap now counts
    EXPECT_EQ(model->headerData(7, Qt::Vertical).toInt(), 8);
    undoStack().undo();
    EXPECT_EQ(resource(8), nullptr);
    // Row 7 was filled with rows 5 and 6 still empty. After the undo the last number is 5 again,
    // so the skipped rows leave nothing behind either.
    EXPECT_EQ(project().GetLastResourceNumber(), 5);

    // A name adds a resource too; a cleared cell of an empty row adds nothing.
    ASSERT_TRUE(model->setData(cell(5, NameType), QStringLiteral("Fay")));
    // setData returns true for the cleared cell as well, so its result does not tell whether a
    // resource was added. Only the missing resource 7 after the turn shows that. Both writes are
    // pending when the single turn below runs.
    ASSERT_TRUE(model->setData(cell(6, NameType), QVariant()));
    turn();
    ASSERT_NE(resource(6), nullptr);
    EXPECT_EQ(resource(6)->GetName(), QStringLiteral("Fay"));
    EXPECT_EQ(resource(7), nullptr);
    // An existing resource's cell is written as an edit of that resource.
    ASSERT_TRUE(model->setData(cell(1, NameType), QStringLiteral("Bobby")));
    turn();
    EXPECT_EQ(resource(2)->GetName(), QStringLiteral("Bobby"));
    // The last number is the 6 that Fay brought, so renaming Bob changed resource 2 in place and
    // added no row.
    EXPECT_EQ(project().GetLastResourceNumber(), 6);
    // The indicator column is never editable.
    EXPECT_FALSE(model->setData(cell(0, IndType), QStringLiteral("x")));
}

TEST_F(ResourceModels, IndicatorsBoldPoolNamesAndToolTips) {
    // Ann has notes, Dan a hyperlink and a pool; Eve an external path with ID 0 (no pool).
    const QPixmap ann = model->data(cell(0, IndType), Qt::DecorationRole).value<QPixmap>();
    const QPixmap dan = model->data(cell(3, IndType), Qt::DecorationRole).value<QPixmap>();
    ASSERT_FALSE(ann.isNull());
    ASSERT_FALSE(dan.isNull());
    // Each indicator takes 16 pixels: Ann has one, and Dan's two give 2 * 16 = 32.
    EXPECT_EQ(ann.width(), 16);  // exactly as wide as the pixmaps shown
    EXPECT_EQ(dan.width(), 32);
    // A resource with nothing to show gives an invalid QVariant, not an empty pixmap. Eve's
    // external path does not count without a pool ID.
    EXPECT_EQ(model->data(cell(1, IndType), Qt::DecorationRole), QVariant());
    EXPECT_EQ(model->data(cell(4, IndType), Qt::DecorationRole), QVariant());
    // The flags are compared as a whole, so this also checks that no other flag, such as one for
    // notes, is set for Dan.
    EXPECT_EQ(CBaseResourceModelImpl::indicatorFlags(resource(4)),
              CBaseResourceModelImpl::CIndicatorsHolder::Hyperlink | CBaseResourceModelImpl::CIndicatorsHolder::PoolResource);
    // Bold needs both a pool resource and the name column. Eve fails the first condition, and
    // Dan's type cell fails the second.
    EXPECT_TRUE(model->data(cell(3, NameType), Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(model->data(cell(4, NameType), Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(model->data(cell(3, TypeType), Qt::FontRole).value<QFont>().bold());

    // The indicator cell's tip is the notes after the long Notes title; markup is shown as typed.
    const QString tip = model->data(cell(0, IndType), Qt::ToolTipRole).toString();
    EXPECT_TRUE(tip.contains(model->getColumnName(NotesType, true) + QStringLiteral(": ")));
    // Qt shows a tool tip that looks like rich text as markup, so notes holding tags must be
    // escaped or the tags would vanish into formatting.
    EXPECT_TRUE(tip.contains(QStringLiteral("&lt;b&gt;x&lt;/b&gt; &amp; co"))) << tip.toStdString();
    // The three remaining cases: an indicator cell without notes has no tip, another column of a
    // filled row gives the column's description, and an empty row gives nothing even in that
    // column.
    EXPECT_EQ(model->data(cell(1, IndType), Qt::ToolTipRole).toString(), QString());
    EXPECT_EQ(model->data(cell(1, MaxUnitsType), Qt::ToolTipRole).toString(), model->getColumnDescription(MaxUnitsType));
    EXPECT_EQ(model->data(cell(9, MaxUnitsType), Qt::ToolTipRole).toString(), QString());
}

// An assignment row as the usage views render it.
class CAssignmentRows : public CBaseAssignmentModelImpl {
public:
    // taskSideNames chooses whose name the name column shows: true gives the task's name, as for
    // rows listed under a resource, and false gives the resource's.
    CAssignmentRows(IDocument *document, bool taskSideNames)
        : CBaseAssignmentModelImpl(taskSideNames), m_document(document) {}
    IDocument *getDocument() const override { return m_document; }
    QString assignmentDateTimeFormat() const override { return QStringLiteral("yyyy-MM-dd"); }

private:
    // This is a plain pointer that the class does not delete, so the fixture's document must
    // outlive the rows object.
    IDocument *m_document;
};

TEST_F(ResourceModels, AssignmentRowTexts) {
    ITask *pour = project().GetTaskByNumber(1);
    ITask *mix = project().GetTaskByNumber(2);
    ITask *plan = project().GetTaskByNumber(3);
    IAssignment *cementPour = nullptr, *cementMix = nullptr, *danPlan = nullptr;
    // The conditional yields the variable itself, so each assignment is stored straight into one
    // of the two. Whatever is not on the first task lands in cementMix, which is why its task is
    // checked separately below.
    for (IAssignment *assignment : resource(3)->GetAssignments())
        (assignment->GetTask() == pour ? cementPour : cementMix) = assignment;
    for (IAssignment *assignment : resource(4)->GetAssignments())
        if (assignment->GetTask() == plan)
            danPlan = assignment;
    ASSERT_TRUE(cementPour && cementMix && danPlan);
    ASSERT_EQ(cementMix->GetTask(), mix);

    CAssignmentRows underResource(document.get(), true), underTask(document.get(), false);
    EXPECT_EQ(underResource.getAssignmentFieldText(danPlan, NameType), QStringLiteral("Plan"));
    EXPECT_EQ(underTask.getAssignmentFieldText(danPlan, NameType), QStringLiteral("Dan"));
    EXPECT_EQ(underTask.getAssignmentFieldText(nullptr, NameType), QString());
    // Material: quantities with the label; peak units per whole working day, at least one day.
    EXPECT_EQ(underTask.getAssignmentFieldText(cementPour, 0x001A), QStringLiteral("2.5 kg"));
    EXPECT_EQ(underTask.getAssignmentFieldText(cementPour, 0x000C), QStringLiteral("2.5 kg"));
    // The 2.5 kg at 1.25 a day means the quantity was divided by two working days.
    EXPECT_EQ(underTask.getAssignmentFieldText(cementPour, 0x2010), QStringLiteral("1.25/day"));
    EXPECT_EQ(underTask.getAssignmentFieldText(cementMix, 0x2010), QStringLiteral("2.5/day"));
    EXPECT_EQ(underTask.getAssignmentFieldText(cementPour, 0x1017), QString());
    // Work: hours; no work done yet gives 0 % completed.
    EXPECT_EQ(underTask.getAssignmentFieldText(danPlan, 0x001A),
              CBaseDurationParser(Duration(8 * 3600), DurationType(EDurationType::Hour), true).toString());
    EXPECT_EQ(underTask.getAssignmentFieldText(danPlan, 0x1015), QStringLiteral("0"));
    EXPECT_EQ(underTask.getAssignmentFieldText(danPlan, 0x0002), QString());

    // Planned overtime: hours by default, one undo step; it takes over part of the work, which
    // stays 8 h; ignored for a material resource.
    EXPECT_EQ(underTask.getAssignmentFieldEditorData(0x001B, danPlan).toString(),
              underTask.getAssignmentFieldText(danPlan, 0x001B));
    // Only the planned overtime field offers editor data here; the work field gives an invalid
    // value, which marks it as not editable.
    EXPECT_FALSE(underTask.getAssignmentFieldEditorData(0x001A, danPlan).isValid());
    const QString workText = underTask.getAssignmentFieldText(danPlan, 0x001A);
    const int steps = undoStack().index();
    // The call names no field: the text goes to planned overtime, and a bare number is read as
    // hours, so "2" becomes 2 * 3600 seconds.
    underTask.setAssignmentFieldData(QStringLiteral("2"), danPlan);
    EXPECT_EQ(undoStack().index(), steps + 1);
    // The assignment is fetched again after the edit instead of relying on the earlier pointer.
    // The loop keeps the last one it meets, so it counts on the edited assignment being the last
    // in Dan's list.
    IAssignment *edited = nullptr;
    for (IAssignment *assignment : resource(4)->GetAssignments())
        edited = assignment;
    ASSERT_NE(edited, nullptr);
    EXPECT_EQ(edited->GetOvertimeWork(), Duration(2 * 3600));
    EXPECT_EQ(underTask.getAssignmentFieldText(edited, 0x001A), workText);
    // Of the 8 h of work, 2 h are now overtime, which leaves 6 h in this field while the total
    // above reads the same as before.
    EXPECT_EQ(underTask.getAssignmentFieldText(edited, 0x000C),
              CBaseDurationParser(Duration(6 * 3600), DurationType(EDurationType::Hour), true).toString());
    // The unchanged index shows that the material assignment was skipped without even an empty
    // undo step. Text that is no duration is treated differently: it throws.
    underTask.setAssignmentFieldData(QStringLiteral("3"), cementPour);
    EXPECT_EQ(undoStack().index(), steps + 1);
    EXPECT_THROW(underTask.setAssignmentFieldData(QStringLiteral("soon"), edited), std::exception);
}

TEST_F(ResourceModels, FiltersAndGroupingsAreUndoSteps) {
    // shown() gives the names in proxy order, and the closing "-" stands for the empty rows, which
    // stay visible under every filter below.
    EXPECT_EQ(shown(), QStringLiteral("Ann Bob Cement Dan Eve -"));
    EXPECT_TRUE(proxy->isChecked(CResourceSheetProxyModel::filterCommandId(0)));
    const int steps = undoStack().index();
    // Choosing the current filter pushes nothing.
    proxy->execute(CResourceSheetProxyModel::filterCommandId(0), QVariant());
    EXPECT_EQ(undoStack().index(), steps);

    // Both tables use this type: the number is a filter in the first and a grouping in the second,
    // and the name is the part quoted in the undo text.
    struct Case {
        int filter;
        const char *shown;
        const char *name;
    };
    // Filters 2 and 3 split the five resources between them. Filter 4 keeps Ann for her notes but
    // not Dan, whose hyperlink does not count as an attachment.
    const Case filters[] = {{1, "Dan -", "OverAllocated Resources"},
                            {2, "Ann Bob Dan Eve -", "Work Type Resources"},
                            {3, "Cement -", "Material Type Resources"},
                            {4, "Ann -", "Resources with Attachments"}};
    for (const Case &c : filters) {
        proxy->execute(CResourceSheetProxyModel::filterCommandId(c.filter), QVariant());
        EXPECT_EQ(shown(), QString::fromLatin1(c.shown)) << c.name;
        EXPECT_EQ(undoStack().undoText(), QStringLiteral("Filter Apply '%1'").arg(QLatin1String(c.name)));
        EXPECT_TRUE(proxy->isChecked(CResourceSheetProxyModel::filterCommandId(c.filter)));
        EXPECT_TRUE(proxy->isFilterApplied());
        undoStack().undo();
        EXPECT_EQ(shown(), QStringLiteral("Ann Bob Cement Dan Eve -"));
    }
    // Each case pushed one step and undid it, so the index is back where it began and no case saw
    // the filter of the one before.
    EXPECT_EQ(undoStack().index(), steps);

    // Grouping 1 puts the four work resources ahead of Cement and keeps their source order, so
    // equal values must not be reordered.
    const Case groupings[] = {{1, "Ann Bob Dan Eve Cement -", "Resource Type"},
                              {2, "Bob Cement Eve Ann Dan -", "Resource Group"},
                              {3, "Cement Bob Eve Dan Ann -", "Resource Standard Rate"},
                              {4, "Dan Ann Eve Bob Cement -", "Resource Overtime Rate"},
                              {5, "Bob Cement Dan Eve Ann -", "Resource Cost Per Use"}};
    for (const Case &c : groupings) {
        // A new spy for each case, read before the undo, counts only the signal of this one
        // execute.
        QSignalSpy regrouped(proxy.get(), &CBaseProxyModel::sortByGroupChanged);
        proxy->execute(CResourceSheetProxyModel::groupingCommandId(c.filter), QVariant());
        EXPECT_EQ(shown(), QString::fromLatin1(c.shown)) << c.name;
        EXPECT_EQ(undoStack().undoText(), QStringLiteral("Grouping Apply '%1'").arg(QLatin1String(c.name)));
        EXPECT_EQ(regrouped.count(), 1);
        // The empty rows stay below every resource.
        EXPECT_EQ(proxy->resourceAtProxyRow(5), nullptr);
        undoStack().undo();
        EXPECT_EQ(shown(), QStringLiteral("Ann Bob Cement Dan Eve -"));
        EXPECT_EQ(proxy->proxyToSourceRow(0), 0);
    }
    // Every resource has its own calendar on the same base calendar: the order stays.
    proxy->execute(CResourceSheetProxyModel::groupingCommandId(6), QVariant());
    EXPECT_EQ(shown(), QStringLiteral("Ann Bob Cement Dan Eve -"));
    // The order alone cannot tell this grouping from none, so this is the check that it took
    // effect.
    EXPECT_TRUE(proxy->isGroupApplied());
    // Filter and grouping together, then the grouping's undo keeps the filter.
    proxy->execute(CResourceSheetProxyModel::groupingCommandId(3), QVariant());
    proxy->execute(CResourceSheetProxyModel::filterCommandId(2), QVariant());
    // Grouping 3 orders them Cement, Bob, Eve, Dan, Ann; filter 2 then drops Cement and leaves the
    // rest in that order.
    EXPECT_EQ(shown(), QStringLiteral("Bob Eve Dan Ann -"));
    undoStack().undo();
    undoStack().undo();
    // The first undo takes back the filter, pushed last, and the second takes back grouping 3.
    // Grouping 6 was never undone, so it is what returns, not 0.
    EXPECT_EQ(proxy->grouping(), 6);
    EXPECT_EQ(proxy->filter(), 0);
}

TEST_F(ResourceModels, ProxyStateRoundTripsAndAForeignTagRestoresNothing) {
    proxy->execute(CResourceSheetProxyModel::groupingCommandId(2), QVariant());
    proxy->execute(CResourceSheetProxyModel::filterCommandId(2), QVariant());
    QByteArray blob;
    {
        QDataStream out(&blob, QIODevice::WriteOnly);
        // Writer and reader must set the same stream version, because the byte layout of Qt types
        // depends on it.
        out.setVersion(QDataStream::Qt_4_8);
        proxy->saveProxyState(out);
    }
    // Opening the plan anew drops the grouping and filter set above, so the values checked below
    // can come only from the saved bytes.
    open(QString::fromUtf8(kResourcePlanSql));
    const int steps = undoStack().index();
    {
        QDataStream in(blob);
        in.setVersion(QDataStream::Qt_4_8);
        proxy->restoreProxyState(in);
    }
    EXPECT_EQ(proxy->grouping(), 2);
    EXPECT_EQ(proxy->filter(), 2);
    EXPECT_EQ(shown(), QStringLiteral("Bob Eve Ann Dan -"));
    // Restoring sets the state directly and is not something the user can undo, unlike the same
    // choice made through execute.
    EXPECT_EQ(undoStack().index(), steps);

    // Another tag, a damaged value or a cut stream: nothing changes.
    auto restore = [this](const QString &tag, qint32 grouping, qint32 filter, bool cut) {
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out.setVersion(QDataStream::Qt_4_8);
            // The order and the qint32 widths matter, since the stream holds bare values. Cutting
            // leaves a valid tag and grouping with no filter after them.
            out << tag << grouping;
            if (!cut)
                out << filter;
        }
        QDataStream in(bytes);
        in.setVersion(QDataStream::Qt_4_8);
        proxy->restoreProxyState(in);
    };
    const QString tag = QString::fromLatin1(CResourceSheetProxyModel::StateTag);
    // Grouping 1 and filter 3 are valid and differ from the current 2 and 2, so accepting them
    // despite the tag would show.
    restore(QStringLiteral("{16952D78-BDFC-4428-BEF6-2BC36095BB56}"), 1, 3, false);
    // The filter is valid here and the grouping is in the next call, yet neither may be applied
    // alone: the state is taken as a whole or not at all.
    restore(tag, 9, 3, false);
    restore(tag, 1, 3, true);
    EXPECT_EQ(proxy->grouping(), 2);
    EXPECT_EQ(proxy->filter(), 2);
}

}  // namespace
