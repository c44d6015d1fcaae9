/*
 * Connects the task grids to their forms model: it turns selections into row removals and double
 * clicks into dialogs for the resource or link behind a row. The name of the active table in the
 * column header decides how a row is read, while the model resolves the row number to an object.
 * After a dialog has run, or when the project's tables change, the model is reloaded in full.
 */
#include "dialogs/objects/TaskFormView.h"

#include "dialogs/objects/ResourceFormView.h"
#include "dialogs/objects/ResourceInformationDlg.h"
#include "dialogs/objects/TaskFormsModel.h"
#include "dialogs/objects/TaskLinkageDlg.h"
#include "model/IResource.h"
#include "model/ITask.h"
#include "model/TaskLink.h"
#include "views/sheet/table/BaseTableViewHeader.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>

#include <map>
#include <set>

namespace {

// Equals FormsUnassignedResourceId in the model's source file; the two have to change together.
constexpr int UnassignedResourceNumberId = 1;

}  // namespace

// A selection holds one index per cell, so the set reduces several cells of a row to one number
// and also sorts them. Rows 2, 3, 5 and 5 again give remove(5, 1) and then remove(2, 2). Invalid
// indexes are dropped, and an empty selection makes no call.
void removeRowBlocks(const QModelIndexList &rows, const std::function<void(int first, int count)> &remove) {
    std::set<int> numbers;
    for (const QModelIndex &index : rows)
        if (index.isValid())
            numbers.insert(index.row());
    // From the highest block down.
    auto it = numbers.rbegin();
    while (it != numbers.rend()) {
        int last = *it;
        int first = last;
        ++it;
        // Extends the block downwards while the next lower number is adjacent; a gap ends it and
        // starts a new block.
        while (it != numbers.rend() && *it == first - 1) {
            first = *it;
            ++it;
        }
        remove(first, last - first + 1);
    }
}

CBaseTaskFormView::CBaseTaskFormView(QWidget *parent) : CBaseTableView(parent) {
    setUpFormGridHeaders(*this);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

// Null when the view has no model or one of another type, so callers test the result before using
// it.
CBaseTaskFormsModel *CBaseTaskFormView::formsModel() const { return qobject_cast<CBaseTaskFormsModel *>(tableModel()); }

int CBaseTaskFormView::activeTableMode() const {
    const CBaseTableViewHeader *header = columnHeader();
    const QString name = header ? header->activeTableName() : QString();
    if (name == QLatin1String("Successors"))
        return CBaseTaskFormsModel::SuccessorsMode;
    if (name == QLatin1String("Predecessors"))
        return CBaseTaskFormsModel::PredecessorsMode;
    return CBaseTaskFormsModel::ResourcesMode;
}

void CBaseTaskFormView::showVerticalScrollBar(bool) { setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn); }

CBaseTableModel *CBaseTaskFormView::createModel() { return new CBaseTaskFormsModel(this, document()); }

// Keyed by column type. Types missing from the map, such as 12292 and 3, keep what the base call
// gave them, which is why that call comes first.
void CBaseTaskFormView::initDefaultColumnWidths() {
    CBaseTableView::initDefaultColumnWidths();
    static const std::map<int, int> widths = {
        {4139, 50},  {4140, 135}, {4141, 110}, {4142, 110}, {4143, 50}, {4144, 135},
        {4145, 110}, {4146, 110}, {12289, 80}, {12, 80},    {26, 80},   {12290, 100},
    };
    setFieldColumnWidths(widths);
}

// The mode is read once before the first removal, so that each block is removed from the same kind
// of list.
void CBaseTaskFormView::deleteRows(const QModelIndexList &rows) {
    CBaseTaskFormsModel *model = formsModel();
    if (!model)
        return;
    const int mode = activeTableMode();
    removeRowBlocks(rows, [&](int first, int count) { model->removeRowsInMode(first, count, mode); });
    clearSelection();
}

// The change map is ignored: assignments, links, and the names or numbers of other tasks all feed
// the cells, so the whole model is reloaded.
void CBaseTaskFormView::onProjectTablesModified(const ChangedTablesMap &) {
    if (CBaseTaskFormsModel *model = formsModel())
        model->reload();
}

void CBaseTaskFormView::mouseDoubleClickEvent(QMouseEvent *event) {
    CBaseTaskFormsModel *model = formsModel();
    if (event->button() != Qt::LeftButton || !model || !model->task()) {
        CBaseTableView::mouseDoubleClickEvent(event);
        return;
    }
    const QModelIndex index = indexAt(event->position().toPoint());
    const QString table = columnHeader() ? columnHeader()->activeTableName() : QString();
    bool ran = false;
    if (index.isValid() && (table == QLatin1String("Resources") || table == QLatin1String("Resource Schedule"))) {
        IResource *resource = model->resourceOfRow(index.row());
        // Blank rows have no resource and fall through to the default handling at the end.
        if (resource && resource->GetID().value() != UnassignedResourceNumberId) {
            reset();
            CResourceInformationDlg dialog(this, document(), resource->GetNumber());
            dialog.exec();
            ran = true;
        }
    } else if (index.isValid() && (table == QLatin1String("Predecessors") || table == QLatin1String("Successors"))) {
        if (const TaskLink *link = model->linkOfRow(index.row(), table == QLatin1String("Successors"))) {
            // Both identifiers are copied before the dialog opens, since link points into the
            // task's own list and editing there may replace the link.
            const DBOID predecessor = link->PredecessorID;
            const DBOID successor = link->SuccessorID;
            reset();
            CTaskLinkageDlg dialog(this, document(), predecessor, successor);
            dialog.exec();
            ran = true;
        }
    }
    // The result of exec is not consulted: the grid is reloaded after a cancelled dialog too.
    if (ran) {
        model->reload();
        event->accept();
        return;
    }
    CBaseTableView::mouseDoubleClickEvent(event);
}

void CBaseTaskFormView::focusInEvent(QFocusEvent *) { emit takeFocus(this); }

void CBaseTaskFormView::contextMenuEvent(QContextMenuEvent *event) { event->ignore(); }

const QUuid &CBaseTaskFormsViewResources::getViewClassId() {
    static const QUuid id(QStringLiteral("{45612382-16E8-4723-A724-61DC8AE79ABF}"));
    return id;
}

const QUuid &CBaseTaskFormsViewPredecessors::getViewClassId() {
    static const QUuid id(QStringLiteral("{AB702110-18B5-4d1d-825C-DC9101299864}"));
    return id;
}
