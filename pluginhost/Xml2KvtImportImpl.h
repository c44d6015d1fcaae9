#pragma once
// IETool::Xml2KvtImportImpl: the project XML reader. One run builds a project inside a schedule
// engine from a project XML document, through the engine's edit interfaces and with the engine's
// signals blocked: calendars, tasks with their outline and links, resources and assignments, then
// the completion of tasks without assignments, and one recalculation at the end.
//
// Elements the reader does not use and values it cannot read are skipped and reported: warnings()
// lists them (one line per kind, with its count) and skippedCount() counts them.
//
// Section readers live in their own files: Xml2KvtImport.cpp (run, project, settings),
// Xml2KvtImportCalendars.cpp, Xml2KvtImportTasks.cpp, Xml2KvtImportResources.cpp,
// Xml2KvtImportAssignments.cpp, Xml2KvtImportTimephased.cpp, Xml2KvtImportActualDates.cpp,
// Xml2KvtImportPercentComplete.cpp.

#include "pluginhost/ExchangeImpl.h"

#include "model/CalendarTypes.h"
#include "model/DBOID.h"
#include "model/ResourceRateUnit.h"
#include "model/TaskLink.h"
#include "model/TaskRecord.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QStringDecoder>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

class CXmlNode;
class IAssignment;
class IResource;
class ICalendar;
class IProject;

namespace IETool {

class Xml2KvtImportImpl : public ExchangeImpl {
public:
    // One Task element as read, before it is written: its stored values, Start and Finish,
    // Duration and ActualDuration, and ActualStart and ActualFinish.
    struct ImportedTask {
        int uid = 0;
        TaskRecord record;
        std::pair<QDateTime, QDateTime> dates;
        std::pair<Duration, Duration> durations;
        bool hasDuration = false;  // the file's Duration was read and kept
        std::pair<QDateTime, QDateTime> actualDates;
    };

    Xml2KvtImportImpl(IScheduleEngine *engine, plugin::IProgressDelegate *progress, int sourceKind, bool fromFile);
    ~Xml2KvtImportImpl() override;

    // source: the file path (file flag) or the XML text. Failures are thrown as std::exception
    // types carrying their message ("Can't open file %1\n" as a std::runtime_error).
    void run(QString &source) override;
    // The same run on the document's bytes as they stand (any encoding, any bytes).
    void runBytes(QByteArray bytes);

    // The import report: what changed in the plan (values not kept, dates moved, records left
    // out), then one line per place of the file whose elements the program has no field for
    // ("23 project properties are not kept: Author, CurrencyCode, ...").
    QStringList warnings() const;
    // The two parts of warnings(): "Malformed value ...", "Task \"A\" (UID 3): ..."; and the lines
    // that sum up the elements not kept. The lines about tasks stand in the order of the tasks'
    // IDs, the others in the order of their texts (a number in them by its value: "Resource 2"
    // before "Resource 10").
    QStringList changes() const;
    QStringList notKept() const;
    // What only Details show (the file's project summary row where it is not flagged as one),
    // then every element not kept, one line each: "Skipped element \"Task/Baseline\" (12 times)".
    QStringList details() const;
    QStringList detailLines() const { return m_detailLines; }
    // The tasks whose dates the schedule moved, one line each in the order of their IDs, when
    // there were so many that changes() sums them up ("The schedule moved the Start of 9,999
    // tasks"); empty otherwise, changes() then naming each. Made when asked for.
    QStringList movedDates() const;
    // The format of the dates in report lines ("dd.MM.yyyy h:mm:ss"); empty (the default): ISO
    // dates. Set before the run.
    void setReportDateFormat(const QString &format) { m_reportDateFormat = format; }
    int skippedCount() const { return m_skippedCount; }

