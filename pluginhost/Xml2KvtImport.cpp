// The reader's run, the "Project" element, "Settings", element access and diagnostics.

#include "pluginhost/Xml2KvtImportImpl.h"

#include "pluginhost/XmlCodeMaps.h"
#include "pluginhost/XmlSourceText.h"

#include "engine/IBulkImport.h"
#include "engine/IScheduleEngine.h"
#include "engine/ScheduleEngine.h"
#include "storage/MessageError.h"
#include "model/ICalendar.h"
#include "model/IAssignment.h"
#include "model/IProject.h"
#include "model/IResource.h"
#include "model/ITask.h"
#include "model/SchedulableDates.h"
#include "platform/ProgressReport.h"
#include "sdk/XmlNameCompare.h"
#include "sdk/XmlNode.h"
#include "storage/FileAccess.h"
#include "storage/IConfig.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QObject>
#include <QRegularExpression>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace IETool {

namespace {

// A document codec that no converter knows, or text it cannot decode.
struct EncodingError : std::runtime_error {
    EncodingError() : std::runtime_error("Invalid format of a file encoding") {}
};

}  // namespace

Xml2KvtImportImpl::Xml2KvtImportImpl(IScheduleEngine *engine, plugin::IProgressDelegate *progress, int sourceKind,
                                     bool fromFile)
    : ExchangeImpl(engine, progress, sourceKind, fromFile) {}

Xml2KvtImportImpl::~Xml2KvtImportImpl() = default;

void Xml2KvtImportImpl::run(QString &source) {
    QByteArray bytes;
    if (m_fromFile) {
        QFile file(source);
        QString problem;
        if (!openRegularFile(file, &problem)) {
            // A path that is there but names no file to read says why (a named pipe would wait).
            const QString why = QFileInfo::exists(source) ? problem + u'\n' : QString();
            throw std::runtime_error(QStringLiteral("Can't open file %1\n%2").arg(source, why).toLocal8Bit().toStdString());
        }
        // Most files are parsed where they are read, in the pass that proves them well-formed;
        // any other is read again, checked whole and then parsed.
        CXmlNode top;
        const bool parsed = [&] {
            const kvt::platform::CProgressSpan span(0, 0.2);
            return XmlSourceText::parseInPlace(file, top);
        }();
        if (parsed) {
            m_share = m_progress ? 20 : 0;
            const kvt::platform::CProgressSpan span(0.2, 1);
            runParsed(top);
            return;
        }
        if (!file.seek(0))
            throw std::runtime_error(QStringLiteral("Can't open file %1\n").arg(source).toLocal8Bit().toStdString());
        bytes = file.readAll();
    } else {
        bytes = source.toUtf8();
    }
    runBytes(std::move(bytes));
}

void Xml2KvtImportImpl::runBytes(QByteArray bytes) {
    m_share = m_progress ? 20 : 0;
    // The document is checked and rewritten once, up front: nothing is imported from markup
    // that is not well-formed. A plain document is parsed while it is checked.
    CXmlNode top;
    const auto parse = [&top](const QByteArray &markup) {
        // An empty text or one without any element leaves top empty: "Project" is not found below.
        top = CXmlNode();
        if (!markup.isEmpty())
            top.setXml(markup.constData(), unsigned(markup.size()));
    };
    XmlSourceText source = [&] {
        const kvt::platform::CProgressSpan span(0, 0.2);
        return XmlSourceText::prepare(std::move(bytes), parse);
    }();
    if (source.failure == XmlSourceText::Failure::Encoding)
        throw EncodingError{};
    if (source.failure == XmlSourceText::Failure::Malformed)
        throw std::invalid_argument("Document is empty or does not have a correct format.");
    if (!source.encoding.isEmpty()) {
        m_codec = QStringDecoder(source.encoding.constData());
        m_codecValid = m_codec.isValid();
        m_utf8 = false;
    }
    if (!source.parsed)
        parse(source.bytes);
    source.bytes.clear();
    const kvt::platform::CProgressSpan span(0.2, 1);
    runParsed(top);
}

