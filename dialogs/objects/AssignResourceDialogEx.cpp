#include "dialogs/objects/AssignResourceDialogEx.h"

#include "dialogs/objects/AssignResourceTableModelEx.h"
#include "dialogs/objects/BusyGuard.h"
#include "dialogs/objects/ReplaceKeepingWork.h"
#include "dialogs/objects/ReplaceResourceDialog.h"
#include "engine/IDocument.h"
#include "engine/IScheduleEngine.h"
#include "model/IProject.h"
#include "model/IResource.h"
#include "model/ITask.h"
#include "ui/ExceptionReport.h"
#include "ui/MainFrame.h"
#include "ui/MessageBox.h"
#include "views/sheet/editing/BaseDelegate.h"
#include "views/sheet/resource/ResourceDialogLauncher.h"
#include "widgets/EditingTableView.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <exception>
#include <set>
#include <utility>

namespace {

QString assignFormTr(const char *text) { return QCoreApplication::translate("AssignResourceDlgEx", text); }
QString assignDialogTr(const char *text) { return QCoreApplication::translate("CAssignResourceDialogEx", text); }

CAssignResourceDialogEx::ReplaceRunner &assignReplaceRunner() {
    static CAssignResourceDialogEx::ReplaceRunner runner;
    return runner;
}

ITask *assignTaskOrNull(IProject *project, const DBOID &id) {
    try {
        return project ? project->GetTask(id) : nullptr;
    } catch (const std::exception &) {
        return nullptr;
    }
}

IResource *assignResourceOrNull(IProject *project, const DBOID &id) {
    try {
        return project ? project->GetResource(id) : nullptr;
    } catch (const std::exception &) {
        return nullptr;
    }
}

}  // namespace

// --- the proxy -------------------------------------------------------------------------------------

void CAssignResourceDialogEx::CAssignResDlgProxyModel::setSourceModel(QAbstractItemModel *model) {
    CResourceSheetBaseProxyModel::setSourceModel(model);
    m_table = dynamic_cast<CAssignResourceTableModelEx *>(model);
}

void CAssignResourceDialogEx::CAssignResDlgProxyModel::setFilterKind(int kind) {
    setFilterValue(kind);
    invalidate();
}

bool CAssignResourceDialogEx::CAssignResDlgProxyModel::lessThan(const QModelIndex &left,
                                                                const QModelIndex &right) const {
    if (!m_table)
        return CResourceSheetBaseProxyModel::lessThan(left, right);
    const IResource *l = m_table->resourceAtRow(left.row());
    const IResource *r = m_table->resourceAtRow(right.row());
    if (!l)
        return false;
    if (!r)
        return true;
    return m_table->assignmentState(l) > m_table->assignmentState(r);
}

// --- construction ----------------------------------------------------------------------------------

void CAssignResourceDialogEx::setReplaceRunner(ReplaceRunner runner) { assignReplaceRunner() = std::move(runner); }