    // The project calendar's standard week cut to the working day from start to end.
    static WorkWeek fitStandardWeek(const WorkWeek &week, const QTime &start, const QTime &end);

protected:
    // Imports the parsed document; top is emptied once everything is read from it, before the
    // import's end runs the schedule and commits.
    void runParsed(CXmlNode &top);
    void readProject(CXmlNode *project);
    // The lag of a link read from the file, in working time: an elapsed lag (format) is turned
    // into the working time it spans at the file's dates, and reported under the task.
    long long keptAsWorkingTime(const TaskLink &link, long long lag, int format, const QString &name, int uid,
                                const QString &predecessorUid);
    // Writes the settings readProject kept into the document's settings.
    void storeProjectSettings();
    void readSettings(CXmlNode *settings);
    void readCalendars(CXmlNode *calendars);
    void readWeekDays(CXmlNode *calendarElement, ICalendar *calendar);
    void readExceptions(CXmlNode *calendarElement, ICalendar *calendar);
    void readWorkWeeks(CXmlNode *calendarElement, ICalendar *calendar);
    // The working times of a day element, in order; one that lasts no time or ends before it
    // starts is left out, and ones that overlap or touch are joined; each is reported under the
    // calendar and the day ("Monday", "exception \"Holiday\"").
    void readWorkingTimes(CXmlNode *dayElement, DayCalendar &day, const QString &calendar, const QString &dayName);
    bool readTimePeriod(CXmlNode *element, QDate &start, QDate &finish);
    // A calendar's exception or work week (what) from start to finish inside the years the
    // scheduler works in: one that lies outside them is reported and false; one that reaches
    // beyond them is cut to them and reported.
    bool keptPeriod(const QString &calendar, const QString &what, QDate &start, QDate &finish);
    void readTasks(CXmlNode *tasks);
    // Each task's parent as an index into the tasks read (kNoParent: under the project summary
    // task), from the outline numbers (number -> index) when they form an outline, else from the
    // outline levels in file order.
    // Keeps the file's task IDs as the tasks' numbers, or numbers the tasks 1, 2, ... with a
    // report line when IDs repeat or lie far beyond the file's rows (elements: its Task elements).
    void numberTasks(std::vector<ImportedTask> &read, std::size_t elements);
    static constexpr std::size_t kNoParent = std::size_t(-1);
    std::vector<std::size_t> outlineParents(const std::map<QString, std::size_t> &outline, const std::vector<int> &levels,
                                            bool outlineComplete);
    void readTaskLinks(CXmlNode *tasks);
    void completeTasks(CXmlNode *tasks);
    // Records the file's ActualStart and ActualFinish on the tasks that have work done once their
    // assignments are read, so that the schedule keeps work done at its dates; actual dates of
    // tasks without work done, or an ActualFinish of a task with work left, are reported.
    void keepActualDates();
    // Names each task whose Start or Finish the schedule moved from the file's by a minute or
    // more, from what to what, and why where the file's dates lie outside working time.
    void reportMovedDates();
    // Names each task whose constraint the schedule of the imported plan does not keep: a "must"
    // date that a link would move, a "no later than" date the links push the task past, a "must"
    // or "no later than" constraint without a date.
    void reportConstraintConflicts();
    // Keeps the PercentComplete of each task that its assignments' work done does not give: their
    // work done is laid out again to it, and the report names the task, both percents and the
    // work done that moved.
    void keepPercentComplete(CXmlNode *tasks);
    void readResources(CXmlNode *project);
    // The cost rate tables of the resource of that UID; rates the plan cannot hold, and rows that
    // overlap, are named under the resource.
    void readRates(CXmlNode *rates, IResource *resource, int uid);
    // A rate per hour, as the file holds every rate, in the rate unit period (a CResourceRate
    // period) with the document's working time.
    double fromHourlyRate(double hourly, int period) const;
    void readAssignments(CXmlNode *assignments);
    // The assignment's OvertimeWork and ActualOvertimeWork, kept as its overtime work and the
    // overtime it recorded as worked: the work of a work resource done outside working time; any
    // other assignment's is reported.
    void readOvertimeWork(CXmlNode *element, IAssignment *assignment);
    // ActualOvertimeWork, recorded as overtime worked from the assignment's Start within its dates;
    // gives the seconds recorded.
    std::int64_t keepActualOvertimeWork(CXmlNode *element, IAssignment *assignment, const Duration &actual);
    // Time phases of one assignment: documents of this program, of the spreadsheet bridge and of
    // the foreign project file plug-in.
    void readTimephasedData(CXmlNode *assignmentElement, IAssignment *assignment);
    void readSpreadsheetTimephasedData(CXmlNode *assignmentElement, IAssignment *assignment);
    void readForeignTimephasedData(CXmlNode *assignmentElement, IAssignment *assignment);
    // Contoured work (a share of the working time between a stretch's dates) as the plan holds
    // it: even work at the units that spread the assignment's work over the same working time
    // (done and to do), so that the task keeps its duration and finish. Sets those units and
    // reports the change; returns them (in %).
    double evenOutContour(IAssignment *assignment, std::int64_t work, std::int64_t actualTime, std::int64_t remainingTime);

