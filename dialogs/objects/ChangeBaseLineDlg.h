#pragma once
// ChangeBaseLineDlg: lists the project's baselines ("name, created on date") with the chosen one's
// comments below and answers the position the user picked. It opens on the current baseline,
// found by its position, so baselines with the same text cannot be mistaken for each other. The
// same dialog chooses the baseline to remove under the title "Remove baseline". It changes
// nothing itself.

#include "widgets/KvtModalDialog.h"

class IProject;
class QComboBox;
class QLabel;

class ChangeBaseLineDlg : public CKvtModalDialog {
    Q_OBJECT

public:
    explicit ChangeBaseLineDlg(IProject *project);

    // After OK: the chosen position in IProject::GetBaseLines, -1 when the list was empty.
    int selectedIndex() const { return m_selected; }

protected slots:
    void OnOk();
    void OnCurrentIndexChanged(int index);

private:
    IProject *m_project;  // not owned
    int m_selected = -1;  // set by OK

    QComboBox *m_combo = nullptr;
    QLabel *m_comments = nullptr;
};
