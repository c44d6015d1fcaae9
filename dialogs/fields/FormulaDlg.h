#pragma once
// CFormulaDlg: the "Edit formula" dialog of a custom field computed by a formula. Operator
// buttons, a field menu grouped by field type and a function menu grouped by category insert text
// at the cursor. OK is taken only when the formula passes the formula engine's syntax check (run
// in the formula worker, bounded in time and memory, with sample values for the fields); else a
// warning gives the engine's message, the cursor goes to the reported place and the dialog stays
// open.

#include "widgets/KvtModalDialog.h"

class IDocument;
class IModelColumnsTextData;
class QLabel;
class QTextEdit;
class QToolButton;

class CFormulaDlg : public CKvtModalDialog {
    Q_OBJECT

public:
    // modelKind: the sheet's kind (0x1000 tasks, 0x2000 resources, 0x3000 assignments); columnsText
    // gives the field titles of the menus; document (may be null) gives the sample values' date
    // format. Neither is owned.
    CFormulaDlg(const QString &formula, QWidget *parent, int modelKind, const IModelColumnsTextData *columnsText,
                const QString &fieldTitle, IDocument *document);

    // The formula as typed; read after the dialog was accepted.
    QString formula() const;
    void accept() override;

private slots:
    void onInsertKeywordClicked();
    void onInsertField(int field);
    void onInsertFunction(const QString &syntax);
    void onInsertLastField();
    void onInsertLastFunction();

private:
    void buildForm();
    void buildFunctionMenu();
    void buildFieldMenu(int modelKind, const IModelColumnsTextData *columnsText);
    void insertText(const QString &text);
    // Puts the cursor on the 1-based line and column of the formula.
    void moveCursorTo(int line, int column);

    IDocument *m_document;  // not owned, may be null
    int m_lastField = 0;    // field inserted last through the field menu; 0 none
    QString m_lastFunction; // syntax of the function inserted last; empty none

    QLabel *lbField;
    QTextEdit *teFormula;
    QToolButton *tbInsertField, *tbInsertFunction;
};
