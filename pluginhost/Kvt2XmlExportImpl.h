#pragma once
// IETool::Kvt2XmlExportImpl: the project XML writer. One run turns the project of a schedule
// engine into a project XML document: the "Project" element with its fields and the sections
// "Calendars", "Tasks", "Resources" and "Assignments" (always present, empty when there is
// nothing to write). Every text is written as xmlElementText writes it, so that a reader reads it
// back as the plan holds it; a file is written through a temporary file that replaces the target
// only when it is complete. A character no XML text can hold is left out, and report() names the
// texts it was left out of (on the spreadsheet bridge it goes to the plug-in as a reference), and
// what the plan holds that the document does not carry (baselines, task calendars, ...).
//
// The writer only reads the model. Section writers live in their own files:
// Kvt2XmlExport.cpp (run and project), Kvt2XmlExportCalendars.cpp, Kvt2XmlExportTasks.cpp,
// Kvt2XmlExportResources.cpp, Kvt2XmlExportAssignments.cpp, and what is not carried in
// Kvt2XmlExportNotCarried.cpp.

#include "pluginhost/ExchangeImpl.h"
#include "pluginhost/XmlElementText.h"
#include "sdk/PluginString.h"

#include <QStringList>

#include <utility>
#include <vector>

#include "model/CalendarTypes.h"
#include "model/DBOID.h"
#include "model/ResourceRateUnit.h"

class CXmlNode;
class IAssignment;
class CResourceRate;
class ICalendar;
class IProject;
class IResource;

namespace IETool {

class XmlElementStream;

class Kvt2XmlExportImpl : public ExchangeImpl {
public:
    using ExchangeImpl::ExchangeImpl;

    // target: the file path (file flag) or the string that receives the text. Without an engine
    // or project nothing is written. Throws std::runtime_error "Cannot save the file. <cause>" (the
    // cause in the words a saved document gives) or "Process is canceled.".
    void run(QString &target) override;

    // A text run hands its text to *text as UTF-8 instead of to run's target (null: to the target).
    void setUtf8Target(CPluginString *text) { m_utf8Target = text; }

    // The namespace URI of every document this writer produces.
    static const char *namespaceUri();

    // What the last run wrote otherwise than the plan holds it, one line each: the characters no
    // XML text can hold that were left out, with the texts they were left out of, then what the
    // plan holds that project XML does not carry (notCarried). Empty when nothing.
    QStringList report() const;

protected:
    void writeProject(CXmlNode *project);
    // The sections: each element is written into the text as soon as it is complete.
    void writeCalendars(XmlElementStream &calendars);
    void writeCalendar(XmlElementStream &calendars, const ICalendar *calendar, const QString &name);
    void writeWeekDays(CXmlNode *calendarElement, const ICalendar *calendar);
    void writeExceptions(CXmlNode *calendarElement, const ICalendar *calendar);
    void writeWorkWeeks(CXmlNode *calendarElement, const ICalendar *calendar);
    void writeWorkingTimes(CXmlNode *parent, const DayCalendar &day);
    void writeTimePeriod(CXmlNode *parent, const QDate &start, const QDate &finish);
    void writeTasks(XmlElementStream &tasks);
    void writeResources(XmlElementStream &resources);
    void writeRates(CXmlNode *resourceElement, const IResource *resource);
    void writeRate(CXmlNode *rates, const CResourceRate &rate, const QString &groupName);
    void writeAssignments(XmlElementStream &assignments);
    void writeAssignmentTimephasedData(CXmlNode *assignmentElement, const IAssignment *assignment);
    // One "TimephasedData" element: kind is the phase's Time_Type, value its work.
    void writeTimephasedData(CXmlNode *assignmentElement, int kind, const DBOID &assignment, int unit,
                             Duration value, const QDateTime &start, const QDateTime &finish);

    // Adds name with value as a child; nothing for an empty value, nor for a field the run does
    // not write (writes).
    CXmlNode *addValue(CXmlNode *parent, const char *name, const QByteArray &value) const;
    CXmlNode *addInt(CXmlNode *parent, const char *name, long long value) const;
    // Whether the run writes the field of that name. The spreadsheet route writes only the fields
    // its workbook sheets and their losses read: a plan of tens of thousands of tasks then passes
    // to the plug-in as a few megabytes instead of hundreds.
    bool writes(const char *name) const;
    // A text of the plan as xmlElementText writes it. What it leaves out is noted with the place
    // where() names ("task 3 \"Dig\" (Notes)"); a where() that names no place (the copies of names
    // an assignment carries) notes nothing.
    template <class Where>
    QByteArray text(const QString &value, Where &&where) {
        QString leftOut;
        QByteArray bytes = xmlElementText(
            value, m_sourceKind == SourceSpreadsheet ? Unstorable::Refer : Unstorable::LeaveOut, &leftOut);
        if (!leftOut.isEmpty())
            noteLeftOut(where(), leftOut);
        return bytes;
    }
    void noteLeftOut(const QString &place, const QString &characters);
    // What the project holds that the document does not carry, one line a kind, each naming its
    // baselines or tasks (Kvt2XmlExportNotCarried.cpp). Empty when the document carries it all.
    QStringList notCarried() const;
    // "kind number \"name\" (field)", the name as written; without the number when it is negative,
    // without the field when it is null.
    static QString place(const char *kind, long long number, const QString &name, const char *field);

    IProject *m_project = nullptr;  // the engine's project during a run
    CPluginString *m_utf8Target = nullptr;  // see setUtf8Target
    QString m_projectName;          // complete base name of the target file; empty for text
    WorkingTimeSettings m_workingTime;  // the project's hours per day, week and month
    std::vector<QString> m_leftOutPlaces;  // the texts characters were left out of, in the order written
    QString m_leftOut;                     // those characters, each once
    QStringList m_notCarried;              // notCarried() of the last run to a file or a text
    // A rate of the rate unit period (a CResourceRate period) per hour, as the file holds rates.
    double hourlyRate(double rate, int period) const;
};

}  // namespace IETool