    // --- element access --------------------------------------------------------------------
    // The first direct child of that name (case-insensitive), or null; never creates one.
    static CXmlNode *childNode(CXmlNode *parent, const char *name);
    // Every direct child of that name, in document order.
    static std::vector<CXmlNode *> childNodes(CXmlNode *parent, const char *name);
    // The element's bytes through the document codec, entities decoded.
    QString decodeText(const char *bytes);
    // UTF-8 bytes decoded with their references replaced, in one pass into one string; ok is
    // cleared when a reference is unknown (it is kept as text).
    QString decodeUtf8Unescaped(QByteArrayView bytes, bool *ok);
    // The character a reference names ("amp", "#38", "#x26"), or 0 for none.
    static char32_t referencedCharacter(QByteArrayView name);
    // The decoded text of a direct child; empty when missing.
    QString text(CXmlNode *parent, const char *name);
    // The longest texts kept: names, codes, e-mail addresses and hyperlinks, and notes. A longer
    // text is cut, and the cut is reported under its task, resource or calendar.
    static constexpr qsizetype kLineTextLimit = 4096;
    static constexpr qsizetype kNotesLimit = 1 << 20;
    // text() cut to limit characters (never inside a surrogate pair); a cut appends its report
    // line ("Name of 67108864 characters was cut to 4096") to cuts.
    QString limitedText(CXmlNode *parent, const char *name, qsizetype limit, QStringList &cuts);
    static QString cutText(QString text, const char *name, qsizetype limit, QStringList &cuts);
    // Typed values of a direct child. A missing child gives the fallback; a child whose text
    // cannot be read gives the fallback too and is reported.
    int intValue(CXmlNode *parent, const char *name, int fallback = 0);
    double numberValue(CXmlNode *parent, const char *name, double fallback = 0);
    bool boolValue(CXmlNode *parent, const char *name);
    // A duration child ("PT8H0M0S") that can be kept: a missing or empty child gives nullopt; so
    // does a text that is no duration (a part that is not a whole number, as in "PT1e308H"), a
    // negative one or one longer than kDurationLimit, with a report line in problem
    // ("Work -PT8H0M0S is negative").
    std::optional<Duration> checkedDuration(CXmlNode *parent, const char *name, QString *problem);
    static constexpr std::int64_t kDurationLimit = 876000LL * 3600;  // 100 years, more than any plan
    // The largest rate kept (per hour) and the largest cost kept (a cost per use, a fixed cost):
    // over the longest work a plan holds (kDurationLimit) their costs stay below 10^12, whose
    // cents a double holds exactly.
    static constexpr double kRateLimit = 1e6;
    static constexpr double kCostLimit = 1e9;
    // An amount child read as number x scale (a rate per hour, a cost) that can be kept: from 0
    // (-limit when negative is true) to limit. A missing child gives nullopt; so does an amount
    // outside those bounds, with a report line in problem ("StandardRate -1200 is negative; it was
    // not kept"). unit follows the limit in that line (" per hour").
    std::optional<double> checkedAmount(CXmlNode *parent, const char *name, double scale, double limit, bool negative,
                                        const char *unit, QString *problem);
    QDateTime dateTimeValue(CXmlNode *parent, const char *name);
    QTime timeValue(CXmlNode *parent, const char *name);

    // Reports every child of element whose name is not in known (a sorted, case-insensitive
    // list) as skipped under "path/name".
    void reportUnknownChildren(CXmlNode *element, const char *path, std::initializer_list<const char *> known);
    void reportSkipped(const QString &what);
    // A value that could not be read, named with its owner (see OwnerScope) when one is known.
    void reportMalformed(const char *element, const QString &value);
    // Whose values are being read: a malformed value's line names them ("Task \"A\" (UID 3)").
    struct ValueOwner {
        QString label;     // the owner as report lines name it; empty for the project's own values
        int taskUid = -1;  // a task's XML UID: its lines stand with the task's other lines
    };
    // Names the owner of the values read while it lives; the owner before it comes back after.
    class OwnerScope {
    public:
        OwnerScope(Xml2KvtImportImpl &impl, ValueOwner owner)
            : m_impl(impl), m_saved(std::exchange(impl.m_valueOwner, std::move(owner))) {}
        ~OwnerScope() { m_impl.m_valueOwner = std::move(m_saved); }
        OwnerScope(const OwnerScope &) = delete;
        OwnerScope &operator=(const OwnerScope &) = delete;

