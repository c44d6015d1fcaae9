#pragma once
// Registers the network folder's views with a view class factory under their view identifiers:
// the relationship diagram.

class CViewClassFactory;

void registerNetworkViews(CViewClassFactory &factory);