void Xml2KvtImportImpl::runParsed(CXmlNode &top) {
    CXmlNode *projectElement = top.findChild("Project");
    if (!projectElement)
        throw std::invalid_argument("Document is empty or does not have a correct format.");
    if (!m_engine || !(m_project = m_engine->getProject()))
        throw std::invalid_argument("Document is empty or does not have a correct format.");

    m_workingTime = WorkingTimeSettings::read(m_engine->getConfig());
    QObject *engineObject = dynamic_cast<QObject *>(m_engine);
    const QSignalBlocker blocker(engineObject);
    // The project is built in one storage transaction without undo steps, its links checked for
    // cycles once at the end; a failure leaves the project as it was.
    CBulkImportScope bulk(m_engine);

    try {
        readProject(projectElement);
        reportUnknownChildren(projectElement, "Project",
                              {"Amount", "Assignments", "CalendarUID", "Calendars", "Company", "DefaultFinishTime",
                               "DaysPerMonth", "DefaultFixedCostAccrual", "DefaultStartTime", "FinishDate",
                               "MinutesPerDay", "MinutesPerWeek", "Name", "Resources", "SaveVersion",
                               "ScheduleFromStart", "Settings", "StartDate", "Tasks"});
        if (CXmlNode *calendars = childNode(projectElement, "Calendars")) {
            startSection(calendars, 0);
            readCalendars(calendars);
        }
        if (CXmlNode *settings = childNode(projectElement, "Settings"))
            readSettings(settings);
        double base = m_share;
        reportProgress(base);
        CXmlNode *tasks = childNode(projectElement, "Tasks");
        if (tasks) {
            const kvt::platform::CProgressSpan span(0, 0.45);
            startSection(tasks, base);
            readTasks(tasks);
            readTaskLinks(tasks);
        }
        base += m_share;
        reportProgress(base);
        if (CXmlNode *resources = childNode(projectElement, "Resources")) {
            const kvt::platform::CProgressSpan span(0.45, 0.5);
            startSection(resources, base);
            readResources(projectElement);
        }
        base += m_share;
        reportProgress(base);
        if (CXmlNode *assignments = childNode(projectElement, "Assignments")) {
            const kvt::platform::CProgressSpan span(0.5, 0.65);
            startSection(assignments, base);
            readAssignments(assignments);
        }
        base += m_share;
        reportProgress(base);
        if (tasks) {
            const kvt::platform::CProgressSpan span(0.65, 0.85);
            completeTasks(tasks);
            keepPercentComplete(tasks);
            keepActualDates();
        }
        // Nothing reads the file's tree again: its memory goes back to the heap before the schedule
        // and the storage's commit take theirs.
        projectElement = tasks = nullptr;
        top = CXmlNode();
        {
            const kvt::platform::CProgressSpan span(0.85, 1);
            bulk.commit();
        }
        storeProjectSettings();
        reportProgress(m_share + base);
        reportProgressText(QStringLiteral("Please wait end of process ..."));
        m_engine->markProjectModified(true);
        reportMovedDates();
        reportConstraintConflicts();
    } catch (const CMessageError &error) {
        // A calendar search that found no working time is named (task, calendar, date) while the
        // project read so far is still there to be asked.
        if (const auto *scheduler = dynamic_cast<const CScheduleEngine *>(m_engine))
            scheduler->nameWorkingTimeAbsent(error);
        throw;
    }
}

