/*
 * Builds the record a cell editor opens on, wrapped in a QVariant, for one field of a task.
 * taskFieldData first asks canEditTaskField, then fetches the shown text and picks the builder, by
 * kind of field before single identifiers, so the first match decides. The helpers read current
 * values from the task and settings, calendars and resources from the document. Either may be
 * null, in which case defaults stand in. The task is only read here.
 */
#include "fields/TaskFieldEditing.h"

#include "fields/ComboBoxEditorDataBuilders.h"
#include "fields/DataTableModel.h"
#include "fields/EditorDataBuilders.h"
#include "fields/FieldKinds.h"
#include "fields/IFieldEditDocument.h"
#include "fields/ResourceNamesText.h"
#include "fields/ShownConstraint.h"
#include "fields/TaskFieldText.h"
#include "model/ICalendar.h"
#include "model/IProject.h"
#include "model/IResource.h"
#include "model/ITask.h"
#include "storage/IConfig.h"

#include <QCoreApplication>

namespace {

// Looser than the form readNumbers accepts: the empty text and a trailing separator match, so "3;"
// passes here while it is refused when the links are read. Blanks do not match.
const QString kDependencyPattern = QStringLiteral("^(\\d+[;,])*(\\d+)*$");
const QString kResourceListPattern = QStringLiteral("^(.+;)*(.+)*$");
const QString kDigitsPattern = QStringLiteral("^\\d*$");

bool yesNoValue(e_ColumnType field, const ITask *task) {
    if (!task)
        return false;
    switch (field) {
    case 4101: return task->IsEstimated();
    case 4102: return task->IsMilestone();
    case 4104: return task->IsRollup();
    case 4105: return task->IsIgnoreResourceCalendar();
    default: return false;
    }
}

// An invalid date stands for a null task, an unlisted field and a date the task does not have;
// dateData treats all three alike.
QDateTime dateValue(e_ColumnType field, const ITask *task) {
    if (!task)
        return {};
    switch (field) {
    case 22: return task->GetStart();
    case 23: return task->GetFinish();
    // Goes through the same conversion as the displayed constraint, so a finish constraint stored
    // as Monday 08:00 can open as Friday 17:00.
    case 4099: return shownConstraintDate(task->GetConstraintType(), task->GetConstraintDate(), task->GetCalendar());
    case 4107: return task->GetBaselineStart();
    case 4108: return task->GetBaselineFinish();
    case 4126: return task->GetEarlyStart();
    case 4127: return task->GetEarlyFinish();
    case 4128: return task->GetLateStart();
    case 4129: return task->GetLateFinish();
    case 4135: return task->GetProgressDate();
    case 4147: return task->GetActualStart();
    case 4148: return task->GetActualFinish();
    default: return {};
    }
}

// The finish dates: typed without a time, they mean the end of that working day.
bool isFinishDateField(e_ColumnType field) {
    switch (field) {
    case 23: case 4108: case 4127: case 4129: case 4148: return true;
    default: return false;
    }
}

QVariant spinBoxData(const QString &text, IFieldEditDocument *document, QAbstractItemModel *model,
                     const QModelIndex &cell) {
    CSpinBoxEditorData data(model, cell, text);
    // Without a document or config the record keeps its own number of decimals; the 2 applies when
    // a config exists but lacks the property.
    if (IConfig *config = document ? document->GetConfig() : nullptr)
        data.decimals = config->GetProperty(QStringLiteral("@duration_precision"), 2).toInt();
    return QVariant::fromValue(data);
}

// An unset date is replaced by a proposed one only when hideUnset is true; otherwise the invalid
// date goes into the record as it is.
QVariant dateData(e_ColumnType field, ITask *task, IFieldEditDocument *document, bool hideUnset,
                  QAbstractItemModel *model, const QModelIndex &cell) {
    QDateTime date = dateValue(field, task);
    IProject *project = document ? document->GetProject() : nullptr;
    ICalendar *days = task ? task->GetCalendar() : nullptr;
    DBOID calendar;
    // The task's own calendar takes precedence over the project's. With neither, the identifier
    // stays default-constructed.
    if (days)
        calendar = days->getID();
    else if (project)
        calendar = project->GetCalendarID();
    if (hideUnset && !date.isValid()) {
        if (!task)
            return QVariant::fromValue(CDateTimeEditData());
        // A task's empty cell opens on today at the plan's default start of the working day (its
        // end for a finish), in the document's format and calendar, so that a date typed without a
        // time gets the time such a date gets elsewhere rather than the clock's. On a day off it
        // opens on the next working day at that same time: the editor would otherwise move it to
        // the start of that day, and a finish typed then would take the start's time.
        const QTime time = project ? (isFinishDateField(field) ? project->GetDefaultEndTime() : project->GetDefaultStartTime())
                                   : QTime();
        QDate day = QDate::currentDate();
        if (!days && project)
            days = project->GetCalendar(calendar);
        if (days && days->isDayOff(day)) {
            // Searching from midnight lets the whole day count. Only the day of the answer is
            // used: with a Saturday off and work resuming Monday 08:00, a finish whose default end
            // is 17:00 opens on Monday 17:00. If no working time is found, today stays.
            const QDateTime working = days->nearestFutureWorktime(QDateTime(day, QTime(0, 0), Qt::UTC));
            if (working.isValid())
                day = working.date();
        }
        date = QDateTime(day, time.isValid() ? time : QTime(0, 0), Qt::UTC);
    }
    CDateTimeEditData data(calendar, date, document ? document->GetDocument() : nullptr);
    data.model = model;
    // Row and column -1 mark a record that belongs to no cell.
    data.row = cell.isValid() ? cell.row() : -1;
    data.column = cell.isValid() ? cell.column() : -1;
    return QVariant::fromValue(data);
}

QVariant constraintData(const ITask *task, QAbstractItemModel *model, const QModelIndex &cell) {
    // Uses the shown type rather than the stored one, so an undated "no earlier than" selects "as
    // soon as possible". Key 3 is selected when there is no task.
    return makeFieldComboEditorData(constraintTypeItems(), task ? toStored(shownConstraintType(*task)) : 3, model, cell, QString());
}

// The project's resources (not the placeholder) with the task's resources as the edit text.
QVariant resourceData(ITask *task, IFieldEditDocument *document, QAbstractItemModel *model, const QModelIndex &cell) {
    // Keyed by resource identifier, so the list runs in identifier order, not by name.
    QMap<int, QString> items;
    if (IProject *project = document ? document->GetProject() : nullptr)
        for (const IResource *resource : project->GetResourcesList())
            if (resource && resource->GetID() != DBOID(1))
                items.insert(resource->GetID().value(), resource->GetName());
    const QString current = resourceNamesText(task, true);
    // An item becomes current only if its name equals the task's whole resource text. A text
    // naming two resources, such as "A;B", normally equals no single name and leaves the invalid
    // key. Of resources with the same name, the lowest identifier wins.
    int key = INVALID_DBOID.value();
    if (task)
        for (auto it = items.cbegin(); it != items.cend(); ++it)
            if (it.value() == current) {
                key = it.key();
                break;
            }
    QVariant result = makeCellComboBoxEditorData(items, key, model, cell, false, true, 0, kResourceListPattern);
    // The builder may return no combo box record, in which case its result passes through
    // untouched. value() yields a copy, so the changed record has to be wrapped again.
    if (holdsEditorData<CComboBoxEditorData>(result)) {
        auto data = result.value<CComboBoxEditorData>();
        if (data.currentIndex == -1) {
            data.setText(current);
            result = QVariant::fromValue(data);
        }
    }
    return result;
}

}  // namespace

