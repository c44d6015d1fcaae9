#pragma once
// The six box templates of the network diagram, "Standard", "Cost", "Milestone", "Summary",
// "Tracking" and "Work" (names translated in the context "CNetworkTaskView"), each five rows of
// two cells with the task name in bold in the first cell; date cells show "dd.MM.yyyy".

#include "views/network/NetworkTaskItemModelTemplate.h"

#include <memory>
#include <vector>

class IDocument;

// The templates in that order, for the document.
std::vector<std::unique_ptr<CNetworkTaskItemModelTemplate>> createNetworkBoxTemplates(IDocument *document);
// Whether the field is a date field (its cells get the date format).
bool isNetworkDateField(int field);