void Xml2KvtImportImpl::readProject(CXmlNode *project) {
    const int accrual = intValue(project, "DefaultFixedCostAccrual");
    if (accrual >= 1 && accrual <= 3)
        m_defaultAccrual = codes::accrualFromXml(accrual);
    m_projectCalendarUid = intValue(project, "CalendarUID");
    // The working time the file's durations were entered in, kept with the project: minutes per
    // day and week as hours, and days per month. Values out of range are reported and not kept.
    struct Amount {
        const char *element, *setting;
        int divisor, limit;
    };
    for (const Amount &amount : {Amount{"MinutesPerDay", "hours_per_day", 60, 24 * 60},
                                 Amount{"MinutesPerWeek", "hours_per_week", 60, 7 * 24 * 60},
                                 Amount{"DaysPerMonth", "days_per_month", 1, 31}}) {
        if (!childNode(project, amount.element))
            continue;
        const QString text = this->text(project, amount.element).trimmed();
        bool ok = false;
        const int value = text.toInt(&ok);
        if (!ok || value <= 0 || value > amount.limit) {
            reportMalformed(amount.element, text);
            continue;
        }
        const double converted = double(value) / amount.divisor;
        // The file's rates per day, week, month and year count its working time.
        if (converted == std::floor(converted)) {
            const QLatin1String setting(amount.setting);
            int &kept = setting == QLatin1String("hours_per_day")    ? m_workingTime.hoursPerDay
                        : setting == QLatin1String("hours_per_week") ? m_workingTime.hoursPerWeek
                                                                     : m_workingTime.daysPerMonth;
            kept = int(converted);
        }
        m_projectSettings.append({QLatin1String(amount.setting), converted == std::floor(converted)
                                                                     ? QVariant(int(converted))
                                                                     : QVariant(converted)});
    }
    if (childNode(project, "ScheduleFromStart") && !boolValue(project, "ScheduleFromStart"))
        reportSkipped(QStringLiteral("The project is scheduled from its finish (ScheduleFromStart 0), which is not "
                                     "kept: it is scheduled forward from its start, and its tasks may take other "
                                     "dates than the file's"));
    // The project starts and finishes where its tasks do: the file's dates are not kept. A date
    // no plan can hold is named, so that nobody takes it for one that was read.
    for (const char *name : {"StartDate", "FinishDate"}) {
        const QDateTime date = dateTimeValue(project, name);
        if (!schedulableDate(date))
            reportSkipped(QStringLiteral("Project %1 %2 is outside the years 1957-2053 that can be scheduled; it was "
                                         "not kept")
                              .arg(QLatin1String(name), reportDate(date)));
    }
}

void Xml2KvtImportImpl::storeProjectSettings() {
    IConfig *config = m_engine->getConfig();
    if (!config)
        return;
    for (const auto &[name, value] : std::as_const(m_projectSettings))
        config->SetProperty(name, value);
}

void Xml2KvtImportImpl::readSettings(CXmlNode *settings) {
    const QTime start = timeValue(settings, "StartTime");
    const QTime end = timeValue(settings, "EndTime");
    if (!start.isValid() || !end.isValid() || start.secsTo(end) <= 0)
        throw std::invalid_argument("Default end time is less or equal to default start time.");
    ICalendar *calendar = m_project->GetProjectCalendar();
    if (!calendar || !calendar->stdWeek())
        return;
    calendar->setStdWeek(fitStandardWeek(*calendar->stdWeek(), start, end));
}

WorkWeek Xml2KvtImportImpl::fitStandardWeek(const WorkWeek &week, const QTime &start, const QTime &end) {
    WorkWeek fitted = week;
    const auto seconds = [](const QTime &t) { return t.msecsSinceStartOfDay() / 1000; };
    const int endSeconds = seconds(end);
    for (int day = 1; day <= 7; ++day) {
        const DayCalendarPtr source = week.dayCalendar(day);
        if (!source || source->shifts.isEmpty())
            continue;
        DayCalendar changed = *source;
        changed.shifts.clear();
        const int offset = seconds(source->shifts.first().start) <= seconds(start)
                               ? int(source->shifts.first().start.secsTo(start))
                               : -int(start.secsTo(source->shifts.first().start));
        for (const TimeShift &shift : source->shifts) {
            const QTime from = shift.start.addSecs(offset);
            const QTime to = shift.finish.addSecs(offset);
            // A finish of 00:00 is the end of the day.
            const int toSeconds = to == QTime(0, 0) ? 86400 : seconds(to);
            if (toSeconds > endSeconds) {
                if (seconds(from) < endSeconds)
                    changed.shifts.append(TimeShift(from, end));
                break;
            }
            changed.shifts.append(TimeShift(from, to));
        }
        fitted.setDayCalendar(day, changed);
    }
    return fitted;
}

// --- element access ------------------------------------------------------------------------------

CXmlNode *Xml2KvtImportImpl::childNode(CXmlNode *parent, const char *name) {
    // Children are sorted by name: the first of a name is found by bisection.
    return parent ? parent->firstChild(name) : nullptr;
}

