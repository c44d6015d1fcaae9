/*
 * Turns a project's resources and a list of tasks into a table. gather() walks the assignments of
 * the listed tasks once and keeps, per assigned resource, a task count and the distinct values,
 * from which data(), headerData() and flags() answer. The document has to be set before the tasks,
 * because setDocument empties the list and setTasks looks its numbers up in the bound project.
 * Edits run the other way, from setData through the setter of the column into the project, after
 * which the values are gathered anew. The document pointer is followed only while the engine's
 * QPointer is set, so cells turn blank once the engine is gone.
 */
#include "dialogs/objects/AssignResourceTableModelEx.h"

#include "dialogs/objects/RequestDemandEditorData.h"
#include "engine/IDocument.h"
#include "engine/IScheduleEngine.h"
#include "fields/EditorData.h"
#include "fields/EditorDataBuilders.h"
#include "fields/FieldDocumentAdapter.h"
#include "fields/ResourceFieldAccess.h"
#include "model/IAssignment.h"
#include "model/IProject.h"
#include "model/IResource.h"
#include "model/ITask.h"
#include "storage/Currency.h"
#include "ui/MessageBox.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionMenuItem>
#include <QWidget>

namespace {

// Serves both as the text shown for differing values and as the text by which setUnits recognises
// an editor left untouched, so the two uses have to stay the same string.
const QString kAssignSeveralValues = QStringLiteral("--");

bool isWorkResource(const IResource *resource) { return resource->GetType() == EResourceType::Work; }
bool isMaterialResource(const IResource *resource) { return resource->GetType() == EResourceType::Material; }

// Keeps six significant digits without trailing zeros: 50 gives "50" and 33.3333333 gives
// "33.3333". From a million up the text turns to exponent form.
QString assignUnitsText(double value) { return QString::number(value, 'g', 6); }

// Turns the exception of a failed lookup into null, so that the loops over the task list can skip
// one task and go on with the rest. Only exceptions derived from std::exception are caught.
ITask *assignListedTask(IProject *project, const DBOID &id) {
    try {
        return project->GetTask(id);
    } catch (const std::exception &) {
        return nullptr;  // a task that went away since the list was taken
    }
}

}  // namespace

CAssignResourceTableModelEx::CAssignResourceTableModelEx(QWidget *eventSource, QObject *parent)
    : QAbstractTableModel(parent),
      m_eventSource(eventSource),
      m_workIcon(QStringLiteral(":/GUI/Icons/clock.png")),
      m_materialIcon(QStringLiteral(":/GUI/Icons/notes.png")) {
    // The marks are drawn with the style of m_eventSource, which the initialiser list has already
    // set.
    buildCheckMarks();
    if (eventSource)
        eventSource->installEventFilter(this);
}

CAssignResourceTableModelEx::~CAssignResourceTableModelEx() {
    // The QPointer is null when the widget was destroyed before the model, and then there is no
    // filter left to take off.
    if (m_eventSource)
        m_eventSource->removeEventFilter(this);
}

IDocument *CAssignResourceTableModelEx::document() const { return m_engine ? m_document : nullptr; }

IProject *CAssignResourceTableModelEx::project() const {
    return m_engine && m_document ? m_document->GetProject() : nullptr;
}

void CAssignResourceTableModelEx::setDocument(IDocument *document) {
    // The same pointer is skipped only while its engine lives, or when both are null. With the
    // engine gone, an equal address may belong to a new document, so it is bound again.
    if (document == m_document && (m_engine || !document))
        return;
    beginResetModel();
    m_document = document;
    // An engine that is not a QObject leaves m_engine null, and the model then behaves as if it
    // had no document.
    m_engine = document ? dynamic_cast<QObject *>(document->GetScheduleEngine()) : nullptr;
    // The identifiers belong to the previous project and would mean nothing, or other tasks, in
    // the new one.
    m_tasks.clear();
    gather();
    endResetModel();
}

