// CBaseGanttChartView: the context menu, the Format Bar and Gantt Chart Options flows, the task
// information and notes commands.
#include "views/gantt/BaseGanttChartView.h"

#include "engine/IDocument.h"
#include "engine/IScheduleEngine.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "ui/CommandIds.h"
#include "ui/MainFrame.h"
#include "views/framework/TaskDialogLauncher.h"
#include "views/gantt/BaseGanttScene.h"
#include "views/gantt/GanttItemTypes.h"
#include "views/gantt/GanttStyleCommands.h"
#include "views/gantt/GanttTaskItemEx.h"
#include "views/gantt/IBaseGanttSceneUnit.h"
#include "views/gantt/RolledUpItems.h"
#include "views/gantt/dialogs/GanttBarFormatDlg.h"
#include "views/gantt/dialogs/GanttChartFormatDlg.h"

#include <QCursor>
#include <QGraphicsSceneContextMenuEvent>
#include <QMenu>
#include <QUndoStack>

namespace {
// The function-local static makes one runner shared by all views; while nothing has been set it is
// empty, and runDialog then runs the dialog itself.
CBaseGanttChartView::DialogRunner &dialogRunner() {
    static CBaseGanttChartView::DialogRunner runner;
    return runner;
}

CBaseGanttChartView::MenuRunner &menuRunner() {
    static CBaseGanttChartView::MenuRunner runner;
    return runner;
}

// Gate for the commands that act on a task: the item must pass this test before it is cast to
// CBaseGanttTaskItemBase. Labels and links fail it, so they get the chart menu instead of the bar
// menu.
bool isBarType(int type) {
    return type == GanttItemType::TaskBar || type == GanttItemType::RolledUpMilestone ||
           type == GanttItemType::ChunkFinish || type == GanttItemType::Chunk;
}

// The registered item at the address; null for an address the scene does not hold.
CBaseGanttAbstractItem *registeredItem(CBaseGanttScene *scene, quintptr address) {
    if (!scene || !address)
        return nullptr;
    // The address is compared and not followed, because the item may have been deleted between the
    // opening of the menu and the command.
    for (CBaseGanttAbstractItem *item : scene->getItems())
        if (quintptr(item) == address)
            return item;
    return nullptr;
}
}  // namespace

void CBaseGanttChartView::setDialogRunner(DialogRunner runner) { dialogRunner() = std::move(runner); }

void CBaseGanttChartView::setMenuRunner(MenuRunner runner) { menuRunner() = std::move(runner); }

int CBaseGanttChartView::runDialog(QDialog &dialog) {
    return dialogRunner() ? dialogRunner()(dialog) : dialog.exec();
}

// --- context menu -----------------------------------------------------------------------------

void CBaseGanttChartView::OnContextMenuRequired(QGraphicsSceneContextMenuEvent *event) {
    if (event)
        showContextMenu(event->modifiers(), int(event->reason()), event->scenePos());
}

void CBaseGanttChartView::showContextMenu(Qt::KeyboardModifiers, int, const QPointF &scenePos) {
    CBaseGanttScene *scene = ganttScene();
    if (!scene || !m_mainFrame)
        return;
    CBaseGanttAbstractItem *item = scene->itemAt(scenePos);
    const bool onBar = item && isBarType(item->type());
    QMenu menu;
    // A command for which the main frame returns no action is left out of the menu.
    auto addCommand = [&](const char *id) {
        if (QAction *action = m_mainFrame->createAction(QString::fromLatin1(id)))
            menu.addAction(action);
    };
    addCommand(CommandId::Edit_Split_Task);
    menu.addSeparator();
    if (onBar) {
        auto *base = dynamic_cast<CBaseGanttTaskItemBase *>(item);
        const bool hasUnit = base && base->unit();
        QAction *format = menu.addAction(tr("Format &Bar"));
        format->setObjectName(QStringLiteral("FormatBar"));
        // The action carries the item's address because the slot has no parameter for it. Without
        // a unit no data is set, and OnFormatTaskBar returns on invalid data, in step with the
        // disabled state.
        if (hasUnit)
            format->setData(QVariant::fromValue(quintptr(item)));
        format->setEnabled(hasUnit);
        connect(format, SIGNAL(triggered(bool)), this, SLOT(OnFormatTaskBar()));
        addCommand(CommandId::Task_Information);
        addCommand(CommandId::show_Task_Notes);
    } else {
        QAction *settings = menu.addAction(tr("Chart S&ettings"));
        settings->setObjectName(QStringLiteral("ChartSettings"));
        connect(settings, SIGNAL(triggered(bool)), this, SLOT(OnFormatChart()));
    }
    menu.addSeparator();
    addCommand(CommandId::Zoom_In);
    addCommand(CommandId::Zoom_Out);
    // Must be set before OnUpdateUIState and before the menu runs, since focusedTaskId reads it
    // when a task command is chosen. A click on empty chart stores 0, which registeredItem turns
    // into null and focusedTaskId into INVALID_DBOID.
    setProperty("Focused_Item", QVariant::fromValue(quintptr(item)));
    emit OnUpdateUIState();
    if (menuRunner())
        menuRunner()(menu);
    else
        menu.exec(QCursor::pos());
}

