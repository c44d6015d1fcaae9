#include "dialogs/fields/LookupTableDlg.h"

#include "dialogs/fields/DialogForm.h"
#include "dialogs/fields/LookupListModel.h"
#include "dialogs/fields/TableEditButtons.h"
#include "fields/CustomFieldLookupTable.h"
#include "ui/GuiHelpers.h"
#include "widgets/EditingTableView.h"

#include <QCoreApplication>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QString lookupFormText(const char *text) { return QCoreApplication::translate("dlgLookupTable", text); }

QGroupBox *buttonRow(QWidget *parent, const QString &objectName, const QList<QToolButton *> &buttons) {
    auto *box = new QGroupBox(parent);
    box->setObjectName(objectName);
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(6, 6, 6, 6);
    for (QToolButton *button : buttons) {
        button->setParent(box);
        layout->addWidget(button);
    }
    return box;
}

}  // namespace

CLookupTableDlg::CLookupTableDlg(QWidget *parent, CustomFieldLookupTable *table)
    : CKvtModalDialog(parent), m_table(table), m_model(new CLookupListModel(*table, this)) {
    buildForm();
    btnImport->hide();
    setInactiveHighlightFromActive(tvLookup);
    tvLookup->setModel(m_model);
    tvLookup->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    tvLookup->verticalHeader()->setDefaultSectionSize(17);

    connect(tbCopy, &QToolButton::clicked, this, &CLookupTableDlg::onCopy);
    connect(tbCut, &QToolButton::clicked, this, &CLookupTableDlg::onCut);
    connect(tbPaste, &QToolButton::clicked, this, &CLookupTableDlg::onPaste);
    connect(tbInsertRow, &QToolButton::clicked, this, &CLookupTableDlg::onInsertRow);
    connect(tbRemoveRow, &QToolButton::clicked, this, &CLookupTableDlg::onRemoveRow);
    connect(tbAscending, &QToolButton::clicked, this, &CLookupTableDlg::onSortAscend);
    connect(tbDescending, &QToolButton::clicked, this, &CLookupTableDlg::onSortDescend);
    connect(tbMoveUp, &QToolButton::clicked, this, &CLookupTableDlg::onMoveUp);
    connect(tbMoveDown, &QToolButton::clicked, this, &CLookupTableDlg::onMoveDown);
    connect(btnSetDefaultValue, &QPushButton::clicked, this, &CLookupTableDlg::onSetDefault);
    connect(chxAllowToUseDefaultValue, &QCheckBox::clicked, this, &CLookupTableDlg::onAllowDefValueClicked);
    connect(tvLookup->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CLookupTableDlg::onSelectionChanged);
    connect(m_model, &QAbstractItemModel::modelReset, this, &CLookupTableDlg::onMdlDataChanged);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &CLookupTableDlg::onMdlDataChanged);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &CLookupTableDlg::onMdlDataChanged);
    // A value typed into a blank row makes a new entry too.
    connect(m_model, &QAbstractItemModel::dataChanged, this, &CLookupTableDlg::onMdlDataChanged);

    chxAllowToUseDefaultValue->setChecked(m_model->table().defaultIndex != -1);
    chxAllowUserValues->setChecked(m_model->table().allowUserValues);
    onSelectionChanged();
    onMdlDataChanged();
}