void CAssignResourceTableModelEx::setTasks(const ObjectsSelection &selection) {
    beginResetModel();
    m_tasks.clear();
    if (IProject *p = project()) {
        for (const DBOID &number : selection) {
            const ITask *task = p->GetTaskByNumber(number.value());
            if (task && isValid(task->GetID()))
                m_tasks.append(task->GetID());
        }
        // Sorting puts equal identifiers side by side, as std::unique needs. Without duplicates,
        // an edit writes to each task's assignment once.
        std::sort(m_tasks.begin(), m_tasks.end());
        m_tasks.erase(std::unique(m_tasks.begin(), m_tasks.end()), m_tasks.end());
    }
    gather();
    endResetModel();
}

void CAssignResourceTableModelEx::gather() {
    m_values.clear();
    m_foundTasks = 0;
    IProject *p = project();
    // The list counts the placeholder resource 0, which has no row, hence the minus one: 5 entries
    // are 4 resources, and 5 + 30 - 1 = 34 rows leave 30 blank ones. Callers announce a changed
    // row count themselves, by a model reset or by inserted rows.
    m_rows = p ? int(p->GetResourcesList().size()) + BlankRows - 1 : BlankRows;
    if (!p)
        return;
    for (const DBOID &id : std::as_const(m_tasks)) {
        const ITask *task = assignListedTask(p, id);
        if (!task)
            continue;
        ++m_foundTasks;
        for (const IAssignment *assignment : task->GetAssignments()) {
            // The index operator creates the entry on first use, so a resource on none of the
            // listed tasks has no entry at all.
            Values &values = m_values[assignment->GetResourceID()];
            ++values.tasks;
            values.units.insert(assignment->GetUnits());
            values.requestDemand.insert(int(assignment->GetRequestDemand()));
            values.costs.insert(assignment->GetCost());
        }
    }
    // A found task without the resource counts with the defaults.
    for (Values &values : m_values) {
        // With three tasks found and a resource on two of them at 100 units, the set becomes {0,
        // 100} and the cell shows "--". If the two costs are 0, the cost set stays {0} and that
        // column still shows a single value.
        if (values.tasks < m_foundTasks) {
            values.units.insert(0.0);
            values.requestDemand.insert(int(ERequestDemandType::None));
            values.costs.insert(0.0);
        }
    }
}

// The pointer leads into m_values and holds only until the next gather(), which clears the hash.
const CAssignResourceTableModelEx::Values *CAssignResourceTableModelEx::valuesOf(const IResource *resource) const {
    if (!resource)
        return nullptr;
    const auto found = m_values.constFind(resource->GetID());
    return found == m_values.cend() ? nullptr : &found.value();
}

int CAssignResourceTableModelEx::assignmentState(const IResource *resource) const {
    const Values *values = valuesOf(resource);
    if (!values || values->tasks == 0 || m_tasks.isEmpty())
        return 0;
    // With three listed tasks, a resource on two of them gives 1 and a resource on all three gives
    // 2.
    return values->tasks >= m_tasks.size() ? 2 : 1;
}

int CAssignResourceTableModelEx::columnType(int column) {
    switch (column) {
    case NameColumn:
        return ColumnType::Name;
    case RequestDemandColumn:
        return 0x3002;
    case UnitsColumn:
        return 0x3001;
    case CostColumn:
        return 0x0004;
    default:
        return ColumnType::None;
    }
}

IResource *CAssignResourceTableModelEx::resourceAtRow(int row) const {
    // Row 0 shows resource 1, so the check for negative rows also keeps row -1 from reaching the
    // placeholder resource 0. Callers take null to mean a blank row.
    IProject *p = project();
    if (!p || row < 0 || row >= m_rows)
        return nullptr;
    return p->GetResourceByNumber(row + 1);
}

QString CAssignResourceTableModelEx::getColumnName(e_ColumnType type, bool longForm) const {
    if (type == ColumnType::Name)
        return tr("Resource Name");
    // The request/demand column takes the short form even when the long one is asked for, as
    // headerData does for its columns.
    return CModelColumnsTextData::getColumnName(type, type == 0x3002 ? false : longForm);
}

