#pragma once
// What one cell of a network box shows, by role, for a task and a box template: the display and
// tooltip texts with the cell's label mode, the edit value, the font and the alignment. The box
// cell model answers with it, and a box paints its cells with it without any model object.

#include <QVariant>

class INetworkTaskItemModelTemplate;
class ITask;
class QAbstractItemModel;
class QModelIndex;

// A null QVariant without template, outside the grid or for a role the cells do not answer.
// model and index are handed to the field layer for list editors (edit role only).
QVariant networkCellData(const INetworkTaskItemModelTemplate *cells, ITask *task, int row, int column, int role,
                         QAbstractItemModel *model = nullptr, const QModelIndex *index = nullptr);
