#pragma once
// Registers the forms of the lower pane with the view class factory: Task Details, Task Form,
// Task Name, Resource Form and Resource Name. Called once at start-up.

class CViewClassFactory;

void registerObjectForms(CViewClassFactory &factory);
