/*
 * Pairs each switch-off with a zero-delay timer that switches updates back on, unless the header
 * was destroyed first.
 */
#include "views/timephased/RowHeaderHold.h"

#include <QHeaderView>
#include <QPointer>
#include <QTimer>

void holdRowHeaderUpdates(QHeaderView *header) {
    if (!header || !header->updatesEnabled())
        return;
    header->setUpdatesEnabled(false);
    QTimer::singleShot(0, header, [held = QPointer<QHeaderView>(header)] {
        if (held)
            held->setUpdatesEnabled(true);
    });
}
