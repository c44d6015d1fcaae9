/*
 * Builds the rows, columns and row headers of the resource table and turns a typed cell into an
 * edit of the document. The constructor fills the column list; attachToProject then makes the rows
 * and connects the engine's add and delete signals, which lead to a refresh of row headers. A
 * typed value enters through writeCell, which sets a field of the resource in that row or, for an
 * empty row, may have addResource create one first. Row r stands for number r + 1 throughout, and
 * this class stores no resource pointer of its own between calls.
 */
#include "views/sheet/models/ResourceSheetModel.h"
#include "views/sheet/models/SheetRowCount.h"

#include "commands/UndoStackMacroGuard.h"
#include "engine/IDocument.h"
#include "engine/IScheduleEngine.h"
#include "engine/ScheduleEngine.h"
#include "fields/FieldDocumentAdapter.h"
#include "fields/ResourceFieldAccess.h"
#include "model/IProject.h"
#include "model/IResource.h"

#include <QCoreApplication>

#include <algorithm>
#include <vector>

namespace {

// The columns of the resource sheet, in column order.
constexpr int kResourceColumns[] = {
    0x0002, 0x0003, 0x0004, 0x1011, 0x1012, 0x0006, 0x0005, 0x0019, 0x001B, 0x2001,  // 1-10
    0x2005, 0x2006, 0x2007, 0x2008, 0x2009, 0x2004, 0x200A, 0x200C, 0x200D, 0x200E,  // 11-20
    0x200F, 0x0013, 0x2003, 0x200B, 0x000D, 0x000E, 0x000F, 0x2010, 0x000C, 0x2002,  // 21-30
    0x0014, 0x0007, 0x100F, 0x1010, 0x0008, 0x000A, 0x000B, 0x0009};                 // 31-38

// Fields that only a work resource has: typing one into an empty row adds a work resource.
bool isWorkOnlyField(int type) { return type == 0x2003 || type == 0x2005 || type == 0x200C || type == 0x200E; }

// Gives null without a schedule engine too, so callers need one check for a missing document,
// engine or project.
IProject *projectOf(IDocument *document) {
    return document && document->GetScheduleEngine() ? document->GetProject() : nullptr;
}

}  // namespace

CResourceSheetModel::CResourceSheetModel(QObject *parent, IDocument *document) : CBaseResourceModel(parent, document) {
    // Appends only to an empty list, since a list that is already filled would otherwise get these
    // columns twice.
    if (columns().columnTypes().isEmpty())
        for (int type : kResourceColumns)
            columns().appendColumnType(type);
}

void CResourceSheetModel::createDefaultTables(CTablesColumnContainerEx &container) {
    struct Table {
        const char *name;
        std::vector<int> columns;
    };
    // Built once and shared by later calls, so it holds the untranslated names; the loop below
    // translates them on each call, in the same empty context as the marker macro.
    static const Table tables[] = {
        {QT_TRANSLATE_NOOP("", "Cost"), {0x0003, 0x0004, 0x1011, 0x1012, 0x0009, 0x0006, 0x0005}},
        {QT_TRANSLATE_NOOP("", "Entry"),
         {0x0002, 0x0003, 0x2001, 0x2005, 0x2004, 0x200A, 0x200C, 0x200D, 0x200E, 0x200F, 0x0013, 0x2003, 0x200B}},
        {QT_TRANSLATE_NOOP("", "Hyperlink"), {0x0002, 0x0003, 0x000D, 0x000E, 0x000F}},
        {QT_TRANSLATE_NOOP("", "Summary"), {0x0003, 0x200A, 0x200C, 0x2010, 0x200D, 0x200E, 0x0004, 0x000C}},
        {QT_TRANSLATE_NOOP("", "Usage"), {0x0002, 0x0003, 0x000C}},
        {QT_TRANSLATE_NOOP("", "Work"), {0x0003, 0x2002, 0x000C, 0x0019, 0x001B, 0x100F, 0x1010, 0x0007, 0x0008}},
        {QT_TRANSLATE_NOOP("", "Quillet"), {0x0003, 0x2006, 0x2007, 0x2008, 0x2009}},
    };
    for (const Table &table : tables) {
        CTableModelColumnsCollection *collection = container.addTable(QCoreApplication::translate("", table.name));
        for (int type : table.columns)
            collection->addColumn(type);
    }
    // Translated exactly as in the loop, so that the name matches the Entry table added there;
    // this must therefore follow the loop.
    container.setActiveTable(QCoreApplication::translate("", "Entry"));
}

