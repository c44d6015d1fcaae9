#include "views/framework/ViewsDispatcher.h"

#include "ui/ViewIds.h"

#include <QCoreApplication>

#include <array>

namespace {
struct KnownKind {
    QUuid id;          // the kind's top-level view class
    const char *name;  // before translation, in the empty context
    const char *icon;  // resource path
    int flags;         // EViewFlags
};

// The kinds the tool box offers, in registration order.
const std::array<KnownKind, 18> &knownKinds() {
    static const std::array<KnownKind, 18> kinds{{
        {ViewId::CalendarView, QT_TRANSLATE_NOOP("", "Calendar"), ":/GUI/Icons/Calendar.PNG", MainViewsSection | ViewShowsTasks},
        {ViewId::GanttSheetViewGroup, QT_TRANSLATE_NOOP("", "Gantt Chart"), ":/GUI/Icons/GanttChart.png", MainViewsSection | ViewShowsTasks},
        {ViewId::NetworkTaskView, QT_TRANSLATE_NOOP("", "Network Diagram"), ":/GUI/Icons/NetworkTaskDiagram.PNG", MainViewsSection | ViewShowsTasks},
        {ViewId::ResourseGraphGroup, QT_TRANSLATE_NOOP("", "Resource Graph"), ":/GUI/Icons/ResourceGraph.PNG", MainViewsSection | ViewShowsResources},
        {ViewId::ResourceSheetView, QT_TRANSLATE_NOOP("", "Resource Sheet"), ":/GUI/Icons/ResourceSheet.png", MainViewsSection | ViewShowsResources},
        {ViewId::TaskUsageViewGroup, QT_TRANSLATE_NOOP("", "Task Usage"), ":/GUI/Icons/Task Usage view.png", MainViewsSection | ViewShowsUsage},
        {ViewId::ResourceUsageViewGroup, QT_TRANSLATE_NOOP("", "Resource Usage"), ":/GUI/Icons/ResourceUsage.PNG", MainViewsSection | ViewShowsUsage},
        {ViewId::RelationShipView, QT_TRANSLATE_NOOP("", "Relationship Diagram"), ":/GUI/Icons/Relationship Diagram.png", MoreViewsSection | ViewShowsTasks},
        {ViewId::DescriptiveNetworkTaskView, QT_TRANSLATE_NOOP("", "Descriptive Network Diagram"), ":/GUI/Icons/Descriptive Network Diagram.png", MoreViewsSection | ViewShowsTasks},
        {ViewId::TaskSheetView, QT_TRANSLATE_NOOP("", "Task Sheet"), ":/GUI/Icons/Task Sheet.png", MoreViewsSection | ViewShowsTasks},
        {ViewId::MilestoneRollupGroup, QT_TRANSLATE_NOOP("", "Milestone Rollup"), ":/GUI/Icons/Milestone Rollup.png", MoreViewsSection | ViewShowsTasks},
        {ViewId::MilestoneDateRollupGroup, QT_TRANSLATE_NOOP("", "Milestone Date Rollup"), ":/GUI/Icons/Milestone Data Rollup.png", MoreViewsSection | ViewShowsTasks},
        {ViewId::TaskDetailsForm, QT_TRANSLATE_NOOP("", "Task Details"), ":/GUI/Icons/Task Detail Form.png", FormsSection | ViewShowsTasks},
        {ViewId::TaskForm, QT_TRANSLATE_NOOP("", "Task Form"), ":/GUI/Icons/TaskForm.png", FormsSection | ViewShowsTasks},
        {ViewId::TaskNameForm, QT_TRANSLATE_NOOP("", "Task Name"), ":/GUI/Icons/TaskName Form.png", FormsSection | ViewShowsTasks},
        {ViewId::ResourceForm, QT_TRANSLATE_NOOP("", "Resource Form"), ":/GUI/Icons/ResourceForm.png", FormsSection | ViewShowsResources},
        {ViewId::ResourceNameForm, QT_TRANSLATE_NOOP("", "Resource Name"), ":/GUI/Icons/ResourceNameForm.png", FormsSection | ViewShowsResources},
        {ViewId::TaskUsageFormView, QT_TRANSLATE_NOOP("", "Task Usage Form"), ":/GUI/Icons/Task Usage Form.png", FormsSection | ViewShowsTasks},
    }};
    return kinds;
}

const KnownKind *knownKind(const QUuid &id) {
    for (const KnownKind &kind : knownKinds()) {
        if (kind.id == id)
            return &kind;
    }
    return nullptr;
}
}  // namespace

CViewsDispatcher::CViewsDispatcher() {
    for (const KnownKind &kind : knownKinds())
        registerView(kind.id);
}

bool CViewsDispatcher::registerView(const QUuid &id) {
    if (id.isNull() || m_kinds.contains(id))
        return false;
    const KnownKind *known = knownKind(id);
    if (!known || known->flags == 0)
        return false;
    const QString name = QCoreApplication::translate("", known->name);
    if (name.isEmpty())
        return false;
    m_kinds.insert(id, Kind{name, QIcon(QString::fromLatin1(known->icon)), known->flags});
    m_order.append(id);
    return true;
}

QString CViewsDispatcher::getViewName(const QUuid &id) const { return m_kinds.value(id).name; }

QIcon CViewsDispatcher::getViewIcon(const QUuid &id) const { return m_kinds.value(id).icon; }

int CViewsDispatcher::getViewFlags(const QUuid &id) const { return m_kinds.value(id).flags; }

bool CViewsDispatcher::isResourceView(const QUuid &id) const {
    if (id.isNull())
        return false;
    return id == ViewId::ResourceUsageViewGroup || (getViewFlags(id) & ViewShowsResources) != 0;
}

bool CViewsDispatcher::isResourcePoolView(const QUuid &id) const {
    return m_kinds.contains(id) && (id == ViewId::ResourseGraphGroup || id == ViewId::ResourceSheetView);
}

bool CViewsDispatcher::findViewByName(const QString &name, QUuid &id) const {
    if (name.isEmpty())
        return false;
    for (const QUuid &candidate : m_order) {
        if (m_kinds.value(candidate).name == name) {
            id = candidate;
            return true;
        }
    }
    return false;
}
