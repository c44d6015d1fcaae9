#pragma once
// CComboboxProxyMdl: the dictionary list as the Options dialog's combo box shows it, only the
// entries that have a dictionary file (column 1 of the source shows a file name).

#include <QSortFilterProxyModel>

class CComboboxProxyMdl : public QSortFilterProxyModel {
    Q_OBJECT

public:
    explicit CComboboxProxyMdl(QObject *parent = nullptr) : QSortFilterProxyModel(parent) {}

    // Runs the filter again (after entries gained or lost a file).
    void refilter() { invalidateFilter(); }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
};
