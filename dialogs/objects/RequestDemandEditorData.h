#pragma once
// The request/demand list of an assignment cell: the editor data that offers the three values
// (none, "Request", "Demand") and the value read back from an edited copy of it.

#include "model/ModelEnums.h"

#include <QModelIndex>
#include <QVariant>

class QAbstractItemModel;

// Combo-box editor data listing the empty text, "Request" and "Demand" with their values, the
// given value current; the cell reference (model, index) may be empty.
QVariant makeRequestDemandEditorData(ERequestDemandType current, QAbstractItemModel *model = nullptr,
                                     const QModelIndex &index = QModelIndex());
// The value of the data's current item. Without a current item, without combo-box data or with a
// value outside the three: None with ok false.
ERequestDemandType requestDemandFromEditorData(const QVariant &data, bool *ok);
