#include "views/sheet/editing/LineEditEditor.h"

#include "fields/DataTableModel.h"
#include "fields/EditorData.h"

#include <QCompleter>
#include <QKeyEvent>
#include <QRegularExpressionValidator>
#include <QSortFilterProxyModel>

CLineEditEditor::CLineEditEditor(QWidget *parent)
    : CKvtSpellCheckingLineEdit(parent), m_completer(new QCompleter(this)),
      m_validator(new QRegularExpressionValidator(this)) {
    m_completer->setCaseSensitivity(Qt::CaseInsensitive);
    setCompleter(m_completer);
    setValidator(m_validator);
}

void CLineEditEditor::keyPressEvent(QKeyEvent *event) {
    CKvtSpellCheckingLineEdit::keyPressEvent(event);
    if (event->key() == Qt::Key_Escape)
        emit onEscapeEditing();
}

void CLineEditEditor::setEditorData(const QVariant &value) {
    dropCell();
    QString shown;
    const int type = value.typeId();
    if (type == QMetaType::QString || type == QMetaType::Int || type == QMetaType::Double ||
        type == QMetaType::LongLong || type == QMetaType::UInt || type == QMetaType::ULongLong) {
        shown = value.toString();
    } else if (holdsEditorData<CLineEditEditorData>(value)) {
        const CLineEditEditorData data = value.value<CLineEditEditorData>();
        applyRecord(data);
        shown = data.text;
    } else if (value.canConvert<QString>()) {
        shown = value.toString();
    }
    setText(shown);
}

void CLineEditEditor::applyRecord(const CLineEditEditorData &data) {
    if (data.spellCheck != spellCheckingEnabled()) {
        setSpellCheckingEnabled(data.spellCheck);
        if (!data.spellCheck && checkAsYouType())
            setCheckAsYouType(false);
    }
    if (!data.pattern.isEmpty())
        m_validator->setRegularExpression(QRegularExpression(data.pattern));
    if (data.completerItems) {
        auto *table = new CDataTableModel(m_completer);
        table->setBaseTable(data.completerItems);
        if (!data.pattern.isEmpty()) {
            auto *filter = new QSortFilterProxyModel(m_completer);
            table->setParent(filter);
            filter->setSourceModel(table);
            filter->setFilterRegularExpression(QRegularExpression(data.pattern));
            m_completer->setModel(filter);
        } else {
            m_completer->setModel(table);
        }
    }
    followCell(this, data.model, data.row, data.column, [this] { onModelDataChanged(); });
}

void CLineEditEditor::onModelDataChanged() {
    applyCellLook(this);
}