// --- Format Bar -------------------------------------------------------------------------------

void CBaseGanttChartView::OnFormatTaskBar() {
    // sender() is set only during a signal's delivery, so a direct call of this slot does nothing.
    auto *action = qobject_cast<QAction *>(sender());
    if (!action || !action->data().isValid())
        return;
    formatTaskBar(action->data().value<quintptr>(), 0);
}

void CBaseGanttChartView::formatTaskBar(quintptr itemAddress, int) {
    CBaseGanttScene *scene = ganttScene();
    // The styles edited below belong to this view, so a scene that takes its render info from
    // another container is left alone.
    if (!scene || scene->renderInfoContainer() != this)
        return;
    CBaseGanttAbstractItem *item = registeredItem(scene, itemAddress);
    auto *base = item && isBarType(item->type()) ? dynamic_cast<CBaseGanttTaskItemBase *>(item) : nullptr;
    if (!base || !base->unit())
        return;
    IBaseGanttSceneUnit *unit = base->unit().get();
    const DBOID taskId = unit->GetID();
    const int type = item->type();
    // The item whose styles change with the dialog: a bar or a rolled-up milestone itself, for a
    // chunk the bar it is part of. For ChunkFinish it stays null, and giveStyles then does nothing
    // because both casts of null give null.
    CBaseGanttAbstractItem *styleItem = nullptr;
    if (type == GanttItemType::TaskBar || type == GanttItemType::RolledUpMilestone)
        styleItem = item;
    else if (type == GanttItemType::Chunk)
        styleItem = item->parentComponent();

    // Asked before getOrCreateRenderInfo, which may create a set for the task; the cancel branch
    // needs to know whether the task had one of its own before.
    bool wasDefault = false;
    getRenderInfo(taskId, &wasDefault);
    CGanttBarRenderInfo_X16 *set = getOrCreateRenderInfo(taskId);
    CGanttBarRenderInfo_X1 *part = type == GanttItemType::RolledUpMilestone ? set->milestone() : set->selectStyle(unit);
    // Copied before the dialog opens, as the state to return to on cancel and the "before" side of
    // the undo command.
    std::unique_ptr<CGanttBarRenderInfo_X16> backup(set->clone());
    auto giveStyles = [](CBaseGanttAbstractItem *target, CGanttBarRenderInfo_X16 *styles) {
        if (auto *bar = dynamic_cast<CBaseGanttTaskItemEx *>(target))
            bar->setBarStyles(styles);
        else if (auto *marker = dynamic_cast<CRolledUpMilestone *>(target))
            marker->setMilestoneStyle(styles ? styles->milestone() : nullptr);
    };
    giveStyles(styleItem, set);

    CGanttBarFormatDlg dialog(part, scene, styleItem, this);
    if (runDialog(dialog) == QDialog::Accepted) {
        // part lies inside set, so copying into it changes set too, and the clone taken for the
        // command below is the accepted state.
        if (dialog.renderInfo())
            part->copyFrom(dialog.renderInfo());
        if (QUndoStack *stack = document() ? document()->GetUndoStack() : nullptr) {
            // The command gets clones: backup is freed when this method returns, and set goes on
            // being edited by later calls.
            auto *command = new CGanttChartItemCmd(backup->clone(), set->clone(), scene, taskId);
            command->setText(dialog.windowTitle());
            stack->push(command);
        }
    } else if (wasDefault) {
        // The set made for the dialog goes, and the item is pointed at whatever getRenderInfo now
        // returns, so that it does not keep the removed set.
        removeRenderInfo(taskId);
        giveStyles(styleItem, getRenderInfo(taskId, nullptr));
    } else {
        // Restored in place, so the items that point at set need no new pointer.
        set->copyFrom(backup.get());
    }
    item->updateGeometry();
    viewport()->repaint();
}

