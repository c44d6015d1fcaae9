#pragma once
// Linking and unlinking the views of the two panes of a document window. Two plain views scroll
// together where they accept it; two view groups link their first views, their second views and
// their splitters. A group and a plain view are never linked.

class QWidget;

// Links the view just shown or activated (shown) with the view of the other pane (other).
// Nothing when either is null, both are the same, or either is not an IView.
void linkPaneViews(QWidget *shown, QWidget *other);

// Removes every link between the view about to be replaced (leaving) and the other pane's view
// (other), before the pane shows another view. Nothing under the same conditions.
void unlinkPaneViews(QWidget *leaving, QWidget *other);
