#include "ForeignComparison.h"

#include "plugins/foreignimport/model/Tasks.h"
#include "plugins/foreignimport/model/Assignments.h"
#include "plugins/foreignimport/model/Resources.h"

#include <QDateTime>
#include <QDirIterator>
#include <QFileInfo>
#include <QFile>
#include <QRegularExpression>
#include <QTimeZone>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <set>

namespace kvt::test {

QStringList foreignTestFiles(const QString &data) {
    QStringList files;
    for (const QString &folder : {QStringLiteral("/mpp"), QStringLiteral("/mpp-more"), QStringLiteral("/mpp-new")}) {
        QDirIterator found(data + folder, {QStringLiteral("*.mpp")}, QDir::Files, QDirIterator::Subdirectories);
        while (found.hasNext())
            files << found.next();
    }
    files.sort();
    return files;
}

int foreignTestFileFormat(const QString &path) {
    const QString name = QFileInfo(path).fileName();
    return name.endsWith(QStringLiteral("-mpp12.mpp")) || name.startsWith(QStringLiteral("mpp12")) ? 12 : 9;
}

std::vector<TwinFile> filesWithTwins(const QString &data) {
    static const QRegularExpression feature(QStringLiteral("^([a-z]+-[a-z-]+)-project(\\d+)-mpp(9|12)\\.mpp$"));
    static const QRegularExpression single(QStringLiteral("^mpp(9|12)([a-z]+)(-from14)?\\.mpp$"));
    std::vector<TwinFile> files;
    for (const QString &path : foreignTestFiles(data)) {
            const QString name = QFileInfo(path).fileName();
            QStringList twins;
            if (const QRegularExpressionMatch match = feature.match(name); match.hasMatch()) {
                twins << data + QStringLiteral("/mspdi/%1/%1-project%2-mspdi.xml").arg(match.captured(1), match.captured(2));
            } else if (const QRegularExpressionMatch match = single.match(name); match.hasMatch()) {
                twins << data + QStringLiteral("/mspdi/misc/mspdi%1.xml").arg(match.captured(2))
                      << data + QStringLiteral("/mspdi/mspdi%1.xml").arg(match.captured(2));
            }
            for (const QString &twin : twins) {
                if (QFileInfo::exists(twin)) {
                    files.push_back({path, twin});
                    break;
                }
            }
    }
    return files;
}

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

std::vector<KnownDifference> sinceYear(int firstYear, const KnownDifference &difference) {
    std::vector<KnownDifference> list;
    for (int year : {2010, 2013, 2016, 2019}) {
        if (year < firstYear)
            continue;
        KnownDifference d = difference;
        d.file = QStringLiteral("-project%1-").arg(year) + difference.file;
        list.push_back(d);
    }
    return list;
}

QStringList compareRecords(const Record &expected, const Record &actual, const std::vector<CompareRow> &rows,
                           const QString &file, const std::vector<KnownDifference> &known) {
    QStringList differences;
    for (const CompareRow &row : rows) {
        const bool excused = std::any_of(known.begin(), known.end(), [&](const KnownDifference &k) {
            if (k.field != row.field || !file.contains(k.file))
                return false;
            if (k.whenField.isEmpty())
                return true;
            const auto when = expected.find(k.whenField);
            return when != expected.end() && when->second == k.whenValue;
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

namespace kvt::test {

namespace {

QString clock(FPM::TTime t) {
    const FPM::TTime seconds = ((t % 86400) + 86400) % 86400;
    return QStringLiteral("%1:%2").arg(seconds / 3600, 2, 10, QLatin1Char('0')).arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'));
}

QString date(FPM::TTime t) { return QDateTime::fromSecsSinceEpoch(t, QTimeZone::utc()).date().toString(Qt::ISODate); }

// The text of the element's children by name; nested elements are passed to `nested`.
template <class Nested>
std::map<QString, QString> readChildren(QXmlStreamReader &xml, Nested nested) {
    std::map<QString, QString> values;
    while (xml.readNextStartElement()) {
        const QString name = xml.name().toString();
        if (!nested(name))
            values[name] = xml.readElementText(QXmlStreamReader::IncludeChildElements);
    }
    return values;
}

}  // namespace

std::map<int, Record> readMspdiCalendars(const QString &path) {
    std::map<int, Record> calendars;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return calendars;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement() || xml.name() != QLatin1String("Calendar"))
            continue;
        Record record;
        int exceptions = 0;
        const auto values = readChildren(xml, [&](const QString &name) {
            if (name == QLatin1String("WeekDays")) {
                while (xml.readNextStartElement()) {
                    QStringList times;
                    const auto day = readChildren(xml, [&](const QString &inner) {
                        if (inner != QLatin1String("WorkingTimes"))
                            return false;
                        while (xml.readNextStartElement()) {
                            const auto time = readChildren(xml, [](const QString &) { return false; });
                            times << time.at(QStringLiteral("FromTime")).left(5) + QLatin1Char('-') +
                                         time.at(QStringLiteral("ToTime")).left(5);
                        }
                        return true;
                    });
                    const int type = day.count(QStringLiteral("DayType")) ? day.at(QStringLiteral("DayType")).toInt() : -1;
                    const bool working = day.count(QStringLiteral("DayWorking")) && day.at(QStringLiteral("DayWorking")) == QLatin1String("1");
                    if (type >= 1 && type <= 7)
                        record[QStringLiteral("Day%1").arg(type)] = working ? times.join(QLatin1Char(' ')) : QStringLiteral("off");
                }
                return true;
            }
            if (name == QLatin1String("Exceptions")) {
                while (xml.readNextStartElement()) {
                    QString from, to;
                    const auto exception = readChildren(xml, [&](const QString &inner) {
                        if (inner == QLatin1String("TimePeriod")) {
                            const auto period = readChildren(xml, [](const QString &) { return false; });
                            from = period.at(QStringLiteral("FromDate")).left(10);
                            to = period.at(QStringLiteral("ToDate")).left(10);
                            return true;
                        }
                        if (inner == QLatin1String("WorkingTimes")) {
                            xml.skipCurrentElement();
                            return true;
                        }
                        return false;
                    });
                    const auto get = [&](const char *key) {
                        const auto found = exception.find(QString::fromLatin1(key));
                        return found == exception.end() ? QStringLiteral("-") : found->second;
                    };
                    record[QStringLiteral("Exception%1").arg(++exceptions)] =
                        QStringList{from, to, get("Occurrences"), get("Name"), get("Period"), get("DaysOfWeek")}.join(QLatin1Char('|'));
                }
                return true;
            }
            if (name == QLatin1String("WorkWeeks")) {
                xml.skipCurrentElement();
                return true;
            }
            return false;
        });
        record[QStringLiteral("Name")] = values.count(QStringLiteral("Name")) ? values.at(QStringLiteral("Name")) : QString();
        record[QStringLiteral("BaseCalendarUID")] = values.at(QStringLiteral("BaseCalendarUID"));
        record[QStringLiteral("Exceptions")] = QString::number(exceptions);
        calendars[values.at(QStringLiteral("UID")).toInt()] = record;
    }
    return calendars;
}

std::map<int, Record> modelCalendars(FPM::CProject &project) {
    std::map<int, Record> calendars;
    for (FPM::CCalendar *calendar : project.GetCalendars()->GetVector()) {
        Record record;
        // A resource's calendar takes its name from the resource, which the calendar table lacks.
        if (calendar->GetUIDResource() == -1)
            record[QStringLiteral("Name")] = QString::fromStdWString(calendar->GetName());
        record[QStringLiteral("BaseCalendarUID")] = QString::number(calendar->GetUIDBaseCalendar());
        for (FPM::CWeekDay *day : calendar->GetWeekDays()->GetVector()) {
            if (calendar->GetBaseFlag(day->GetDay()))
                continue;
            QStringList times;
            for (int k = 1; k <= day->GetShiftCount(); ++k)
                times << clock(day->GetShift(k)->GetStart()) + QLatin1Char('-') + clock(day->GetShift(k)->GetFinish());
            record[QStringLiteral("Day%1").arg(day->GetDay())] =
                day->GetWorking() && day->GetShiftCount() ? times.join(QLatin1Char(' ')) : QStringLiteral("off");
        }
        int n = 0;
        for (FPM::CCalendarException *e : calendar->GetCalendarExceptions()->GetVector()) {
            // A daily exception of period 1 is written without its period.
            const int period = e->GetPatternType() == 1 && e->GetPeriod() == 1 ? -1 : e->GetPeriod();
            const int days = e->GetDaysOfWeek();
            record[QStringLiteral("Exception%1").arg(++n)] =
                QStringList{date(e->GetStart()), date(e->GetFinish()), QString::number(e->GetOccurrences()),
                            QString::fromStdWString(e->GetName()), period < 0 ? QStringLiteral("-") : QString::number(period),
                            days == 255 ? QStringLiteral("-") : QString::number(days)}
                    .join(QLatin1Char('|'));
        }
        record[QStringLiteral("Exceptions")] = QString::number(n);
        calendars[calendar->GetUID()] = record;
    }
    return calendars;
}

std::vector<CompareRow> calendarRows(const Record &expected, const Record &actual) {
    std::set<QString> names;
    for (const Record *record : {&expected, &actual})
        for (const auto &[field, value] : *record)
            names.insert(field);
    std::vector<CompareRow> rows;
    for (const QString &name : names)
        rows.push_back({name, QStringLiteral("text"), 0});
    return rows;
}

}  // namespace kvt::test

namespace kvt::test {

namespace {

// Hours of an ISO duration "PT8H30M0S".
QString hoursOf(const QString &iso) {
    static const QRegularExpression pattern(QStringLiteral("^-?PT(\\d+)H(\\d+)M(\\d+(?:\\.\\d+)?)S$"));
    const QRegularExpressionMatch m = pattern.match(iso);
    if (!m.hasMatch())
        return iso;
    const double hours = m.captured(1).toDouble() + m.captured(2).toDouble() / 60 + m.captured(3).toDouble() / 3600;
    return QString::number(iso.startsWith(QLatin1Char('-')) ? -hours : hours, 'f', 2);
}

QString number(double v) { return QString::number(v, 'f', 2); }

}  // namespace

std::vector<CompareRow> resourceRows(const Record &expected, const Record &actual) {
    std::vector<CompareRow> rows = resourceRows();
    for (const auto &[field, value] : expected)
        if (field.startsWith(QLatin1String("CF")) && actual.count(field))
            rows.push_back({field, QStringLiteral("count"), 0.005});
    return rows;
}

const std::vector<CompareRow> &resourceRows() {
    static const std::vector<CompareRow> rows = {
        {QStringLiteral("Name"), QStringLiteral("text"), 0},
        {QStringLiteral("Type"), QStringLiteral("count"), 0},
        {QStringLiteral("IsCostResource"), QStringLiteral("count"), 0},
        {QStringLiteral("Initials"), QStringLiteral("text"), 0},
        {QStringLiteral("Group"), QStringLiteral("text"), 0},
        {QStringLiteral("Code"), QStringLiteral("text"), 0},
        {QStringLiteral("EmailAddress"), QStringLiteral("text"), 0},
        {QStringLiteral("MaterialLabel"), QStringLiteral("text"), 0},
        {QStringLiteral("MaxUnits"), QStringLiteral("count"), 0.005},
        {QStringLiteral("CostPerUse"), QStringLiteral("count"), 0.005},
        {QStringLiteral("Cost"), QStringLiteral("count"), 0.005},
        {QStringLiteral("ActualCost"), QStringLiteral("count"), 0.005},
        {QStringLiteral("Work"), QStringLiteral("count"), 0.01},
        {QStringLiteral("ActualWork"), QStringLiteral("count"), 0.01},
        {QStringLiteral("AccrueAt"), QStringLiteral("count"), 0},
        {QStringLiteral("CalendarUID"), QStringLiteral("count"), 0},
        {QStringLiteral("Availabilities"), QStringLiteral("count"), 0},
        {QStringLiteral("RatesA"), QStringLiteral("text"), 0},
    };
    return rows;
}

std::map<int, Record> readMspdiResources(const QString &path) {
    std::map<int, Record> resources;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return resources;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement() || xml.name() != QLatin1String("Resource"))
            continue;
        int availabilities = 0;
        QStringList ratesA;
        Record customFields;
        const auto values = readChildren(xml, [&](const QString &name) {
            if (name == QLatin1String("AvailabilityPeriods")) {
                while (xml.readNextStartElement()) {
                    xml.skipCurrentElement();
                    ++availabilities;
                }
                return true;
            }
            if (name == QLatin1String("Rates")) {
                while (xml.readNextStartElement()) {
                    const auto rate = readChildren(xml, [](const QString &) { return false; });
                    if (rate.count(QStringLiteral("RateTable")) && rate.at(QStringLiteral("RateTable")) == QLatin1String("0"))
                        ratesA << QStringList{number(rate.at(QStringLiteral("StandardRate")).toDouble()),
                                              number(rate.at(QStringLiteral("OvertimeRate")).toDouble()),
                                              number(rate.at(QStringLiteral("CostPerUse")).toDouble())}
                                      .join(QLatin1Char('|'));
                }
                return true;
            }
            if (name == QLatin1String("ExtendedAttribute")) {
                const auto attribute = readChildren(xml, [](const QString &) { return false; });
                const QString value = attribute.count(QStringLiteral("Value")) ? attribute.at(QStringLiteral("Value")) : QString();
                // Durations depend on the project's hours per day: left out.
                if (!value.startsWith(QLatin1String("PT")))
                    customFields[QStringLiteral("CF%1").arg(attribute.at(QStringLiteral("FieldID")))] = value;
                return true;
            }
            if (name == QLatin1String("Baseline") ||
                name == QLatin1String("TimephasedData")) {
                xml.skipCurrentElement();
                return true;
            }
            return false;
        });
        Record record;
        for (const CompareRow &row : resourceRows())
            if (values.count(row.field))
                record[row.field] = values.at(row.field);
        for (const char *work : {"Work", "ActualWork"})
            if (record.count(QString::fromLatin1(work)))
                record[QString::fromLatin1(work)] = hoursOf(record[QString::fromLatin1(work)]);
        if (!record.count(QStringLiteral("Name")) && values.at(QStringLiteral("UID")) != QLatin1String("0"))
            record[QStringLiteral("Name")] = QString();
        record[QStringLiteral("Availabilities")] = QString::number(availabilities);
        if (!ratesA.isEmpty())
            record[QStringLiteral("RatesA")] = ratesA.join(QLatin1Char(';'));
        record.insert(customFields.begin(), customFields.end());
        resources[values.at(QStringLiteral("UID")).toInt()] = record;
    }
    return resources;
}

std::map<int, Record> modelResources(FPM::CProject &project) {
    std::map<int, Record> resources;
    for (FPM::CResource *r : project.GetResources()->GetVector()) {
        Record record;
        record[QStringLiteral("Name")] = QString::fromStdWString(r->GetName());
        // The exchange format writes 1 for a work resource, 0 for a material or cost resource,
        // and marks the cost resource (type 2) on its own.
        record[QStringLiteral("Type")] = QString::number(r->GetType() == FPM::CResource::eWork ? 1 : 0);
        record[QStringLiteral("IsCostResource")] = QString::number(r->GetType() == 2 ? 1 : 0);
        // The resource that stands for no resource keeps its name only in the model.
        if (r->GetGlobalUID() == 0)
            record.erase(QStringLiteral("Name"));
        record[QStringLiteral("Initials")] = QString::fromStdWString(r->GetInitials());
        record[QStringLiteral("Group")] = QString::fromStdWString(r->GetGroup());
        record[QStringLiteral("Code")] = QString::fromStdWString(r->GetCode());
        record[QStringLiteral("EmailAddress")] = QString::fromStdWString(r->GetEMailAddress());
        record[QStringLiteral("MaterialLabel")] = QString::fromStdWString(r->GetMaterialLabel());
        record[QStringLiteral("MaxUnits")] = number(r->GetMaxUnits() / 100.0);  // the model keeps percent
        // The exchange format writes costs in hundredths.
        record[QStringLiteral("CostPerUse")] = number(r->GetCostPerUse() * 100);
        record[QStringLiteral("Cost")] = number(r->GetCost() * 100);
        record[QStringLiteral("ActualCost")] = number(r->GetActualCost() * 100);
        record[QStringLiteral("Work")] = number(r->GetWork()->getDuration());
        record[QStringLiteral("ActualWork")] = number(r->GetActualWork()->getDuration());
        record[QStringLiteral("AccrueAt")] = QString::number(r->GetAccrueAt() + 1);
        record[QStringLiteral("CalendarUID")] = QString::number(r->GetCalendar() ? r->GetCalendar()->GetUID() : -1);
        record[QStringLiteral("Availabilities")] = QString::number(r->GetAvailabilities()->GetCount());
        QStringList ratesA;
        for (FPM::CPayRate *rate : r->GetCostRateTables()->GetAt(0)->GetPayRates()->GetVector())
            ratesA << QStringList{number(rate->GetStandardRate()->GetAmount()), number(rate->GetOvertimeRate()->GetAmount()),
                                  number(rate->GetCostPerUse() * 100)}
                          .join(QLatin1Char('|'));
        record[QStringLiteral("RatesA")] = ratesA.join(QLatin1Char(';'));
        // Custom fields by field identifier, as the exchange format writes them.
        const auto put = [&](int v, const QString &value) { record[QStringLiteral("CF%1").arg(0x0C400000 + v)] = value; };
        const auto isoDate = [](FPM::TTime t) {
            return QDateTime::fromSecsSinceEpoch(t, QTimeZone::utc()).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
        };
        const int texts[30] = {8, 9, 30, 31, 32, 97, 98, 99, 100, 101, 225, 226, 227, 228, 229, 230, 231, 232, 233, 234,
                               235, 236, 237, 238, 239, 240, 241, 242, 243, 244};
        for (int n = 0; n < 30; ++n)
            put(texts[n], r->GetTexts().count(n) ? QString::fromStdWString(r->GetTexts().at(n)) : QString());
        const int costs[10] = {123, 124, 125, 166, 167, 168, 169, 170, 171, 172};
        const int starts[10] = {102, 103, 104, 105, 106, 220, 221, 222, 223, 224};
        const int finishes[10] = {107, 108, 109, 110, 111, 190, 191, 192, 193, 194};
        for (int n = 0; n < 10; ++n) {
            put(costs[n], QString::number(r->GetCost(n) * 100, 'f', 2));
            put(173 + n, isoDate(r->GetDate(n)));
            put(starts[n], isoDate(r->GetStart(n)));
            put(finishes[n], isoDate(r->GetFinish(n)));
        }
        const int numbers[20] = {112, 113, 114, 115, 116, 205, 206, 207, 208, 209, 210, 211, 212, 213, 214, 215, 216, 217, 218, 219};
        for (int n = 0; n < 20; ++n)
            put(numbers[n], QString::number(r->GetNumber(n + 1), 'f', 4));
        resources[int(r->GetGlobalUID())] = record;
    }
    return resources;
}

std::vector<CompareRow> taskRows(const Record &expected, const Record &actual) {
    std::vector<CompareRow> rows;
    for (const CompareRow &row : taskRows())
        if (expected.count(row.field) || actual.count(row.field))
            rows.push_back(row);
    for (const auto &[field, value] : expected)
        if (field.startsWith(QLatin1String("Baseline")))
            rows.push_back({field, field.endsWith(QLatin1String("Start")) || field.endsWith(QLatin1String("Finish"))
                                       ? QStringLiteral("time") : QStringLiteral("count"), 0.01});
    // Custom fields and flags that either side holds: both write only values that are set.
    std::set<QString> custom;
    for (const Record *record : {&expected, &actual})
        for (const auto &[field, value] : *record)
            if (field.startsWith(QLatin1String("CF")))
                custom.insert(field);
    for (const QString &field : custom)
        rows.push_back({field, QStringLiteral("count"), 0.005});
    return rows;
}

const std::vector<CompareRow> &taskRows() {
    static const std::vector<CompareRow> rows = {
        {QStringLiteral("Name"), QStringLiteral("text"), 0},
        {QStringLiteral("ID"), QStringLiteral("count"), 0},
        {QStringLiteral("OutlineLevel"), QStringLiteral("count"), 0},
        {QStringLiteral("Type"), QStringLiteral("count"), 0},
        {QStringLiteral("Start"), QStringLiteral("time"), 0},
        {QStringLiteral("Finish"), QStringLiteral("time"), 0},
        {QStringLiteral("ActualStart"), QStringLiteral("time"), 0},
        {QStringLiteral("ActualFinish"), QStringLiteral("time"), 0},
        {QStringLiteral("Duration"), QStringLiteral("minutes"), 0.01},
        {QStringLiteral("ActualDuration"), QStringLiteral("minutes"), 0.01},
        {QStringLiteral("RemainingDuration"), QStringLiteral("minutes"), 0.01},
        {QStringLiteral("Work"), QStringLiteral("minutes"), 0.01},
        {QStringLiteral("ActualWork"), QStringLiteral("minutes"), 0.01},
        {QStringLiteral("Cost"), QStringLiteral("count"), 0.005},
        {QStringLiteral("FixedCost"), QStringLiteral("count"), 0.005},
        {QStringLiteral("ActualCost"), QStringLiteral("count"), 0.005},
        {QStringLiteral("PercentComplete"), QStringLiteral("count"), 0},
        {QStringLiteral("ConstraintType"), QStringLiteral("count"), 0},
        {QStringLiteral("Priority"), QStringLiteral("count"), 0},
        {QStringLiteral("Milestone"), QStringLiteral("count"), 0},
        {QStringLiteral("Notes"), QStringLiteral("text"), 0},
        {QStringLiteral("Hyperlink"), QStringLiteral("text"), 0},
        {QStringLiteral("HyperlinkAddress"), QStringLiteral("text"), 0},
        {QStringLiteral("HyperlinkSubAddress"), QStringLiteral("text"), 0},
        {QStringLiteral("DurationFormat"), QStringLiteral("count"), 0},
        {QStringLiteral("RemainingWork"), QStringLiteral("minutes"), 0.01},
        {QStringLiteral("RemainingCost"), QStringLiteral("count"), 0.005},
        {QStringLiteral("PercentWorkComplete"), QStringLiteral("count"), 0},
        {QStringLiteral("ConstraintDate"), QStringLiteral("time"), 0},
        {QStringLiteral("Deadline"), QStringLiteral("time"), 0},
        {QStringLiteral("Estimated"), QStringLiteral("count"), 0},
        {QStringLiteral("EffortDriven"), QStringLiteral("count"), 0},
        {QStringLiteral("HideBar"), QStringLiteral("count"), 0},
        {QStringLiteral("Rollup"), QStringLiteral("count"), 0},
        {QStringLiteral("Contact"), QStringLiteral("text"), 0},
        {QStringLiteral("Predecessors"), QStringLiteral("text"), 0},
    };
    return rows;
}

namespace {

// Field identifiers of the task custom fields as the exchange format writes them, by family in
// the order of N.
QString taskField(int type) { return QStringLiteral("CF%1").arg(0x0B400000 + type); }
const int TaskCostTypes[10] = {106, 107, 108, 258, 259, 260, 261, 262, 263, 264};
const int TaskDurationTypes[10] = {103, 104, 105, 275, 276, 277, 278, 279, 280, 281};
const int TaskStartTypes[10] = {52, 55, 58, 61, 64, 282, 284, 286, 288, 290};
const int TaskFinishTypes[10] = {53, 56, 59, 62, 65, 283, 285, 287, 289, 291};
const int TaskTextTypes[10] = {51, 54, 57, 60, 63, 66, 67, 68, 69, 70};
const int TaskNumberTypes[5] = {87, 88, 89, 90, 91};
const int TaskFlagTypes[10] = {72, 73, 74, 75, 76, 77, 78, 79, 80, 81};

// Hours of a duration as the exchange format writes them: elapsed units count whole days of 24
// hours, weeks of 7 days and months of 30 days; the model converts them with working time.
double exchangeHours(const FPM::CDuration &d) {
    switch (d.getUnits().unitBits()) {
    case FPM::CTimeUnit::eElapsedDays: return d.getDuration() * 24;
    case FPM::CTimeUnit::eElapsedWeeks: return d.getDuration() * 24 * 7;
    case FPM::CTimeUnit::eElapsedMonths: return d.getDuration() * 24 * 30;
    default: return d.getHours();
    }
}

int taskTextType(int n) { return n <= 10 ? TaskTextTypes[n - 1] : 317 + n - 11; }
int taskNumberType(int n) { return n <= 5 ? TaskNumberTypes[n - 1] : 302 + n - 6; }
int taskFlagType(int n) { return n <= 10 ? TaskFlagTypes[n - 1] : 292 + n - 11; }

}  // namespace

std::map<int, Record> readMspdiTasks(const QString &path) {
    std::map<int, Record> tasks;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return tasks;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement() || xml.name() != QLatin1String("Task"))
            continue;
        Record baselines, custom;
        QStringList predecessors;
        const auto values = readChildren(xml, [&](const QString &name) {
            if (name == QLatin1String("Baseline")) {
                const auto baseline = readChildren(xml, [](const QString &) { return false; });
                const QString n = baseline.count(QStringLiteral("Number")) ? baseline.at(QStringLiteral("Number")) : QString();
                for (const auto &[field, value] : baseline) {
                    if (field == QLatin1String("Start") || field == QLatin1String("Finish"))
                        baselines[QStringLiteral("Baseline%1%2").arg(n, field)] = value;
                    else if (field == QLatin1String("Duration") || field == QLatin1String("Work"))
                        baselines[QStringLiteral("Baseline%1%2").arg(n, field)] = hoursOf(value);
                    else if (field == QLatin1String("Cost"))
                        baselines[QStringLiteral("Baseline%1%2").arg(n, field)] = number(value.toDouble());
                }
                return true;
            }
            if (name == QLatin1String("ExtendedAttribute")) {
                const auto attribute = readChildren(xml, [](const QString &) { return false; });
                QString value = attribute.count(QStringLiteral("Value")) ? attribute.at(QStringLiteral("Value")) : QString();
                if (value.startsWith(QLatin1String("PT")))
                    value = hoursOf(value);
                custom[QStringLiteral("CF%1").arg(attribute.at(QStringLiteral("FieldID")))] = value;
                return true;
            }
            if (name == QLatin1String("PredecessorLink")) {
                const auto link = readChildren(xml, [](const QString &) { return false; });
                const auto get = [&](const char *key) {
                    const auto found = link.find(QString::fromLatin1(key));
                    return found == link.end() ? QStringLiteral("0") : found->second;
                };
                predecessors << QStringList{get("PredecessorUID"), get("Type"), get("LinkLag")}.join(QLatin1Char(':'));
                return true;
            }
            if (name == QLatin1String("TimephasedData")) {
                xml.skipCurrentElement();
                return true;
            }
            return false;
        });
        if (!values.count(QStringLiteral("UID")) || values.at(QStringLiteral("UID")) == QLatin1String("0"))
            continue;
        Record record;
        for (const CompareRow &row : taskRows())
            if (values.count(row.field))
                record[row.field] = values.at(row.field);
        for (const char *hours : {"Duration", "ActualDuration", "RemainingDuration", "Work", "ActualWork", "RemainingWork"})
            if (record.count(QString::fromLatin1(hours)))
                record[QString::fromLatin1(hours)] = hoursOf(record[QString::fromLatin1(hours)]);
        if (!record.count(QStringLiteral("Name")))
            record[QStringLiteral("Name")] = QString();
        for (const char *text : {"Contact"})
            if (!record.count(QString::fromLatin1(text)))
                record[QString::fromLatin1(text)] = QString();
        predecessors.sort();
        record[QStringLiteral("Predecessors")] = predecessors.join(QLatin1Char(' '));
        if (values.count(QStringLiteral("IsNull")))
            record[QStringLiteral("IsNull")] = values.at(QStringLiteral("IsNull"));
        record.insert(baselines.begin(), baselines.end());
        record.insert(custom.begin(), custom.end());
        tasks[values.at(QStringLiteral("UID")).toInt()] = record;
    }
    return tasks;
}

