#pragma once
// CCustomFieldsDialog: sets, for each custom field of a sheet, where its values come from (none,
// a lookup table, a formula) and how they are shown (the data, graphical indicators), and opens
// the lookup table, formula and graphical indicators dialogs. Kind and formula changes go to
// working copies that OK writes into the settings table. A lookup table or indicator set of a
// field without a working copy is edited in place (the sub-dialog's own OK has stored it).
//
//   if (runCustomFieldsDialog(window, document, ColumnType::TaskKind))
//       refreshTheSheet();

#include "widgets/KvtModalDialog.h"

#include <QList>

#include <map>
#include <memory>

class CustomFieldSettings;
struct CustomFieldSettingsTable;
class IDocument;
class IModelColumnsTextData;
class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QPushButton;
class QRadioButton;

class CCustomFieldsDialog : public CKvtModalDialog {
    Q_OBJECT

public:
    // fields: the custom field identifiers to offer, in combo order. Nothing is owned.
    CCustomFieldsDialog(QWidget *parent, const IModelColumnsTextData *columnsText, CustomFieldSettingsTable *settingsTable,
                        const QList<int> &fields, IDocument *document);
    ~CCustomFieldsDialog() override;

    void accept() override;

    // The working copy of a field; with create, made from the stored record on first use. Null
    // for an identifier outside the custom fields.
    CustomFieldSettings *workingSettings(int field, bool create);

private slots:
    void onColumnIndexChanged(int index);
    void onSubTypeChanged(QAbstractButton *button);
    void onDisplayTypeChanged(QAbstractButton *button);
    void onFormulaDlg();
    void onLookupDlg();
    void onGraphIndicatorsDlg();

private:
    void buildForm();
    // The identifier of the current combo item; 0 when none.
    int currentField() const;
    // The working copy of the field, else its stored record (created empty on first request).
    CustomFieldSettings *shownSettings(int field);
    QString fieldTitle(int field) const;

    CustomFieldSettingsTable *m_settingsTable;       // not owned
    const IModelColumnsTextData *m_columnsText;      // not owned
    IDocument *m_document;                           // not owned; for the formula dialog
    std::map<int, std::unique_ptr<CustomFieldSettings>> m_workingCopies;
    QButtonGroup *m_valueKindGroup;
    QButtonGroup *m_displayKindGroup;

    QComboBox *cbFields;
    QRadioButton *rbNone, *rbLookup, *rbFormula, *rbData, *rbGraphicalInds;
    QPushButton *btnLookup, *btnFormula, *btnGraphicalInds;
};

// Runs the Custom Fields dialog over the given custom fields; true when it ended with OK. False
// at once, showing nothing, without column texts, without a settings table or without fields.
bool showCustomFieldsDialog(const IModelColumnsTextData *columnsText, CustomFieldSettingsTable *settingsTable,
                            const QList<int> &fields, IDocument *document, QWidget *parent);

// The command of a sheet: runs the Custom Fields dialog over the 30 custom fields of the
// document's settings of the sheet kind (ColumnType::TaskKind, ResourceKind, AssignmentKind) and
// stores the settings with the document afterwards (the sub-dialogs may have changed them even
// when this dialog was cancelled); the next save puts them into the file. True when the dialog
// ended with OK: the caller refreshes its sheet. Throws like CUserColumnsStorage::documentTable
// and storeDocumentTable (nothing stored then).
bool runCustomFieldsDialog(QWidget *parent, IDocument *document, int modelKind);
