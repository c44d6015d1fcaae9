#pragma once
// CObjectsView: the objects selection of a view (task or resource numbers, ascending), kept apart
// from any row or item selection. Views of one document follow each other through the project:
// a view that changes its selection calls IProject::synchronizeSelectedObjects; visible views of
// the same objects type take the selection over at once, hidden ones only mark themselves stale
// and catch up with syncSelection when they are shown. The embedding view supplies whether it is
// visible and how it shows a new selection.

#include "model/IObjectsDisplay.h"

class IProject;

// Objects types of IObjectsDisplay::getObjectsType.
enum EObjectsType { TaskObjects = 0, ResourceObjects = 1 };

class CObjectsView : public IObjectsView {
public:
    CObjectsView();

    // Takes source's selection when visible; when hidden only marks itself stale. Ignores null,
    // itself and a source of another objects type.
    void syncSelectionFrom(const IObjectsView *source) override;
    const ObjectsSelection &getSelection() const override { return m_selection; }

    // Whether the embedding view is visible now.
    virtual bool isViewVisible() = 0;
    // Shows the selection in the embedding view (and takes it as the objects selection).
    virtual void setSelection(const ObjectsSelection &selection) = 0;

    // Whether set has the same elements as the selection.
    bool isSameSelection(const ObjectsSelection &set) const;
    // Inserts id into an empty selection, else replaces the first element (forms select one).
    void selectObject(DBOID id);
    // Removes id; the number removed (0 or 1).
    int deselectObject(DBOID id);
    // Empties the selection.
    void clearSelection();
    // Adds id to the selection.
    void addToSelection(DBOID id) { m_selection.insert(id); }

    // Copies the selection of the display the project holds for view's objects type, when view is
    // stale or force is set; whether a selection was taken.
    static bool syncSelection(IProject *project, CObjectsView *view, bool force);

    // Whether the selection may be out of date.
    bool isStale() const { return m_stale; }

private:
    bool m_stale = true;           // a change was announced while the view was hidden
    ObjectsSelection m_selection;  // selected object numbers, ascending
};

// A view that selects one object at a time (forms).
class CObjectsViewWithSingleSel : public CObjectsView {};

// A view that selects many objects (sheets, network and calendar views).
class CObjectsViewWithMultiSel : public CObjectsView {};