int CAssignResourceTableModelEx::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_rows; }

int CAssignResourceTableModelEx::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

Qt::ItemFlags CAssignResourceTableModelEx::flags(const QModelIndex &index) const {
    if (!index.isValid() || index.model() != this)
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (!project())
        return result;
    // Names can be edited in blank rows too, since that is how a resource is added. Units and
    // request/demand need an existing assignment to write to, and the cost column stays read-only.
    if (index.column() == NameColumn)
        return result | Qt::ItemIsEditable;
    if ((index.column() == UnitsColumn || index.column() == RequestDemandColumn) &&
        assignmentState(resourceAtRow(index.row())) != 0)
        result |= Qt::ItemIsEditable;
    return result;
}

QVariant CAssignResourceTableModelEx::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role == Qt::TextAlignmentRole)
        return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    if (orientation == Qt::Horizontal) {
        if (role == Qt::DisplayRole && section >= 0 && section < ColumnCount)
            return getColumnName(columnType(section), true);
        return {};
    }
    // The row header carries only the check mark. No display text is returned for it, so the rows
    // show no numbers.
    if (role == Qt::DecorationRole) {
        switch (assignmentState(resourceAtRow(section))) {
        case 1:
            return m_partialMark;
        case 2:
            return m_fullMark;
        default:
            return {};
        }
    }
    return {};
}

QVariant CAssignResourceTableModelEx::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.model() != this)
        return {};
    if (role == Qt::TextAlignmentRole)
        return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    IResource *resource = resourceAtRow(index.row());
    if (!resource)
        return {};
    const int column = index.column();
    if (role == Qt::DecorationRole) {
        if (column != NameColumn)
            return {};
        if (isWorkResource(resource))
            return m_workIcon;
        if (isMaterialResource(resource))
            return m_materialIcon;
        return {};
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    if (column == NameColumn) {
        // The editor gets the plain name, while the cell shows the text that the field formatting
        // makes of it.
        if (role == Qt::EditRole)
            return resource->GetName();
        CFieldDocumentAdapter fields(m_document);
        return resourceFieldText(ColumnType::Name, resource, &fields);
    }
    const Values *values = valuesOf(resource);
    if (assignmentState(resource) == 0 || !values)
        return {};
    // The sets hold distinct values, so more than one element means that the tasks disagree. The
    // name column has already returned, which leaves cost as the default case.
    const bool several = [&] {
        switch (column) {
        case RequestDemandColumn:
            return values->requestDemand.size() > 1;
        case UnitsColumn:
            return values->units.size() > 1;
        default:
            return values->costs.size() > 1;
        }
    }();
    if (role == Qt::EditRole) {
        if (column == UnitsColumn) {
            CSpinBoxEditorData editor(const_cast<CAssignResourceTableModelEx *>(this), index);
            editor.minimum = 0;
            editor.singleStep = 50;
            editor.suffix = isWorkResource(resource) ? QStringLiteral("%") : QString();
            if (several) {
                editor.specialValueText = kAssignSeveralValues;
                // Real units start at 0, so -1 is free to stand for the "--" entry and cannot be
                // mistaken for a value of the assignments.
                editor.minimum = -1;
                editor.value = -1.0;
            } else {
                const double units = *values->units.begin();
                // The reverse of the factor in setUnits: a material stored as 200 is edited as 2,
                // while work units of 50 are edited as 50.
                editor.value = isMaterialResource(resource) ? units / 100.0 : units;
            }
            return QVariant::fromValue(editor);
        }
        if (column == RequestDemandColumn) {
            // Differing values have no common choice to preselect, so the editor starts at None.
            const auto current = several ? ERequestDemandType::None : ERequestDemandType(*values->requestDemand.begin());
            return makeRequestDemandEditorData(current, const_cast<CAssignResourceTableModelEx *>(this), index);
        }
        return {};
    }
    if (several)
        return kAssignSeveralValues;
    switch (column) {
    case RequestDemandColumn:
        return requestDemandText(ERequestDemandType(*values->requestDemand.begin()));
    case UnitsColumn: {
        const double units = *values->units.begin();
        // Stored units of 100 show as "100 %" for a work resource and as "1" for a material one.
        // Resources of other types show no units.
        if (isWorkResource(resource))
            return assignUnitsText(units) + QStringLiteral(" %");
        if (isMaterialResource(resource))
            return assignUnitsText(units / 100.0);
        return {};
    }
    case CostColumn: {
        IConfig *config = m_document->GetConfig();
        if (!config)
            return {};
        return FormatCurrencyValue(config, *values->costs.begin());
    }
    default:
        return {};
    }
}

