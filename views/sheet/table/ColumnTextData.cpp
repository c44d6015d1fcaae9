/*
 * Walks from a model down through its proxies until one offers column texts; a chain without any
 * gives null, and an empty title.
 */
#include "views/sheet/table/ColumnTextData.h"

#include <QAbstractProxyModel>

const IModelColumnsTextData *columnTextDataOf(const QAbstractItemModel *model) {
    // A proxy chain is short; the bound keeps a cycle from looping.
    for (int depth = 0; model && depth < 16; ++depth) {
        if (auto *text = dynamic_cast<const IModelColumnsTextData *>(model))
            return text;
        // A model that is no proxy ends the walk, as does a proxy without a source.
        auto *proxy = qobject_cast<const QAbstractProxyModel *>(model);
        model = proxy ? proxy->sourceModel() : nullptr;
    }
    return nullptr;
}

QString longColumnTitle(const QAbstractItemModel *model, int columnType) {
    const IModelColumnsTextData *text = columnTextDataOf(model);
    return text ? text->getColumnName(e_ColumnType(columnType), true) : QString();
}
