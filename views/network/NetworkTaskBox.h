#pragma once
// The boxes of the two network diagrams: CNetworkGraphTaskItem, 304 x 126 on a 364 x 186 grid
// with a margin of 30, and CDescriptiveNetworkGraphTaskItem, 394 x 111 on a 494 x 211 grid with
// a margin of 50; both with rows of cells 18 pixels high.

#include "views/network/NetworkGraphTaskItem.h"

class CNetworkGraphTaskItem : public CBaseNetworkGraphTaskItem {
public:
    CNetworkGraphTaskItem(ITask *task, CNetworkDiagramRenderInfo *style, const bool *showOutlineSymbols)
        : CBaseNetworkGraphTaskItem(task, style, showOutlineSymbols, 364, 186, 30) {}
    int tableRowHeight() const override { return 18; }
};

class CDescriptiveNetworkGraphTaskItem : public CBaseNetworkGraphTaskItem {
public:
    CDescriptiveNetworkGraphTaskItem(ITask *task, CNetworkDiagramRenderInfo *style, const bool *showOutlineSymbols)
        : CBaseNetworkGraphTaskItem(task, style, showOutlineSymbols, 494, 211, 50) {}
    int tableRowHeight() const override { return 18; }
};