std::vector<CXmlNode *> Xml2KvtImportImpl::childNodes(CXmlNode *parent, const char *name) {
    std::vector<CXmlNode *> nodes;
    if (!parent)
        return nodes;
    // childAt hands out stable pointers only while the array does not change; the readers never
    // add children to the elements they walk.
    const unsigned count = parent->childCount();
    CXmlNode *const children = count ? parent->childAt(0) : nullptr;
    for (unsigned i = 0; i < count; ++i)
        if (children[i].hasName(name))
            nodes.push_back(children + i);
    return nodes;
}

QString Xml2KvtImportImpl::decodeText(const char *bytes) {
    if (!bytes || !*bytes)
        return {};
    if (!m_codecValid)
        throw EncodingError{};
    const QByteArrayView view(bytes);
    bool ok = true;
    QString text;
    if (m_utf8) {
        // UTF-8 never holds "&" inside a character: references are replaced while the text is
        // decoded, straight into the one string the value becomes.
        text = decodeUtf8Unescaped(view, &ok);
    } else {
        const QString decoded = m_codec.decode(view);
        if (m_codec.hasError())
            throw EncodingError{};
        text = unescapeText(decoded, &ok);
    }
    if (!ok)
        reportSkipped(QStringLiteral("Unknown character reference kept as text"));
    return text;
}

QString Xml2KvtImportImpl::decodeUtf8Unescaped(QByteArrayView bytes, bool *ok) {
    QString out(m_codec.requiredSpace(bytes.size()), Qt::Uninitialized);
    QChar *at = out.data();
    qsizetype i = 0;
    const qsizetype size = bytes.size();
    while (i < size) {
        // The bytes up to the next "&" are decoded in one piece.
        const qsizetype amp = bytes.indexOf('&', i);
        const qsizetype runEnd = amp < 0 ? size : amp;
        at = m_codec.appendToBuffer(at, bytes.sliced(i, runEnd - i));
        i = runEnd;
        if (i >= size)
            break;
        // A reference is at most 12 characters long, as unescapeText reads it.
        const qsizetype semi = bytes.sliced(i + 1, std::min<qsizetype>(12, size - i - 1)).indexOf(';');
        const char32_t code = semi < 0 ? 0 : referencedCharacter(bytes.sliced(i + 1, semi));
        if (code == 0) {
            *ok = false;
            *at++ = QLatin1Char('&');
            ++i;
            continue;
        }
        if (QChar::requiresSurrogates(code)) {
            *at++ = QChar(QChar::highSurrogate(code));
            *at++ = QChar(QChar::lowSurrogate(code));
        } else {
            *at++ = QChar(char16_t(code));
        }
        i += semi + 2;
    }
    if (m_codec.hasError())
        throw EncodingError{};
    out.truncate(at - out.constData());
    return out;
}

char32_t Xml2KvtImportImpl::referencedCharacter(QByteArrayView name) {
    if (name == "amp") return '&';
    if (name == "lt") return '<';
    if (name == "gt") return '>';
    if (name == "quot") return '"';
    if (name == "apos") return '\'';
    if (!name.startsWith('#') || name.size() < 2)
        return 0;
    bool valid = false;
    const bool hex = name.at(1) == 'x' || name.at(1) == 'X';
    const uint value = QLatin1StringView(hex ? name.sliced(2) : name.sliced(1)).toUInt(&valid, hex ? 16 : 10);
    const bool character = valid && value > 0 && value <= 0x10FFFF && !(value >= 0xD800 && value <= 0xDFFF);
    return character ? char32_t(value) : 0;
}

QString Xml2KvtImportImpl::text(CXmlNode *parent, const char *name) {
    CXmlNode *child = childNode(parent, name);
    return child ? decodeText(child->getText()) : QString();
}

QString Xml2KvtImportImpl::limitedText(CXmlNode *parent, const char *name, qsizetype limit, QStringList &cuts) {
    return cutText(text(parent, name), name, limit, cuts);
}

