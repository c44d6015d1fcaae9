#pragma once
// IScrollable: a view that scrolls in step with linked views. Orientation values are those of
// Qt::Orientation: 2 is vertical, any other value horizontal. Links are plain pointers that the
// pane and group code removes before either side goes away. CScrollable keeps the link sets.

#include "views/framework/IView.h"

class IScrollable : public virtual IView {
public:
    // Asks this view to follow other in the orientation; whether it accepted.
    virtual bool linkScrollable(IScrollable *other, int orientation) = 0;
    // Removes other from the links of the orientation; whether it was there.
    virtual bool unlinkScrollable(IScrollable *other, int orientation) = 0;
    // Sets this view's scroll bar to value when source is linked in the orientation.
    virtual void onLinkedScroll(IScrollable *source, int orientation, int value) = 0;
    // The linked source was scrolled to the end of its range.
    virtual void onLinkedScrollEnd(IScrollable *source, int orientation) = 0;
    // A further notification that every view ignores.
    virtual void onLinkedScrollStart(IScrollable *source, int orientation) = 0;
    // The linked source's range of the orientation changed.
    virtual void onLinkedRangeChanged(IScrollable *source, int orientation, int minimum, int maximum) = 0;
    // The current value of the scroll bar of the orientation; 0 without one.
    virtual int scrollValue(int orientation) = 0;
};

Q_DECLARE_INTERFACE(IScrollable, "KVT.IScrollable/1.0")