void CResourceSheetModel::attachToProject() {
    IDocument *doc = document();
    if (!doc || !doc->GetScheduleEngine())
        return;
    // The signals belong to the concrete engine class. With any other engine the rows are still
    // made, but this slot is not connected.
    if (auto *engine = dynamic_cast<CScheduleEngine *>(doc->GetScheduleEngine())) {
        connect(engine, &CScheduleEngine::onResourceAdded, this, &CResourceSheetModel::onResourceAddedDeletedSlot);
        connect(engine, &CScheduleEngine::onResourceDeleted, this, &CResourceSheetModel::onResourceAddedDeletedSlot);
    }
    IProject *project = doc->GetProject();
    const int lastNumber = project ? std::max(project->GetLastResourceNumber(), 0) : 0;
    const qsizetype resources = project ? project->GetResourcesList().size() : 0;
    // With last number 3, two resources and 500 extra rows this asks for 503 rows. With last
    // number 1,000,000 and three resources the cap applies: 3 + 10000 + 500 = 10503.
    insertRows(0, kvt::sheet::sheetRowCount(lastNumber, resources, 1, ExtraRows));
}

QVariant CResourceSheetModel::verticalHeaderData(int section) const {
    if (IResource *resource = resourceAtRow(section))
        return resource->GetNumber();
    IProject *project = projectOf(document());
    // Numbers the gaps between resources: if only 1 and 3 exist, row 1 still shows 2. Rows past
    // the last number get an empty header.
    if (project && section >= 0 && section + 1 <= project->GetLastResourceNumber())
        return section + 1;
    return {};
}

void CResourceSheetModel::onResourceAddedDeletedSlot(int number) {
    IProject *project = projectOf(document());
    if (!project)
        return;
    const IResource *before = project->GetPrevResource(number, false);
    const IResource *after = project->GetNextResource(number, false);
    int first = before ? before->GetNumber() : number;
    int last = after ? after->GetNumber() : number;
    // Lets pending work run while user input stays queued. The neighbours' numbers were copied
    // into first and last beforehand, so no resource pointer is used after it, and the row count
    // is read only afterwards.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    first = std::min(first, rowCount() - 1);
    last = std::min(last, rowCount() - 1);
    if (first < 0 || last < first)
        return;
    emit headerDataChanged(Qt::Vertical, first, last);
}

void CResourceSheetModel::writeCell(const QModelIndex &index, const QVariant &value) {
    IResource *resource = resourceAtRow(index.row());
    if (!resource) {
        // Not every value typed into an empty row creates a resource; makesRowFrom decides from
        // the column and the value. The write is announced below in either case.
        if (makesRowFrom(columnType(index.column()), value, RowObject::Resource))
            addResource(index, value);
    } else {
        CFieldDocumentAdapter fields(document());
        setResourceFieldValue(columnType(index.column()), resource, &fields, value);
    }
    announceCellWritten(index);
}

void CResourceSheetModel::addResource(const QModelIndex &index, const QVariant &value) {
    IDocument *doc = document();
    IScheduleEngine *engine = doc ? doc->GetScheduleEngine() : nullptr;
    if (!engine)
        return;
    const int type = columnType(index.column());
    const int number = index.row() + 1;
    // Opened before the first change and alive until the function returns, so the new resource,
    // its type change and the typed field form one undo step.
    CUndoStackMacroGuard macro(doc->GetUndoStack(),
                               QCoreApplication::translate("CResourceSheetModel", "Add Resource"));
    engine->addResource(number);
    // Looked up again by number: an edit may have replaced the model's objects.
    IResource *resource = doc->GetProject()->GetResourceByNumber(number);
    // The type has to be Work before the field is written, because these fields exist only on work
    // resources.
    if (resource && isWorkOnlyField(type) && resource->GetType() != EResourceType::Work) {
        resource->SetType(EResourceType::Work);
        resource = doc->GetProject()->GetResourceByNumber(number);
    }
    CFieldDocumentAdapter fields(doc);
    setResourceFieldValue(type, resource, &fields, value);
}