std::map<int, Record> modelTasks(FPM::CProject &project) {
    std::map<int, Record> tasks;
    const auto stamp = [](FPM::TTime t) {
        return QDateTime::fromSecsSinceEpoch(t, QTimeZone::utc()).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    };
    for (FPM::CTask *t : project.GetTasks()->GetVector()) {
        if (t->GetUID() == 0)
            continue;
        Record record;
        record[QStringLiteral("IsNull")] = t->IsEmptyRow() ? QStringLiteral("1") : QStringLiteral("0");
        record[QStringLiteral("Name")] = QString::fromStdWString(t->GetName());
        record[QStringLiteral("ID")] = QString::number(t->GetTaskUID());
        record[QStringLiteral("OutlineLevel")] = QString::number(t->GetOutlineLevel());
        record[QStringLiteral("Type")] = QString::number(t->GetType());
        const std::pair<const char *, FPM::TTime> times[] = {{"Start", t->GetStart()},
                                                             {"Finish", t->GetFinish()},
                                                             {"ActualStart", t->GetActualStart()},
                                                             {"ActualFinish", t->GetActualFinish()}};
        for (const auto &[field, time] : times)
            if (time != FPM::UnsetTime())
                record[QString::fromLatin1(field)] = stamp(time);
        record[QStringLiteral("Duration")] = number(t->GetDuration()->getHours());
        record[QStringLiteral("ActualDuration")] = number(t->GetActualDuration()->getHours());
        record[QStringLiteral("RemainingDuration")] = number(t->GetRemainingDuration()->getHours());
        record[QStringLiteral("Work")] = number(t->GetWork()->getHours());
        record[QStringLiteral("ActualWork")] = number(t->GetActualWork()->getHours());
        // The exchange format writes costs in hundredths.
        record[QStringLiteral("Cost")] = number(t->GetCost() * 100);
        record[QStringLiteral("FixedCost")] = number(t->GetFixedCost() * 100);
        record[QStringLiteral("ActualCost")] = number(t->GetActualCost() * 100);
        record[QStringLiteral("PercentComplete")] = QString::number(t->GetPercentageComplete());
        record[QStringLiteral("ConstraintType")] = QString::number(t->GetConstraintType());
        record[QStringLiteral("Priority")] = QString::number(t->GetPriority()->GetPriority());
        record[QStringLiteral("Milestone")] = QString::number(t->GetIsMilestone() ? 1 : 0);
        // The unit code of the task's duration as the file stores it (with the estimate flag).
        record[QStringLiteral("DurationFormat")] = QString::number(t->GetRemainingDuration()->getUnits().code());
        record[QStringLiteral("RemainingWork")] = number(t->GetRemainingWork()->getHours());
        record[QStringLiteral("RemainingCost")] = number(t->GetRemainingCost() * 100);
        record[QStringLiteral("PercentWorkComplete")] = QString::number(t->GetPercentageWorkComplete());
        if (t->GetConstraintDate() != FPM::UnsetTime())
            record[QStringLiteral("ConstraintDate")] = stamp(t->GetConstraintDate());
        if (t->GetDeadline() != FPM::UnsetTime())
            record[QStringLiteral("Deadline")] = stamp(t->GetDeadline());
        record[QStringLiteral("Estimated")] = QString::number(t->GetDurationEstimated() ? 1 : 0);
        record[QStringLiteral("EffortDriven")] = QString::number(t->GetEffortDriven() ? 1 : 0);
        record[QStringLiteral("HideBar")] = QString::number(t->GetHideBar() ? 1 : 0);
        record[QStringLiteral("Rollup")] = QString::number(t->GetRollUp() ? 1 : 0);
        record[QStringLiteral("Contact")] = QString::fromStdWString(t->GetContact());
        // Links as predecessor:type:lag in tenths of a minute; the file's link-type codes are the
        // exchange format's (0 finish-finish, 1 finish-start, 2 start-finish, 3 start-start).
        QStringList predecessors;
        for (FPM::CTaskDependency *link : t->GetPredecessorTasks()->GetVector())
            predecessors << QStringLiteral("%1:%2:%3")
                                .arg(link->GetFrom()->GetUID())
                                .arg(link->GetType())
                                .arg(qRound64(link->GetDuration()->getMinutes() * 10));
        predecessors.sort();
        record[QStringLiteral("Predecessors")] = predecessors.join(QLatin1Char(' '));
        // Custom fields that hold a value, by field identifier.
        for (int n = 1; n <= 10; ++n) {
            if (t->GetCost(n - 1) != 0)
                record[taskField(TaskCostTypes[n - 1])] = number(t->GetCost(n - 1) * 100);
            if (t->GetDate(n - 1) != FPM::UnsetTime())
                record[taskField(265 + n - 1)] = stamp(t->GetDate(n - 1));
            if (t->GetStart(n - 1) != FPM::UnsetTime())
                record[taskField(TaskStartTypes[n - 1])] = stamp(t->GetStart(n - 1));
            if (t->GetFinish(n - 1) != FPM::UnsetTime())
                record[taskField(TaskFinishTypes[n - 1])] = stamp(t->GetFinish(n - 1));
            if (t->GetDuration(n - 1)->getDuration() != 0)
                record[taskField(TaskDurationTypes[n - 1])] = number(exchangeHours(*t->GetDuration(n - 1)));
        }
        for (int n = 1; n <= 30; ++n)
            if (!t->GetText(n - 1).empty())
                record[taskField(taskTextType(n))] = QString::fromStdWString(t->GetText(n - 1));
        for (int n = 1; n <= 20; ++n) {
            if (t->GetNumber(n - 1) != 0)
                record[taskField(taskNumberType(n))] = QString::number(t->GetNumber(n - 1));
            if (t->GetFlags() & (1u << (n - 1)))
                record[taskField(taskFlagType(n))] = QStringLiteral("1");
        }
        if (!t->GetNotes().empty())
            record[QStringLiteral("Notes")] = QString::fromStdWString(t->GetNotes());
        if (!t->GetHyperlink().empty())
            record[QStringLiteral("Hyperlink")] = QString::fromStdWString(t->GetHyperlink());
        if (!t->GetHyperlinkAddress().empty())
            record[QStringLiteral("HyperlinkAddress")] = QString::fromStdWString(t->GetHyperlinkAddress());
        if (!t->GetHyperlinkSubAddress().empty())
            record[QStringLiteral("HyperlinkSubAddress")] = QString::fromStdWString(t->GetHyperlinkSubAddress());
        // Baseline 0 is the task's own baseline, 1 to 10 the numbered ones.
        for (int n = 0; n <= 10; ++n) {
            const QString prefix = QStringLiteral("Baseline%1").arg(n);
            const FPM::TTime start = n == 0 ? t->GetBaselineStart() : t->GetBaselineStart(n - 1);
            const FPM::TTime finish = n == 0 ? t->GetBaselineFinish() : t->GetBaselineFinish(n - 1);
            if (start != FPM::UnsetTime())
                record[prefix + QStringLiteral("Start")] = stamp(start);
            if (finish != FPM::UnsetTime())
                record[prefix + QStringLiteral("Finish")] = stamp(finish);
            record[prefix + QStringLiteral("Duration")] =
                number((n == 0 ? t->GetBaselineDuration() : t->GetBaselineDuration(n - 1))->getHours());
            record[prefix + QStringLiteral("Work")] =
                number((n == 0 ? t->GetBaselineWork() : t->GetBaselineWork(n - 1))->getHours());
            record[prefix + QStringLiteral("Cost")] =
                number((n == 0 ? t->GetBaselineCost() : t->GetBaselineCost(n - 1)) * 100);
        }
        tasks[t->GetUID()] = record;
    }
    return tasks;
}

}  // namespace kvt::test

