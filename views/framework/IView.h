#pragma once
// IView: what the document window, the view docker, command routing and printing ask of every
// view and every two-part view group. Callers get it from a view widget with a dynamic_cast or
// qobject_cast. The operations stand in the order of the interface's virtual table.
//
// Kinds asked by isKindOf: 0 the view prints, previews and exports as a whole; 1 it shows table
// cells whose font and colours can be formatted; 2 it is a view group.

#include "storage/IBase.h"

#include <QUuid>

class QMenu;
class QWidget;

// The kinds of IView::isKindOf.
enum EViewKind { PrintableViewKind = 0, FormattableCellsViewKind = 1, ViewGroupKind = 2 };

// The menus of IView::createMenu.
enum EViewMenu { ColumnMenu = 0, InsertMenu = 1, FormatMenu = 2 };

class IView : public virtual IBase {
public:
    // Whether the view is of the kind (EViewKind).
    virtual bool isKindOf(int kind) = 0;
    // The identifier of the view's class (ui/ViewIds.h).
    virtual const QUuid &getViewClassId() = 0;
    // The class this view pairs with in a view group; null when it pairs with none.
    virtual const QUuid &getCompanionViewId() = 0;
    // Yes for every single view; a group answers yes when both of its views do.
    virtual bool isViewCreated() = 0;
    // Yes for every single view; a group answers yes when both of its views do.
    virtual bool isViewReady() = 0;
    // The other half of a view group, told once both halves exist; unpaired views ignore it.
    virtual void setCompanionView(QWidget *companion) = 0;
    // A new menu of the kind (EViewMenu) owned by the caller, or null.
    virtual QMenu *createMenu(int kind) = 0;
    // Writes the view's settings into its document.
    virtual void saveViewState() = 0;
    // Reads the view's settings back from its document.
    virtual void restoreViewState() = 0;
    // The width the view wants in pixels; -1 for no preference.
    virtual int preferredWidth() = 0;
    // The widget that takes the focus when the view is activated; null: the view itself.
    virtual QWidget *getFocusWidget() = 0;
    // Makes the task or resource with this number the view's selection.
    virtual void selectObject(int objectId) = 0;
};

Q_DECLARE_INTERFACE(IView, "KVT.IView/1.0")