CAssignResourceDialogEx::CAssignResourceDialogEx(QWidget *parent) : QDialog(parent) {
    buildForm();
    m_resources->setItemDelegate(new CSimpleTableDelegate(this));
    QHeaderView *rows = m_resources->verticalHeader();
    rows->setMinimumWidth(26);
    rows->setDefaultSectionSize(20);
    rows->setSectionResizeMode(QHeaderView::Fixed);
    m_proxy = new CAssignResDlgProxyModel(this);
    m_model = new CAssignResourceTableModelEx(rows, this);
    m_proxy->setSourceModel(m_model);
    m_resources->setModel(m_proxy);

    const char *const filters[] = {QT_TRANSLATE_NOOP("CBaseProxyModel", "All Resources"),
                                   QT_TRANSLATE_NOOP("CBaseProxyModel", "OverAllocated Resources"),
                                   QT_TRANSLATE_NOOP("CBaseProxyModel", "Work Type Resources"),
                                   QT_TRANSLATE_NOOP("CBaseProxyModel", "Material Type Resources"),
                                   QT_TRANSLATE_NOOP("CBaseProxyModel", "Resources with Attachments")};
    for (int kind = 0; kind < CResourceSheetBaseProxyModel::FilterCount; ++kind)
        m_filter->addItem(QCoreApplication::translate("CBaseProxyModel", filters[kind]), kind);
    m_filter->setCurrentIndex(-1);

    connect(m_filter, &QComboBox::currentIndexChanged, this, &CAssignResourceDialogEx::onFilterChanged);
    connect(m_useFilter, &QCheckBox::clicked, this, &CAssignResourceDialogEx::onFilterChecked);
    connect(m_assign, &QPushButton::clicked, this, &CAssignResourceDialogEx::onAssignClicked);
    connect(m_remove, &QPushButton::clicked, this, &CAssignResourceDialogEx::onRemoveClicked);
    connect(m_replace, &QPushButton::clicked, this, &CAssignResourceDialogEx::onReplaceClicked);
    connect(m_help, &QDialogButtonBox::helpRequested, this, &CAssignResourceDialogEx::onHelpClicked);
    connect(m_resources->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CAssignResourceDialogEx::onSelectionChanged);
    connect(m_resources, &QAbstractItemView::doubleClicked, this, &CAssignResourceDialogEx::onDoubleClicked);

    // Room for ten resources, and every column as wide as its title at least.
    m_resources->setMinimumHeight(10 * rows->defaultSectionSize() + m_resources->horizontalHeader()->sizeHint().height() +
                                  2 * m_resources->frameWidth());
    m_resources->resizeColumnsToContents();
    // The main window owns the window and deletes it: no delete-on-close here.
    setFixedHeight(minimumSizeHint().height());
    setFixedWidth(width());
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
}

CAssignResourceDialogEx::~CAssignResourceDialogEx() {
    // Leave no pointer to this window behind in a project that outlives it.
    detachProject();
    QObject::disconnect(m_engineChanged);
    QObject::disconnect(m_engineGone);
}

