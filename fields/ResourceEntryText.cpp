/*
 * Takes resource entries apart with regular expressions. splitResourceEntry separates name and
 * bracket, and parseAssignmentUnits then reads that bracket strictly; a bracket can pass the first
 * and fail the second, so callers must check both results. resourceNamesTable uses a simpler
 * pattern of its own for whole texts.
 */
#include "fields/ResourceEntryText.h"

#include "fields/DataTableModel.h"
#include "fields/ResourceNamesText.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

#include <cmath>

namespace {

// Matches '50', '2.5', '2,5' and '.5'. It brings three capture groups into a pattern built from
// it, which shifts the numbers of later groups.
const QString kNumber = QStringLiteral("(\\d+)?(\\.|\\,)?(\\d+)");

}  // namespace

bool splitResourceEntry(const QString &entry, QString &name, QString &bracket) {
    // The match is greedy from the first '[': 'A [x] [5]' splits into 'A' and '[x] [5]', which
    // parseAssignmentUnits then does not read.
    static const QRegularExpression bracketAtEnd(QStringLiteral("\\[.+\\]$"));
    static const QRegularExpression number(QStringLiteral("%1(\\%{0,1})").arg(kNumber));
    name.clear();
    bracket.clear();
    if (entry.isEmpty())
        return false;
    const QRegularExpressionMatch match = bracketAtEnd.match(entry);
    if (match.hasMatch()) {
        const QString found = entry.mid(match.capturedStart());
        if (!number.match(found).hasMatch())
            return false;
        bracket = found;
        name = entry.left(match.capturedStart()).simplified();
        return true;
    }
    name = entry;
    return true;
}

bool parseAssignmentUnits(QString &label, const QString &bracket, double &units) {
    // The whole bracket must fit: a number, an optional '%', and at most one label word set off by
    // a space. '[3 kg]' fits, '[3kg]' and '[3 kg net]' do not.
    static const QRegularExpression form(QRegularExpression::anchoredPattern(
        QStringLiteral("\\[(%1)(\\s{0,1}\\%{0,1})((\\s\\w+){0,1})\\]").arg(kNumber)));
    static const QRegularExpression number(kNumber);
    units = 100.0;
    label.clear();
    if (bracket.isEmpty() || !form.match(bracket).hasMatch())
        return false;
    QString inside = bracket;
    inside.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    // Taking the number out of '2.5 t' leaves 't'; '50%' leaves '%', which the next step strips to
    // an empty label.
    label = QString(inside).remove(number).simplified();
    if (label.startsWith(QLatin1Char('%')))
        label = label.mid(1).simplified();
    // Cuts the label off the end by its length: '2.5 t' loses one character and reads as '2.5'
    // once trimmed.
    QString numberText = label.isEmpty() ? inside.simplified() : inside.left(inside.size() - label.size());
    numberText.remove(QLatin1Char('%'));
    bool ok = false;
    const double read = QLocale().toDouble(numberText.trimmed(), &ok);
    if (!ok || !std::isfinite(read))
        return false;
    units = read;
    return true;
}

IDataTablePtr resourceNamesTable(const QString &text) {
    static const QRegularExpression entry(QStringLiteral("^([^\\[^\\]]+)(\\[[\\s]*(\\d+)[\\w\\W\\]*])*"));
    IDataTablePtr table = CDataTableModel::create();
    CDataTableModel *rows = CDataTableModel::of(table);
    rows->resetSize(0, 3);
    for (const QString &part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch match = entry.match(part);
        const QString name = match.captured(1).trimmed();
        // An entry that starts with a bracket, such as '[50%]', does not match the pattern, so its
        // name is empty and it gets no row.
        if (name.isEmpty())
            continue;
        bool ok = false;
        // Only whole digits are captured, so 'Welder [50%]' gives 50. With no capture, or digits
        // too large for an int, the conversion fails and 0 is used.
        int units = match.captured(3).toInt(&ok, 10);
        if (!ok)
            units = 0;
        const int row = rows->appendRow();
        rows->setCellValue(row, 0, workResourceText(name, units));
        rows->setCellValue(row, 1, name);
        rows->setCellValue(row, 2, double(units));
    }
    return table;
}
