#include "dialogs/fields/CustomFieldsDialog.h"

#include "dialogs/fields/DialogForm.h"
#include "dialogs/fields/FormulaDlg.h"
#include "dialogs/fields/GraphIndicatorsDlg.h"
#include "dialogs/fields/LookupTableDlg.h"
#include "fields/ColumnCatalogue.h"
#include "fields/CustomFieldSettings.h"
#include "fields/UserColumnsStorage.h"
#include "ui/MessageBox.h"

#include <QCoreApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QString formText(const char *text) { return QCoreApplication::translate("dlgCustomFields", text); }
QString dialogText(const char *text) { return QCoreApplication::translate("CCustomFieldsDialog", text); }

// A group box holding one horizontal row with a top margin of 4.
QHBoxLayout *groupRow(QGroupBox *box) {
    auto *row = new QHBoxLayout(box);
    const QMargins margins = row->contentsMargins();
    row->setContentsMargins(margins.left(), 4, margins.right(), margins.bottom());
    return row;
}

// A radio button and its push button side by side.
QHBoxLayout *pairRow(QRadioButton *radio, QPushButton *button) {
    auto *row = new QHBoxLayout();
    row->setSpacing(6);
    row->addWidget(radio);
    row->addWidget(button);
    return row;
}

}  // namespace

CCustomFieldsDialog::CCustomFieldsDialog(QWidget *parent, const IModelColumnsTextData *columnsText,
                                         CustomFieldSettingsTable *settingsTable, const QList<int> &fields,
                                         IDocument *document)
    : CKvtModalDialog(parent), m_settingsTable(settingsTable), m_columnsText(columnsText), m_document(document) {
    buildForm();
    connect(m_valueKindGroup, &QButtonGroup::buttonClicked, this, &CCustomFieldsDialog::onSubTypeChanged);
    connect(m_displayKindGroup, &QButtonGroup::buttonClicked, this, &CCustomFieldsDialog::onDisplayTypeChanged);
    connect(cbFields, &QComboBox::currentIndexChanged, this, &CCustomFieldsDialog::onColumnIndexChanged);
    connect(btnFormula, &QPushButton::clicked, this, &CCustomFieldsDialog::onFormulaDlg);
    connect(btnLookup, &QPushButton::clicked, this, &CCustomFieldsDialog::onLookupDlg);
    connect(btnGraphicalInds, &QPushButton::clicked, this, &CCustomFieldsDialog::onGraphIndicatorsDlg);

    {
        const QSignalBlocker quiet(cbFields);
        for (int field : fields)
            cbFields->addItem(fieldTitle(field), field);
        cbFields->setCurrentIndex(0);
    }
    onColumnIndexChanged(0);
}

CCustomFieldsDialog::~CCustomFieldsDialog() = default;

