#pragma once
// IViewGroup: a view made of two views side by side in a splitter (a sheet and its chart). Two
// groups shown in the two panes of a document window may be linked, so that their splitters
// move together.

#include "views/framework/IView.h"

#include <QList>
#include <Qt>

class IViewGroup : public virtual IView {
public:
    // The upper or left view; null before the views are created.
    virtual IView *firstView() = 0;
    // The lower or right view; null before the views are created.
    virtual IView *secondView() = 0;
    // The splitter's current sizes.
    virtual QList<int> splitterSizes() = 0;
    // Takes the sizes when source is the linked group and they differ from the current ones.
    virtual void applySplitterSizes(IViewGroup *source, const QList<int> &sizes) = 0;
    // The splitter's orientation.
    virtual Qt::Orientation orientation() = 0;
    // Follows other; refuses null, itself, another orientation and a class it does not pair with.
    virtual bool linkGroup(IViewGroup *other) = 0;
    // Forgets the link; no for a non-null other that is not the linked group.
    virtual bool unlinkGroup(IViewGroup *other) = 0;
};

Q_DECLARE_INTERFACE(IViewGroup, "KVT.IViewGroup/1.0")
