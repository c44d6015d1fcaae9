#include "dialogs/fields/GraphIndicatorsDlg.h"

#include "dialogs/fields/ComboEditorDataDelegate.h"
#include "dialogs/fields/DialogForm.h"
#include "dialogs/fields/GraphIndicatorsModel.h"
#include "dialogs/fields/TableEditButtons.h"
#include "fields/CustomFieldIndicators.h"
#include "ui/GuiHelpers.h"
#include "ui/TableCopyPaste.h"
#include "widgets/EditingTableView.h"

#include <QCoreApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QString indicatorsFormText(const char *text) { return QCoreApplication::translate("dlgGraphIndicators", text); }

constexpr int TestColumnWidth = 160;
constexpr int ImageColumnWidth = 80;

}  // namespace

CGraphIndicatorsDlg::CGraphIndicatorsDlg(QWidget *parent, int modelKind, CustomFieldIndicators *indicators,
                                         const QString &fieldTitle)
    : CKvtModalDialog(parent), m_indicators(indicators) {
    buildForm();
    setWindowTitle(QCoreApplication::translate("CGraphIndicatorsDlg", "Graphical Indicators for \"%1\"").arg(fieldTitle));
    m_model = new CGraphIndicatorsModel(*indicators, fieldTitle, modelKind, this);
    tvGraph->setItemDelegate(new CComboEditorDataDelegate(tvGraph));
    tvGraph->setModel(m_model);
    tvGraph->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    tvGraph->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setInactiveHighlightFromActive(tvGraph);

    connect(tbCopy, &QToolButton::clicked, this, &CGraphIndicatorsDlg::onCopy);
    connect(tbCut, &QToolButton::clicked, this, &CGraphIndicatorsDlg::onCut);
    connect(tbPaste, &QToolButton::clicked, this, &CGraphIndicatorsDlg::onPaste);
    connect(tbInsertRow, &QToolButton::clicked, this, &CGraphIndicatorsDlg::onInsertRow);
    connect(tbRemoveRow, &QToolButton::clicked, this, &CGraphIndicatorsDlg::onRemoveRow);
    connect(tbMoveUp, &QToolButton::clicked, this, &CGraphIndicatorsDlg::onMoveUp);
    connect(tbMoveDown, &QToolButton::clicked, this, &CGraphIndicatorsDlg::onMoveDown);
    connect(tvGraph->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CGraphIndicatorsDlg::onSelectionChanged);

    chxAllowToolTips->setChecked(indicators->showDataInTooltips);
    chxAllowDisplayData->setChecked(indicators->showDataBeside);
    onSelectionChanged();
}

