#pragma once
// Registers the resource graph (its group and two parts) and the task usage form with a view class
// factory under their view identifiers.

class CViewClassFactory;

void registerResourceGraphViews(CViewClassFactory &factory);