void CLookupTableDlg::buildForm() {
    setObjectName(QStringLiteral("dlgLookupTable"));
    resize(376, 465);
    setWindowTitle(lookupFormText("Dialog"));
    auto *mainLayout = new QVBoxLayout(this);

    const RowEditButtons edit = makeRowEditButtons(this, "dlgLookupTable", false);
    tbCut = edit.cut;
    tbCopy = edit.copy;
    tbPaste = edit.paste;
    tbInsertRow = edit.insertRow;
    tbRemoveRow = edit.removeRow;
    tbAscending = makeTableEditButton(this, QStringLiteral("tbAscending"), lookupFormText("Sort ascending"), QString(),
                                      QStringLiteral(":/GUI/Icons/24x24-ascending_sort.png"), false);
    tbDescending = makeTableEditButton(this, QStringLiteral("tbDescending"), lookupFormText("Sort descending"), QString(),
                                       QStringLiteral(":/GUI/Icons/24x24-descending_sort.png"), false);
    auto *toolRow = new QHBoxLayout();
    toolRow->addWidget(
        buttonRow(this, QStringLiteral("gbTableOperations"), {tbCut, tbCopy, tbPaste, tbInsertRow, tbRemoveRow}));
    toolRow->addWidget(buttonRow(this, QStringLiteral("gbTableSort"), {tbAscending, tbDescending}));
    toolRow->addStretch();
    mainLayout->addLayout(toolRow);

    auto *gridRow = new QGridLayout();
    tvLookup = new CEditingTableView(this);
    tvLookup->setObjectName(QStringLiteral("tvLookup"));
    // A double click or F2 opens a cell as well.
    tvLookup->setEditTriggers(tvLookup->editTriggers() | QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    tvLookup->setAlternatingRowColors(false);
    tvLookup->setSelectionBehavior(QAbstractItemView::SelectItems);
    tvLookup->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tvLookup->horizontalHeader()->setStretchLastSection(true);
    gridRow->addWidget(tvLookup, 0, 0, 3, 1);
    gridRow->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 0, 1);
    gridRow->addWidget(makeMoveButtonsBox(this, "dlgLookupTable", tbMoveUp, tbMoveDown), 1, 1);
    gridRow->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 2, 1);
    mainLayout->addLayout(gridRow);
    mainLayout->addWidget(makeSunkenLine(this, QStringLiteral("line")));

    auto *defaultGrid = new QGridLayout();
    chxAllowToUseDefaultValue =
        new QCheckBox(lookupFormText("Use a value from the table as the default entry for the field"), this);
    chxAllowToUseDefaultValue->setObjectName(QStringLiteral("chxAllowToUseDefaultValue"));
    defaultGrid->addWidget(chxAllowToUseDefaultValue, 0, 0, 1, 3);
    defaultGrid->addItem(new QSpacerItem(20, 20, QSizePolicy::Fixed, QSizePolicy::Minimum), 1, 0);
    btnSetDefaultValue = new QPushButton(lookupFormText("&Set Default"), this);
    btnSetDefaultValue->setObjectName(QStringLiteral("btnSetDefaultValue"));
    defaultGrid->addWidget(btnSetDefaultValue, 1, 1);
    auto *hint = new QLabel(lookupFormText("(Click button after selecting a value above)"), this);
    hint->setObjectName(QStringLiteral("lbSetDefaultValueHint"));
    hint->setAlignment(Qt::AlignCenter);
    defaultGrid->addWidget(hint, 1, 2);
    defaultGrid->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 3, 2, 1);
    mainLayout->addLayout(defaultGrid);

    chxAllowUserValues = new QCheckBox(lookupFormText("Allow additional items to be entered into the fields"), this);
    chxAllowUserValues->setObjectName(QStringLiteral("chxAllowUserValues"));
    mainLayout->addWidget(chxAllowUserValues);
    mainLayout->addWidget(makeSunkenLine(this, QStringLiteral("line_2")));

    auto *bottomRow = new QHBoxLayout();
    btnImport = new QPushButton(lookupFormText("Import..."), this);
    btnImport->setObjectName(QStringLiteral("btnImport"));
    bottomRow->addWidget(btnImport);
    bottomRow->addStretch();
    QDialogButtonBox *buttonBox = makeButtonBox(this);
    bottomRow->addWidget(buttonBox);
    mainLayout->addLayout(bottomRow);

    QWidget *order[] = {tbCut, tbCopy, tbPaste, tbInsertRow, tbRemoveRow, tbAscending, tbDescending, tbMoveUp,
                        tbMoveDown, tvLookup, chxAllowToUseDefaultValue, btnSetDefaultValue, chxAllowUserValues,
                        buttonBox, btnImport};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

std::set<int> CLookupTableDlg::selectedRows() const {
    return rowsOfIndexes(tvLookup->selectionModel()->selectedIndexes());
}

int CLookupTableDlg::firstSelectedRow() const {
    const std::set<int> rows = selectedRows();
    return rows.empty() ? -1 : *rows.begin();
}

