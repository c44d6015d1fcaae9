#pragma once
// The views of the resource sheet folder for the view class factory: the resource sheet under its
// view identifier, bound to the factory's main window and document when created.

class CViewClassFactory;

void registerResourceSheetViews(CViewClassFactory &factory);
