#pragma once
// Registers the time-phased views (usage sheets, grids and their groups) with a view class factory.

class CViewClassFactory;

void registerTimephasedViews(CViewClassFactory &factory);
