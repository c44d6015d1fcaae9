#pragma once
// Compares what the foreign import read from a binary project file with the file's MSPDI twin:
// both are turned into records of named fields and compared row by row through a table of
// (field, unit, tolerance). Rows whose values a known difference explains are listed with it.

#include "plugins/foreignimport/model/Project.h"

#include <QString>

#include <map>
#include <vector>

namespace kvt::test {

using Record = std::map<QString, QString>;

struct CompareRow {
    QString field;
    QString unit;        // "text", "count", "minutes", "days", "time"
    double tolerance;    // largest difference that passes, for numbers
};

// A difference the comparison accepts: the row's field in files whose name contains `file`, and
// when `whenField` is given, only in rows whose twin holds `whenValue` there.
struct KnownDifference {
    QString field;
    QString file;
    QString why;
    QString whenField = {};
    QString whenValue = {};
};
// The same difference in the files saved by each program version from `firstYear` on.
std::vector<KnownDifference> sinceYear(int firstYear, const KnownDifference &difference);

// The project header rows: currency, minutes per day and week, days per month, default times.
const std::vector<CompareRow> &projectHeaderRows();

// The project header of an MSPDI file, by its element names; empty when it cannot be read.
Record readMspdiProjectHeader(const QString &path);
// The same fields of a project of the model.
Record modelProjectHeader(FPM::CProject &project);

// The calendars of an MSPDI file and of a project of the model, by unique id: name, base
// calendar, each week day with its own hours ("Day1" to "Day7": "off" or the working times) and
// each exception ("Exception<n>": dates, occurrences, name, period and days of week).
std::map<int, Record> readMspdiCalendars(const QString &path);
std::map<int, Record> modelCalendars(FPM::CProject &project);
// The rows of the fields either calendar record holds, compared as text.
std::vector<CompareRow> calendarRows(const Record &expected, const Record &actual);

// The resources of an MSPDI file and of a project of the model, by unique id: type, texts, max
// units, rates per hour, cost per use, accrual, totals, calendar, availabilities and the pay
// rates of cost-rate table A ("RatesA": "from|standard|overtime|per use;...").
std::map<int, Record> readMspdiResources(const QString &path);
std::map<int, Record> modelResources(FPM::CProject &project);
const std::vector<CompareRow> &resourceRows();
// The same with a row for each custom field ("CF<field id>") both records hold (the model has no
// flag fields).
std::vector<CompareRow> resourceRows(const Record &expected, const Record &actual);

// The tasks of an MSPDI file and of a project of the model, by unique id: identity, outline,
// dates, durations and work in hours, costs in hundredths, progress, constraint, priority,
// milestone, texts and hyperlink; "IsNull" is "1" for a blank row. The project's own summary row
// (unique id 0) is left out.
std::map<int, Record> readMspdiTasks(const QString &path);
std::map<int, Record> modelTasks(FPM::CProject &project);
const std::vector<CompareRow> &taskRows();
// The rows either task record holds, with baselines 0 to 10 ("Baseline<n>Start" ... "Cost") of the
// twin.
std::vector<CompareRow> taskRows(const Record &expected, const Record &actual);

// The assignments of an MSPDI file and of a project of the model, by unique id: task, resource,
// dates, work in hours, units as a fraction, costs in hundredths, notes, confirmation, creation
// date, baselines 0 to 10 and the totals of the completed ("CompletedTotal", the twin's actual
// work records) and remaining ("RemainingTotal", its remaining work records) time-phased work.
std::map<int, Record> readMspdiAssignments(const QString &path);
std::map<int, Record> modelAssignments(FPM::CProject &project);
// The rows either assignment record holds.
std::vector<CompareRow> assignmentRows(const Record &expected, const Record &actual);

// Every binary project file of "mpp", "mpp-more" and "mpp-new" under `data`, in name order.
QStringList foreignTestFiles(const QString &data);
// The format a test file was saved in by its name: 12 or 9.
int foreignTestFileFormat(const QString &path);

// A binary project file of the shared test data and its MSPDI twin.
struct TwinFile {
    QString mpp;
    QString twin;
};
// Every file of "mpp", "mpp-more" and "mpp-new" under `data` that has a twin, in name order: the
// feature files ("<feature>-project<YEAR>-mpp<N>.mpp", twin
// "mspdi/<feature>/<feature>-project<YEAR>-mspdi.xml") and the single files of "misc" and
// "from2010" ("mpp<N><topic>.mpp" or "mpp<N><topic>-from14.mpp", twin "mspdi/misc/mspdi<topic>.xml"
// or "mspdi/mspdi<topic>.xml").
std::vector<TwinFile> filesWithTwins(const QString &data);

// One line per row that differs beyond its tolerance; empty when the records agree.
QStringList compareRecords(const Record &expected, const Record &actual, const std::vector<CompareRow> &rows,
                           const QString &file, const std::vector<KnownDifference> &known = {});

}  // namespace kvt::test
