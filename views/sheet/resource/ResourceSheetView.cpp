#include "views/sheet/resource/ResourceSheetView.h"

#include "engine/IDocument.h"
#include "engine/IScheduleEngine.h"
#include "model/IProject.h"
#include "model/IResource.h"
#include "ui/CommandIds.h"
#include "ui/MainFrame.h"
#include "ui/ViewIds.h"
#include "views/sheet/models/ResourceSheetModel.h"
#include "views/sheet/models/ResourceSheetProxyModel.h"
#include "views/sheet/resource/ResourceDialogLauncher.h"
#include "views/sheet/resource/ResourceDragMimeData.h"
#include "views/sheet/resource/ResourceRowEdits.h"
#include "views/sheet/resource/ResourceViewVerticalHeader.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPixmap>

namespace {

constexpr int BaseCalendarWidthTypes[] = {0x2001, 0x2005, 0x2004, 0x200A, 0x200C, 0x0013, 0x2003, 0x200B};
constexpr int RateWidthTypes[] = {0x200E, 0x200D, 0x200F};

// The picture under the cursor of a resource drag, loaded once.
const QPixmap &dragPixmap() {
    static const QPixmap pixmap(QStringLiteral(":/GUI/Icons/AssignResources.PNG"));
    return pixmap;
}

}  // namespace

CResourceSheetView::CResourceSheetView(QWidget *parent) : CBaseTableView(parent) {
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setDefaultSectionSize(90);
    horizontalHeader()->setFixedHeight(29);
    using namespace CommandId;
    const char *dialogs = SLOT(isResourceDialogAvailable());
    registerCommand(QString::fromLatin1(Insert_Rows), SLOT(OnInsert()), nullptr, nullptr, this);
    registerCommand(QString::fromLatin1(Delete_Rows), SLOT(OnDelete()), nullptr, nullptr, this);
    registerCommand(QString::fromLatin1(Edit_Go_To), SLOT(onGoTo()), dialogs, nullptr, this);
    registerCommand(QString::fromLatin1(Edit_Find), SLOT(onFind()), SLOT(isFindReplaceAvailable()), nullptr, this);
    registerCommand(QString::fromLatin1(Edit_Replace), SLOT(onReplace()), SLOT(isFindReplaceAvailable()), nullptr, this);
    registerCommand(QString::fromLatin1(Resource_Information), SLOT(onResourceInformation()), dialogs, nullptr, this);
    registerCommand(QString::fromLatin1(show_Resource_Notes), SLOT(onResourceNotes()), dialogs, nullptr, this);
}

CResourceSheetView::~CResourceSheetView() = default;

IProject *CResourceSheetView::project() const {
    IDocument *doc = document();
    return doc && doc->GetScheduleEngine() ? doc->GetProject() : nullptr;
}

int CResourceSheetView::resourceNumberAtRow(int viewRow) const {
    const int sourceRow = resourceSheetSourceRow(model(), viewRow);
    return sourceRow < 0 ? -1 : sourceRow + 1;
}

IResource *CResourceSheetView::resourceAtViewRow(int viewRow) const {
    IProject *resources = project();
    const int number = resourceNumberAtRow(viewRow);
    return resources && number > 0 ? resources->GetResourceByNumber(number) : nullptr;
}

// --- the table view ------------------------------------------------------------------------------

CBaseTableModel *CResourceSheetView::createModel() { return m_model = new CResourceSheetModel(this, document()); }

CBaseProxyModel *CResourceSheetView::createProxyModel() { return m_proxy = new CResourceSheetProxyModel(this); }

void CResourceSheetView::onInitView() {
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    if (selectionModel())
        connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &CResourceSheetView::OnSelectResources);
    if (IProject *resources = project(); resources && !m_registered) {
        resources->RegisterObjectsView(this);
        m_registered = true;
    }
}

void CResourceSheetView::initDefaultColumnWidths() {
    CBaseTableView::initDefaultColumnWidths();
    if (!m_model)
        return;
    auto widen = [this](int type, int width) {
        const int column = m_model->columns().positionOf(type);
        if (column >= 0)
            setColumnWidth(m_proxy ? m_proxy->mapFromSource(m_model->index(0, column)).column() : column, width);
    };
    for (int type : BaseCalendarWidthTypes)
        widen(type, 90);
    for (int type : RateWidthTypes)
        widen(type, 100);
}

QStringList CResourceSheetView::getContextMenuCommands() {
    using namespace CommandId;
    QStringList commands = CBaseTableView::getContextMenuCommands();
    if (!commands.isEmpty())
        commands << QString::fromLatin1(Separator);
    for (const char *id : {Edit_Go_To, Edit_Find, Edit_Replace, Separator, Resource_Information, show_Resource_Notes,
                           Separator, Format_Column_Views})
        commands << QString::fromLatin1(id);
    return commands;
}

QHeaderView *CResourceSheetView::createVerticalHeader() { return new CResourceViewVerticalHeader(this, this); }

