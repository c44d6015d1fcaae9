#include "views/sheet/clipboard/CellClipboard.h"

#include "commands/UndoStackMacroGuard.h"
#include "engine/BulkEditScope.h"
#include "engine/IDocument.h"
#include "engine/IScheduleEngine.h"
#include "model/IProject.h"
#include "ui/DelayedCall.h"
#include "ui/ExceptionReport.h"
#include "ui/MessageBox.h"
#include "ui/TableCopyPaste.h"
#include "ui/ViewIds.h"
#include "views/sheet/clipboard/KVTMimeData.h"
#include "views/sheet/clipboard/RecordPaste.h"
#include "views/sheet/models/BaseProxyModel.h"
#include "views/sheet/models/BaseTableModel.h"
#include "views/sheet/models/TaskSheetModel.h"
#include "views/sheet/table/BaseTableView.h"

#include <QApplication>
#include <QClipboard>
#include <QItemSelectionModel>
#include <QPointer>
#include <QUndoStack>

#include <algorithm>
#include <climits>
#include <utility>
#include <memory>

namespace {

QString cellClipboardTr(const char *text) { return QCoreApplication::translate("CBaseTableView", text); }

// The table model's row of a view index.
int sourceRow(CBaseTableView &view, const QModelIndex &index) {
    if (view.proxyModel() && index.model() == view.proxyModel())
        return view.proxyModel()->mapToSource(index).row();
    return index.row();
}

IProject *projectOf(CBaseTableView &view) { return view.document() ? view.document()->GetProject() : nullptr; }

QUndoStack *undoStackOf(CBaseTableView &view) { return view.document() ? view.document()->GetUndoStack() : nullptr; }

// The first format naming records, or an empty text.
QString recordFormat(const QMimeData &data) {
    for (const QString &format : data.formats()) {
        if (format.contains(QLatin1String(kResourcesMimeType)) || format.contains(QLatin1String(kTasksMimeType)))
            return format;
    }
    return {};
}

void pasteRecords(CBaseTableView &view, const QMimeData &data, const QString &format, int targetRow) {
    IDocument *document = view.document();
    if (!document)
        return;
    const QByteArray bytes = data.data(format);
    if (format.contains(QLatin1String(kResourcesMimeType))) {
        if (!CellClipboard::isResourceView(view))
            return;
        const auto records = readResourceRecords(bytes);
        if (!records) {
            showWarningMessage(cellClipboardTr("The clipboard holds resources that cannot be read. Nothing was pasted."));
            return;
        }
        pasteResourceRecords(*document, *records, targetRow + 1);
        return;
    }
    if (CellClipboard::isResourceView(view))
        return;
    const auto records = readTaskRecords(bytes);
    if (!records) {
        showWarningMessage(cellClipboardTr("The clipboard holds tasks that cannot be read. Nothing was pasted."));
        return;
    }
    // Links and assignments travel beside the records; unreadable ones are left out.
    CTaskRelations relations;
    if (data.hasFormat(QLatin1String(kTaskRelationsMimeType)))
        relations = readTaskRelations(data.data(QLatin1String(kTaskRelationsMimeType))).value_or(CTaskRelations());
    pasteTaskRecords(*document, *records, targetRow, relations);
}

// The selected cell a paste starts at: the top one in the leftmost shown column of the selection
// (a selection's first index is not always there: Ctrl+A and Ctrl+clicks list cells in their own
// order).
QModelIndex topLeftCell(CBaseTableView &view, const QModelIndexList &cells) {
    QModelIndex topLeft;
    std::pair<int, int> best{INT_MAX, INT_MAX};
    for (const QModelIndex &cell : cells) {
        const std::pair<int, int> at{view.visualRow(cell.row()), view.visualColumn(cell.column())};
        if (at.first >= 0 && at.second >= 0 && at < best) {
            best = at;
            topLeft = cell;
        }
    }
    return topLeft.isValid() ? topLeft : cells.first();
}

// Whether some cell of the text's first line takes a value when pasted from the column on: in the
// target row when the paste fills it, else in the empty row the paste inserts there.
bool textLandsSomewhere(CBaseTableView &view, int row, int column, const QString &text) {
    QAbstractItemModel *model = view.model();
    const int lastRow = model->rowCount() - 1;
    const int filled = view.canOverwriteRow(row) || !view.canOverwriteRow(lastRow) ? row : lastRow;
    const int start = view.visualColumn(column);
    const qsizetype cellsInLine = QStringView(text).left(text.indexOf(QLatin1Char('\n'))).count(QLatin1Char('\t')) + 1;
    for (qsizetype cell = 0; start >= 0 && cell < cellsInLine; ++cell) {
        const int modelColumn = view.logicalColumn(start + int(cell));
        if (modelColumn >= 0 && (model->flags(model->index(filled, modelColumn)) & Qt::ItemIsEditable))
            return true;
    }
    return false;
}

// Pastes the clipboard text into cells as one undo step "Paste Cell(s)". The cell writes are
// deferred (they run on the next turns of the event loop), so the macro, the bulk edit that makes
// them one storage transaction and one undo command, and the not-pasting flag stay open until a
// call queued after them closes all three.
void pasteText(CBaseTableView &view, const QModelIndex &first) {
    if (QApplication::clipboard()->text().isEmpty())
        return;
    const int column = view.wholeRowsCopied() ? view.logicalColumn(0) : first.column();
    // A text that no cell there would take is refused before a row is made for it.
    if (view.model() && !textLandsSomewhere(view, first.row(), column, QApplication::clipboard()->text())) {
        showWarningMessage(cellClipboardTr("Nothing was pasted: the selection starts in cells that take no "
                                           "values. Select the cell where the copied text goes and paste again."));
        return;
    }
    auto macro = std::make_shared<std::unique_ptr<CUndoStackMacroGuard>>(
        std::make_unique<CUndoStackMacroGuard>(undoStackOf(view), cellClipboardTr("Paste Cell(s)")));
    IScheduleEngine *engine = view.document() ? view.document()->GetScheduleEngine() : nullptr;
    auto bulk = std::make_shared<CBulkEditScope>(engine, cellClipboardTr("Paste Cell(s)"));
    QPointer<QObject> engineAlive(dynamic_cast<QObject *>(engine));
    CTaskSheetModel::setNotPastingCells(false);
    QPointer<QUndoStack> stack(undoStackOf(view));
    QPointer<CBaseTableView> pastedInto(&view);
    auto close = [macro, bulk, engineAlive, stack, pastedInto] {
        CTaskSheetModel::setNotPastingCells(true);
        if (engineAlive)
            runReportingExceptions([&bulk] { bulk->commit(); });
        else
            bulk->abandon();
        // The tasks the lines made are scheduled together, inside the paste's undo step.
        if (stack && pastedInto && pastedInto->document())
            if (IScheduleEngine *engine = pastedInto->document()->GetScheduleEngine())
                runReportingExceptions([engine] { engine->recalculate(); });
        if (stack || !*macro)
            macro->reset();
        else
            (void)macro->release();  // the stack is gone: nothing is left to close
    };
    bool pasted = false;
    runReportingExceptions([&] { pasted = pasteClipboardIntoTable(&view, &view, first.row(), column, true); });
    if (!pasted || !postDelayedCall(close))
        close();
}

}  // namespace