QString Xml2KvtImportImpl::cutText(QString text, const char *name, qsizetype limit, QStringList &cuts) {
    if (text.size() <= limit)
        return text;
    const qsizetype length = text.size();
    const qsizetype kept = text.at(limit - 1).isHighSurrogate() ? limit - 1 : limit;
    text.truncate(kept);
    text.squeeze();
    cuts << QStringLiteral("%1 of %2 characters was cut to its first %3").arg(QLatin1String(name)).arg(length).arg(kept);
    return text;
}

namespace {

// The value of UTF-8 text that is a plain integer of at most nine digits (ASCII white space
// around it, a sign before it), as QString::toInt reads it; false for any other text. Digits
// beyond the ninth are counted, not added: a longer number takes the checked way of toInt.
bool importPlainInt(const char *text, int *value) {
    constexpr int kMaxDigits = 9;
    const auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (space(*text))
        ++text;
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+')
        ++text;
    int digits = 0;
    int result = 0;
    for (; *text >= '0' && *text <= '9'; ++text, ++digits) {
        if (digits < kMaxDigits)
            result = result * 10 + (*text - '0');
    }
    while (space(*text))
        ++text;
    if (*text != 0 || digits == 0 || digits > kMaxDigits)
        return false;
    *value = negative ? -result : result;
    return true;
}

}  // namespace

int Xml2KvtImportImpl::intValue(CXmlNode *parent, const char *name, int fallback) {
    CXmlNode *child = childNode(parent, name);
    if (!child)
        return fallback;
    int plain = 0;
    if (m_utf8 && m_codecValid && importPlainInt(child->getText(), &plain))
        return plain;
    const QString value = decodeText(child->getText()).trimmed();
    bool ok = false;
    const int result = value.toInt(&ok, 10);
    if (ok)
        return result;
    // Integers written with a fraction ("2.0") are read by their whole part.
    const double number = value.toDouble(&ok);
    if (ok && std::isfinite(number) && std::fabs(number) < 2e9)
        return int(number);
    if (!value.isEmpty())
        reportMalformed(name, value);
    return fallback;
}

double Xml2KvtImportImpl::numberValue(CXmlNode *parent, const char *name, double fallback) {
    CXmlNode *child = childNode(parent, name);
    if (!child)
        return fallback;
    const QString value = decodeText(child->getText()).trimmed();
    bool ok = false;
    const double result = value.toDouble(&ok);
    if (ok && std::isfinite(result))
        return result;
    if (!value.isEmpty())
        reportMalformed(name, value);
    return fallback;
}

std::optional<Duration> Xml2KvtImportImpl::checkedDuration(CXmlNode *parent, const char *name, QString *problem) {
    problem->clear();
    const QString value = text(parent, name).trimmed();
    if (value.isEmpty())
        return std::nullopt;
    // The form the writers use: hours, minutes and seconds, each optional, each a whole number
    // of at most 15 digits (seconds may carry a fraction), the whole or each part signed. Nearly
    // every file writes all three parts, unsigned and whole: those are read at once.
    static const QRegularExpression form(
        QStringLiteral("^-?PT(?:-?\\d{1,15}H)?(?:-?\\d{1,15}M)?(?:-?\\d{1,15}(?:\\.\\d*)?S)?$"));
    const std::optional<Duration> plain = parsePlainDuration(value);
    if (!plain && !form.match(value).hasMatch()) {
        *problem = QStringLiteral("%1 \"%2\" is not a duration; it was not kept").arg(QLatin1String(name), value.left(64));
        return std::nullopt;
    }
    const Duration duration = plain ? *plain : parseDuration(value);
    const QString shown = value.left(64);  // shares the text when it is short
    if (duration < Duration(0)) {
        *problem = QStringLiteral("%1 %2 is negative; it was not kept").arg(QLatin1String(name), shown);
        return std::nullopt;
    }
    if (duration.value() > kDurationLimit) {
        *problem = QStringLiteral("%1 %2 is longer than %3 h; it was not kept")
                       .arg(QLatin1String(name), shown, hoursText(kDurationLimit));
        return std::nullopt;
    }
    return duration;
}

