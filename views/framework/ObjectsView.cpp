#include "views/framework/ObjectsView.h"

#include "model/IProject.h"

CObjectsView::CObjectsView() = default;

void CObjectsView::syncSelectionFrom(const IObjectsView *source) {
    if (!source || source == static_cast<const IObjectsView *>(this) || source->getObjectsType() != getObjectsType())
        return;
    if (isViewVisible()) {
        m_stale = false;
        setSelection(source->getSelection());
    } else {
        m_stale = true;
    }
}

bool CObjectsView::isSameSelection(const ObjectsSelection &set) const { return set == m_selection; }

void CObjectsView::selectObject(DBOID id) {
    if (!m_selection.empty())
        m_selection.erase(m_selection.begin());
    m_selection.insert(id);
}

int CObjectsView::deselectObject(DBOID id) { return int(m_selection.erase(id)); }

void CObjectsView::clearSelection() { m_selection.clear(); }

bool CObjectsView::syncSelection(IProject *project, CObjectsView *view, bool force) {
    if (!project || !view || (!force && !view->m_stale))
        return false;
    IObjectsView *display = project->GetObjectsDisplay(view);
    if (!display || display == static_cast<IObjectsView *>(view) || display->getObjectsType() != view->getObjectsType())
        return false;
    view->m_stale = false;
    // A copy: the view may change the display's selection while it shows it.
    const ObjectsSelection selection = display->getSelection();
    view->setSelection(selection);
    return true;
}
