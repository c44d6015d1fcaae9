#include "dialogs/settings/TableView.h"

#include "views/sheet/editing/BaseDelegate.h"

CTableView::CTableView(QWidget *parent) : QTableView(parent)
{
    setItemDelegate(new CSimpleTableDelegate(this));
    setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::AnyKeyPressed);
}
