#include "dialogs/settings/ComboboxProxyMdl.h"

bool CComboboxProxyMdl::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const {
    const QAbstractItemModel *source = sourceModel();
    if (!source)
        return false;
    return !source->index(sourceRow, 1, sourceParent).data(Qt::DisplayRole).toString().isEmpty();
}
