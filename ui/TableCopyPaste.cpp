#include "ui/TableCopyPaste.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QStringList>
#include <QTableView>

#include <map>
#include <utility>

namespace {
bool isUsable(const QModelIndex &index) {
    return index.row() >= 0 && index.column() >= 0 && index.model() != nullptr;
}
}  // namespace

std::set<int> rowsOfIndexes(const QModelIndexList &indexes) {
    std::set<int> rows;
    for (const QModelIndex &index : indexes) {
        if (isUsable(index))
            rows.insert(index.row());
    }
    return rows;
}

std::set<int> columnsOfIndexes(const QModelIndexList &indexes) {
    std::set<int> columns;
    for (const QModelIndex &index : indexes) {
        if (isUsable(index))
            columns.insert(index.column());
    }
    return columns;
}

bool anyIndexHasText(const QModelIndexList &indexes) {
    for (const QModelIndex &index : indexes) {
        if (!index.data(Qt::DisplayRole).toString().isEmpty())
            return true;
    }
    return false;
}

QString selectionToTabText(const QModelIndexList &indexes, QTableView *view) {
    if (!view || !view->model() || !anyIndexHasText(indexes))
        return QString();
    const QAbstractItemModel *model = view->model();
    std::map<std::pair<int, int>, QString> cells;  // (model row, visual column) -> text
    for (const QModelIndex &index : indexes)
        cells[{index.row(), view->horizontalHeader()->visualIndex(index.column())}] =
            model->data(index, Qt::DisplayRole).toString();
    QString text;
    int previousRow = cells.begin()->first.first;
    int previousColumn = cells.begin()->first.second;
    for (const auto &[key, cellText] : cells) {
        if (key.first > previousRow)
            text += QString(key.first - previousRow, QLatin1Char('\n'));
        previousRow = key.first;
        // The column carries over from the previous cell, also across rows.
        if (key.second > previousColumn)
            text += QString(key.second - previousColumn, QLatin1Char('\t'));
        previousColumn = key.second;
        text += cellText;
    }
    return text;
}

bool pasteClipboardIntoTable(QAbstractItemView *view, ITableRowInsert *rows, int row, int column,
                             bool skipEmptyCells) {
    QAbstractItemModel *model = view ? view->model() : nullptr;
    if (!model || !rows || row < 0 || row >= model->rowCount() || column < 0 || column >= model->columnCount())
        return false;
    const QString text = QApplication::clipboard()->text(QClipboard::Clipboard);
    if (text.isEmpty())
        return false;
    const int startColumn = rows->visualColumn(column);
    const int startRow = rows->visualRow(row);
    if (startColumn == -1 || startRow == -1)
        return false;

    QStringList lines = text.split(QLatin1Char('\n'), Qt::KeepEmptyParts);
    // The line break that ends the last line starts no line of its own.
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    const int lineCount = int(lines.size());

    int freeRows = 0;
    while (freeRows < lineCount) {
        const int modelRow = rows->logicalRow(startRow + freeRows);
        if (modelRow == -1 || !rows->canOverwriteRow(modelRow))
            break;
        ++freeRows;
    }
    if (lineCount > freeRows)
        rows->insertRows(row, lineCount - freeRows);

    for (int line = 0; line < lineCount; ++line) {
        QString lineText = lines.at(line);
        if (lineText.endsWith(QLatin1Char('\r')))
            lineText.chop(1);  // a line break written as CR LF
        const QStringList cellTexts = lineText.split(QLatin1Char('\t'), Qt::KeepEmptyParts);
        const int modelRow = rows->logicalRow(startRow + line);
        for (int j = 0; j < cellTexts.size(); ++j) {
            const int modelColumn = rows->logicalColumn(startColumn + j);
            if (skipEmptyCells && cellTexts.at(j).isEmpty())
                continue;
            if (modelRow != -1 && modelColumn != -1)
                model->setData(model->index(modelRow, modelColumn), cellTexts.at(j), Qt::EditRole);
        }
    }
    return true;
}
