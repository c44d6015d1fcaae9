#pragma once
// IMainFrame: the main window as the program's own views see it: the command actions they put
// into their context menus, and the process-wide switch that suspends view refreshes and edits
// while a plug-in works on the document. The main window answers it in qt_metacast.

#include "storage/IBase.h"

#include <QString>

class QAction;
class QWidget;

class IMainFrame : public virtual IBase {
public:
    // The main window's action of the command; null when it has none. The separator identifier
    // gives a new separator action on every call.
    virtual QAction *createAction(const QString &commandId) = 0;
    // Stores the updates-locked flag; unlocking repaints the active document window.
    virtual void setUpdatesLocked(bool locked) = 0;
};

Q_DECLARE_INTERFACE(IMainFrame, "KVT.IMainFrame/1.0")

// The process-wide updates-locked flag, false at start. While it is on, cells are read-only,
// drops and outline drags are refused and views skip extra refresh work.
bool isUpdatesLocked();
// Stores the flag; the main window's IMainFrame::setUpdatesLocked calls it.
void setUpdatesLockedFlag(bool locked);

// The top-level widget that answers IMainFrame (the main window); null while there is none.
QWidget *mainFrameWidget();
