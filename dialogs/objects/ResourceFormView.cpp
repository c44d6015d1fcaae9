/*
 * Implements the task grid that sits inside the resource forms, as a thin layer over
 * CBaseResourceFormsModelTasks. The view creates that model and reaches it through formsModel(),
 * whose cast can give null, so the methods that use the model test it first. Deletions and double
 * clicks go through the model to the tasks, while a change of the project's tables makes the model
 * reload.
 */
#include "dialogs/objects/ResourceFormView.h"

#include "dialogs/objects/ResourceFormsTasksModel.h"
#include "dialogs/objects/TaskFormView.h"
#include "dialogs/objects/TaskInformationDlg.h"
#include "engine/IDocument.h"
#include "engine/IScheduleEngine.h"
#include "model/ITask.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMouseEvent>

#include <map>

void setUpFormGridHeaders(CBaseTableView &grid) {
    grid.horizontalHeader()->setSectionsMovable(true);
    grid.horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grid.horizontalHeader()->setFixedHeight(29);
    grid.verticalHeader()->setSectionsMovable(false);
    grid.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid.verticalHeader()->setDefaultSectionSize(25);
}

CBaseResourceFormsViewTasks::CBaseResourceFormsViewTasks(QWidget *parent) : CBaseTableView(parent) {
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

CBaseResourceFormsModelTasks *CBaseResourceFormsViewTasks::formsModel() const {
    return qobject_cast<CBaseResourceFormsModelTasks *>(tableModel());
}

// The argument is ignored: a request to hide the bar still leaves it on.
void CBaseResourceFormsViewTasks::showVerticalScrollBar(bool) { setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn); }

CBaseTableModel *CBaseResourceFormsViewTasks::createModel() {
    return new CBaseResourceFormsModelTasks(this, document());
}

void CBaseResourceFormsViewTasks::initDefaultColumnWidths() {
    // The base class goes first so that the widths set below have the last word for their fields.
    CBaseTableView::initDefaultColumnWidths();
    static const std::map<int, int> widths = {{4136, 100}, {4138, 150}, {4102, 80}};
    setFieldColumnWidths(widths);
}

void CBaseResourceFormsViewTasks::deleteRows(const QModelIndexList &rows) {
    CBaseResourceFormsModelTasks *model = formsModel();
    if (!model)
        return;
    bool removed = false;
    // removeRows() stands to the left of || so that it runs for every block; the other way round,
    // the first success would skip the blocks after it.
    removeRowBlocks(rows, [&](int first, int count) { removed = model->removeRows(first, count) || removed; });
    clearSelection();
    if (removed)
        if (IScheduleEngine *engine = document() ? document()->GetScheduleEngine() : nullptr)
            engine->markProjectModified(true);
}

void CBaseResourceFormsViewTasks::onProjectTablesModified(const ChangedTablesMap &) {
    if (CBaseResourceFormsModelTasks *model = formsModel())
        model->reload();
}

void CBaseResourceFormsViewTasks::mouseDoubleClickEvent(QMouseEvent *event) {
    CBaseResourceFormsModelTasks *model = formsModel();
    if (event->button() == Qt::LeftButton && model && document() && !document()->IsResourcePool()) {
        const QModelIndex index = indexAt(event->position().toPoint());
        // The spare rows below the assignments have no task, so a double click there goes straight
        // on to the base class.
        if (ITask *task = index.isValid() ? model->taskAtRow(index.row()) : nullptr) {
            CTaskInformationDlg dialog(this, document(), task->GetNumber());
            dialog.exec();
        }
    }
    CBaseTableView::mouseDoubleClickEvent(event);
}

CResourceNameFormView::CResourceNameFormView(QWidget *parent) : CBaseResourceFormsViewTasks(parent) {
    setUpFormGridHeaders(*this);
}

const QUuid &CResourceNameFormView::getViewClassId() {
    static const QUuid id(QStringLiteral("{2F74B33A-C12F-41d7-8CF2-4BE663157A48}"));
    return id;
}

// An ignored context menu event travels on to the parent widget, which is how the form gets to
// show its own menu.
void CResourceNameFormView::contextMenuEvent(QContextMenuEvent *event) { event->ignore(); }

CResourceFormView::CResourceFormView(QWidget *parent) : CBaseResourceFormsViewTasks(parent) {
    setUpFormGridHeaders(*this);
}

const QUuid &CResourceFormView::getViewClassId() {
    static const QUuid id(QStringLiteral("{43E623DB-540D-474b-A6EF-FEF9CEDAC3C8}"));
    return id;
}

void CResourceFormView::contextMenuEvent(QContextMenuEvent *event) { event->ignore(); }
