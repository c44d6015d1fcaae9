#include "views/sheet/table/SheetSelectionModel.h"

#include <QAbstractProxyModel>
#include <QItemSelection>
#include <QSignalBlocker>

#include <algorithm>
#include <utility>

CSheetSelectionModel::CSheetSelectionModel(QAbstractItemModel *model, QObject *parent)
    : QItemSelectionModel(nullptr, parent), m_proxy(qobject_cast<QAbstractProxyModel *>(model)) {
    // Connected before the base class's own handlers, which then find the selection empty.
    if (model)
        connect(model, &QAbstractItemModel::layoutAboutToBeChanged, this, &CSheetSelectionModel::takeSelection);
    setModel(model);
    // After the base class's handlers: the selection is laid back last.
    if (model)
        connect(model, &QAbstractItemModel::layoutChanged, this, &CSheetSelectionModel::restoreSelection);
}

void CSheetSelectionModel::takeSelection(const QList<QPersistentModelIndex> &parents,
                                         QAbstractItemModel::LayoutChangeHint hint) {
    m_kept.clear();
    m_taken = false;
    if (!m_proxy || !m_proxy->sourceModel() || hint == QAbstractItemModel::HorizontalSortHint)
        return;
    // Only a change of the top-level rows (named by no parent or by the root).
    for (const QPersistentModelIndex &parent : parents)
        if (parent.isValid())
            return;
    const QItemSelection selected = selection();
    if (selected.isEmpty())
        return;
    qsizetype rows = 0;
    for (const QItemSelectionRange &range : selected) {
        if (range.parent().isValid())
            return;  // rows of a tree: the plain handling
        rows += qsizetype(range.height());
    }
    m_kept.reserve(rows);
    for (const QItemSelectionRange &range : selected)
        for (int row = range.top(); row <= range.bottom(); ++row) {
            const QModelIndex source = m_proxy->mapToSource(m_proxy->index(row, range.left()));
            if (source.isValid())
                m_kept.append({QPersistentModelIndex(source), range.left(), range.right()});
        }
    m_taken = true;
    // Nothing selected is left for the base class to carry through the change; the views learn of
    // the selection as the base class would tell them: not at all, it is the same rows.
    const QSignalBlocker quiet(this);
    select(QItemSelection(), QItemSelectionModel::Clear);
}

void CSheetSelectionModel::restoreSelection() {
    if (!m_taken)
        return;
    m_taken = false;
    const int columns = m_proxy->columnCount();
    // The rows where they are now (those filtered out or gone are left out), then neighbouring
    // rows with the same columns as one range.
    QList<ShownRow> rows;
    rows.reserve(m_kept.size());
    for (const KeptRow &kept : std::as_const(m_kept)) {
        if (!kept.sourceCell.isValid() || kept.left >= columns)
            continue;
        const QModelIndex shown = m_proxy->mapFromSource(kept.sourceCell);
        if (shown.isValid())
            rows.append({shown.row(), kept.left, std::min(kept.right, columns - 1)});
    }
    m_kept.clear();
    std::sort(rows.begin(), rows.end(), [](const ShownRow &a, const ShownRow &b) {
        return a.row != b.row ? a.row < b.row : a.left < b.left;
    });
    QItemSelection laid;
    for (qsizetype first = 0; first < rows.size();) {
        qsizetype last = first;
        while (last + 1 < rows.size() && rows[last + 1].row == rows[last].row + 1 &&
               rows[last + 1].left == rows[first].left && rows[last + 1].right == rows[first].right)
            ++last;
        laid.append(QItemSelectionRange(m_proxy->index(rows[first].row, rows[first].left),
                                        m_proxy->index(rows[last].row, rows[first].right)));
        first = last + 1;
    }
    const QSignalBlocker quiet(this);
    select(laid, QItemSelectionModel::ClearAndSelect);
}
