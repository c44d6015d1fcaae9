#pragma once
// CSelectedGraphicsItem: a graphics item with a selected flag of its own (not Qt's selection):
// the network boxes and the relationship diagram's boxes paint it themselves.

#include <QGraphicsItem>

class CSelectedGraphicsItem : public QGraphicsItem {
public:
    explicit CSelectedGraphicsItem(QGraphicsItem *parent = nullptr) : QGraphicsItem(parent) {}

    // Stores the flag; when it changed and the item is in a scene, repaints the whole scene.
    virtual void setItemSelected(bool selected);
    bool itemSelected() const { return m_itemSelected; }

private:
    bool m_itemSelected = false;
};
