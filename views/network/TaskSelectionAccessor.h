#pragma once
// ITaskSelectionAccessor: how a network scene reports its box selection to the view that shows
// it. The view keeps the task numbers as its objects selection and tells the other views of the
// document; the scene keeps a pointer to it (null: the scene reports nothing).

class ITaskSelectionAccessor {
public:
    virtual ~ITaskSelectionAccessor() = default;
    // Empties the selection.
    virtual void clearSelection() = 0;
    // Adds or removes one task number.
    virtual void selectTask(int number) = 0;
    virtual void deselectTask(int number) = 0;
    // Tells the other views of the document about the selection.
    virtual void activate() = 0;
    // Takes the selection the document's views agree on (after a rebuild of the scene).
    virtual void syncSelection() = 0;
    // Opens the task information dialog for the task number (a double-click on a box).
    virtual void openTaskInformation(int number) = 0;
};