std::optional<double> Xml2KvtImportImpl::checkedAmount(CXmlNode *parent, const char *name, double scale, double limit,
                                                      bool negative, const char *unit, QString *problem) {
    problem->clear();
    if (!childNode(parent, name))
        return std::nullopt;
    const double amount = numberValue(parent, name) * scale;  // a malformed text is reported there, as 0
    QString shown = text(parent, name).trimmed().left(64);
    if (scale != 1 && std::isfinite(amount))
        shown += QStringLiteral(" (%1)").arg(QString::number(amount, 'g', 12));
    if (amount < 0 && !negative) {
        *problem = QStringLiteral("%1 %2 is negative; it was not kept").arg(QLatin1String(name), shown);
        return std::nullopt;
    }
    if (!std::isfinite(amount) || std::fabs(amount) > limit) {
        *problem = QStringLiteral("%1 %2 is %3 the largest amount the plan computes with, %4%5; it was not kept")
                       .arg(QLatin1String(name), shown, amount < 0 ? QStringLiteral("below minus") : QStringLiteral("above"),
                            QLocale(QLocale::English).toString(limit, 'f', 0), QLatin1String(unit));
        return std::nullopt;
    }
    return amount;
}

bool Xml2KvtImportImpl::boolValue(CXmlNode *parent, const char *name) {
    CXmlNode *child = childNode(parent, name);
    if (!child)
        return false;
    // A flag as nearly every file writes it, "0" or "1", is read without decoding the text.
    const char *raw = child->getText();
    if (m_utf8 && m_codecValid && raw && (raw[0] == '0' || raw[0] == '1') && raw[1] == 0)
        return raw[0] == '1';
    return parseBool(decodeText(raw).trimmed());
}

QDateTime Xml2KvtImportImpl::dateTimeValue(CXmlNode *parent, const char *name) {
    const QString value = text(parent, name).trimmed();
    const QDateTime result = parseDateTime(value);
    if (!result.isValid() && !value.isEmpty())
        reportMalformed(name, value);
    return result;
}

QTime Xml2KvtImportImpl::timeValue(CXmlNode *parent, const char *name) {
    const QString value = text(parent, name).trimmed();
    const QTime result = parseTime(value);
    if (!result.isValid() && !value.isEmpty())
        reportMalformed(name, value);
    return result;
}

// --- diagnostics -------------------------------------------------------------------------------

void Xml2KvtImportImpl::reportUnknownChildren(CXmlNode *element, const char *path,
                                              std::initializer_list<const char *> known) {
    // Children are sorted by name, and so is known: one walk through both finds each name. A
    // name the walk misses is looked for in all of known, which keeps a list out of order right.
    // Every task is checked so: the names are compared inline.
    const char *const *next = known.begin();
    for (unsigned i = 0, n = element->childCount(); i < n; ++i) {
        const char *name = element->childAt(i)->getName();
        while (next != known.end() && xmlNameCompareInline(*next, name) < 0)
            ++next;
        bool found = next != known.end() && xmlNameCompareInline(*next, name) == 0;
        for (const char *const *k = known.begin(); !found && k != known.end(); ++k)
            found = xmlNameCompareInline(name, *k) == 0;
        if (!found) {
            // A report line never copies a huge name: it is cut as task names are.
            constexpr unsigned kShownBytes = 400;
            const unsigned length = xmlNameLength(name);
            const QString shown = reportedName(QString::fromUtf8(name, int(std::min(length, kShownBytes))));
            ++m_unknownElements[QLatin1String(path)][length > kShownBytes && !shown.endsWith(QChar(0x2026))
                                                         ? shown + QChar(0x2026)
                                                         : shown];
            ++m_skippedCount;
        }
    }
}

void Xml2KvtImportImpl::reportSkipped(const QString &what) {
    ++m_skipped[what];
    ++m_skippedCount;
}

void Xml2KvtImportImpl::reportMalformed(const char *element, const QString &value) {
    if (m_valueOwner.label.isEmpty()) {
        reportSkipped(QStringLiteral("Malformed value \"%1\" of \"%2\" skipped").arg(value.left(64), QLatin1String(element)));
        return;
    }
    const QString line = QStringLiteral("%1: Malformed value \"%2\" of \"%3\" skipped")
                             .arg(m_valueOwner.label, value.left(64), QLatin1String(element));
    if (m_valueOwner.taskUid >= 0)
        m_taskLineUids.insert(line, m_valueOwner.taskUid);
    reportSkipped(line);
}

