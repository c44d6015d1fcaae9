#pragma once
// Field names as formulas write them ("[Duration]"), the fields a formula may use, and the field
// identifiers of the column numbers older view tables stored (100001 and up). The name tables are
// built on first use and kept; GUI thread only.

#include "fields/ColumnTypes.h"

#include <QList>
#include <QString>

// The field a reference names, with or without the brackets, in any letter case; 0 for none.
e_ColumnType fieldIdFromReference(const QString &text);
// The length of the longest field name (without brackets).
qsizetype longestFieldNameLength();
// "[name]" of a named field; empty for 0 and for fields without a name (2, custom columns).
QString fieldReference(e_ColumnType field);
// Replaces fields with the identifiers a formula of the object kind (0x1000 tasks, 0x2000
// resources, 0x3000 assignments) may use, ascending: the common and project values, then the
// kind's own range.
void formulaFieldIds(int objectKind, QList<int> &fields);
// The field of a stored column identifier 100001..100077; 0 for any other value.
e_ColumnType fieldIdFromStoredColumnId(int stored);
// The number of entries of the name table (116).
int fieldNameCount();
