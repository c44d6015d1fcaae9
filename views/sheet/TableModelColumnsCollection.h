#pragma once
// CTableModelColumnsCollection: one named column table of a sheet model, an ordered selection of
// the model's columns. It holds model column positions (indexes into the model's column-type
// list) in display order, each at most once; columns are added and looked up by column type.

#include "fields/ColumnTypes.h"

#include <QList>
#include <QObject>
#include <QString>

#include <vector>

class CTableModelColumnsCollection : public QObject {
public:
    // columnTypes: the model's column-type list (not owned; outlives the table).
    CTableModelColumnsCollection(const QString &name, const QList<int> *columnTypes);

    const QString &name() const { return m_name; }
    // The positions in display order.
    const std::vector<int> &positions() const { return m_positions; }
    void setPositions(std::vector<int> positions) { m_positions = std::move(positions); }
    int size() const { return static_cast<int>(m_positions.size()); }
    bool containsPosition(int position) const;

    // Appends the type's position. Throws std::invalid_argument "Column with given type is not
    // resolved" for a type outside the model's list and "Column with given type is already present
    // in collection" for a type the table holds.
    void addColumn(e_ColumnType type);
    bool containsColumn(e_ColumnType type) const;
    // Removes the type's position; nothing for a type outside the list or the table.
    void removeColumn(e_ColumnType type);

private:
    int positionOf(e_ColumnType type) const;

    QString m_name;                   // fixed at construction, never empty
    std::vector<int> m_positions;     // model column positions, display order, no repeats
    const QList<int> *m_columnTypes;  // the container's column-type list
};