QString Xml2KvtImportImpl::reportedName(const QString &name) {
    constexpr qsizetype kShown = 100;
    return name.size() <= kShown ? name : name.left(kShown) + QChar(0x2026);
}

void Xml2KvtImportImpl::reportTask(const QString &name, int uid, const QString &what) {
    const QString line = QStringLiteral("Task \"%1\" (UID %2): %3").arg(reportedName(name)).arg(uid).arg(what);
    m_taskLineUids.insert(line, uid);
    reportSkipped(line);
}

QString Xml2KvtImportImpl::reportDate(const QDateTime &value) const {
    return m_reportDateFormat.isEmpty() || !value.isValid() ? QString::fromLatin1(formatDateTime(value))
                                                            : value.toString(m_reportDateFormat);
}

void Xml2KvtImportImpl::reportResource(const QString &name, int uid, const QString &what) {
    reportSkipped(QStringLiteral("Resource \"%1\" (UID %2): %3").arg(reportedName(name)).arg(uid).arg(what));
}

void Xml2KvtImportImpl::reportCalendarCuts(const QString &calendar, const QStringList &cuts, const QString &part) {
    for (const QString &cut : cuts)
        reportSkipped(QStringLiteral("Calendar \"%1\": %2%3").arg(reportedName(calendar), part.isEmpty() ? QString() : part + QLatin1Char(' '), cut));
}

QString Xml2KvtImportImpl::assignmentLabel(const IAssignment *assignment) {
    const ITask *task = assignment->GetTask();
    const IResource *resource = assignment->GetResource();
    return QStringLiteral("Assignment of \"%1\" to task \"%2\"")
        .arg(reportedName(resource ? resource->GetName() : QString()), reportedName(task ? task->GetName() : QString()));
}

void Xml2KvtImportImpl::reportAssignment(IAssignment *assignment, const QString &what) {
    reportSkipped(QStringLiteral("%1: %2").arg(assignmentLabel(assignment), what));
}

QString Xml2KvtImportImpl::hoursText(std::int64_t seconds) {
    // Hours to the hundredth, as a project manager reads them ("37.33", not "37.325416667").
    return QString::number(double(std::llround(double(seconds) / 36)) / 100, 'g', 12);
}

bool Xml2KvtImportImpl::schedulableDate(const QDateTime &value) {
    // The years a plan can hold, as opening a document keeps them.
    return kvt::model::isSchedulableDate(value);
}

namespace {

// Texts compared as a reader orders them: a run of digits by its number, so "Resource 2" comes
// before "Resource 10"; the rest character by character.
int naturalCompare(QStringView a, QStringView b) {
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            // Leading zeros count for nothing; then the longer run is the larger number.
            qsizetype si = i;
            qsizetype sj = j;
            while (si < a.size() && a[si] == u'0')
                ++si;
            while (sj < b.size() && b[sj] == u'0')
                ++sj;
            qsizetype ei = si;
            qsizetype ej = sj;
            while (ei < a.size() && a[ei].isDigit())
                ++ei;
            while (ej < b.size() && b[ej].isDigit())
                ++ej;
            if (ei - si != ej - sj)
                return ei - si < ej - sj ? -1 : 1;
            if (const int digits = a.sliced(si, ei - si).compare(b.sliced(sj, ej - sj)); digits != 0)
                return digits;
            i = ei;
            j = ej;
            continue;
        }
        if (a[i] != b[j])
            return a[i] < b[j] ? -1 : 1;
        ++i;
        ++j;
    }
    return i < a.size() ? 1 : j < b.size() ? -1 : 0;
}

}  // namespace