void CGraphIndicatorsDlg::buildForm() {
    setObjectName(QStringLiteral("dlgGraphIndicators"));
    resize(577, 260);
    setWindowTitle(indicatorsFormText("Dialog"));
    auto *mainLayout = new QVBoxLayout(this);

    const RowEditButtons edit = makeRowEditButtons(this, "dlgGraphIndicators", true);
    tbCut = edit.cut;
    tbCopy = edit.copy;
    tbPaste = edit.paste;
    tbInsertRow = edit.insertRow;
    tbRemoveRow = edit.removeRow;
    auto *toolRow = new QHBoxLayout();
    for (QToolButton *button : {tbCut, tbCopy, tbPaste, tbInsertRow, tbRemoveRow})
        toolRow->addWidget(button);
    toolRow->addStretch();
    mainLayout->addLayout(toolRow);

    auto *gridRow = new QGridLayout();
    tvGraph = new CEditingTableView(this);
    tvGraph->setObjectName(QStringLiteral("tvGraph"));
    // A double click or F2 opens a cell as well.
    tvGraph->setEditTriggers(tvGraph->editTriggers() | QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    tvGraph->setAlternatingRowColors(false);
    tvGraph->setSelectionBehavior(QAbstractItemView::SelectItems);
    tvGraph->setSelectionMode(QAbstractItemView::SingleSelection);
    tvGraph->horizontalHeader()->setStretchLastSection(false);
    tvGraph->verticalHeader()->hide();
    tvGraph->verticalHeader()->setDefaultSectionSize(20);
    tvGraph->verticalHeader()->setMinimumSectionSize(20);
    gridRow->addWidget(tvGraph, 0, 0, 3, 1);
    gridRow->addItem(new QSpacerItem(20, 18, QSizePolicy::Minimum, QSizePolicy::Expanding), 0, 1);
    gridRow->addWidget(makeMoveButtonsBox(this, "dlgGraphIndicators", tbMoveUp, tbMoveDown), 1, 1);
    gridRow->addItem(new QSpacerItem(20, 13, QSizePolicy::Minimum, QSizePolicy::Expanding), 2, 1);
    mainLayout->addLayout(gridRow);

    auto *hint = new QLabel(
        indicatorsFormText("To display graphical indicators in place of actual data values, specify the value range of each "
                 "indicator and the image to display. Tests are applied in the order listed, and processing stops "
                 "at the first successful test."),
        this);
    hint->setObjectName(QStringLiteral("lbHint"));
    hint->setWordWrap(true);
    mainLayout->addWidget(hint);

    auto *checkRow = new QHBoxLayout();
    chxAllowToolTips = new QCheckBox(indicatorsFormText("Show data values in &Tooltips"), this);
    chxAllowToolTips->setObjectName(QStringLiteral("chxAllowToolTips"));
    chxAllowDisplayData = new QCheckBox(indicatorsFormText("Show data values beside indicators"), this);
    chxAllowDisplayData->setObjectName(QStringLiteral("chxAllowDisplayData"));
    checkRow->addWidget(chxAllowToolTips);
    checkRow->addWidget(chxAllowDisplayData);
    checkRow->addStretch();
    mainLayout->addLayout(checkRow);
    mainLayout->addWidget(makeSunkenLine(this, QStringLiteral("line_2")));

    QDialogButtonBox *buttonBox = makeButtonBox(this);
    mainLayout->addWidget(buttonBox);

    setTabOrder(tbMoveUp, tbMoveDown);
    setTabOrder(tbMoveDown, tvGraph);
    setTabOrder(tvGraph, chxAllowToolTips);
    setTabOrder(chxAllowToolTips, buttonBox);
}

void CGraphIndicatorsDlg::setVisible(bool visible) {
    CKvtModalDialog::setVisible(visible);
    tvGraph->setColumnWidth(2, ImageColumnWidth);
    tvGraph->setColumnWidth(0, TestColumnWidth);
    const int rest = tvGraph->viewport()->width() - ImageColumnWidth - TestColumnWidth;
    if (rest != 0)
        tvGraph->setColumnWidth(1, rest);
}

std::set<int> CGraphIndicatorsDlg::selectedRows() const {
    return rowsOfIndexes(tvGraph->selectionModel()->selectedIndexes());
}

bool CGraphIndicatorsDlg::onCopy() {
    QList<CustomFieldIndicatorCondition> copied;
    for (int row : selectedRows()) {
        if (row < m_model->itemCount())
            copied.append(m_model->indicators().conditions.at(row));
    }
    if (copied.isEmpty())
        return false;
    m_model->copyBuffer = copied;
    onSelectionChanged();
    return true;
}

void CGraphIndicatorsDlg::onCut() {
    if (!onCopy())
        return;
    onRemoveRow();
    onSelectionChanged();
}

void CGraphIndicatorsDlg::onPaste() {
    const std::set<int> rows = selectedRows();
    if (rows.empty() || m_model->copyBuffer.isEmpty())
        return;
    const int first = *rows.begin();
    const QList<CustomFieldIndicatorCondition> buffer = m_model->copyBuffer;
    m_model->insertRows(first, int(buffer.size()));
    for (int i = 0; i < buffer.size(); ++i)
        m_model->setRow(first + i, buffer.at(i));
}

void CGraphIndicatorsDlg::onInsertRow() {
    const std::set<int> rows = selectedRows();
    if (!rows.empty() && *rows.begin() < m_model->itemCount())
        m_model->insertRows(*rows.begin(), 1);
}

void CGraphIndicatorsDlg::onRemoveRow() { removeSelectedRows(m_model, selectedRows()); }

void CGraphIndicatorsDlg::moveSelection(bool up) {
    const std::set<int> rows = selectedRows();
    if (rows.empty())
        return;
    moveSelectedRows(m_model, rows, up);
    onSelectionChanged();
}

void CGraphIndicatorsDlg::onMoveUp() { moveSelection(true); }

void CGraphIndicatorsDlg::onMoveDown() { moveSelection(false); }

void CGraphIndicatorsDlg::onSelectionChanged() {
    const std::set<int> rows = selectedRows();
    tbCopy->setEnabled(!rows.empty());
    tbCut->setEnabled(!rows.empty());
    tbPaste->setEnabled(!rows.empty() && !m_model->copyBuffer.isEmpty());
    enableRowButtons(rows, m_model->itemCount(), tbInsertRow, tbRemoveRow, tbMoveUp, tbMoveDown);
}

void CGraphIndicatorsDlg::accept() {
    *m_indicators = m_model->indicators();  // the conditions
    m_indicators->removeEmptyConditions();
    m_indicators->showDataInTooltips = chxAllowToolTips->isChecked();
    m_indicators->showDataBeside = chxAllowDisplayData->isChecked();
    CKvtModalDialog::accept();
}
