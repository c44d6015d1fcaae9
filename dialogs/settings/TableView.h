#pragma once
// The plain table of the calendar editors: the tables' simple delegate, and editing that starts
// when the user clicks a cell already selected or types any key (CEditingTableView).

#include "widgets/EditingTableView.h"

class CTableView : public CEditingTableView {
    Q_OBJECT

public:
    explicit CTableView(QWidget *parent = nullptr);
};
