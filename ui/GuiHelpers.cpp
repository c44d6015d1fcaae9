#include "ui/GuiHelpers.h"

#include "ui/ViewIds.h"

#include <QAction>
#include <QHash>
#include <QPalette>
#include <QWidget>

#include <map>

QColor invertedColor(const QColor &color) {
    if (!color.isValid())
        return color;
    return QColor(255 - color.red(), 255 - color.green(), 255 - color.blue(), color.alpha());
}

void setInactiveHighlightFromActive(QWidget *widget) {
    if (!widget)
        return;
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight,
                     palette.color(QPalette::Active, QPalette::Highlight));
    widget->setPalette(palette);
}

QUuid viewGroupIdOf(const QUuid &viewId) {
    static const QHash<QUuid, QUuid> groups{
        {ViewId::GanttSheetView, ViewId::GanttSheetViewGroup},
        {ViewId::GanttChartView, ViewId::GanttSheetViewGroup},
        {ViewId::ResourseGraphViewEx, ViewId::ResourseGraphGroup},
        {ViewId::ResourceGraphTableView, ViewId::ResourseGraphGroup},
        {ViewId::TaskUsageView, ViewId::TaskUsageViewGroup},
        {ViewId::TaskUsageTimesView, ViewId::TaskUsageViewGroup},
        {ViewId::ResourceUsageView, ViewId::ResourceUsageViewGroup},
        {ViewId::ResourceUsageTimesView, ViewId::ResourceUsageViewGroup},
        {ViewId::RollUpSheetView, ViewId::MilestoneRollupGroup},
        {ViewId::RollUpChartView, ViewId::MilestoneRollupGroup},
        {ViewId::DateRollUpSheetView, ViewId::MilestoneDateRollupGroup},
        {ViewId::DateRollUpChartView, ViewId::MilestoneDateRollupGroup},
    };
    return groups.value(viewId, viewId);
}

void sortActionsByText(QWidget *widget) {
    if (!widget)
        return;
    const QList<QAction *> actions = widget->actions();
    std::multimap<QString, QAction *> sorted;
    for (QAction *action : actions) {
        if (action)
            sorted.emplace(action->text(), action);  // after equal keys: equal texts keep order
    }
    if (sorted.empty())
        return;
    for (QAction *action : actions)
        widget->removeAction(action);
    for (const auto &entry : sorted)
        widget->addAction(entry.second);
}
