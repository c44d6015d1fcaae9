#pragma once
// The six default box styles of the network diagram and which one a task gets: critical or not,
// then summary before milestone before standard. Each names its box template ("Milestone",
// "Summary" or "Standard") and its outline shape (4 hexagon, 5 parallelogram, 2 rectangle); its
// caption is "Noncritical" or "Critical", a blank and the template name, translated in the
// context "CNetworkTaskView".

#include "views/network/NetworkDiagramRenderInfo.h"

#include <QList>

#include <memory>

class ITask;

class CNetworkBoxStyles {
public:
    CNetworkBoxStyles();

    // The style for the task; null for a null task.
    CNetworkDiagramRenderInfo *styleForTask(const ITask *task) const;
    // The six styles: non-critical milestone, summary, standard, then the critical ones.
    QList<CNetworkDiagramRenderInfo *> legendStyles() const;

    CNetworkDiagramRenderInfo noncriticalMilestoneStyle{false};
    CNetworkDiagramRenderInfo noncriticalSummaryStyle{false};
    CNetworkDiagramRenderInfo noncriticalStandardStyle{false};
    CNetworkDiagramRenderInfo criticalMilestoneStyle{true};
    CNetworkDiagramRenderInfo criticalSummaryStyle{true};
    CNetworkDiagramRenderInfo criticalStandardStyle{true};
};
