#include "views/framework/Scrollable.h"

QSet<IScrollable *> &CScrollable::links(int orientation) {
    return orientation == Qt::Vertical ? m_verticalLinks : m_horizontalLinks;
}

const QSet<IScrollable *> &CScrollable::links(int orientation) const {
    return orientation == Qt::Vertical ? m_verticalLinks : m_horizontalLinks;
}

bool CScrollable::unlinkScrollable(IScrollable *other, int orientation) { return links(orientation).remove(other); }

bool CScrollable::addLinkedScrollable(int orientation, IScrollable *other) {
    // A view never follows itself: its own notification would come straight back.
    if (!other || other == static_cast<IScrollable *>(this) || links(orientation).contains(other))
        return false;
    links(orientation).insert(other);
    return true;
}

bool CScrollable::hasLinkedScrollable(int orientation, IScrollable *other) const {
    return other && links(orientation).contains(other);
}

void CScrollable::notifyLinkedScrollables(int orientation, int value) {
    const int normalized = orientation == Qt::Vertical ? Qt::Vertical : Qt::Horizontal;
    // A copy: a linked view may unlink while it follows.
    const QSet<IScrollable *> targets = links(normalized);
    for (IScrollable *target : targets) {
        if (target->scrollValue(normalized) != value)
            target->onLinkedScroll(this, normalized, value);
    }
}

void CScrollable::notifyLinkedScrollEnd() {
    const QSet<IScrollable *> targets = m_verticalLinks;
    for (IScrollable *target : targets)
        target->onLinkedScrollEnd(this, Qt::Vertical);
}

void CScrollable::notifyLinkedRangeChanged(int minimum, int maximum) {
    const QSet<IScrollable *> targets = m_verticalLinks;
    for (IScrollable *target : targets)
        target->onLinkedRangeChanged(this, Qt::Vertical, minimum, maximum);
}

IScrollable *CScrollable::linkedScrollableAt(int index) const {
    if (index < 0 || index >= m_horizontalLinks.size())
        return nullptr;
    return *std::next(m_horizontalLinks.cbegin(), index);
}