void CAssignResourceDialogEx::buildForm() {
    setObjectName(QStringLiteral("AssignResourceDlgEx"));
    setWindowTitle(assignFormTr("Assign Resources"));
    setWindowIcon(QIcon(QStringLiteral(":/GUI/Icons/AssignResources.PNG")));
    // Room for a dozen resources and the whole column titles.
    resize(640, 420);
    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("ltAssignResourceDlgEx"));

    m_tasks = new QLabel(this);
    m_tasks->setObjectName(QStringLiteral("lbTasks"));
    m_tasks->setWordWrap(false);
    m_tasks->setTextFormat(Qt::RichText);
    layout->addWidget(m_tasks);

    auto *filterRow = new QHBoxLayout;
    filterRow->setObjectName(QStringLiteral("ltFilter"));
    filterRow->setSpacing(0);
    m_useFilter = new QCheckBox(assignFormTr("Filter by:"), this);
    m_useFilter->setObjectName(QStringLiteral("chxUseFilter"));
    m_filter = new QComboBox(this);
    m_filter->setObjectName(QStringLiteral("cbFilter"));
    m_filter->setEnabled(false);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHorizontalStretch(1);
    m_filter->setSizePolicy(policy);
    filterRow->addWidget(m_useFilter);
    filterRow->addWidget(m_filter);
    layout->addLayout(filterRow);

    m_box = new QGroupBox(assignFormTr("Resources from..."), this);
    m_box->setObjectName(QStringLiteral("gbResources"));
    auto *grid = new QGridLayout(m_box);
    grid->setObjectName(QStringLiteral("gridLayout"));
    QMargins margins = grid->contentsMargins();
    margins.setTop(6);
    grid->setContentsMargins(margins);
    m_resources = new CEditingTableView(m_box);
    m_resources->setObjectName(QStringLiteral("tvResources"));
    m_resources->setGridStyle(Qt::DotLine);
    m_resources->horizontalHeader()->setStretchLastSection(true);
    grid->addWidget(m_resources, 0, 0, 5, 1);
    const auto button = [&](const char *name, const char *text, int row) {
        auto *push = new QPushButton(assignFormTr(text), m_box);
        push->setObjectName(QLatin1String(name));
        push->setEnabled(false);
        grid->addWidget(push, row, 1);
        return push;
    };
    m_assign = button("btnAssign", "Assign", 0);
    m_remove = button("btnRemove", "Remove", 1);
    m_replace = button("btnReplace", "Replace", 2);
    const QString style = QStringLiteral("QDialogButtonBox { dialogbuttonbox-buttons-have-icons: 1; }");
    m_close = new QDialogButtonBox(QDialogButtonBox::Close, Qt::Vertical, m_box);
    m_close->setObjectName(QStringLiteral("btnClose"));
    m_close->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_close->setStyleSheet(style);
    grid->addWidget(m_close, 3, 1);
    m_help = new QDialogButtonBox(QDialogButtonBox::Help, Qt::Vertical, m_box);
    m_help->setObjectName(QStringLiteral("btnHelp"));
    m_help->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_help->setStyleSheet(style);
    grid->addWidget(m_help, 4, 1);
    m_hint = new QLabel(assignFormTr("Hold down <b>Ctrl</b> and click to select multiple resources"), m_box);
    m_hint->setObjectName(QStringLiteral("lbHint"));
    grid->addWidget(m_hint, 6, 0);
    layout->addWidget(m_box);

    setTabOrder(m_useFilter, m_filter);
    setTabOrder(m_filter, m_resources);
    setTabOrder(m_resources, m_assign);
    setTabOrder(m_assign, m_remove);
    setTabOrder(m_remove, m_replace);
    setTabOrder(m_replace, m_close);
    setTabOrder(m_close, m_help);
    connect(m_useFilter, &QCheckBox::clicked, m_filter, &QWidget::setEnabled);
    connect(m_close, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// --- binding ---------------------------------------------------------------------------------------

IDocument *CAssignResourceDialogEx::document() const { return m_engine ? m_document : nullptr; }

IProject *CAssignResourceDialogEx::project() const {
    IDocument *doc = document();
    return doc ? doc->GetProject() : nullptr;
}

void CAssignResourceDialogEx::setDocument(IDocument *document, IObjectsView *view) {
    m_view = view;
    m_viewObject = dynamic_cast<QObject *>(const_cast<IObjectsView *>(view));
    if (document != m_document || !m_engine) {
        if (project()) {
            QObject::disconnect(m_engineChanged);
            detachProject();
            syncSelectionFrom(nullptr);
        }
        QObject::disconnect(m_engineGone);
        m_document = document;
        m_engine = document ? dynamic_cast<QObject *>(document->GetScheduleEngine()) : nullptr;
        if (!m_engine)
            m_document = nullptr;
        if (IProject *p = project()) {
            m_engineChanged = connect(m_engine, SIGNAL(onProjectModified(ChangedTablesMap)), this,
                                      SLOT(onActiveProjectModified(ChangedTablesMap)));
            p->RegisterObjectsView(this);
        }
        if (m_engine)
            m_engineGone = connect(m_engine, &QObject::destroyed, this, &CAssignResourceDialogEx::onEngineDestroyed);
        m_proxy->setDocument(m_document);
        m_model->setDocument(m_document);
        m_box->setTitle(m_document ? assignDialogTr("Resources from %1").arg(m_document->GetName()) : QString());
        updateTasksLabel();
        enableButtons(false, false);
    }
    syncSelectionFrom(view);
    m_resources->setEnabled(view != nullptr);
}

void CAssignResourceDialogEx::onEngineDestroyed() {
    // The document went with its engine: nothing of it may be touched any more.
    m_document = nullptr;
    m_view = nullptr;
    m_proxy->setDocument(nullptr);
    m_model->setDocument(nullptr);
    m_box->setTitle(QString());
    updateTasksLabel();
    enableButtons(false, false);
}

void CAssignResourceDialogEx::detachProject() {
    if (IProject *p = project())
        p->UnregisterObjectsView(this);
}

const IObjectsView *CAssignResourceDialogEx::selectionSource() const {
    if (IProject *p = project())
        if (const IObjectsView *registered = p->GetObjectsDisplay(this))
            return registered;
    return m_viewObject ? m_view : nullptr;
}

// --- following the selection -----------------------------------------------------------------------

void CAssignResourceDialogEx::syncSelectionFrom(const IObjectsView *view) {
    if (!isVisible()) {
        m_pendingSelection = view != nullptr;
        return;
    }
    if (!view)
        return;
    m_model->setTasks(view->getSelection());
    updateTasksLabel();
    m_proxy->sort(0, Qt::AscendingOrder);
    m_pendingSelection = false;
}

void CAssignResourceDialogEx::updateTasksLabel() {
    IProject *p = project();
    const QList<DBOID> &ids = m_model->taskIds();
    QString text;
    if (p && !ids.isEmpty()) {
        if (ids.size() == 1) {
            const ITask *task = assignTaskOrNull(p, ids.first());
            const QString name = task ? task->GetName() : QString();
            text = assignDialogTr("<b>Task</b>: ") +
                   (name.isEmpty() && task ? QString::number(task->GetNumber()) : name.toHtmlEscaped());
        } else {
            QStringList numbers;
            for (const DBOID &id : ids)
                if (const ITask *task = assignTaskOrNull(p, id))
                    numbers << QString::number(task->GetNumber());
            text = assignDialogTr("<b>Tasks</b>: ") + numbers.join(QStringLiteral(", "));
        }
    } else {
        text = assignDialogTr("No Tasks");
    }
    m_tasks->setText(text);
}

void CAssignResourceDialogEx::setVisible(bool visible) {
    QDialog::setVisible(visible);
    if (visible && m_pendingSelection && project()) {
        m_pendingSelection = false;
        runReportingExceptions([this] { syncSelectionFrom(selectionSource()); });
    }
}

void CAssignResourceDialogEx::onActiveProjectModified(const ChangedTablesMap &tables) {
    runReportingExceptions([&] {
        if (!project())
            return;
        static const QString names[] = {QStringLiteral("Tasks"), QStringLiteral("Tasks_Attributes"),
                                        QStringLiteral("Assignments"), QStringLiteral("Resources")};
        bool concerned = false;
        for (const QString &name : names)
            concerned = concerned || tables.contains(name);
        if (!concerned)
            return;
        if (const IObjectsView *view = selectionSource()) {
            syncSelectionFrom(view);
        } else if (isVisible()) {
            // No view to ask: the same task list is taken again for the new states.
            ObjectsSelection numbers;
            for (const DBOID &id : m_model->taskIds())
                if (const ITask *task = assignTaskOrNull(project(), id))
                    numbers.insert(DBOID(task->GetNumber()));
            m_model->setTasks(numbers);
            updateTasksLabel();
            m_proxy->sort(0, Qt::AscendingOrder);
        }
    });
}

void CAssignResourceDialogEx::done(int result) {
    QDialog::done(result);
    detachProject();
}

// --- filter ----------------------------------------------------------------------------------------

void CAssignResourceDialogEx::onFilterChanged(int index) {
    if (index < 0)
        return;
    const int kind = m_filter->itemData(index).toInt();
    if (kind != m_proxy->filter())
        m_proxy->setFilterKind(kind);
}

void CAssignResourceDialogEx::onFilterChecked() {
    if (m_useFilter->isChecked()) {
        if (m_filter->currentIndex() < 0)
            m_filter->setCurrentIndex(0);
        else
            m_proxy->setFilterKind(m_filter->itemData(m_filter->currentIndex()).toInt());
    } else if (m_proxy->filter() != 0) {
        m_proxy->setFilterKind(0);
    }
}

// --- selection and buttons -------------------------------------------------------------------------

QList<DBOID> CAssignResourceDialogEx::selectedResources() const {
    std::set<int> rows;
    for (const QModelIndex &index : m_resources->selectionModel()->selectedIndexes())
        rows.insert(index.row());
    QList<DBOID> ids;
    for (const int row : rows)
        if (const IResource *resource = m_proxy->resourceAtProxyRow(row))
            ids.append(resource->GetID());
    return ids;
}

void CAssignResourceDialogEx::enableButtons(bool assign, bool remove) {
    m_assign->setEnabled(assign);
    m_remove->setEnabled(remove);
    m_replace->setEnabled(remove);
}

void CAssignResourceDialogEx::onSelectionChanged() {
    const QModelIndexList selected = m_resources->selectionModel()->selectedIndexes();
    if (selected.isEmpty() || isUpdatesLocked()) {
        enableButtons(false, false);
        return;
    }
    std::set<int> rows;
    for (const QModelIndex &index : selected)
        rows.insert(index.row());
    bool assign = false;
    bool remove = false;
    for (const int row : rows) {
        const IResource *resource = m_proxy->resourceAtProxyRow(row);
        if (!resource)
            continue;
        const int state = m_model->assignmentState(resource);
        assign = assign || state == 0 || state == 1;
        remove = remove || state == 1 || state == 2;
        if (assign && remove)
            break;
    }
    enableButtons(assign, remove);
}

// --- batches ---------------------------------------------------------------------------------------

void CAssignResourceDialogEx::runBatch(const std::function<bool()> &batch) {
    bool changed = false;
    std::exception_ptr failure;
    {
        CBusyGuard guard(m_resources, m_engine);
        try {
            changed = batch();
        } catch (...) {
            failure = std::current_exception();
            // What was done before the failure is still announced below.
            changed = true;
        }
        guard.leave();
    }
    runReportingExceptions([&] {
        IDocument *doc = document();
        if (changed && doc && doc->GetScheduleEngine()) {
            doc->GetScheduleEngine()->markProjectModified(true);
            m_resources->reset();
            enableButtons(false, false);
        }
    });
    if (failure)
        reportException(failure);
}

void CAssignResourceDialogEx::onAssignClicked() {
    runReportingExceptions([this] {
        const QList<DBOID> resources = selectedResources();
        if (!project() || resources.isEmpty())
            return;
        runBatch([&] {
            // Plan first: per task the selected resources not on it yet.
            QList<std::pair<DBOID, QList<DBOID>>> plan;
            for (const DBOID &taskId : m_model->taskIds()) {
                const ITask *task = assignTaskOrNull(project(), taskId);
                if (!task)
                    continue;
                QList<DBOID> missing;
                for (const DBOID &resource : resources)
                    if (!task->IsResourceAssigned(resource))
                        missing.append(resource);
                if (!missing.isEmpty())
                    plan.append({taskId, missing});
            }
            bool changed = false;
            IScheduleEngine *engine = document() ? document()->GetScheduleEngine() : nullptr;
            for (const auto &[taskId, missing] : plan) {
                for (const DBOID &resourceId : missing) {
                    ITask *task = assignTaskOrNull(project(), taskId);
                    const IResource *resource = assignResourceOrNull(project(), resourceId);
                    if (!task || !resource)
                        continue;
                    // Work at 100 %, material one unit: both are stored as 100.
                    if (engine && task->GetPercentWorkComplete() == 100) {
                        // A finished task's work is all recorded: the resource joins without work,
                        // so the work done, the percentages and the dates stay as they were.
                        engine->assignResourceWithUnits(taskId, resourceId, QString(), 100.0, false);
                    } else {
                        task->AssignResource(resourceId, QString(), 100.0);
                    }
                    changed = true;
                }
            }
            return changed;
        });
    });
}

void CAssignResourceDialogEx::onRemoveClicked() {
    runReportingExceptions([this] {
        const QList<DBOID> resources = selectedResources();
        if (!project() || resources.isEmpty())
            return;
        runBatch([&] {
            QList<std::pair<DBOID, QList<DBOID>>> plan;
            for (const DBOID &taskId : m_model->taskIds()) {
                const ITask *task = assignTaskOrNull(project(), taskId);
                if (!task)
                    continue;
                QList<DBOID> assigned;
                for (const DBOID &resource : resources)
                    if (task->IsResourceAssigned(resource))
                        assigned.append(resource);
                if (!assigned.isEmpty())
                    plan.append({taskId, assigned});
            }
            bool changed = false;
            for (const auto &[taskId, assigned] : plan) {
                for (const DBOID &resourceId : assigned) {
                    ITask *task = assignTaskOrNull(project(), taskId);
                    if (!task)
                        continue;
                    task->UnassignResource(resourceId);
                    changed = true;
                }
            }
            return changed;
        });
    });
}

void CAssignResourceDialogEx::onReplaceClicked() {
    runReportingExceptions([this] {
        const QList<DBOID> resources = selectedResources();
        if (!project() || resources.isEmpty())
            return;
        if (resources.size() > 1) {
            showWarningMessage(assignDialogTr("Kavetra can replace only one resource at a time.\nClick one resource name in "
                                        "the resource box, and then try again."));
            return;
        }
        const DBOID replacedId = resources.first();
        IResource *replaced = assignResourceOrNull(project(), replacedId);
        if (!replaced)
            return;
        const bool material = replaced->GetType() == EResourceType::Material;
        QList<double> units;
        QList<DBOID> chosen;
        {
            CReplaceResourceDialog replace(replaced, this, document(), m_model);
            const ReplaceRunner &runner = assignReplaceRunner();
            const int result = runner ? runner(replace) : replace.exec();
            if (result != QDialog::Accepted)
                return;
            replace.chosenResources(&units, chosen);
        }
        if (chosen.isEmpty() || chosen.size() != units.size() || !project())
            return;
        QList<double> workUnits;
        for (double value : units)
            workUnits << (material ? value * 100.0 : value);
        IScheduleEngine *engine = document() ? document()->GetScheduleEngine() : nullptr;
        QUndoStack *undoStack = document() ? document()->GetUndoStack() : nullptr;
        if (!engine)
            return;
        runBatch([&] {
            const QList<DBOID> tasks = m_model->taskIds();
            QMessageBox::StandardButton remembered = QMessageBox::NoButton;
            bool changed = false;
            for (const DBOID &taskId : tasks) {
                ITask *task = assignTaskOrNull(project(), taskId);
                if (!task || !task->IsResourceAssigned(replacedId))
                    continue;
                if (task->GetPercentWorkComplete() == 100) {
                    if (remembered == QMessageBox::NoToAll)
                        continue;
                    if (remembered != QMessageBox::YesToAll) {
                        const QMessageBox::StandardButtons buttons =
                            tasks.size() == 1 ? QMessageBox::Yes | QMessageBox::No
                                              : QMessageBox::Yes | QMessageBox::YesToAll | QMessageBox::No |
                                                    QMessageBox::NoToAll;
                        remembered = QMessageBox::StandardButton(showQuestionMessage(
                            assignDialogTr("The task is 100% complete.\nDo you want to move the actual work to the new "
                                     "resource?"),
                            buttons, QMessageBox::Yes));
                        if (remembered == QMessageBox::No || remembered == QMessageBox::NoToAll)
                            continue;
                        // The task may have been replaced while the question was open.
                        task = assignTaskOrNull(project(), taskId);
                        if (!task || !task->IsResourceAssigned(replacedId))
                            continue;
                    }
                    // The work goes to the new resource as it was recorded.
                    if (assignmentHasWorkDone(*task, replacedId) &&
                        moveWorkDone(*engine, undoStack, *task, replacedId, chosen, workUnits)) {
                        changed = true;
                        continue;
                    }
                } else if (assignmentHasWorkDone(*task, replacedId) &&
                           replaceKeepingWorkDone(*engine, undoStack, *task, replacedId, chosen, workUnits)) {
                    // Work done stays with the resource that did it; the new ones take the rest.
                    changed = true;
                    continue;
                }
                task->UnassignResource(replacedId);
                changed = true;
                for (int i = 0; i < chosen.size(); ++i) {
                    task = assignTaskOrNull(project(), taskId);
                    if (!task)
                        break;
                    // A chosen resource the task has already keeps its assignment: a task takes a
                    // resource only once.
                    if (!task->IsResourceAssigned(chosen[i]))
                        task->AssignResource(chosen[i], QString(), workUnits[i]);
                }
            }
            return changed;
        });
    });
}

void CAssignResourceDialogEx::onDoubleClicked(const QModelIndex &index) {
    runReportingExceptions([&] {
        IDocument *doc = document();
        if (!index.isValid() || !doc)
            return;
        const IResource *resource = m_proxy->resourceAtProxyRow(index.row());
        IResourceDialogLauncher *launcher = resourceDialogLauncher();
        if (!resource || !launcher)
            return;
        if (launcher->runResourceInformation(doc, resource->GetNumber(), nullptr, false))
            m_resources->reset();
    });
}

void CAssignResourceDialogEx::onHelpClicked() {
    showWarningMessage(QStringLiteral("Not yet implemented. Topic was not found!"));
}
