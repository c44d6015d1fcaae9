#include "views/sheet/editing/ComboBoxEditor.h"

#include "fields/DataTableModel.h"
#include "widgets/SpellCheckingTextControl.h"

#include <QLineEdit>
#include <QListView>
#include <QSortFilterProxyModel>

namespace {
constexpr int LongListRows = 1000;  // from here on every row of the list is one item's height
}

CComboBoxEditor::CComboBoxEditor(QWidget *parent) : QComboBox(parent) {}

void CComboBoxEditor::setEditorData(const CComboBoxEditorData &data) {
    dropCell();
    const IDataTablePtr previous = m_items;  // shown until the new table is
    m_items = CDataTableModel::create();
    CDataTableModel *items = CDataTableModel::of(m_items);
    items->setBaseTable(data.items);

    int current = data.currentIndex;
    QAbstractItemModel *shown = items;
    m_proxy = nullptr;
    if (data.sortOrder != -1) {
        m_proxy = new QSortFilterProxyModel(items);
        m_proxy->setSourceModel(items);
        m_proxy->setSortRole(Qt::DisplayRole);
        m_proxy->setDynamicSortFilter(false);
        m_proxy->sort(0, Qt::SortOrder(data.sortOrder));
        current = current < 0 ? -1 : m_proxy->mapFromSource(items->index(current, 0)).row();
        shown = m_proxy;
    }
    setModel(shown);  // the previous model stays with the table it belongs to
    setModelColumn(0);
    // A cell editor takes its cell's rectangle from the delegate: sizing it by its contents
    // would measure every item (Qt does so when the list becomes editable) for nothing.
    if (data.model)
        setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // The items of a long list are lines of one font: one item's height serves every row, where
    // the list would otherwise lay out each item's text whenever the editor's font changes.
    const bool longList = shown->rowCount() >= LongListRows;
    if (longList || m_uniformRows) {
        if (auto *list = qobject_cast<QListView *>(view()))
            list->setUniformItemSizes(longList);
        m_uniformRows = longList;
    }
    setCurrentIndex(current);
    setEditable(data.editable);

    if (data.editable) {
        if (data.spellCheck) {
            auto *spellEdit = dynamic_cast<CKvtSpellCheckingLineEdit *>(lineEdit());
            if (!spellEdit) {
                spellEdit = new CKvtSpellCheckingLineEdit(this);
                setLineEdit(spellEdit);
            }
            spellEdit->setSpellCheckingEnabled(true);
            spellEdit->setCheckAsYouType(true);
        }
        if (!data.text.isEmpty())
            lineEdit()->setText(data.text);
        lineEdit()->selectAll();
    }
    followCell(this, data.model, data.row, data.column, [this] { onModelDataChanged(); });
    if (data.editable)
        lineEdit()->setFocus();
}

int CComboBoxEditor::sourceRow(int shownRow) const {
    if (!m_proxy || shownRow < 0)
        return shownRow;
    return m_proxy->mapToSource(m_proxy->index(shownRow, 0)).row();
}

CComboBoxEditorData CComboBoxEditor::editorData() const {
    CComboBoxEditorData data(false, QString(), m_items);
    int row = sourceRow(currentIndex());
    if (isEditable()) {
        const QString typed = lineEdit() ? lineEdit()->text() : QString();
        if (typed.isEmpty()) {
            row = -1;
        } else {
            const int found = findText(typed, Qt::MatchExactly | Qt::MatchCaseSensitive);
            if (found >= 0) {
                row = sourceRow(found);
            } else if (CDataTableModel *items = CDataTableModel::of(m_items)) {
                row = items->appendRow();
                if (row >= 0)
                    items->setCellValue(row, 0, typed);
            }
        }
    }
    data.setCurrentIndex(row);
    return data;
}

void CComboBoxEditor::onModelDataChanged() {
    applyCellStyle(this, m_cellModel, m_cellRow, m_cellColumn);
    Qt::Alignment alignment;
    if (lineEdit() && cellAlignment(alignment)) {
        lineEdit()->setAlignment(alignment);
        lineEdit()->setFont(font());
    }
}
