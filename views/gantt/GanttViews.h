#pragma once
// Registers the Gantt-like charts (Gantt, milestone roll-up and milestone date roll-up charts)
// with a view class factory under their view identifiers.

class CViewClassFactory;

void registerGanttViews(CViewClassFactory &factory);
