/*
 * Rewrites SQLite's text for a failed CHECK or UNIQUE constraint into a translated sentence for
 * the user. constraintMessage tells the two apart by their prefix, takes the field names from the
 * rest and asks the caller's lookup for the bound value. When no value or no field can be found,
 * it falls back to a shorter sentence or to SQLite's own text.
 */
#include "storage/SqlConstraintMessage.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>

namespace {

QString tr(const char *text) { return QCoreApplication::translate("CSqlStorage", text); }

const QString kCheckPrefix = QStringLiteral("CHECK constraint failed: ");
const QString kUniquePrefix = QStringLiteral("UNIQUE constraint failed: ");

// The first identifier of a CHECK expression, which names the field it guards.
QString firstIdentifier(const QString &expression) {
    static const QRegularExpression re(QStringLiteral("[A-Za-z_][A-Za-z0-9_]*"));
    return re.match(expression).captured(0);
}

// "Table.Column" -> "Column".
QString columnOf(const QString &qualified) {
    // Parts after the first comma begin with a blank, hence the trim. Without a dot lastIndexOf
    // gives -1, and mid(0) keeps the whole name.
    const QString trimmed = qualified.trimmed();
    return trimmed.mid(trimmed.lastIndexOf(QLatin1Char('.')) + 1);
}

QString valueText(const QVariant &value) {
    if (value.isNull())
        return QStringLiteral("(empty)");
    return QLatin1Char('"') + value.toString() + QLatin1Char('"');
}

QVariant lookup(const BoundValueLookup &boundValue, const QString &column) {
    return boundValue ? boundValue(column) : QVariant();
}

}  // namespace

QString constraintMessage(const QString &sqliteMessage, const BoundValueLookup &boundValue) {
    if (sqliteMessage.startsWith(kCheckPrefix)) {
        const QString field = firstIdentifier(sqliteMessage.mid(kCheckPrefix.size()));
        if (field.isEmpty())
            return sqliteMessage;
        const QVariant value = lookup(boundValue, field);
        if (!value.isValid())
            return tr("The value entered for %1 is not allowed.").arg(field);
        // Both arguments go in with one arg call, so a %1 inside the user's value is not replaced.
        return tr("The value %2 is not allowed for %1.").arg(field, valueText(value));
    }
    if (sqliteMessage.startsWith(kUniquePrefix)) {
        QStringList fields;
        for (const QString &part : sqliteMessage.mid(kUniquePrefix.size()).split(QLatin1Char(',')))
            fields << columnOf(part);
        // A key of several columns is broken by the combination, so no single value is named.
        if (fields.size() > 1)
            return tr("Another row already holds these values of %1.").arg(fields.join(QStringLiteral(", ")));
        const QVariant value = lookup(boundValue, fields.value(0));
        if (!value.isValid())
            return tr("Another row already holds this value of %1.").arg(fields.value(0));
        return tr("Another row already holds the value %2 of %1.").arg(fields.value(0), valueText(value));
    }
    return sqliteMessage;
}