void CResourceSheetView::showScrollTip(int value) {
    // The number of the resource the row stands for, also on a filtered or grouped sheet.
    const int row = logicalRow(value);
    const IResource *resource = resourceAtViewRow(row);
    showRowToolTip(resourceNumberAtRow(row), resource ? resource->GetName() : QString());
}

void CResourceSheetView::deleteRows(const QModelIndexList &indexes) {
    QList<int> rows;
    for (const QModelIndex &index : indexes)
        if (index.isValid() && !rows.contains(index.row()))
            rows << index.row();
    deleteResourceRows(document(), model(), rows);
}

bool CResourceSheetView::insertRows(int firstRow, int count) {
    insertResourceRows(document(), model(), firstRow, count);
    return true;
}

// --- dialogs ---------------------------------------------------------------------------------------

bool CResourceSheetView::isResourceDialogAvailable() { return resourceDialogLauncher() != nullptr; }

void CResourceSheetView::openResourceDialog(int number, bool notesPage) {
    IProject *resources = project();
    IResourceDialogLauncher *launcher = resourceDialogLauncher();
    if (!resources || !launcher || number < 1)
        return;
    if (isUpdatesLocked() && !resources->GetResourceByNumber(number))
        return;
    launcher->runResourceInformation(document(), number, this, notesPage);
}

void CResourceSheetView::onRowDoubleClicked(const QModelIndex &index) {
    if (index.isValid())
        openResourceDialog(resourceNumberAtRow(index.row()), false);
}

void CResourceSheetView::onResourceInformation() { onRowDoubleClicked(currentIndex()); }

void CResourceSheetView::onResourceNotes() {
    if (currentIndex().isValid())
        openResourceDialog(resourceNumberAtRow(currentIndex().row()), true);
}

void CResourceSheetView::onGoTo() {
    if (IResourceDialogLauncher *launcher = resourceDialogLauncher())
        launcher->runGoTo(document(), this, [this](int number) { onGoToResource(number); });
}

void CResourceSheetView::onGoToResource(int number) {
    const int row = resourceSheetRowShowing(model(), number);
    if (row >= 0)
        setCurrentIndex(model()->index(row, 0));
}

// --- dragging --------------------------------------------------------------------------------------

QMimeData *CResourceSheetView::createMimeData() { return new CResourceDragMimeData(document()); }

bool CResourceSheetView::fillMimeData(const QModelIndexList &, QMimeData *data, QPixmap *pixmap) {
    auto *drag = qobject_cast<CResourceDragMimeData *>(data);
    if (!document() || !project() || getSelection().empty() || !drag)
        return false;
    for (const DBOID &number : getSelection())
        drag->addResourceNumber(int(number.value()));
    if (pixmap)
        *pixmap = dragPixmap();
    return true;
}

// --- rows ------------------------------------------------------------------------------------------

int CResourceSheetView::rowCount() {
    IProject *resources = project();
    return resources ? resources->GetLastResourceNumber() : 0;
}

bool CResourceSheetView::isEmptyRow(int row) { return resourceAtViewRow(row) == nullptr; }

const QUuid &CResourceSheetView::getViewClassId() {
    static const QUuid id = ViewId::ResourceSheetView;
    return id;
}

void CResourceSheetView::selectObject(int resourceNumber) {
    CObjectsView::clearSelection();
    addToSelection(DBOID(resourceNumber));
}

// --- selection -------------------------------------------------------------------------------------

bool CResourceSheetView::isSelectionActive() {
    IProject *resources = project();
    return resources && resources->GetResourcesList().size() > 1;
}

int CResourceSheetView::rowOfObject(DBOID id) {
    IProject *resources = project();
    const int number = int(id.value());
    if (!resources || !m_model || number < 1 || !resources->GetResourceByNumber(number))
        return -1;
    const int row = m_proxy ? m_proxy->sourceToProxyRow(number - 1) : number - 1;
    return row < 0 ? -1 : visualRow(row);
}

DBOID CResourceSheetView::objectIdOfLogicalRow(int row) { return DBOID(resourceNumberAtRow(row)); }

void CResourceSheetView::OnSelectResources(const QItemSelection &selected, const QItemSelection &deselected) {
    onSelectionChanged(selected, deselected);
}

void CResourceSheetView::collectNotes(NotesList &notes) {
    const int last = lastPrintRow();
    for (int row = 0; row <= last; ++row)
        if (const IResource *resource = resourceAtViewRow(logicalRow(row)))
            notes.append({resource->GetName(), resource->GetNotes()});
}

void CResourceSheetView::showEvent(QShowEvent *event) {
    CBaseTableView::showEvent(event);
    if (isVisible())
        if (IProject *resources = project())
            CObjectsView::syncSelection(resources, this, false);
}

void CResourceSheetView::OnBeforeViewDestroy() {
    if (!m_registered)
        return;
    if (IProject *resources = project())
        resources->UnregisterObjectsView(this);
    m_registered = false;
}
