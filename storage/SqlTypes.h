#pragma once
// Value types that travel with storage transactions.

#include <QMap>
#include <QMetaType>
#include <QString>

#include <map>
#include <utility>

// First and last undo-log identifier of a storage transaction. As an argument (0,0) stands for
// the storage's current transaction; a transaction that logged nothing has last < first.
using TransactionID = std::pair<int, int>;

// Modification types logged per row.
enum ESqlModification : int {
    SQL_MODIFICATION_INSERT = 1,
    SQL_MODIFICATION_UPDATE = 2,
    SQL_MODIFICATION_DELETE = 4,
};

// The changed rows of one table.
struct ChangedTable {
    std::map<int, int> rows;  // rowid -> OR of the modification types logged for it
    int bits = 0;             // OR of every modification type logged for the table

    bool operator==(const ChangedTable &other) const { return rows == other.rows && bits == other.bits; }
};

// Table name -> its changed rows.
using ChangedTablesMap = QMap<QString, ChangedTable>;

Q_DECLARE_METATYPE(ChangedTablesMap)