bool CAssignResourceTableModelEx::setData(const QModelIndex &index, const QVariant &value, int role) {
    if (role != Qt::EditRole || !index.isValid() || index.model() != this)
        return false;
    IProject *p = project();
    if (!p || !m_document->GetScheduleEngine())
        return false;
    IResource *resource = resourceAtRow(index.row());
    bool written = false;
    switch (index.column()) {
    // Only the name setter accepts a null resource, which means a blank row. The other two columns
    // have nothing to write there.
    case NameColumn:
        written = setName(index, resource, value);
        break;
    case RequestDemandColumn:
        written = resource && setRequestDemand(resource, value);
        break;
    case UnitsColumn:
        written = resource && setUnits(resource, value);
        break;
    default:
        break;
    }
    // A refused or empty edit ends here, before the values are gathered and before views are told
    // of a change.
    if (!written)
        return false;
    // The values of this model change with the edit; they are gathered again at once rather than
    // waiting for the window's refresh.
    gather();
    // The whole row is reported, as an edit of the units can also alter the cost. The check mark
    // sits in the row header, which dataChanged does not cover, so it gets its own signal.
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), ColumnCount - 1));
    emit headerDataChanged(Qt::Vertical, index.row(), index.row());
    return true;
}

bool CAssignResourceTableModelEx::setName(const QModelIndex &index, IResource *resource, const QVariant &value) {
    const QString name = value.toString();
    if (!resource) {
        // A name typed into a blank row adds the next resource; an empty one adds nothing.
        if (name.isEmpty())
            return false;
        IProject *p = project();
        // The list size before the call is kept so that the growth can be measured afterwards,
        // whatever number of entries the engine adds.
        const int before = int(p->GetResourcesList().size());
        resource = m_document->GetScheduleEngine()->addResource(-1);
        // The project is asked for again, because the pointer taken before the call is not relied
        // on once the engine has run.
        p = project();
        if (!p)
            return false;
        const int grown = int(p->GetResourcesList().size()) - before;
        if (grown > 0) {
            // The resource takes a blank row; the reserve of blank rows stays the same.
            beginInsertRows(QModelIndex(), m_rows, m_rows + grown - 1);
            // This has to agree with what gather() computes next from the longer list. With 5
            // entries growing to 6, the 34 rows become 35 by either way, so views and model keep
            // the same count.
            m_rows += grown;
            endInsertRows();
        }
        if (!resource)
            return false;
        Q_UNUSED(index);
    }
    // Reached by new and existing resources alike. On an existing one an empty name is passed on
    // as it is; only a blank row refuses it.
    resource->SetName(name);
    return true;
}

bool CAssignResourceTableModelEx::setRequestDemand(IResource *resource, const QVariant &value) {
    bool ok = false;
    const ERequestDemandType chosen = requestDemandFromEditorData(value, &ok);
    if (!ok)
        return false;
    IProject *p = project();
    const DBOID id = resource->GetID();
    bool written = false;
    // Loops over a copy of the list, so the iteration stays intact if a write leads back into
    // setTasks. For the same reason the resource is known by its identifier from here on, and the
    // project is fetched again after each write.
    for (const DBOID &taskId : QList<DBOID>(m_tasks)) {
        ITask *task = p ? assignListedTask(p, taskId) : nullptr;
        IAssignment *assignment = task && task->IsResourceAssigned(id) ? task->GetAssignment(id) : nullptr;
        if (!assignment)
            continue;
        assignment->SetRequestDemand(chosen);
        written = true;
        p = project();
    }
    return written;
}

