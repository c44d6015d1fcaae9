#pragma once
// CCreateNewBaseLineDlg: asks for the name and the comments of a new baseline. OK is enabled
// while the name is not empty (blanks count as a name); the comments may be empty.

#include "widgets/KvtModalDialog.h"

class CKvtSpellCheckingLineEdit;
class CKvtSpellCheckingTextEdit;
class QDialogButtonBox;

class CCreateNewBaseLineDlg : public CKvtModalDialog {
    Q_OBJECT

public:
    CCreateNewBaseLineDlg();

    QString baseLineName() const;
    // The comments as plain text.
    QString baseLineComments() const;

private slots:
    void onBaseLineNameChanged(const QString &name);

private:
    CKvtSpellCheckingLineEdit *m_name = nullptr;
    CKvtSpellCheckingTextEdit *m_comments = nullptr;
    QDialogButtonBox *m_buttons = nullptr;
};
