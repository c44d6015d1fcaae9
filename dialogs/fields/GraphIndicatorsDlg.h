#pragma once
// CGraphIndicatorsDlg: edits the graphical indicators of a custom field: an ordered list of
// conditions (test, value, image) in a three-column grid whose cells are chosen from combo boxes,
// with cut, copy and paste of whole conditions inside the dialog, inserting, deleting and moving
// rows, and the two display flags. Works on a copy and writes it into the record it was given on
// OK; conditions without a test or a value are dropped then.

#include "widgets/KvtModalDialog.h"

#include <set>

class CGraphIndicatorsModel;
class CustomFieldIndicators;
class QCheckBox;
class QTableView;
class QToolButton;

class CGraphIndicatorsDlg : public CKvtModalDialog {
    Q_OBJECT

public:
    // indicators is not owned and must outlive the dialog. modelKind: the sheet's kind.
    CGraphIndicatorsDlg(QWidget *parent, int modelKind, CustomFieldIndicators *indicators, const QString &fieldTitle);

    void setVisible(bool visible) override;
    void accept() override;

    CGraphIndicatorsModel *model() const { return m_model; }

private slots:
    bool onCopy();
    void onCut();
    void onPaste();
    void onInsertRow();
    void onRemoveRow();
    void onMoveUp();
    void onMoveDown();
    void onSelectionChanged();

private:
    void buildForm();
    std::set<int> selectedRows() const;
    // Moves the selected rows one place up or down.
    void moveSelection(bool up);

    CustomFieldIndicators *m_indicators;  // edited; not owned
    CGraphIndicatorsModel *m_model;       // child of the dialog

    QToolButton *tbCut, *tbCopy, *tbPaste, *tbInsertRow, *tbRemoveRow, *tbMoveUp, *tbMoveDown;
    QTableView *tvGraph;
    QCheckBox *chxAllowToolTips, *chxAllowDisplayData;
};
