/*
 * Sets up the default box styles of the plain network diagram and chooses among them by the task's
 * critical, summary and milestone flags. The styles are named once, at construction, and are then
 * handed out by pointer from this object, which keeps ownership.
 */
#include "views/network/NetworkBoxStyles.h"

#include "model/ITask.h"

#include <QCoreApplication>

namespace {
void name(CNetworkDiagramRenderInfo &style, const char *templateName, int shape) {
    const QString translated = QCoreApplication::translate("CNetworkTaskView", templateName);
    style.setTemplateName(translated);
    // The critical flag comes from the style's own initializer, so a critical style with the
    // template "Summary" gets the caption "Critical Summary", while its template name stays
    // "Summary" for both variants.
    style.setCaption(QCoreApplication::translate("CNetworkTaskView", style.critical() ? "Critical" : "Noncritical") +
                     QLatin1Char(' ') + translated);
    style.setBorderShape(shape);
}
}  // namespace

CNetworkBoxStyles::CNetworkBoxStyles() {
    name(noncriticalMilestoneStyle, QT_TRANSLATE_NOOP("CNetworkTaskView", "Milestone"), 4);
    name(noncriticalSummaryStyle, QT_TRANSLATE_NOOP("CNetworkTaskView", "Summary"), 5);
    name(noncriticalStandardStyle, QT_TRANSLATE_NOOP("CNetworkTaskView", "Standard"), 2);
    // The texts are already marked for translation above, so plain literals are enough here; they
    // must stay identical to the marked ones to find their translation.
    name(criticalMilestoneStyle, "Milestone", 4);
    name(criticalSummaryStyle, "Summary", 5);
    name(criticalStandardStyle, "Standard", 2);
}

CNetworkDiagramRenderInfo *CNetworkBoxStyles::styleForTask(const ITask *task) const {
    if (!task)
        return nullptr;
    auto *self = const_cast<CNetworkBoxStyles *>(this);
    if (task->IsCritical()) {
        if (task->IsSummary())
            return &self->criticalSummaryStyle;
        return task->IsMilestone() ? &self->criticalMilestoneStyle : &self->criticalStandardStyle;
    }
    if (task->IsSummary())
        return &self->noncriticalSummaryStyle;
    return task->IsMilestone() ? &self->noncriticalMilestoneStyle : &self->noncriticalStandardStyle;
}

QList<CNetworkDiagramRenderInfo *> CNetworkBoxStyles::legendStyles() const {
    auto *self = const_cast<CNetworkBoxStyles *>(this);
    return {&self->noncriticalMilestoneStyle, &self->noncriticalSummaryStyle, &self->noncriticalStandardStyle,
            &self->criticalMilestoneStyle,    &self->criticalSummaryStyle,    &self->criticalStandardStyle};
}
