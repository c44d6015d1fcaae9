#pragma once
// CScrollable: the link bookkeeping of IScrollable, embedded by the sheets, charts and usage
// views (which supply the IView part, linkScrollable and the notifications). A view records an
// accepted link with addLinkedScrollable and tells its linked views about its own scrolling with
// the notify functions. Links are plain pointers, never owned.

#include "views/framework/IScrollable.h"

#include <QSet>

class CScrollable : public IScrollable {
public:
    // Removes other from the links of the orientation; whether it was there.
    bool unlinkScrollable(IScrollable *other, int orientation) override;
    // Ignored by every view.
    void onLinkedScrollStart(IScrollable *, int) override {}

    // Adds other to the links of the orientation; false for null, this view or one already linked.
    bool addLinkedScrollable(int orientation, IScrollable *other);
    // Whether other is linked in the orientation.
    bool hasLinkedScrollable(int orientation, IScrollable *other) const;
    // Each view linked in the orientation whose scroll value differs receives onLinkedScroll.
    void notifyLinkedScrollables(int orientation, int value);
    // Each vertically linked view receives onLinkedScrollEnd.
    void notifyLinkedScrollEnd();
    // Each vertically linked view receives onLinkedRangeChanged.
    void notifyLinkedRangeChanged(int minimum, int maximum);
    // The index-th horizontally linked view in the set's order; null past the end.
    IScrollable *linkedScrollableAt(int index) const;

private:
    QSet<IScrollable *> &links(int orientation);
    const QSet<IScrollable *> &links(int orientation) const;

    QSet<IScrollable *> m_verticalLinks;    // views that follow this one vertically
    QSet<IScrollable *> m_horizontalLinks;  // views that follow this one horizontally
};
