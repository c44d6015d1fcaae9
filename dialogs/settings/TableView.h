#pragma once
// The plain table of the calendar editors: the tables' simple delegate, and editing that starts
// when the user clicks a cell already selected or types any key.

#include <QTableView>

class CTableView : public QTableView {
    Q_OBJECT

public:
    explicit CTableView(QWidget *parent = nullptr);
};