QVariant makeFieldComboEditorData(const QMap<int, QString> &items, int currentKey, QAbstractItemModel *model,
                                  const QModelIndex &cell, const QString &pattern) {
    return makeCellComboBoxEditorData(items, currentKey, model, cell, false, false, 0, pattern);
}

// Column 0 holds the translated text and column 1 the bool key. The current item is found through
// column 1, so the choice does not depend on the language.
QVariant makeYesNoEditorData(bool current) {
    IDataTablePtr table = CDataTableModel::create();
    CDataTableModel *rows = CDataTableModel::of(table);
    rows->resetSize(0, 2);
    const bool keys[] = {false, true};
    for (bool key : keys) {
        const int row = rows->appendRow();
        rows->setCellValue(row, 0, key ? QCoreApplication::translate("", "Yes") : QCoreApplication::translate("", "No"));
        rows->setCellValue(row, 1, key);
    }
    CComboBoxEditorData data(nullptr, QModelIndex(), false, false, QString(), table);
    data.setCurrentValue(current, 1);
    return QVariant::fromValue(data);
}

QVariant taskFieldData(e_ColumnType field, ITask *task, IFieldEditDocument *document, bool hideUnset,
                       const QVariant *option, QAbstractItemModel *model, const QModelIndex &cell) {
    // Comes before any value is read, so a summary task's finish, for example, yields an invalid
    // QVariant. With a null task the rules answer for a task not yet made.
    if (!canEditTaskField(field, task))
        return {};
    // Built ahead of the branches because most of them open on this text; the yes/no, date and
    // list editors take their values from the task instead.
    const QString text = taskFieldText(field, task, document, hideUnset, option, false);
    if (isBooleanField(field))
        return makeYesNoEditorData(yesNoValue(field, task));
    if (isDurationField(field))
        return spinBoxData(text, document, model, cell);
    if (isHyperlinkField(field))
        return QVariant::fromValue(CHyperLinkEditData(model, cell, text, document ? document->GetDocument() : nullptr));
    if (isTextField(field))
        return QVariant::fromValue(CLineEditEditorData(model, cell, true, text, QString()));
    if (isDateField(field))
        return dateData(field, task, document, hideUnset, model, cell);
    if (field == 4117 || field == 4119 || field == 4120)
        return makeLineEditEditorData(model, cell, text, false);
    if (field == 4100)
        return QVariant::fromValue(CLineEditEditorData(model, cell, false, text, kDigitsPattern));
    if (field == 4106)
        return makeNumericLineEditEditorData(model, cell, text);
    switch (field) {
    case 4136: case 4137:
        return QVariant::fromValue(CLineEditEditorData(model, cell, false, text, kDependencyPattern));
    case 19: {
        return makeComboBoxEditorData(accrualItems(), task ? toStored(task->GetFixedCostAccrual()) : 3, model, cell, 0,
                                      QString());
    }
    case 4098: return constraintData(task, model, cell);
    case 4138: return resourceData(task, document, model, cell);
    // A field that may be edited but matches no branch gets no editor.
    default: return {};
    }
}