bool CLookupTableDlg::rowHasValue(int row) const {
    return row >= 0 && !m_model->index(row, 0).data(Qt::DisplayRole).toString().isEmpty();
}

bool CLookupTableDlg::onCopy() {
    const QModelIndexList selected = tvLookup->selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return false;
    const QString text = selectionToTabText(selected, tvLookup);
    if (text.isEmpty() || !anyIndexHasText(selected))
        return false;
    QApplication::clipboard()->setText(text);
    return true;
}

void CLookupTableDlg::onCut() {
    if (onCopy())
        onRemoveRow();
}

void CLookupTableDlg::onPaste() {
    const QModelIndexList selected = tvLookup->selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return;
    pasteClipboardIntoTable(tvLookup, this, *rowsOfIndexes(selected).begin(), *columnsOfIndexes(selected).begin());
}

void CLookupTableDlg::onInsertRow() {
    const int first = firstSelectedRow();
    if (first >= 0 && first < m_model->entryCount())
        m_model->insertRows(first, 1);
}

void CLookupTableDlg::onRemoveRow() { removeSelectedRows(m_model, selectedRows()); }

void CLookupTableDlg::onSortAscend() { m_model->sortEntries(0); }

void CLookupTableDlg::onSortDescend() { m_model->sortEntries(1); }

void CLookupTableDlg::moveSelection(bool up) {
    const std::set<int> rows = selectedRows();
    if (rows.empty())
        return;
    moveSelectedRows(m_model, rows, up);
    onSelectionChanged();
}

void CLookupTableDlg::onMoveUp() { moveSelection(true); }

void CLookupTableDlg::onMoveDown() { moveSelection(false); }

void CLookupTableDlg::onSetDefault() {
    const int first = firstSelectedRow();
    if (first >= 0 && first < m_model->entryCount())
        m_model->setDefaultRow(first);
}

void CLookupTableDlg::onAllowDefValueClicked(bool on) {
    const int first = firstSelectedRow();
    btnSetDefaultValue->setEnabled(first >= 0 && on && rowHasValue(first));
    if (!on)
        m_model->clearDefault();
}

void CLookupTableDlg::onSelectionChanged() {
    const QModelIndexList selected = tvLookup->selectionModel()->selectedIndexes();
    tbCopy->setEnabled(anyIndexHasText(selected));
    tbCut->setEnabled(!selected.isEmpty());
    tbPaste->setEnabled(!selected.isEmpty());
    const std::set<int> rows = rowsOfIndexes(selected);
    enableRowButtons(rows, m_model->entryCount(), tbInsertRow, tbRemoveRow, tbMoveUp, tbMoveDown);
    btnSetDefaultValue->setEnabled(!rows.empty() && chxAllowToUseDefaultValue->isChecked() &&
                                   rowHasValue(*rows.begin()));
}

void CLookupTableDlg::onMdlDataChanged() {
    const bool sortable = m_model->entryCount() > 1;
    tbAscending->setEnabled(sortable);
    tbDescending->setEnabled(sortable);
}

void CLookupTableDlg::accept() {
    *m_table = m_model->table();
    m_table->allowUserValues = chxAllowUserValues->isChecked();
    CKvtModalDialog::accept();
}

bool CLookupTableDlg::insertRows(int row, int count) {
    return row < m_model->rowCount() && count > 0 && m_model->insertRows(row, count);
}

int CLookupTableDlg::logicalRow(int visualRow) const { return tvLookup->verticalHeader()->logicalIndex(visualRow); }

int CLookupTableDlg::visualRow(int row) const { return tvLookup->verticalHeader()->visualIndex(row); }

int CLookupTableDlg::logicalColumn(int visualColumn) const {
    return tvLookup->horizontalHeader()->logicalIndex(visualColumn);
}

int CLookupTableDlg::visualColumn(int column) const { return tvLookup->horizontalHeader()->visualIndex(column); }

bool CLookupTableDlg::canOverwriteRow(int row) const {
    return m_model->index(row, 0).data().toString().isEmpty() && m_model->index(row, 1).data().toString().isEmpty();
}
