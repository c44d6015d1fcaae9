// Feeds arbitrary text to the readers of Resource Names texts: the entry splitter, the bracket
// reader and the table form must never crash; units they accept are finite, labels hold no
// bracket, table rows have three columns and a name. The first byte also picks units for a
// round trip: an entry written by workResourceText or materialResourceText with a name (and a
// label of letters) taken from the text reads back to the same name, units and label.

#include "fields/ResourceEntryText.h"
#include "fields/ResourceNamesText.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

void checkEntry(const QString &entry) {
    QString name, bracket, label;
    if (!splitResourceEntry(entry, name, bracket))
        return;
    double units = 0;
    if (parseAssignmentUnits(label, bracket, units) &&
        (!std::isfinite(units) || label.contains(QLatin1Char('[')) || label.contains(QLatin1Char(']'))))
        std::abort();
}

void roundTrip(const QString &name, const QString &label, int units) {
    // A label with digits reads partly as a number ("t2" comes back as "t"): letters only.
    // Anchored on the whole text: "$" alone would also accept a label that ends in a line break.
    static const QRegularExpression word(QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z_]+")));
    if (name.isEmpty() || name != name.simplified() || name.contains(QLatin1Char('[')) || name.contains(QLatin1Char(']')))
        return;
    QString readName, bracket, readLabel;
    double read = 0;
    const QString work = workResourceText(name, units);
    if (!splitResourceEntry(work, readName, bracket) || readName != name)
        std::abort();
    if (units != 100 && (!parseAssignmentUnits(readLabel, bracket, read) || read != units || !readLabel.isEmpty()))
        std::abort();
    if (!word.match(label).hasMatch())
        return;
    const QString material = materialResourceText(name, label, units);
    if (!splitResourceEntry(material, readName, bracket) || readName != name ||
        !parseAssignmentUnits(readLabel, bracket, read) || readLabel != label || std::fabs(read * 100 - units) > 1e-6)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size < 3)
        return 0;
    const int units = (data[0] << 8 | data[1]) % 100000;
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data + 2), static_cast<qsizetype>(size - 2));
    for (const QString &part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        checkEntry(part.simplified());
    const IDataTablePtr table = resourceNamesTable(text);
    if (table->getColumnCount() != 3)
        std::abort();
    for (int row = 0; row < table->getRowCount(); ++row)
        if (table->getData(row, 1).toString().isEmpty())
            std::abort();
    const qsizetype split = text.indexOf(QLatin1Char('|'));
    roundTrip(split < 0 ? text : text.left(split), split < 0 ? QString() : text.mid(split + 1), units);
    return 0;
}
