#pragma once
// The defaults of the descriptive network diagram: six box styles whose template names and
// captions are "Critical Milestone", "Noncritical Milestone", "Critical Summary", "Noncritical
// Summary", "Critical" and "Noncritical" (translated in the context
// "CDescriptiveNetworkTaskView"), and seven box templates of four rows of two cells whose first
// row says in words what kind of task the box shows.

#include "views/network/NetworkDiagramRenderInfo.h"
#include "views/network/NetworkTaskItemModelTemplate.h"

#include <QList>

#include <memory>
#include <vector>

class IDocument;
class ITask;

class CDescriptiveNetworkBoxStyles {
public:
    CDescriptiveNetworkBoxStyles();

    // Critical or not, then summary before milestone before the plain style; null for a null task.
    CNetworkDiagramRenderInfo *styleForTask(const ITask *task) const;
    // Critical before non-critical within each kind: milestone, summary, then the plain style.
    QList<CNetworkDiagramRenderInfo *> legendStyles() const;

    CNetworkDiagramRenderInfo criticalMilestoneStyle{true};
    CNetworkDiagramRenderInfo noncriticalMilestoneStyle{false};
    CNetworkDiagramRenderInfo criticalSummaryStyle{true};
    CNetworkDiagramRenderInfo noncriticalSummaryStyle{false};
    CNetworkDiagramRenderInfo criticalStandardStyle{true};
    CNetworkDiagramRenderInfo noncriticalStandardStyle{false};
};

// "Standard", "Critical", "Critical Milestone", "Critical Summary", "Noncritical", "Noncritical
// Milestone" and "Noncritical Summary", in that order, for the document.
std::vector<std::unique_ptr<CNetworkTaskItemModelTemplate>> createDescriptiveNetworkBoxTemplates(IDocument *document);
