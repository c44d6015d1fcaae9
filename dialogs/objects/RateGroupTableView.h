#pragma once
// CRateGroupTableView: the table of one rate group in the Resource Information dialog. Space or F2
// opens the current cell; Delete deletes the rates of the selected rows (never the default rate)
// as one undo-stack entry "Delete n resource rate(s)", going from the bottom up so that the rows
// above keep their rates, and then tells the view that the rows changed.

#include "widgets/EditingTableView.h"

class IDocument;

class CRateGroupTableView : public CEditingTableView {
    Q_OBJECT

public:
    CRateGroupTableView(QWidget *parent, IDocument *document);

    // Deletes the selected rows' rates (what Delete does).
    void deleteSelectedRates();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    IDocument *m_document;  // not owned
};
