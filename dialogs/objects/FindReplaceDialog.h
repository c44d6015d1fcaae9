#pragma once
// CFindReplaceDialog: the modal Find and Replace dialog of the table views, with a Find tab (find
// text, where, direction, condition; Next, Previous, Mark All) and a Replace tab (the same with a
// replacement text; Next, Previous, Replace, Replace All). The two tabs keep their where,
// direction, condition and find text in step.
//
// A view runs it bound to itself and its CFindReplaceSettings (setView); closing the dialog in
// any way writes the dialog's state back into that record. The search is CFindReplaceSearch.
//
// Next and Previous continue past the row the dialog found or replaced last; a match the user put
// the cursor on before is found first (Return presses Next, and a user with a match selected
// expects that match, not the one after it and a question to wrap around). Replace starts at the
// current row itself.
//
// Replace and Replace All are one undo step each on the document's undo stack (a sheet,
// CBaseTableView) and write each found cell at once through the sheet model's writeCellNow, which
// shows no message per cell; only the cells actually written count as replacements. Over any
// other model the cells are written with setData and its answer counts.

#include "widgets/KvtModalDialog.h"

#include <QModelIndexList>
#include <QPersistentModelIndex>
#include <QPointer>

#include <memory>

class CFindReplaceSearch;
class CFindReplaceSettings;
class CKvtSpellCheckingLineEdit;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableView;

class CFindReplaceDialog : public CKvtModalDialog {
    Q_OBJECT

public:
    explicit CFindReplaceDialog(QWidget *parent = nullptr);
    ~CFindReplaceDialog() override;

    // Binds the dialog to the view and its settings record (not owned; null: the defaults are
    // shown and nothing is stored) and lists the view's shown columns under "Where". A view
    // without a model or a selection model leaves the dialog unbound: its buttons do nothing.
    void setView(QTableView *view, CFindReplaceSettings *settings);

    QTableView *boundView() const;

public slots:
    void reject() override;

private slots:
    void onReplaceAll();
    void onReplaceCurrent();
    void onNextEntryF();
    void onNextEntryR();
    void onPrevEntryF();
    void onPrevEntryR();
    void onMarkAll();

private:
    void buildForm();
    void applySettings(const CFindReplaceSettings &settings);
    // One find from the Find (findTab) or Replace tab's widgets; upwards when the direction combo
    // shows "Up" and forward is true, or shows "Down" and forward is false.
    void findFromTab(bool findTab, bool forward, bool all);
    // Selects the current row when the user put the cursor on a match the dialog has not reached
    // yet; whether it did.
    bool selectMatchAtCursor(int column, int condition, const QString &text);
    // The replace action; the number of cells written.
    int replaceEntries(bool all);
    // Writes one cell's new text; whether it was written.
    bool writeCell(const QModelIndex &cell, const QString &text);

    QPointer<QTableView> m_view;                 // not owned; null until bound
    QPersistentModelIndex m_reached;             // the row found or replaced last; Next moves on from it
    CFindReplaceSettings *m_settings = nullptr;  // the view's; not owned
    std::unique_ptr<CFindReplaceSearch> m_search;

    // The form's widgets, named as their object names (tests find them by those names).
    QTabWidget *findReplaceTabWidget = nullptr;
    QWidget *findTab = nullptr, *replaceTab = nullptr;
    CKvtSpellCheckingLineEdit *ed_pattern_f = nullptr, *ed_pattern_r = nullptr, *ed_stub_r = nullptr;
    QComboBox *cb_where_f = nullptr, *cb_direct_f = nullptr, *cb_operator_f = nullptr;
    QComboBox *cb_where_r = nullptr, *cb_direct_r = nullptr, *cb_operator_r = nullptr;
    QPushButton *btn_mark_all_f = nullptr, *btn_prev_f = nullptr, *btn_next_f = nullptr;
    QPushButton *btn_replace_r = nullptr, *btn_replace_all_r = nullptr, *btn_prev_r = nullptr, *btn_next_r = nullptr;
    QDialogButtonBox *buttonBox = nullptr;
};
