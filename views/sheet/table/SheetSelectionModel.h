#pragma once
// CSheetSelectionModel: the selection of a sheet shown through a sort-and-filter proxy. When the
// proxy lays its rows out again (a filter, a sort, a schedule that moved tasks) the selection
// follows its rows in time linear in the selected rows: it is kept as source rows with their
// column spans and laid back as ranges of neighbouring rows. (The plain selection model keeps a
// persistent index per selected cell across such a change, which costs far more than linear
// time once a whole sheet is selected.) Changes that move columns, and models that are no proxy,
// keep the plain handling.
//
//   view->setSelectionModel(new CSheetSelectionModel(view->model(), view));

#include <QItemSelectionModel>
#include <QList>
#include <QPersistentModelIndex>

class QAbstractProxyModel;

class CSheetSelectionModel : public QItemSelectionModel {
    Q_OBJECT

public:
    explicit CSheetSelectionModel(QAbstractItemModel *model, QObject *parent = nullptr);

private:
    // One selected source row (held as its first selected cell, which the source moves with the
    // row) and the columns selected in it.
    struct KeptRow {
        QPersistentModelIndex sourceCell;
        int left;
        int right;
    };
    // The same laid back: its row in the proxy now.
    struct ShownRow {
        int row;
        int left;
        int right;
    };

    void takeSelection(const QList<QPersistentModelIndex> &parents, QAbstractItemModel::LayoutChangeHint hint);
    void restoreSelection();

    QAbstractProxyModel *m_proxy = nullptr;  // the model when it is a proxy; not owned
    QList<KeptRow> m_kept;
    bool m_taken = false;  // a layout change is under way with the selection kept here
};
