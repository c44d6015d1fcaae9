#include "dialogs/fields/ComboEditorDataDelegate.h"

#include "fields/EditorData.h"

#include <QComboBox>
#include <QPixmap>

namespace {

bool comboData(const QModelIndex &index, CComboBoxEditorData &data) {
    const QVariant value = index.data(Qt::EditRole);
    if (value.metaType() != QMetaType::fromType<CComboBoxEditorData>())
        return false;
    data = value.value<CComboBoxEditorData>();
    return true;
}

}  // namespace

QWidget *CComboEditorDataDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                                const QModelIndex &index) const {
    CComboBoxEditorData data;
    if (!comboData(index, data))
        return QStyledItemDelegate::createEditor(parent, option, index);
    auto *combo = new QComboBox(parent);
    combo->setObjectName(QStringLiteral("cellComboBox"));
    combo->setEditable(data.editable);
    combo->setInsertPolicy(QComboBox::NoInsert);
    const int rows = data.items ? data.items->getRowCount() : 0;
    for (int row = 0; row < rows; ++row) {
        const QVariant item = data.items->getData(row, 0);
        if (item.metaType() == QMetaType::fromType<QPixmap>())
            combo->addItem(QIcon(item.value<QPixmap>()), QString());
        else
            combo->addItem(item.toString());
    }
    return combo;
}

void CComboEditorDataDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const {
    CComboBoxEditorData data;
    auto *combo = qobject_cast<QComboBox *>(editor);
    if (!combo || !comboData(index, data)) {
        QStyledItemDelegate::setEditorData(editor, index);
        return;
    }
    combo->setCurrentIndex(data.currentIndex);
    if (data.editable && data.currentIndex < 0)
        combo->setEditText(data.text);
}

void CComboEditorDataDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                            const QModelIndex &index) const {
    CComboBoxEditorData data;
    auto *combo = qobject_cast<QComboBox *>(editor);
    if (!combo || !comboData(index, data)) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    data.setCurrentIndex(combo->currentIndex());
    if (data.editable && (combo->currentIndex() < 0 || combo->currentText() != combo->itemText(combo->currentIndex()))) {
        data.currentIndex = -1;
        data.text = combo->currentText();
        if (data.text.isEmpty())
            return;  // nothing chosen, nothing typed
    } else if (data.currentIndex < 0) {
        return;
    }
    model->setData(index, QVariant::fromValue(data), Qt::EditRole);
}