    private:
        Xml2KvtImportImpl &m_impl;
        ValueOwner m_saved;
    };
    // An assignment as report lines name it ("Assignment of \"R\" to task \"T\"").
    static QString assignmentLabel(const IAssignment *assignment);
    // One line of the report about one task, resource or assignment, named as a user finds it.
    void reportTask(const QString &name, int uid, const QString &what);
    // A date as the report lines show it (see setReportDateFormat).
    QString reportDate(const QDateTime &value) const;
    // A task's or resource's name as the report shows it: long names are cut, so that a report
    // line never copies a huge name.
    static QString reportedName(const QString &name);
    void reportResource(const QString &name, int uid, const QString &what);
    // The cuts of a calendar's texts (of one of its exceptions or work weeks when part is given).
    void reportCalendarCuts(const QString &calendar, const QStringList &cuts, const QString &part = {});
    void reportAssignment(IAssignment *assignment, const QString &what);
    static QString hoursText(std::int64_t seconds);
    // True for an invalid date and for one inside those years.
    static bool schedulableDate(const QDateTime &value);

    // The section's progress step from its "Amount" child; the progress of the long open counts
    // its children.
    void startSection(CXmlNode *section, double position);
    void advance();

    IProject *project() const { return m_project; }

    IProject *m_project = nullptr;
    double m_share = 0;     // progress points of one section
    double m_position = 0;  // progress position inside the current section
    double m_step = 0;      // progress per item of the current section
    std::int64_t m_sectionItems = 0;  // the current section's children, when progress is wanted
    std::int64_t m_sectionDone = 0;   // items read of them
    QStringDecoder m_codec{QStringDecoder::Utf8};
    bool m_codecValid = true;
    bool m_utf8 = true;  // the document's texts are UTF-8 (m_codec is the UTF-8 decoder)
    int m_defaultAccrual = 3;     // prorated
    int m_projectCalendarUid = 0;
    WorkingTimeSettings m_workingTime;  // the document's hours per day, week and month
    QList<std::pair<QString, QVariant>> m_projectSettings;  // the file's, stored once the import holds

    QHash<DBOID, std::pair<QDateTime, QDateTime>> m_taskDates;  // new task ID -> Start, Finish
    QHash<DBOID, std::pair<Duration, Duration>> m_taskDurations;  // new task ID -> Duration, ActualDuration
    QSet<DBOID> m_tasksWithDuration;  // new task IDs whose file gives a Duration that was kept
    QSet<DBOID> m_summaryTasks;       // new task IDs of the tasks the file's outline gives subtasks
    // XML task UID -> ActualStart, ActualFinish, for tasks whose element holds an ActualStart.
    std::vector<std::pair<int, std::pair<QDateTime, QDateTime>>> m_taskActualDates;
    QSet<int> m_skippedTaskUids;  // XML UIDs of null tasks and the project summary task
    QHash<int, DBOID> m_taskUids;       // XML task UID -> new task ID
    QHash<int, DBOID> m_calendarUids;   // XML calendar UID -> calendar ID
    QHash<int, DBOID> m_assignedTasks;  // XML task UID -> assignment ID
    QHash<int, DBOID> m_resourceUids;   // XML resource UID -> new resource ID
    QSet<int> m_costResourceUids;       // XML UIDs of cost resources, which are not read
    // The overtime readOvertimeWork kept for the assignment being read: worked, still to do.
    std::pair<std::int64_t, std::int64_t> m_keptOvertime{0, 0};

    QMap<QString, int> m_skipped;  // "what" -> times
    QStringList m_detailLines;  // lines only Details show, before the elements not kept
    ValueOwner m_valueOwner;  // whose values are read now (see OwnerScope)
    QHash<QString, int> m_taskLineUids;  // the lines of m_skipped about a task -> the task's XML UID
    QHash<int, int> m_taskFileIds;       // XML task UID -> the file's ID of the task
    QString m_reportDateFormat;
    // A task whose dates the schedule moved, as the report names it.
    struct MovedTask {
        int uid = 0;
        int number = 0;  // the task's ID in the plan
        QString name;
        QDateTime fileStart, fileFinish, start, finish;
        bool startMoved = false;
        bool finishMoved = false;
        QString why;  // ": the file's Start lies outside ..."; empty when the file does not say
    };
    QString movedText(const MovedTask &moved) const;
    std::vector<MovedTask> m_movedTasks;  // in ID order, kept when changes() sums them up
    // Elements the program has no field for: the place ("Project", "Task") -> name -> times.
    QMap<QString, QMap<QString, int>> m_unknownElements;
    int m_skippedCount = 0;
};

}  // namespace IETool
