#pragma once
// Displays that follow object selections. The views implement these; the project keeps a registry
// of them (plain pointers, never owned) so that views showing the same kind of objects keep their
// selections in step.

#include "model/DBOID.h"
#include "storage/IBase.h"

#include <set>

class IObjectsView;

// Selected objects by number (task numbers or resource numbers), ascending.
using ObjectsSelection = std::set<DBOID>;

class IObjectsDisplay : public virtual IBase {
public:
    // The kind of objects shown; displays of equal kinds follow one another.
    virtual int getObjectsType() const = 0;
    // Take over the selection of that view.
    virtual void syncSelectionFrom(const IObjectsView *view) = 0;
};

// A display that also has a selection of its own and can announce it.
class IObjectsView : public IObjectsDisplay {
public:
    // The numbers of the selected objects of the view's kind.
    virtual const ObjectsSelection &getSelection() const = 0;
};

Q_DECLARE_INTERFACE(IObjectsDisplay, "KVT.IObjectsDisplay/1.0")
Q_DECLARE_INTERFACE(IObjectsView, "KVT.IObjectsView/1.0")