namespace CellClipboard {

bool isResourceView(CBaseTableView &view) { return view.getViewClassId() == ViewId::ResourceSheetView; }

bool copyCells(CBaseTableView &view) {
    QItemSelectionModel *selection = view.selectionModel();
    const QModelIndexList cells = view.selectedCells();
    if (!selection || cells.isEmpty())
        return false;
    auto data = std::make_unique<CKVTMimeData>();
    const QModelIndexList rows = selection->selectedRows(0);
    if (IProject *project = projectOf(view)) {
        const bool resources = isResourceView(view);
        for (const QModelIndex &row : rows) {
            const int number = sourceRow(view, row);
            if (resources)
                data->addResource(project->GetResourceByNumber(number + 1));
            else
                data->addTaskWithSubtree(project->GetTaskByNumber(number));
        }
    }
    view.setWholeRowsCopied(!rows.isEmpty());
    data->setCellsText(selectionToTabText(cells, &view));
    QApplication::clipboard()->setMimeData(data.release(), QClipboard::Clipboard);
    return true;
}

void cutCells(CBaseTableView &view) {
    const QModelIndexList cells = view.selectedCells();
    IProject *project = projectOf(view);
    if (cells.isEmpty() || !project)
        return;
    int lowest = sourceRow(view, cells.first());
    for (const QModelIndex &cell : cells)
        lowest = std::min(lowest, sourceRow(view, cell));
    const bool resources = isResourceView(view);
    const bool holdsObject = resources ? lowest < project->GetLastResourceNumber() : lowest <= project->GetLastTaskNumber();
    // Row 0 of a task sheet is the project summary task, which is never cut; row 0 of the resource
    // sheet is resource 1, cut like any other.
    if ((!resources && lowest == 0) || !holdsObject)
        return;
    runReportingExceptions([&] {
        CUndoStackMacroGuard macro(undoStackOf(view), cellClipboardTr("Cut Cell(s)"));
        copyCells(view);
        if (view.wholeRowsCopied()) {
            view.deleteRows(cells);
            return;
        }
        QAbstractItemModel *model = view.model();
        if (!view.tableModel() || !model)
            return;
        for (const QModelIndex &cell : cells) {
            const int type = view.columnTypeOf(cell);
            if (type != CBaseTableView::StartColumn && type != CBaseTableView::FinishColumn &&
                type != CBaseTableView::DurationColumn)
                model->setData(cell, QVariant(), Qt::EditRole);
        }
        // The cell writes are deferred: made here, they are the cut's own step.
        view.tableModel()->flushDeferredEdits();
    });
}

bool acceptsPaste(CBaseTableView &view) {
    const QMimeData *data = QApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if (!data)
        return false;
    const QString format = recordFormat(*data);
    if (format.contains(QLatin1String(kResourcesMimeType)))
        return isResourceView(view);
    if (format.contains(QLatin1String(kTasksMimeType)))
        return !isResourceView(view);
    return !data->text().isEmpty();
}

void paste(CBaseTableView &view) {
    const QModelIndexList cells = view.selectedCells();
    const QMimeData *data = QApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if (cells.isEmpty() || !data)
        return;
    const QString format = recordFormat(*data);
    const QModelIndex first = topLeftCell(view, cells);
    if (format.isEmpty()) {
        pasteText(view, first);
        return;
    }
    runReportingExceptions([&] { pasteRecords(view, *data, format, sourceRow(view, first)); });
}

}  // namespace CellClipboard