void CCustomFieldsDialog::buildForm() {
    setObjectName(QStringLiteral("dlgCustomFields"));
    resize(318, 183);
    setWindowTitle(formText("Custom Fields"));
    auto *mainLayout = new QVBoxLayout(this);

    auto *columnRow = new QHBoxLayout();
    auto *lbColumn = new QLabel(formText("Column:"), this);
    lbColumn->setObjectName(QStringLiteral("lbColumn"));
    lbColumn->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cbFields = new QComboBox(this);
    cbFields->setObjectName(QStringLiteral("cbFields"));
    columnRow->addWidget(lbColumn);
    columnRow->addWidget(cbFields, 1);
    mainLayout->addLayout(columnRow);

    auto *gbCustomAttrs = new QGroupBox(formText("Custom attributes"), this);
    gbCustomAttrs->setObjectName(QStringLiteral("gbCustomAttrs"));
    rbNone = new QRadioButton(formText("None"), gbCustomAttrs);
    rbNone->setObjectName(QStringLiteral("rbNone"));
    rbLookup = new QRadioButton(gbCustomAttrs);
    rbLookup->setObjectName(QStringLiteral("rbLookup"));
    btnLookup = new QPushButton(formText("&Lookup..."), gbCustomAttrs);
    btnLookup->setObjectName(QStringLiteral("btnLookup"));
    rbFormula = new QRadioButton(gbCustomAttrs);
    rbFormula->setObjectName(QStringLiteral("rbFormula"));
    btnFormula = new QPushButton(formText("&Formula..."), gbCustomAttrs);
    btnFormula->setObjectName(QStringLiteral("btnFormula"));
    QHBoxLayout *attrsRow = groupRow(gbCustomAttrs);
    attrsRow->addWidget(rbNone);
    attrsRow->addLayout(pairRow(rbLookup, btnLookup));
    attrsRow->addLayout(pairRow(rbFormula, btnFormula));
    attrsRow->addStretch();
    mainLayout->addWidget(gbCustomAttrs);

    auto *gbDisplayMode = new QGroupBox(formText("Values to display"), this);
    gbDisplayMode->setObjectName(QStringLiteral("gbDisplayMode"));
    rbData = new QRadioButton(formText("Data"), gbDisplayMode);
    rbData->setObjectName(QStringLiteral("rbData"));
    rbGraphicalInds = new QRadioButton(gbDisplayMode);
    rbGraphicalInds->setObjectName(QStringLiteral("rbGraphicalInds"));
    btnGraphicalInds = new QPushButton(formText("&Graphical Indicators..."), gbDisplayMode);
    btnGraphicalInds->setObjectName(QStringLiteral("btnGraphicalInds"));
    QHBoxLayout *displayRow = groupRow(gbDisplayMode);
    displayRow->addWidget(rbData);
    displayRow->addLayout(pairRow(rbGraphicalInds, btnGraphicalInds));
    displayRow->addStretch();
    mainLayout->addWidget(gbDisplayMode);

    QDialogButtonBox *buttonBox = makeButtonBox(this);
    mainLayout->addWidget(buttonBox);

    connect(btnGraphicalInds, &QPushButton::clicked, rbGraphicalInds, &QRadioButton::click);
    connect(btnLookup, &QPushButton::clicked, rbLookup, &QRadioButton::click);
    connect(btnFormula, &QPushButton::clicked, rbFormula, &QRadioButton::click);

    m_valueKindGroup = new QButtonGroup(this);
    m_valueKindGroup->addButton(rbNone, CustomValueNone);
    m_valueKindGroup->addButton(rbLookup, CustomValueLookup);
    m_valueKindGroup->addButton(rbFormula, CustomValueFormula);
    m_displayKindGroup = new QButtonGroup(this);
    m_displayKindGroup->addButton(rbData, CustomDisplayData);
    m_displayKindGroup->addButton(rbGraphicalInds, CustomDisplayIndicators);

    QWidget *order[] = {cbFields, rbNone, rbLookup, btnLookup, rbFormula, btnFormula,
                        rbData, rbGraphicalInds, btnGraphicalInds, buttonBox};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

QString CCustomFieldsDialog::fieldTitle(int field) const { return m_columnsText->getColumnName(field, true); }

int CCustomFieldsDialog::currentField() const { return cbFields->currentData().toInt(); }

CustomFieldSettings *CCustomFieldsDialog::workingSettings(int field, bool create) {
    if (!isCustomColumn(field))
        return nullptr;
    if (auto found = m_workingCopies.find(field); found != m_workingCopies.end())
        return found->second.get();
    if (!create)
        return nullptr;
    auto copy = std::make_unique<CustomFieldSettings>(*getCustomFieldSettings(field, m_settingsTable->settings));
    return m_workingCopies.emplace(field, std::move(copy)).first->second.get();
}

CustomFieldSettings *CCustomFieldsDialog::shownSettings(int field) {
    if (CustomFieldSettings *copy = workingSettings(field, false))
        return copy;
    return getCustomFieldSettings(field, m_settingsTable->settings);
}

void CCustomFieldsDialog::onColumnIndexChanged(int index) {
    const int field = index >= 0 && index < cbFields->count() ? cbFields->itemData(index).toInt() : 0;
    if (!isCustomColumn(field))
        return;
    const CustomFieldSettings *settings = shownSettings(field);
    if (QAbstractButton *button = m_valueKindGroup->button(settings->valueKind))
        button->setChecked(true);
    if (QAbstractButton *button = m_displayKindGroup->button(settings->displayKind))
        button->setChecked(true);
}

void CCustomFieldsDialog::onSubTypeChanged(QAbstractButton *button) {
    const int field = currentField();
    if (!button || !isCustomColumn(field))
        return;
    const int oldKind = shownSettings(field)->valueKind;
    const int id = m_valueKindGroup->id(button);
    const int newKind = id >= CustomValueNone && id <= CustomValueFormula ? id : oldKind;
    if (newKind == oldKind)
        return;
    if (newKind == CustomValueFormula) {
        const QString title = fieldTitle(field);
        const QString question =
            dialogText("Any existing data in the \"%1\" field will be discarded as all values will now be calculated "
                       "by the formula.\nTo enable the formula and replace all data in the \"%2\" field with the "
                       "calculated values, click OK.")
                .arg(title, title);
        if (showMessageBox(question, QMessageBox::Question, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok) !=
            QMessageBox::Ok) {
            if (QAbstractButton *old = m_valueKindGroup->button(oldKind))
                old->setChecked(true);
            return;
        }
    }
    CustomFieldSettings *copy = workingSettings(field, true);
    if (copy->valueKind != newKind) {
        copy->valueKind = newKind;
        copy->resetAttributes();
    }
}

void CCustomFieldsDialog::onDisplayTypeChanged(QAbstractButton *button) {
    const int field = currentField();
    if (!button || !isCustomColumn(field))
        return;
    const int id = m_displayKindGroup->id(button);
    if (id != CustomDisplayData && id != CustomDisplayIndicators)
        return;
    if (id != shownSettings(field)->displayKind)
        workingSettings(field, true)->setDisplayKind(id);
}

void CCustomFieldsDialog::onLookupDlg() {
    const int field = currentField();
    if (!isCustomColumn(field))
        return;
    CustomFieldLookupTable *table = shownSettings(field)->lookupTable();
    if (!table)
        return;
    CLookupTableDlg dialog(this, table);
    dialog.setWindowTitle(dialogText("Edit Lookup Table for \"%1\"").arg(fieldTitle(field)));
    dialog.exec();
}

void CCustomFieldsDialog::onGraphIndicatorsDlg() {
    const int field = currentField();
    if (!isCustomColumn(field))
        return;
    CustomFieldIndicators *indicators = shownSettings(field)->indicators.get();
    if (!indicators)
        return;
    CGraphIndicatorsDlg dialog(this, m_settingsTable->modelKind, indicators, fieldTitle(field));
    dialog.exec();
}

void CCustomFieldsDialog::onFormulaDlg() {
    const int field = currentField();
    if (!isCustomColumn(field))
        return;
    const CScriptFormula *formula = shownSettings(field)->formula();
    if (!formula)
        return;
    CFormulaDlg dialog(formula->text(), this, m_settingsTable->modelKind, m_columnsText, fieldTitle(field),
                       m_document);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString text = dialog.formula();
    if (text != formula->text())
        workingSettings(field, true)->setFormulaText(text);
}

void CCustomFieldsDialog::accept() {
    CKvtModalDialog::accept();
    for (const auto &[field, copy] : m_workingCopies) {
        if (copy)
            *getCustomFieldSettings(field, m_settingsTable->settings) = *copy;
    }
}

bool showCustomFieldsDialog(const IModelColumnsTextData *columnsText, CustomFieldSettingsTable *settingsTable,
                            const QList<int> &fields, IDocument *document, QWidget *parent) {
    if (!columnsText || !settingsTable || fields.isEmpty())
        return false;
    CCustomFieldsDialog dialog(parent, columnsText, settingsTable, fields, document);
    return dialog.exec() == QDialog::Accepted;
}

bool runCustomFieldsDialog(QWidget *parent, IDocument *document, int modelKind) {
    CUserColumnsStorage &store = CUserColumnsStorage::instance();
    CustomFieldSettingsTable &table = store.documentTable(document, modelKind);
    QList<int> fields;
    for (int field = ColumnType::CustomFirst; field < ColumnType::CustomFirst + 30; ++field)
        fields.append(field);
    const CModelColumnsTextData columnsText;
    const bool accepted = showCustomFieldsDialog(&columnsText, &table, fields, document, parent);
    store.storeDocumentTable(document, modelKind);
    return accepted;
}
