#pragma once
// CSheetSelectionHelper: binds a sheet's Qt item selection to its objects selection, both ways.
// The sheet embeds it beside its objects view, supplies the operations marked "sheet" and
// connects its selection model's selectionChanged to onSelectionChanged. Rows hidden by the
// outline are never selected.

#include "model/IObjectsDisplay.h"

#include <QItemSelection>

class CScrollable;
class IObjectsView;
class IProject;
class QTableView;

class CSheetSelectionHelper {
public:
    virtual ~CSheetSelectionHelper();

    // sheet: whether the sheet has rows to select now.
    virtual bool isSelectionActive() = 0;
    // sheet: whether the objects selection is empty.
    virtual bool isSelectionEmpty() = 0;
    // sheet: removes id from the objects selection; the number removed.
    virtual int deselectObject(DBOID id) = 0;
    // sheet: adds id to the objects selection.
    virtual void selectObject(DBOID id) = 0;
    // sheet: empties the objects selection.
    virtual void clearObjects() = 0;
    // sheet: whether set equals the objects selection.
    virtual bool isSameSelection(const ObjectsSelection &set) = 0;
    // sheet: the table view; null when there is none.
    virtual QTableView *tableView() = 0;
    // sheet: the sheet as a scroll-linked view; null when it has no links.
    virtual CScrollable *sheetView() = 0;
    // sheet: its objects view.
    virtual IObjectsView *objectsView() = 0;
    // sheet: the visual row of the object; -1 when it is not shown.
    virtual int rowOfObject(DBOID id) = 0;
    // sheet: the object of a logical model row; -1 when the row shows none.
    virtual DBOID objectIdOfLogicalRow(int row) = 0;
    // sheet: the project of the sheet's model; null when it gives none.
    virtual IProject *selectionProject() = 0;

    // The object in the visual row; -1 without a sheet or model, for a negative or unmapped row.
    DBOID objectIdAtRow(int visualRow);
    // Item selection to objects selection; then the project tells the other views.
    void onSelectionChanged(const QItemSelection &selected, const QItemSelection &deselected);
    // Objects selection to item selection: selects the shown rows of set, quietly.
    void applySelection(const ObjectsSelection &set);
};
