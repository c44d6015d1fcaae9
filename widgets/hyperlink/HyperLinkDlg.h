#pragma once
// CHyperLinkDlg: "Edit Hyperlink", an address line with the hyperlink panel under it. The caller
// runs it and, when accepted, writes panel()->normalizeDocumentLinkText() itself.
//
//   CHyperLinkDlg dialog(view, document, task->GetHyperlink());
//   if (dialog.exec() == QDialog::Accepted)
//       write(dialog.panel()->normalizeDocumentLinkText());

#include "widgets/KvtModalDialog.h"

class CHyperLinkEditPanel;
class IDocument;
class QLineEdit;

class CHyperLinkDlg : public CKvtModalDialog {
public:
    CHyperLinkDlg(QWidget *parent, IDocument *document, const QString &hyperLink);

    CHyperLinkEditPanel *panel() const { return m_panel; }
    QLineEdit *addressEdit() const { return m_addressEdit; }

private:
    QLineEdit *m_addressEdit;
    CHyperLinkEditPanel *m_panel;
};
