#include "views/sheet/models/TaskSheetModel.h"
#include "views/sheet/models/SheetRowCount.h"
#include "fields/ColumnTypes.h"

#include "commands/UndoStackMacroGuard.h"
#include "engine/IBulkImport.h"
#include "engine/IDocument.h"
#include "engine/IScheduleEngine.h"
#include "engine/ScheduleEngine.h"
#include "fields/FieldDocumentAdapter.h"
#include "fields/TaskFieldEditing.h"
#include "fields/UserColumnTaskDataHandler.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "storage/IConfig.h"

#include <QCoreApplication>
#include <QDebug>

#include <algorithm>
#include <climits>
#include <optional>
#include <utility>
#include <vector>

namespace {

bool g_notPastingCells = true;


// The columns every task sheet model knows, in column order.
constexpr int kTaskColumns[] = {
    0x0002, 0x0003, 0x0018, 0x0016, 0x0017, 0x1028, 0x102A, 0x1006,                  // 1-8
    0x0004, 0x100A, 0x0013, 0x1011, 0x1012, 0x0006, 0x0005, 0x000A, 0x000B, 0x0009,  // 9-18
    0x000D, 0x000E, 0x000F, 0x1033, 0x1034, 0x100B, 0x100C,                          // 19-25
    0x100D, 0x100E, 0x101E, 0x101F, 0x1020, 0x1021, 0x1022, 0x1023, 0x1024, 0x1025,  // 26-35
    0x1015, 0x1017, 0x0012, 0x0011, 0x000C, 0x001A, 0x0019, 0x001B, 0x0007, 0x100F,  // 36-45
    0x1010, 0x0008};                                                                 // 46-47

// Fields whose write asks for no rescheduling: the plain texts.
bool isPlainTextField(int type) { return type == ColumnType::Name || (type >= 0x000D && type <= 0x0010); }

// One working day in seconds: "@hours_per_day" hours, at least one, held inside an int.
qint64 workingDaySeconds(IDocument *document) {
    qlonglong hours = 8;
    if (IConfig *config = document ? document->GetConfig() : nullptr) {
        bool ok = false;
        hours = config->GetProperty(QStringLiteral("@hours_per_day"), 8).toLongLong(&ok);
        if (!ok || hours < 1)
            hours = 1;
    }
    return std::min<qint64>(hours * 3600, INT_MAX);
}

}  // namespace

bool CTaskSheetModel::notPastingCells() { return g_notPastingCells; }
void CTaskSheetModel::setNotPastingCells(bool on) { g_notPastingCells = on; }

CTaskSheetModel::CTaskSheetModel(QObject *parent, IDocument *document) : CBaseTaskModel(parent, document) {
    // A task model: the custom columns and the document's task custom fields belong to it.
    setModelKind(TasksKind);
    if (columns().columnTypes().isEmpty())
        for (int type : kTaskColumns)
            columns().appendColumnType(type);
}

void CTaskSheetModel::createDefaultTables(CTablesColumnContainerEx &container) {
    struct Table {
        const char *name;
        std::vector<int> columns;
    };
    static const Table tables[] = {
        {QT_TRANSLATE_NOOP("", "Cost"), {0x100A, 0x0013, 0x0004, 0x1011, 0x1012, 0x0006, 0x0005}},
        {QT_TRANSLATE_NOOP("", "Entry"), {0x0018, 0x0016, 0x0017, 0x1028, 0x102A, 0x1006}},
        {QT_TRANSLATE_NOOP("", "Hyperlink"), {0x000D, 0x000E, 0x000F}},
        {QT_TRANSLATE_NOOP("", "Schedule"), {0x0016, 0x0017, 0x1020, 0x1021, 0x101E, 0x101F, 0x1024, 0x1025}},
        {QT_TRANSLATE_NOOP("", "Summary"), {0x0018, 0x0016, 0x0017, 0x1015, 0x0004, 0x000C}},
        {QT_TRANSLATE_NOOP("", "Tracking"), {0x1033, 0x1034, 0x1015, 0x0012, 0x0011, 0x0006, 0x0007}},
        {QT_TRANSLATE_NOOP("", "Usage"), {0x000C, 0x0018, 0x0016, 0x0017}},
        {QT_TRANSLATE_NOOP("", "Variance"), {0x0016, 0x0017, 0x100B, 0x100C, 0x100D, 0x100E}},
        {QT_TRANSLATE_NOOP("", "Work"),
         {0x000C, 0x0007, 0x0008, 0x1017, 0x0019, 0x001B, 0x001A, 0x100F, 0x1010}},
    };
    for (const Table &table : tables) {
        CTableModelColumnsCollection *collection = container.addTable(QCoreApplication::translate("", table.name));
        collection->addColumn(0x0002);
        collection->addColumn(0x0003);
        for (int type : table.columns)
            collection->addColumn(type);
    }
    container.setActiveTable(QCoreApplication::translate("", "Entry"));
}

