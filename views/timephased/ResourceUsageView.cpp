/*
 * Connects the resource usage sheet to its model, the document's selection and the resource
 * dialog. createModel supplies the model that the other methods use, and onInitView links the
 * model's row hiding to the view. Project changes reset the model's rows, while outline changes go
 * through the model's OutlineRole and double clicks open the resource information dialog. The
 * methods that use m_model directly check it first, since it is null until createModel has run.
 */
#include "views/timephased/ResourceUsageView.h"

#include "engine/IDocument.h"
#include "model/IAssignment.h"
#include "model/IProject.h"
#include "model/IResource.h"
#include "model/ITask.h"
#include "storage/IConfig.h"
#include "ui/ViewIds.h"
#include "fields/EditorData.h"
#include "views/sheet/models/BaseTableModel.h"
#include "views/sheet/resource/ResourceDialogLauncher.h"
#include "views/timephased/ResourceUsageModel.h"
#include "views/timephased/UsageConstants.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMouseEvent>

CResourceUsageView::CResourceUsageView(QWidget *parent) : CBaseUsageView(parent, ResourceObjects, TaskObjects) {}

const QUuid &CResourceUsageView::getViewClassId() {
    static const QUuid id = ViewId::ResourceUsageView;
    return id;
}

const QUuid &CResourceUsageView::getCompanionViewId() {
    static const QUuid id = ViewId::ResourceUsageTimesView;
    return id;
}

// The view is the model's parent, so Qt deletes the model with it; m_model is a plain pointer and
// must not be deleted separately.
CBaseTableModel *CResourceUsageView::createModel() { return m_model = new CResourceUsageModel(this, document()); }

CBaseUsageModel *CResourceUsageView::usageModel() const { return m_model; }

void CResourceUsageView::initDefaultColumnWidths() {
    CBaseUsageView::initDefaultColumnWidths();
    if (!m_model)
        return;
    const std::pair<int, int> widths[] = {{0x2001, 90},  {0x2005, 90},  {0x2004, 90},  {0x200A, 90},
                                          {0x200C, 90},  {0x200E, 100}, {0x200D, 100}, {0x200F, 100},
                                          {0x0013, 90},  {0x2003, 90},  {0x200B, 90}};
    for (const auto &[type, width] : widths) {
        // Widths are given by field type, not by position, so they hold when columns are
        // reordered; a type without a column is skipped.
        const int column = m_model->columns().positionOf(type);
        if (column >= 0)
            setColumnWidth(column, width);
    }
}

void CResourceUsageView::onInitView() {
    if (IConfig *config = document() ? document()->GetConfig() : nullptr)
        config->EnsureProperty(QStringLiteral("show_summary_task"), false);
    // Connected before the base initialisation, so a row hidden during that step already reaches
    // the view.
    if (m_model)
        connect(m_model, &CResourceUsageModel::ShowHideRow, this, &CResourceUsageView::OnShowHideRow);
    verticalHeader()->setDefaultAlignment(Qt::AlignTop);
    CBaseUsageView::onInitView();
}

void CResourceUsageView::showEvent(QShowEvent *event) {
    CBaseUsageView::showEvent(event);
    syncOnShow();
}

void CResourceUsageView::onProjectTablesModified(const ChangedTablesMap &changes) {
    // A change to the view settings alone leaves the rows and their collapsed state as they are.
    // If another table changed as well, the rows are reset.
    if (changes.size() == 1 && changes.contains(QStringLiteral("View_Settings")))
        return;
    if (m_model)
        m_model->resetRows();
}

void CResourceUsageView::setSelection(const ObjectsSelection &selection) {
    if (isSameSelection(selection))
        return;
    selectRowsOfResources(selection, 1);
}

void CResourceUsageView::onSecondarySelection(const ObjectsSelection &selection) { selectRowsOfTasks(selection, 2); }

void CResourceUsageView::expandAll(bool expand) {
    QItemSelectionModel *selecting = selectionModel();
    if (!selecting || !model())
        return;
    // Works on the selected cells only. selectedIndexes returns a list of its own, so the loop
    // does not walk the live selection while setData changes rows.
    for (const QModelIndex &index : selecting->selectedIndexes()) {
        const QVariant data = index.data(CBaseTableModel::OutlineRole);
        // Cells without outline data, such as those of other columns, are passed over.
        if (!holdsEditorData<COutliningData>(data))
            continue;
        COutliningData outline = data.value<COutliningData>();
        if (outline.expanded == expand)
            continue;
        outline.expanded = expand;
        model()->setData(index, QVariant::fromValue(outline), CBaseTableModel::OutlineRole);
    }
}

void CResourceUsageView::mouseDoubleClickEvent(QMouseEvent *event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    // Only kind 1 rows open the dialog; a double click elsewhere ends here without reaching the
    // base class.
    if (!index.isValid() || rowKind(index.row()) != 1)
        return;
    const DBOID id = rowObjectId(index.row());
    IProject *p = project();
    // The "Unassigned" group has no real resource whose information could be shown.
    if (!p || !isValid(id) || id.value() == kvt::usage::UnassignedResourceId)
        return;
    IResource *resource = kvt::usage::findResource(p, id);
    IResourceDialogLauncher *launcher = resourceDialogLauncher();
    if (resource && launcher)
        launcher->runResourceInformation(document(), resource->GetNumber(), this, false);
}
