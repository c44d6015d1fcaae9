#pragma once
// Orders tables by the references of their rows, for writes that must not leave a row referring to
// one that is not there: rows put back go referred tables first, rows deleted referring tables first.

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

enum class ETableOrder {
    ReferredFirst,   // each table after the tables it refers to
    ReferringFirst,  // each table before the tables it refers to
};

// referenced: each table -> every table its rows refer to, directly or through others. Empty when
// the tables refer to each other in a circle and no such order exists.
QStringList tablesInReferenceOrder(const QStringList &tables, const QHash<QString, QSet<QString>> &referenced,
                                   ETableOrder order);