void CTaskSheetModel::attachToProject() {
    IDocument *doc = document();
    if (!doc || !doc->GetScheduleEngine())
        return;
    if (auto *engine = dynamic_cast<CScheduleEngine *>(doc->GetScheduleEngine())) {
        connect(engine, &CScheduleEngine::onTaskAdded, this, &CTaskSheetModel::onTaskAddedDeletedSlot);
        connect(engine, &CScheduleEngine::onTaskDeleted, this, &CTaskSheetModel::onTaskAddedDeletedSlot);
    }
    IProject *project = doc->GetProject();
    const int lastNumber = project ? project->GetLastTaskNumber() : 0;
    // Row 0 is the project summary task; the count stops at ExtraRows rows after the last number
    // and holds no more blank rows than the cap (SheetRowCount.h).
    const qsizetype tasks = project ? project->GetTasksList().size() : 0;
    insertRows(0, kvt::sheet::sheetRowCount(lastNumber, tasks, 0, ExtraRows) - 1);
}

void CTaskSheetModel::onTaskAddedDeletedSlot(int number) {
    IDocument *doc = document();
    IProject *project = doc && doc->GetScheduleEngine() ? doc->GetProject() : nullptr;
    if (!project)
        return;
    const ITask *before = project->GetPrevTask(number, false);
    const ITask *after = project->GetNextTask(number, false);
    int first = before ? before->GetNumber() : number;
    int last = after ? after->GetNumber() : number;
    // No events are processed here: undoing a paste of many tasks deletes them one by one, and
    // letting each deletion's rescheduling run at once made the undo grow with the square of them.
    first = std::min(first, rowCount() - 1);
    last = std::min(last, rowCount() - 1);
    if (first < 0 || last < first)
        return;
    emit headerDataChanged(Qt::Vertical, first, last);
}

QVariant CTaskSheetModel::customColumnData(const QModelIndex &index, int type, int role,
                                           const CustomFieldSettings *settings) const {
    ITask *task = taskAtRow(index.row());
    if (!task)
        return {};
    CUserColumnTaskDataHandler handler(document(), task);
    return handler.value(settings, type, role);
}

void CTaskSheetModel::setUserRoleData(const QModelIndex &index, const QVariant &value, int role) {
    if (isValidIndex(index) && role == OutlineRole)
        setOutliningData(taskAtRow(index.row()), value);
}

void CTaskSheetModel::writeCell(const QModelIndex &index, const QVariant &value) {
    ITask *task = taskAtRow(index.row());
    const int type = columnType(index.column());
    if (task) {
        if (type != 0)
            setTaskFieldData(type, task, value);
    } else if (makesRowFrom(type, value, RowObject::Task)) {
        createTask(index, value);
    }
    announceCellWritten(index);
}

void CTaskSheetModel::createTask(const QModelIndex &index, const QVariant &value) {
    IDocument *doc = document();
    IScheduleEngine *engine = doc ? doc->GetScheduleEngine() : nullptr;
    if (!engine)
        return;
    const int type = columnType(index.column());
    const int number = index.row();
    CUndoStackMacroGuard macro(doc->GetUndoStack(), QCoreApplication::translate("CTaskSheetModel", "Add Task"));
    // A line pasted into the name of an empty row inside the paste's bulk edit: the task is added
    // whole with its name, one row, stored as adding it and naming it would store it.
    auto *bulk = dynamic_cast<IBulkImport *>(engine);
    if (!notPastingCells() && type == ColumnType::Name && number >= 1 && bulk && bulk->isBulkImport()) {
        TaskRecord record = bulk->newTaskRecord(number);
        if (const std::optional<DBOID> parent = bulk->newTaskParent(number))
            record.parentId = *parent;
        record.name = value.toString();
        bulk->addImportedTasks({std::move(record)}, {});
        return;
    }
    ITask *task = engine->addTask(number);
    if (task && notPastingCells()) {
        // Scheduled first, so that the new task's work starts where its start already is: a
        // duration set on a task whose start must still move would pin that start with a
        // constraint the user never set.
        engine->recalculate();
        task = doc->GetProject()->GetTaskByNumber(number);
    }
    if (task && notPastingCells() && type != ColumnType::Duration)
        task->SetDuration(Duration(workingDaySeconds(doc)), true);
    bool rescheduled = false;
    // Looked up again by number: an edit may have replaced the model's objects.
    task = task ? doc->GetProject()->GetTaskByNumber(number) : nullptr;
    if (type != 0 && task) {
        CFieldDocumentAdapter fields(doc);
        setTaskFieldValue(type, task, &fields, value);
        rescheduled = !isPlainTextField(type);
    }
    // A paste of many lines recalculates once, after its last cell (see CellClipboard): one pass
    // per pasted line made the paste grow with the square of its lines.
    if (!rescheduled && notPastingCells())
        engine->recalculate();
}
