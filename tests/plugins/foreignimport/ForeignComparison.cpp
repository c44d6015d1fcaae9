#include "ForeignComparison.h"

#include <QFile>
#include <QXmlStreamReader>

#include <cmath>

namespace kvt::test {

const std::vector<CompareRow> &projectHeaderRows() {
    static const std::vector<CompareRow> rows = {
        {QStringLiteral("CurrencySymbol"), QStringLiteral("text"), 0},
        {QStringLiteral("CurrencyDigits"), QStringLiteral("count"), 0},
        {QStringLiteral("CurrencySymbolPosition"), QStringLiteral("count"), 0},
        {QStringLiteral("MinutesPerDay"), QStringLiteral("minutes"), 0.5},
        {QStringLiteral("MinutesPerWeek"), QStringLiteral("minutes"), 0.5},
        {QStringLiteral("DaysPerMonth"), QStringLiteral("days"), 0},
        {QStringLiteral("DefaultStartTime"), QStringLiteral("time"), 0},
        {QStringLiteral("DefaultFinishTime"), QStringLiteral("time"), 0},
    };
    return rows;
}

Record readMspdiProjectHeader(const QString &path) {
    Record record;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return record;
    QXmlStreamReader xml(&file);
    // The header is the direct children of <Project> that hold text.
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("Project"))
        return record;
    while (xml.readNextStartElement()) {
        const QString name = xml.name().toString();
        QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::Characters) {
            const QString text = xml.text().toString();
            token = xml.readNext();
            if (token == QXmlStreamReader::EndElement) {
                record.emplace(name, text);
                continue;
            }
        } else if (token == QXmlStreamReader::EndElement) {
            record.emplace(name, QString());
            continue;
        }
        xml.skipCurrentElement();
    }
    return record;
}

Record modelProjectHeader(FPM::CProject &project) {
    const auto timeOfDay = [](FPM::TTime t) {
        const FPM::TTime seconds = ((t % 86400) + 86400) % 86400;
        return QStringLiteral("%1:%2:%3")
            .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
            .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
            .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    };
    Record record;
    record[QStringLiteral("CurrencySymbol")] = QString::fromStdWString(project.GetCurrencySymbol());
    record[QStringLiteral("CurrencyDigits")] = QString::number(project.GetCurrencyDigits());
    record[QStringLiteral("CurrencySymbolPosition")] = QString::number(project.GetCurrencySymbolPosition());
    record[QStringLiteral("MinutesPerDay")] = QString::number(project.GetHoursPerDay() * 60);
    record[QStringLiteral("MinutesPerWeek")] = QString::number(project.GetHoursPerWeek() * 60);
    record[QStringLiteral("DaysPerMonth")] = QString::number(project.GetDaysPerMonth());
    record[QStringLiteral("DefaultStartTime")] = timeOfDay(project.GetDefaultStartTime());
    record[QStringLiteral("DefaultFinishTime")] = timeOfDay(project.GetDefaultFinishTime());
    return record;
}

QStringList compareRecords(const Record &expected, const Record &actual, const std::vector<CompareRow> &rows,
                           const QString &file, const std::vector<KnownDifference> &known) {
    QStringList differences;
    for (const CompareRow &row : rows) {
        const bool excused = std::any_of(known.begin(), known.end(), [&](const KnownDifference &k) {
            return k.field == row.field && file.contains(k.file);
        });
        if (excused)
            continue;
        const auto want = expected.find(row.field);
        const auto got = actual.find(row.field);
        if (want == expected.end()) {
            if (got != actual.end())
                continue;  // the twin leaves the field out
            differences << QStringLiteral("%1: missing on both sides").arg(row.field);
            continue;
        }
        const QString have = got == actual.end() ? QStringLiteral("<none>") : got->second;
        bool same = want->second == have;
        if (!same && row.unit != QLatin1String("text") && row.unit != QLatin1String("time")) {
            bool okWant = false, okHave = false;
            const double a = want->second.toDouble(&okWant), b = have.toDouble(&okHave);
            same = okWant && okHave && std::fabs(a - b) <= row.tolerance;
        }
        if (!same)
            differences << QStringLiteral("%1 (%2): twin \"%3\", read \"%4\"").arg(row.field, row.unit, want->second, have);
    }
    return differences;
}

}  // namespace kvt::test