QStringList Xml2KvtImportImpl::changes() const {
    // The lines about tasks stand together where "Task" stands among the texts, in the order of
    // the tasks' IDs: the task's in the plan, else the file's, else its UID.
    struct Line {
        QString text;
        int times = 1;
        bool task = false;
        int id = 0;
    };
    std::vector<Line> ordered;
    ordered.reserve(size_t(m_skipped.size()));
    for (auto it = m_skipped.cbegin(); it != m_skipped.cend(); ++it) {
        Line line{it.key(), it.value()};
        const auto uid = m_taskLineUids.constFind(it.key());
        if (uid != m_taskLineUids.cend()) {
            line.task = true;
            line.id = m_taskFileIds.value(*uid, *uid);
            if (const auto kept = m_taskUids.constFind(*uid); kept != m_taskUids.cend())
                if (const ITask *task = m_engine->getTask(*kept))
                    line.id = task->GetNumber();
        }
        ordered.push_back(std::move(line));
    }
    static const QString taskLines = QStringLiteral("Task \"");
    // m_skipped gives the texts in order; a stable sort keeps it among lines of one ID.
    std::stable_sort(ordered.begin(), ordered.end(), [](const Line &a, const Line &b) {
        const int byText = naturalCompare(a.task ? taskLines : a.text, b.task ? taskLines : b.text);
        if (byText != 0)
            return byText < 0;
        return a.task && b.task && a.id < b.id;
    });
    QStringList lines;
    lines.reserve(qsizetype(ordered.size()));
    for (const Line &line : ordered)
        lines << (line.times == 1 ? line.text : QStringLiteral("%1 (%2 times)").arg(line.text).arg(line.times));
    return lines;
}

QStringList Xml2KvtImportImpl::notKept() const {
    // What the elements of a place are called in the summary line.
    const auto kind = [](const QString &path, qsizetype count) {
        const bool one = count == 1;
        if (path == QLatin1String("Project"))
            return one ? QStringLiteral("project property is") : QStringLiteral("project properties are");
        if (path == QLatin1String("Task"))
            return one ? QStringLiteral("task field is") : QStringLiteral("task fields are");
        if (path == QLatin1String("Calendar"))
            return one ? QStringLiteral("calendar field is") : QStringLiteral("calendar fields are");
        if (path == QLatin1String("PredecessorLink"))
            return one ? QStringLiteral("link field is") : QStringLiteral("link fields are");
        return QStringLiteral("%1 of \"%2\" %3")
            .arg(one ? QStringLiteral("element") : QStringLiteral("elements"), path,
                 one ? QStringLiteral("is") : QStringLiteral("are"));
    };
    constexpr qsizetype kNamesShown = 6;
    QStringList lines;
    for (auto it = m_unknownElements.cbegin(); it != m_unknownElements.cend(); ++it) {
        const QStringList names = it.value().keys();
        QString shown = names.first(std::min(kNamesShown, names.size())).join(QStringLiteral(", "));
        if (names.size() > kNamesShown)
            shown += QStringLiteral(", \u2026");
        lines << QStringLiteral("%1 %2 not kept: %3").arg(names.size()).arg(kind(it.key(), names.size()), shown);
    }
    return lines;
}

QStringList Xml2KvtImportImpl::details() const {
    QStringList lines = m_detailLines;
    for (auto path = m_unknownElements.cbegin(); path != m_unknownElements.cend(); ++path) {
        for (auto it = path.value().cbegin(); it != path.value().cend(); ++it) {
            const QString line = QStringLiteral("Skipped element \"%1/%2\"").arg(path.key(), it.key());
            lines << (it.value() == 1 ? line : QStringLiteral("%1 (%2 times)").arg(line).arg(it.value()));
        }
    }
    return lines;
}

QStringList Xml2KvtImportImpl::warnings() const { return changes() + notKept(); }

// --- progress ----------------------------------------------------------------------------------

void Xml2KvtImportImpl::startSection(CXmlNode *section, double position) {
    const int amount = intValue(section, "Amount");
    m_step = amount >= 1 ? m_share / amount : 0;
    m_position = position;
    m_sectionItems = kvt::platform::progressWanted() ? section->childCount() : 0;
    m_sectionDone = 0;
}

void Xml2KvtImportImpl::advance() {
    m_position += m_step;
    reportProgress(m_position);
    kvt::platform::reportProgress(++m_sectionDone, m_sectionItems);
}

}  // namespace IETool
