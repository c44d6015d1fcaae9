#include "storage/TableReferenceOrder.h"

QStringList tablesInReferenceOrder(const QStringList &tables, const QHash<QString, QSet<QString>> &referenced,
                                   ETableOrder order) {
    // Whether table a's place must come after table b's.
    const auto waitsFor = [&](const QString &a, const QString &b) {
        return order == ETableOrder::ReferredFirst ? referenced.value(a).contains(b) : referenced.value(b).contains(a);
    };
    QStringList open = tables;
    QStringList ordered;
    while (!open.isEmpty()) {
        // The first open table that waits for no other open table goes next.
        qsizetype next = -1;
        for (qsizetype i = 0; i < open.size() && next < 0; ++i) {
            bool waits = false;
            for (qsizetype j = 0; j < open.size() && !waits; ++j)
                waits = j != i && waitsFor(open[i], open[j]);
            if (!waits)
                next = i;
        }
        if (next < 0)
            return {};  // tables that refer to each other
        ordered << open.takeAt(next);
    }
    return ordered;
}
