/*
 * Changes an item's own flag and repaints its scene, skipping values already set.
 */
#include "views/network/SelectedGraphicsItem.h"

#include <QGraphicsScene>

void CSelectedGraphicsItem::setItemSelected(bool selected) {
    if (selected == m_itemSelected)
        return;
    m_itemSelected = selected;
    if (QGraphicsScene *owner = scene())
        owner->update();
}