// --- Gantt Chart Options ----------------------------------------------------------------------

void CBaseGanttChartView::OnFormatChart() { formatChart(0); }
void CBaseGanttChartView::OnFormatWorkingTime() { formatChart(1); }
void CBaseGanttChartView::OnFormatNonWorkingTime() { formatChart(2); }
void CBaseGanttChartView::OnFormatTimeScale() { formatChart(3); }
void CBaseGanttChartView::OnFormatGridAndLinks() { formatChart(4); }

// The page is the dialog's starting page: 0 for the general command, 1 to 4 for the four slots
// above. Without an undo stack the dialog does not open.
void CBaseGanttChartView::formatChart(int page) {
    CBaseGanttScene *scene = ganttScene();
    QUndoStack *stack = document() ? document()->GetUndoStack() : nullptr;
    if (!chartStyle() || !stack || !scene)
        return;
    CGanttChartFormatDlg dialog(chartStyle(), this, page, scene);
    if (runDialog(dialog) == QDialog::Accepted) {
        // By now chartStyle() holds the accepted values, so the old ones come from the dialog's
        // backup. On cancel nothing is pushed and the link items are refreshed.
        auto *before = static_cast<CGanttChartRenderInfo *>(dialog.backup()->clone());
        auto *after = static_cast<CGanttChartRenderInfo *>(chartStyle()->clone());
        auto *command = new CGanttChartCmd(chartStyle(), before, after, scene);
        command->setText(dialog.windowTitle());
        stack->push(command);
    } else {
        refreshGanttLinkItems(scene);
    }
    setFocus();
}

void CBaseGanttChartView::refreshLinkItems() { refreshGanttLinkItems(ganttScene()); }

// --- task information and notes ---------------------------------------------------------------

DBOID CBaseGanttChartView::focusedTaskId() {
    // The property may outlive the item it names, so the address goes through registeredItem
    // first. An unset property, a vanished item, an item that is no bar and a bar without a unit
    // give INVALID_DBOID.
    const QVariant value = property("Focused_Item");
    if (!value.isValid())
        return INVALID_DBOID;
    CBaseGanttAbstractItem *item = registeredItem(ganttScene(), value.value<quintptr>());
    auto *base = item && isBarType(item->type()) ? dynamic_cast<CBaseGanttTaskItemBase *>(item) : nullptr;
    return base && base->unit() ? base->unit()->GetID() : INVALID_DBOID;
}

// Shared by the information and notes commands. Nothing opens unless the focused id still leads to
// a task and a launcher is registered.
void CBaseGanttChartView::openTaskDialog(bool notesPage) {
    const DBOID id = focusedTaskId();
    IProject *project = document() ? document()->GetProject() : nullptr;
    ITask *task = isValid(id) && project ? project->GetTask(id) : nullptr;
    ITaskDialogLauncher *launcher = taskDialogLauncher();
    if (!task || !launcher)
        return;
    const bool accepted = launcher->runTaskInformation(document(), task->GetNumber(), this, notesPage);
    // Accepting the notes page does not mark the project modified here. document() is not null at
    // this point, because the task was found through it.
    if (accepted && !notesPage)
        if (IScheduleEngine *engine = document()->GetScheduleEngine())
            engine->markProjectModified(true);
}

void CBaseGanttChartView::onTaskInformation() { openTaskDialog(false); }

bool CBaseGanttChartView::isTaskDialogAvailable() {
    const ITaskDialogLauncher *launcher = taskDialogLauncher();
    return launcher && launcher->hasTaskInformation();
}

void CBaseGanttChartView::onTaskNotes() { openTaskDialog(true); }
