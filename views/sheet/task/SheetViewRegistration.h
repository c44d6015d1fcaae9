#pragma once
// The sheet views of this folder for the view class factory.

class CViewClassFactory;

// Registers the creator of the "Task Sheet" view.
void registerSheetViews(CViewClassFactory &factory);
