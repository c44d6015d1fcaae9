/*
 * Appends a report entry to the caller's list, leaving the lines already there.
 */
#include "pluginhost/NamedList.h"

namespace IETool {

void appendNamedList(QStringList &lines, const QString &said, const QStringList &places) {
    // Ten places still share one line; eleven give twelve lines, the heading included. No places
    // give "said: .".
    if (places.size() <= kPlacesInTheLine) {
        lines << said + QStringLiteral(": ") + places.join(QStringLiteral(", ")) + u'.';
        return;
    }
    lines << said + u':';
    for (const QString &place : places)
        lines << QStringLiteral("  ") + place;
}

}  // namespace IETool
