#pragma once
// MppXmlConverter: turns a foreign project file into the host's project XML. It opens the file
// into the foreign project model, writes every project of it (header, calendars, tasks,
// resources, assignments with their time-phased work) as a tree of SDK XML nodes and returns the
// tree's text. After each of the five parts of a project it reports progress (100 / (5 x the
// number of projects) a part) and asks the delegate whether the user cancelled.
//
// Every failure leaves as std::runtime_error: "Mpp file failed to open." with the open's reason
// on a second line, "Process is canceled.", or "Can't open file for writing PATH." of the file
// form. The opened model and the partly built tree are released on every path.

#include <string>
#include <vector>

#include "plugins/foreignimport/model/CivilTime.h"
#include "sdk/PluginString.h"

class CXmlNode;

namespace plugin {
class IProgressDelegate;
}

namespace FPM {
class CApplication;
class CAssignSplit;
class CAssignInterval;
class CCalendar;
class CCalendarException;
class CProject;
class CResource;
class CWeekDay;
class CWorkWeekDay;
}  // namespace FPM

class MppXmlConverter {
public:
    // The namespace of the project XML format, as the host writes it.
    static constexpr const char *kNamespaceUri = "http://schemas.quorvel.com/kavetra/project";
    static constexpr const char *kOpenFailed = "Mpp file failed to open.";
    static constexpr const char *kCanceled = "Process is canceled.";

    // The foreign file and the progress delegate (not owned; may be null: no progress, no cancel).
    MppXmlConverter(const std::wstring &path, plugin::IProgressDelegate *progress);
    MppXmlConverter(const MppXmlConverter &) = delete;
    MppXmlConverter &operator=(const MppXmlConverter &) = delete;

    const wchar_t *filePath() const { return m_path.c_str(); }

    // Opens the file and returns the whole document (UTF-8).
    CPluginString convert();
    // Converts first, then writes the text to the output file through a save file, so that a
    // failure leaves whatever the path held before.
    void convertToFile(const std::wstring &outputPath);
    // Writes the projects of an application object that is already filled.
    CPluginString convertApplication(FPM::CApplication &application);

    // What the file's reading left out, one line per kind (UTF-8), filled by convert.
    const std::vector<std::string> &warnings() const { return m_warnings; }

    // 100 / count with a delegate, else 0.
    double progressStep(int count) const;
    // Reports the value (truncated) and throws "Process is canceled." when the user cancelled.
    void setProgress(double value);

private:
    void writeProjectHeader(CXmlNode *project);
    void writeCalendars(CXmlNode *calendars);
    void writeCalendar(CXmlNode *calendars, FPM::CCalendar &calendar);
    void writeWeekDays(CXmlNode *calendarElement, FPM::CCalendar &calendar);
    void writeExceptions(CXmlNode *calendarElement, FPM::CCalendar &calendar);
    void writeException(CXmlNode *exceptions, FPM::CCalendarException &exception);
    void writeWorkWeeks(CXmlNode *calendarElement, FPM::CCalendar &calendar);
    void writeTimePeriod(CXmlNode *parent, FPM::TTime start, FPM::TTime finish);
    void writeWorkingTimes(CXmlNode *day, FPM::CWeekDay &source);
    void writeWorkingTimes(CXmlNode *day, FPM::CCalendarException &source);
    void writeWorkingTimes(CXmlNode *day, FPM::CWorkWeekDay &source);
    template <class Day>
    void writeShifts(CXmlNode *day, Day &source);

    void writeTasks(CXmlNode *tasks);
    void writeResources(CXmlNode *resources);
    void writeRates(CXmlNode *resourceElement, FPM::CResource &resource);
    void writeAssignments(CXmlNode *assignments);
    void writeTimephasedData(CXmlNode *assignment, FPM::CAssignSplit &split,
                             const std::vector<FPM::CAssignInterval> &intervals, int type);

    std::wstring m_path;
    FPM::CProject *m_project = nullptr;             // the project being written
    plugin::IProgressDelegate *m_progress = nullptr;  // not owned; may be null
    std::vector<std::string> m_warnings;
};