namespace kvt::test {

namespace {

const std::vector<CompareRow> &assignmentBaseRows() {
    static const std::vector<CompareRow> rows = {
        {QStringLiteral("TaskUID"), QStringLiteral("count"), 0},
        {QStringLiteral("ResourceUID"), QStringLiteral("count"), 0},
        {QStringLiteral("Start"), QStringLiteral("time"), 0},
        {QStringLiteral("Finish"), QStringLiteral("time"), 0},
        {QStringLiteral("ActualStart"), QStringLiteral("time"), 0},
        {QStringLiteral("ActualFinish"), QStringLiteral("time"), 0},
        {QStringLiteral("Work"), QStringLiteral("minutes"), 0.01},
        {QStringLiteral("ActualWork"), QStringLiteral("minutes"), 0.01},
        {QStringLiteral("RemainingWork"), QStringLiteral("minutes"), 0.01},
        {QStringLiteral("RegularWork"), QStringLiteral("minutes"), 0.01},
        {QStringLiteral("OvertimeWork"), QStringLiteral("minutes"), 0.01},
        {QStringLiteral("ActualOvertimeWork"), QStringLiteral("minutes"), 0.01},
        {QStringLiteral("RemainingOvertimeWork"), QStringLiteral("minutes"), 0.01},
        {QStringLiteral("PercentWorkComplete"), QStringLiteral("count"), 0},
        {QStringLiteral("Units"), QStringLiteral("count"), 0.0001},
        {QStringLiteral("Cost"), QStringLiteral("count"), 0.005},
        {QStringLiteral("Notes"), QStringLiteral("text"), 0},
        {QStringLiteral("Confirmed"), QStringLiteral("count"), 0},
        {QStringLiteral("ResponsePending"), QStringLiteral("count"), 0},
        {QStringLiteral("CreationDate"), QStringLiteral("time"), 0},
        {QStringLiteral("CompletedTotal"), QStringLiteral("minutes"), 0.01},
        {QStringLiteral("RemainingTotal"), QStringLiteral("minutes"), 0.01},
    };
    return rows;
}

// Hours of an ISO duration as a number, unrounded: the records of a time-phased total are summed
// before the total is rounded.
double isoHours(const QString &iso) {
    static const QRegularExpression pattern(QStringLiteral("^(-?)PT(\\d+)H(\\d+)M(\\d+(?:\\.\\d+)?)S$"));
    const QRegularExpressionMatch m = pattern.match(iso);
    if (!m.hasMatch())
        return 0;
    const double hours = m.captured(2).toDouble() + m.captured(3).toDouble() / 60 + m.captured(4).toDouble() / 3600;
    return m.captured(1).isEmpty() ? hours : -hours;
}

}  // namespace

std::vector<CompareRow> assignmentRows(const Record &expected, const Record &actual) {
    std::vector<CompareRow> rows;
    for (const CompareRow &row : assignmentBaseRows())
        if (expected.count(row.field) || actual.count(row.field))
            rows.push_back(row);
    for (const auto &[field, value] : expected)
        if (field.startsWith(QLatin1String("Baseline")))
            rows.push_back({field, field.endsWith(QLatin1String("Start")) || field.endsWith(QLatin1String("Finish"))
                                       ? QStringLiteral("time") : QStringLiteral("count"), 0.01});
    return rows;
}

std::map<int, Record> readMspdiAssignments(const QString &path) {
    std::map<int, Record> assignments;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return assignments;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement() || xml.name() != QLatin1String("Assignment"))
            continue;
        Record baselines;
        double completed = 0, remaining = 0;
        const auto values = readChildren(xml, [&](const QString &name) {
            if (name == QLatin1String("Baseline")) {
                const auto baseline = readChildren(xml, [](const QString &) { return false; });
                const QString n = baseline.count(QStringLiteral("Number")) ? baseline.at(QStringLiteral("Number")) : QString();
                for (const auto &[field, value] : baseline) {
                    if (field == QLatin1String("Start") || field == QLatin1String("Finish"))
                        baselines[QStringLiteral("Baseline%1%2").arg(n, field)] = value;
                    else if (field == QLatin1String("Work"))
                        baselines[QStringLiteral("Baseline%1%2").arg(n, field)] = hoursOf(value);
                    else if (field == QLatin1String("Cost"))
                        baselines[QStringLiteral("Baseline%1%2").arg(n, field)] = number(value.toDouble());
                }
                return true;
            }
            if (name == QLatin1String("TimephasedData")) {
                const auto record = readChildren(xml, [](const QString &) { return false; });
                const auto type = record.find(QStringLiteral("Type"));
                const auto value = record.find(QStringLiteral("Value"));
                if (type != record.end() && value != record.end()) {
                    if (type->second == QLatin1String("1"))
                        remaining += isoHours(value->second);
                    else if (type->second == QLatin1String("2"))
                        completed += isoHours(value->second);
                }
                return true;
            }
            if (name == QLatin1String("ExtendedAttribute")) {
                xml.skipCurrentElement();
                return true;
            }
            return false;
        });
        if (!values.count(QStringLiteral("UID")))
            continue;
        Record record;
        for (const CompareRow &row : assignmentBaseRows())
            if (values.count(row.field))
                record[row.field] = values.at(row.field);
        for (const char *hours : {"Work", "ActualWork", "RemainingWork", "RegularWork", "OvertimeWork", "ActualOvertimeWork",
                                  "RemainingOvertimeWork"})
            if (record.count(QString::fromLatin1(hours)))
                record[QString::fromLatin1(hours)] = hoursOf(record[QString::fromLatin1(hours)]);
        if (record.count(QStringLiteral("Cost")))
            record[QStringLiteral("Cost")] = number(record[QStringLiteral("Cost")].toDouble());
        record[QStringLiteral("CompletedTotal")] = number(completed);
        record[QStringLiteral("RemainingTotal")] = number(remaining);
        record.insert(baselines.begin(), baselines.end());
        assignments[values.at(QStringLiteral("UID")).toInt()] = record;
    }
    return assignments;
}

