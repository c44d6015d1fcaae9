#pragma once
// CShareResourceDlg: the Share Resources dialog. The user either shares the project's own
// resources into a pool file (a known one, or a new name typed in) or uses the resources of a
// known pool file, and says whether the pool or the sharing project wins on conflicts. The three
// answers go into the caller's variables on accept; reject leaves them untouched.
//
// A project already in a pool offers only that pool to share into, not editable.

#include <QDialog>
#include <QStringList>

class QComboBox;
class QRadioButton;

class CShareResourceDlg : public QDialog {
    Q_OBJECT

public:
    // poolPath is read now and written on accept, with the other two; all three must outlive
    // the dialog.
    CShareResourceDlg(const QStringList &sharedFiles, QString *poolPath, bool *poolTakesPrecedence,
                      bool *shareOwnResources, QWidget *parent = nullptr);

    void accept() override;

private:
    void setupForm();
    void retranslateForm();

    QString *m_poolPath;            // the caller's
    bool *m_poolTakesPrecedence;    // the caller's
    bool *m_shareOwnResources;      // the caller's
    QRadioButton *m_ownResources = nullptr;        // children
    QComboBox *m_poolName = nullptr;
    QRadioButton *m_sharedResources = nullptr;
    QComboBox *m_sharedFiles = nullptr;
    QRadioButton *m_poolPrecedence = nullptr;
    QRadioButton *m_sharerPrecedence = nullptr;
};
