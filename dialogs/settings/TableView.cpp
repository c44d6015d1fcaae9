#include "dialogs/settings/TableView.h"

#include "views/sheet/editing/BaseDelegate.h"

CTableView::CTableView(QWidget *parent) : CEditingTableView(parent)
{
    setItemDelegate(new CSimpleTableDelegate(this));
}
