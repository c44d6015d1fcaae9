#pragma once
// Finds the column titles (IModelColumnsTextData) behind an item model: the model itself, or the
// first source model of a proxy chain that carries them.

#include "fields/ColumnCatalogue.h"

class QAbstractItemModel;

const IModelColumnsTextData *columnTextDataOf(const QAbstractItemModel *model);
// The long catalogue title of the type; empty without titles.
QString longColumnTitle(const QAbstractItemModel *model, int columnType);