std::map<int, Record> modelAssignments(FPM::CProject &project) {
    std::map<int, Record> assignments;
    const auto stamp = [](FPM::TTime t) {
        return QDateTime::fromSecsSinceEpoch(t, QTimeZone::utc()).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    };
    for (FPM::CResource *resource : project.GetResources()->GetVector()) {
        for (FPM::CAssignment *a : resource->GetAssignments()->GetVector()) {
            Record record;
            record[QStringLiteral("TaskUID")] = QString::number(a->GetTask()->GetUID());
            // The exchange format numbers the placeholder resource of unassigned work -65535.
            const long resourceUid = a->GetResource()->GetUID();
            record[QStringLiteral("ResourceUID")] = resourceUid == 0 ? QStringLiteral("-65535") : QString::number(resourceUid);
            const std::pair<const char *, FPM::TTime> times[] = {{"Start", a->GetStart()},
                                                                 {"Finish", a->GetFinish()},
                                                                 {"ActualStart", a->GetActualStart()},
                                                                 {"ActualFinish", a->GetActualFinish()},
                                                                 {"CreationDate", a->GetCreated()}};
            for (const auto &[field, time] : times)
                if (time != FPM::UnsetTime())
                    record[QString::fromLatin1(field)] = stamp(time);
            record[QStringLiteral("Work")] = number(a->GetWork()->getHours());
            record[QStringLiteral("ActualWork")] = number(a->GetActualWork()->getHours());
            record[QStringLiteral("RemainingWork")] = number(a->GetRemainingWork()->getHours());
            record[QStringLiteral("RegularWork")] = number(a->GetRegularWork()->getHours());
            record[QStringLiteral("OvertimeWork")] = number(a->GetOverTimeWork()->getHours());
            record[QStringLiteral("ActualOvertimeWork")] = number(a->GetActualOvertimeWork()->getHours());
            record[QStringLiteral("RemainingOvertimeWork")] = number(a->GetRemainingOverTimeWork()->getHours());
            const double work = a->GetWork()->getHours();
            record[QStringLiteral("PercentWorkComplete")] =
                QString::number(work > 0 ? std::lround(a->GetActualWork()->getHours() / work * 100) : 0);
            record[QStringLiteral("Units")] = QString::number(a->GetPercent());
            record[QStringLiteral("Cost")] = number(a->GetCost() * 100);
            if (!a->GetNotes().empty())
                record[QStringLiteral("Notes")] = QString::fromStdWString(a->GetNotes());
            record[QStringLiteral("Confirmed")] = QString::number(a->GetConfirmed() ? 1 : 0);
            record[QStringLiteral("ResponsePending")] = QString::number(a->GetResponsePending() ? 1 : 0);
            FPM::CAssignSplit &splits = *a->GetAssignSplits();
            // The stored blocks hold regular work; the twin's records spread the overtime over the
            // regular work of their kind, so a block with work carries its overtime there.
            const auto withOvertime = [](double block, FPM::CDuration &overtime) {
                return block > 0 ? block + overtime.getHours() : block;
            };
            record[QStringLiteral("CompletedTotal")] =
                number(withOvertime(splits.GetWorkCompleted1()->getHours(), *a->GetActualOvertimeWork()));
            record[QStringLiteral("RemainingTotal")] =
                number(withOvertime(splits.GetWorkRemaining1()->getHours(), *a->GetRemainingOverTimeWork()));
            for (int n = 0; n <= 10; ++n) {
                const QString prefix = QStringLiteral("Baseline%1").arg(n);
                const FPM::TTime start = n == 0 ? a->GetBaselineStart() : a->GetBaselineStart(n - 1);
                const FPM::TTime finish = n == 0 ? a->GetBaselineFinish() : a->GetBaselineFinish(n - 1);
                if (start != FPM::UnsetTime())
                    record[prefix + QStringLiteral("Start")] = stamp(start);
                if (finish != FPM::UnsetTime())
                    record[prefix + QStringLiteral("Finish")] = stamp(finish);
                record[prefix + QStringLiteral("Work")] =
                    number((n == 0 ? a->GetBaseLineWork() : a->GetBaseLineWork(n - 1))->getHours());
                record[prefix + QStringLiteral("Cost")] =
                    number((n == 0 ? a->GetBaseLineCost() : a->GetBaseLineCost(n - 1)) * 100);
            }
            assignments[a->GetUID()] = record;
        }
    }
    return assignments;
}

}  // namespace kvt::test
