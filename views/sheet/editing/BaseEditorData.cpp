/*
 * Ties an editor to one model cell and copies that cell's look onto it. followCell stores the
 * cell, connects to its model and runs the caller's callback. The callbacks of CDateTimeEdit and
 * CComboBoxEditor come back here with the stored cell for its style and alignment.
 */
#include "views/sheet/editing/BaseEditorData.h"

#include <QAbstractItemModel>
#include <QColor>
#include <QFont>
#include <QWidget>

void CBaseEditorData::dropCell() {
    QObject::disconnect(m_connection);
    m_connection = {};
    m_cellModel = nullptr;
    m_cellRow = -1;
    m_cellColumn = -1;
}

void CBaseEditorData::followCell(QWidget *editor, QAbstractItemModel *cellModel, int cellRow, int cellColumn,
                                 const std::function<void()> &onChanged) {
    // Without this the earlier connection would stay alive beside the new one, and a change in the
    // old model would still restyle the editor.
    dropCell();
    m_cellModel = cellModel;
    m_cellRow = cellRow;
    m_cellColumn = cellColumn;
    if (!m_cellModel)
        return;
    // The editor is the context object, so its destruction ends the connection; the callback is
    // captured by copy because it outlives this call.
    m_connection = QObject::connect(m_cellModel, &QAbstractItemModel::dataChanged, editor, [onChanged] { onChanged(); });
    onChanged();
}

bool CBaseEditorData::cellAlignment(Qt::Alignment &alignment) const {
    if (!m_cellModel || m_cellRow < 0 || m_cellColumn < 0)
        return false;
    const QVariant value = m_cellModel->index(m_cellRow, m_cellColumn).data(Qt::TextAlignmentRole);
    if (!value.isValid())
        return false;
    // The role holds the flags as an integer, so 130 becomes AlignRight with AlignVCenter.
    alignment = Qt::Alignment(value.toInt());
    return true;
}

void applyCellStyle(QWidget *editor, QAbstractItemModel *model, int row, int column) {
    if (!editor || !model || row < 0 || column < 0)
        return;
    const QModelIndex cell = model->index(row, column);
    const QVariant font = cell.data(Qt::FontRole);
    if (font.typeId() == QMetaType::QFont)
        editor->setFont(font.value<QFont>());
    const QVariant background = cell.data(Qt::BackgroundRole);
    const QVariant foreground = cell.data(Qt::ForegroundRole);
    // A role that converts to an invalid colour counts as having none.
    const bool hasBackground = background.canConvert<QColor>() && background.value<QColor>().isValid();
    const bool hasForeground = foreground.canConvert<QColor>() && foreground.value<QColor>().isValid();
    if (!hasBackground && !hasForeground)
        return;
    // A type selector also matches subclasses: for a CDateTimeEdit the rule starts with
    // "QDateTimeEdit" and still applies to it.
    const QMetaObject *super = editor->metaObject()->superClass();
    QString sheet = QStringLiteral("%1 { ").arg(QLatin1String(super ? super->className() : editor->metaObject()->className()));
    if (hasBackground) {
        const QColor c = background.value<QColor>();
        sheet += QStringLiteral("background: rgb(%1,%2,%3); ").arg(c.red()).arg(c.green()).arg(c.blue());
    }
    if (hasForeground) {
        const QColor c = foreground.value<QColor>();
        sheet += QStringLiteral("color: rgb(%1,%2,%3) ").arg(c.red()).arg(c.green()).arg(c.blue());
    }
    sheet += QLatin1Char('}');
    editor->setStyleSheet(sheet);
}
