#pragma once
// Small helpers every view and dialog uses: colours, palettes, view groups, menu sorting.

#include <QColor>
#include <QUuid>

class QWidget;

// The colour with red, green and blue inverted and the same alpha; an invalid colour unchanged.
QColor invertedColor(const QColor &color);

// Copies the active highlight colour into the inactive group, so a selection keeps its colour
// when the widget loses focus. A null widget is ignored.
void setInactiveHighlightFromActive(QWidget *widget);

// The view group that shows a pane of a two-pane view; any other id unchanged.
QUuid viewGroupIdOf(const QUuid &viewId);

// Re-orders the widget's actions by their texts (case-sensitive, equal texts keep their order).
void sortActionsByText(QWidget *widget);
