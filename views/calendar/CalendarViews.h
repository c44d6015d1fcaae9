#pragma once
// Registers the calendar view with a view class factory under its view identifier.

class CViewClassFactory;

void registerCalendarViews(CViewClassFactory &factory);
