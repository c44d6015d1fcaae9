/*
 * Handles the keys of the rate table: Space and F2 open the current cell's editor, and Delete
 * removes the selected rates. A deletion goes row by row through the model inside one undo macro,
 * and then the model is told to refresh, because its removeRows leaves the row count alone.
 */
#include "dialogs/objects/RateGroupTableView.h"

#include "commands/UndoStackMacroGuard.h"
#include "dialogs/objects/RateGroupModel.h"
#include "engine/IDocument.h"
#include "ui/MessageBox.h"
#include "views/sheet/editing/BaseDelegate.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>

#include <algorithm>
#include <exception>

CRateGroupTableView::CRateGroupTableView(QWidget *parent, IDocument *document)
    : CEditingTableView(parent), m_document(document) {
    horizontalHeader()->setSectionsMovable(false);
    verticalHeader()->setSectionsMovable(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    setItemDelegate(new CSimpleTableDelegate(this));
}

void CRateGroupTableView::deleteSelectedRates() {
    if (!selectionModel() || !model())
        return;
    // Only rows selected across their full width count, so a few selected cells delete nothing.
    const QModelIndexList rows = selectionModel()->selectedRows(0);
    if (rows.isEmpty())
        return;
    {
        CUndoStackMacroGuard macro(
            m_document ? m_document->GetUndoStack() : nullptr,
            QCoreApplication::translate("CRateGroupTableView", "Delete %1 resource rate(s)").arg(rows.size()));
        QList<int> ordered;
        for (const QModelIndex &row : rows)
            ordered << row.row();
        std::sort(ordered.begin(), ordered.end());
        // Bottom up, because deleting a dated rate moves the later unpinned ones up a row. With
        // rows 2 and 4 selected, deleting 2 first would bring the rate of row 4 to row 3.
        for (auto it = ordered.crbegin(); it != ordered.crend(); ++it)
            model()->removeRow(*it);
    }
    clearSelection();
    if (auto *rates = qobject_cast<CRateGroupModel *>(model()))
        rates->refreshRows();
}

void CRateGroupTableView::keyPressEvent(QKeyEvent *event) {
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_F2:
        event->accept();
        edit(currentIndex());
        return;
    case Qt::Key_Delete:
        event->accept();
        // A table without edit triggers counts as read-only; the key is still consumed.
        if (editTriggers() == QAbstractItemView::NoEditTriggers)
            return;
        // Qt does not support exceptions leaving an event handler, so a refusal ends here as a
        // message.
        try {
            deleteSelectedRates();
        } catch (const std::exception &error) {
            // The macro guard has taken the refused deletion back.
            showWarningMessage(QString::fromUtf8(error.what()));
            if (auto *rates = qobject_cast<CRateGroupModel *>(model()))
                rates->refreshRows();
        }
        return;
    default:
        CEditingTableView::keyPressEvent(event);
    }
}
