#pragma once
// Registers the network folder's views with a view class factory under their view identifiers:
// the network diagram, the descriptive network diagram and the relationship diagram.

class CViewClassFactory;

void registerNetworkViews(CViewClassFactory &factory);
