#pragma once
// Registers the Gantt-like charts (Gantt, milestone roll-up and milestone date roll-up charts) and
// their view groups with a view class factory under their view identifiers. A group is built only
// when its sheet is registered too.

class CViewClassFactory;

void registerGanttViews(CViewClassFactory &factory);
