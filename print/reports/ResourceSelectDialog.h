#pragma once
// CResourseSelectDialog: asks for the resource of a report ("Select Resource"): a combo box of
// the project's resources in list order (the placeholder resource left out), each holding its
// identifier; OK only while one is chosen.

#include "widgets/KvtModalDialog.h"

class IDocument;
class QComboBox;
class QDialogButtonBox;

class CResourseSelectDialog : public CKvtModalDialog {
    Q_OBJECT

public:
    CResourseSelectDialog(QWidget *parent, IDocument *document);

    // The chosen resource's identifier; 0 when none is chosen.
    int selectedResourceId() const;
    QComboBox *comboBox() const { return m_resources; }
    QDialogButtonBox *buttonBox() const { return m_buttons; }

private slots:
    void onCurrentIndexChanged(int index);

private:
    QComboBox *m_resources;
    QDialogButtonBox *m_buttons;
};
