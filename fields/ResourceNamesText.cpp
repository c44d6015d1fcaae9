/*
 * Turns link type codes and resource assignments into display texts. resourceNamesText does the
 * walk: it turns an assignment's units into a bounded whole number, hands it to the work or the
 * material formatter by resource type, and gathers the entries in a sorted set before joining
 * them.
 */
#include "fields/ResourceNamesText.h"

#include "model/IAssignment.h"
#include "model/IResource.h"
#include "model/ITask.h"

#include <QCoreApplication>
#include <QStringList>

#include <cmath>
#include <set>

QString linkTypeName(unsigned int linkType) {
    static const char *const names[] = {
        QT_TRANSLATE_NOOP("", "Finish-to-Start (FS)"), QT_TRANSLATE_NOOP("", "Start-to-Start (SS)"),
        QT_TRANSLATE_NOOP("", "Finish-to-Finish (FF)"), QT_TRANSLATE_NOOP("", "Start-to-Finish (SF)")};
    // Zero has to be refused before the subtraction below, where it would wrap to a huge index.
    if (linkType < 1 || linkType > 4)
        return {};
    return QCoreApplication::translate("", names[linkType - 1]);
}

QString workResourceText(const QString &name, int units) {
    // One arg() call: a "%2" inside the name must stay text.
    return units == 100 ? name : QStringLiteral("%1 [%2%]").arg(name, QString::number(units));
}

QString materialResourceText(const QString &name, const QString &label, int units) {
    // 250 gives "2.50", then "2.5"; 1000 gives "10.00", then "10." and "10": the point stops the
    // loop, so zeros of the whole part stay.
    QString quantity = QString::asprintf("%.2f", units / 100.0);
    while (quantity.endsWith(QLatin1Char('0')))
        quantity.chop(1);
    if (quantity.endsWith(QLatin1Char('.')))
        quantity.chop(1);
    if (label.isEmpty())
        return QStringLiteral("%1 [%2]").arg(name, quantity);
    return QStringLiteral("%1 [%2 %3]").arg(name, quantity, label);
}

QString resourceNamesText(ITask *task, bool skipPlaceholder) {
    if (!task)
        return {};
    // Equal entries merge: one resource assigned twice at 50 gives one text, at 50 and 100 it
    // gives two.
    std::set<QString> entries;
    for (IAssignment *assignment : task->GetAssignments()) {
        IResource *resource = assignment ? assignment->GetResource() : nullptr;
        if (!resource || (skipPlaceholder && resource->GetID() == DBOID(1)))
            continue;
        const double rounded = std::round(assignment->GetUnits());
        // Converting a double outside int's range is undefined, so NaN, infinities and magnitudes
        // from 2e9 up become 0.
        const int units = std::isfinite(rounded) && std::fabs(rounded) < 2e9 ? int(rounded) : 0;
        switch (resource->GetType()) {
        case EResourceType::Work:
            entries.insert(workResourceText(resource->GetName(), units));
            break;
        case EResourceType::Material:
            entries.insert(materialResourceText(resource->GetName(), resource->GetMaterialLabel(), units));
            break;
        default:
            break;
        }
    }
    QStringList list;
    list.reserve(qsizetype(entries.size()));
    for (const QString &entry : entries)
        list.append(entry);
    return list.join(QLatin1Char(';'));
}