bool CAssignResourceTableModelEx::setUnits(IResource *resource, const QVariant &value) {
    const QString text = value.toString();
    // "--" means that the differing values were left alone, so they must not be overwritten by a
    // common one.
    if (text == kAssignSeveralValues)
        return false;
    QVariant pattern;
    if (!CSpinBoxEditorData::parseNumber(text, pattern))
        return false;  // no number in the text: dropped without a word
    bool ok = false;
    double units = parseNumber(text, &ok);
    // Text that looks like a number but cannot be used, or is below zero, is answered with a
    // warning, and no assignment is touched.
    if (!ok || units < 0) {
        showWarningMessage(tr("You have entered invalid ") + getColumnName(0x3001, true));
        return false;
    }
    // Done before the loop, while the resource pointer is still fresh: 2 typed for a material is
    // stored as 200.
    if (isMaterialResource(resource))
        units *= 100.0;
    IProject *p = project();
    const DBOID id = resource->GetID();
    bool written = false;
    for (const DBOID &taskId : QList<DBOID>(m_tasks)) {
        ITask *task = p ? assignListedTask(p, taskId) : nullptr;
        IAssignment *assignment = task && task->IsResourceAssigned(id) ? task->GetAssignment(id) : nullptr;
        if (!assignment)
            continue;
        assignment->SetUnits(units);
        written = true;
        p = project();
    }
    return written;
}

void CAssignResourceTableModelEx::buildCheckMarks() {
    QWidget *source = m_eventSource;
    QStyle *style = source ? source->style() : QApplication::style();
    QPixmap mark(16, 16);
    mark.fill(Qt::transparent);
    QStyleOptionMenuItem option;
    if (source)
        option.initFrom(source);
    else
        option.palette = QApplication::palette();
    // Styles draw the mark in one of these roles (some in the highlighted text's white): all of
    // them get the header's text colour, so the mark shows on the header.
    const QColor ink = option.palette.color(QPalette::Active, QPalette::WindowText);
    for (const QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText,
                                           QPalette::HighlightedText, QPalette::BrightText})
        option.palette.setColor(role, ink);
    option.state |= QStyle::State_On | QStyle::State_Enabled;
    option.menuItemType = QStyleOptionMenuItem::Normal;
    option.checkType = QStyleOptionMenuItem::NonExclusive;
    option.checked = true;
    option.rect = QRect(0, 0, 15, 15);
    {
        // The inner block ends the painter before the pixmap is copied and handed to the style
        // below.
        QPainter painter(&mark);
        style->drawPrimitive(QStyle::PE_IndicatorMenuCheckMark, &option, &painter, source);
    }
    m_fullMark = mark;
    m_partialMark = style->generatedIconPixmap(QIcon::Disabled, mark, &option);
    if (m_partialMark.toImage() == m_fullMark.toImage()) {
        // A style whose disabled look of a dark mark is the mark itself: the partial mark is
        // drawn faded, so that the two states never look alike.
        QPixmap faded(mark.size());
        faded.fill(Qt::transparent);
        QPainter painter(&faded);
        painter.setOpacity(0.35);
        painter.drawPixmap(0, 0, mark);
        // Painting has to be finished before the pixmap is shared with m_partialMark.
        painter.end();
        m_partialMark = faded;
    }
}

bool CAssignResourceTableModelEx::eventFilter(QObject *object, QEvent *event) {
    // The base class alone decides whether the event is consumed, so the widget still handles its
    // own palette change.
    const bool consumed = QAbstractTableModel::eventFilter(object, event);
    if (object == m_eventSource && event->type() == QEvent::ApplicationPaletteChange) {
        // The pair of layout signals makes attached views fetch the new marks. Rows and values
        // stay as they are, so no reset is needed and the selection survives.
        emit layoutAboutToBeChanged();
        buildCheckMarks();
        emit layoutChanged();
    }
    return consumed;
}
