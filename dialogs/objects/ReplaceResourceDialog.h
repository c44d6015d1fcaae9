#pragma once
// CReplaceResourceDialog: the modal Replace Resource dialog of the Assign Resources window. It
// names the replaced resource and lists the project's resources of its type (the placeholder
// resource 1 left out), each with editable units and its total cost. It changes nothing itself:
// after Accepted the window reads the chosen resources and their units.

#include "model/DBOID.h"
#include "widgets/KvtModalDialog.h"

#include <QList>

class CReplaceResourceMdl;
class IDocument;
class IModelColumnsTextData;
class IResource;
class QDialogButtonBox;
class QLabel;
class QTableView;

class CReplaceResourceDialog : public CKvtModalDialog {
    Q_OBJECT

public:
    // The replaced resource must not be null; the column titles come from columnTitles.
    CReplaceResourceDialog(IResource *replaced, QWidget *parent, IDocument *document,
                           IModelColumnsTextData *columnTitles);
    ~CReplaceResourceDialog() override;

    // The selected rows in ascending order: their resource identifiers and, when units is given,
    // their units as typed (work in percent, material in units).
    void chosenResources(QList<double> *units, QList<DBOID> &ids) const;

    QTableView *resourcesView() const { return m_resources; }
    QDialogButtonBox *buttonBox() const { return m_buttons; }
    CReplaceResourceMdl *model() const { return m_model; }

private slots:
    void onSelectionChanged();

private:
    void buildForm();

    QLabel *m_resourceName = nullptr;
    QLabel *m_target = nullptr;
    QTableView *m_resources = nullptr;
    QDialogButtonBox *m_buttons = nullptr;
    CReplaceResourceMdl *m_model = nullptr;  // child of the dialog
};
