#pragma once

// One foreign project file: its header properties and the collections of everything in it. The
// loading of the properties and the structure pass fill the fields the constructor leaves at zero.

#include <map>
#include <memory>
#include <string>

#include "plugins/foreignimport/model/Calendars.h"
#include "plugins/foreignimport/model/CivilTime.h"
#include "plugins/foreignimport/model/CustomFields.h"
#include "plugins/foreignimport/model/ExtProjManagerBase.h"
#include "plugins/foreignimport/model/ExternalRelations.h"
#include "plugins/foreignimport/model/Filters.h"
#include "plugins/foreignimport/model/ModelObject.h"
#include "plugins/foreignimport/model/PropertySource.h"
#include "plugins/foreignimport/model/ResourcePoolSource.h"
#include "plugins/foreignimport/model/ResourceGroups.h"
#include "plugins/foreignimport/model/Resources.h"
#include "plugins/foreignimport/model/Subprojects.h"
#include "plugins/foreignimport/model/TablesCollection.h"
#include "plugins/foreignimport/model/Tasks.h"
#include "plugins/foreignimport/model/TimeUnit.h"

namespace FPM {

class CProjects;

class CProject : public TModelObject<CProjects> {
public:
    // Where a project takes its resources from when it shares a pool.
    enum eResPoolInfo : int { eResPoolNone = -1 };  // any stored precedence, or none

    // The unset time and the default of most time fields: 1983-12-31 00:00:00 UTC.
    static TTime g_tmRefTime;
    // The default date range of the time-phased computations: 1984-01-01 00:00:00 UTC to
    // 2049-12-31 23:59:06 UTC.
    static TTime g_tmEffDefaultDateStart;
    static TTime g_tmEffDefaultDateFinish;

    CProject();
    ~CProject() override;

    // Stores the pointer and passes it to every collection the project owns (not to the
    // subprojects, which belong to other application objects).
    void SetApplication(CApplication *application);

    CCalendars *GetCalendars() { return &m_calendars; }
    // "Standard", "24 Hours" and "Night Shift": the calendars of tasks and assignments that name
    // none of their own.
    CCalendars *GetCalendarsTemplates() { return &m_calendarTemplates; }
    CFilters *GetFilters() { return &m_filters; }
    CResourceGroups *GetResourceGroups() { return &m_resourceGroups; }
    CResources *GetResources() { return &m_resources; }
    CSubprojects *GetSubprojects() { return &m_subprojects; }
    CTasks *GetTasks() { return &m_tasks; }
    CCustomFields *GetCustomFields() { return &m_customFields; }
    CExternalRelations *GetExternalRelations() { return &m_externalRelations; }
    CTablesCollection *GetTaskTables() { return &m_taskTables; }
    CTablesCollection *GetResourceTables() { return &m_resourceTables; }

    // The import layer's manager of linked files; null until the file open installs one.
    CExtProjManagerBase *GetExtProjManager() const { return m_extProjManager.get(); }
    void SetExtProjManager(std::unique_ptr<CExtProjManagerBase> manager) {
        m_extProjManager = std::move(manager);
    }

    std::wstring &GetProjectFileName() { return m_projectFileName; }
    std::wstring &GetProjectFilePath() { return m_projectFilePath; }
    bool GetResourcePoolLoaded() const { return m_resourcePoolLoaded; }
    void SetResourcePoolLoaded(bool loaded) { m_resourcePoolLoaded = loaded; }
    eResPoolInfo GetResourcePoolPresedence() const { return m_resourcePoolPrecedence; }
    void SetResourcePoolPresedence(eResPoolInfo v) { m_resourcePoolPrecedence = v; }
    std::wstring &GetResourcePoolName() { return m_resourcePoolName; }
    std::wstring &GetCompanyName() { return m_companyName; }
    std::wstring &GetManagerName() { return m_managerName; }
    std::wstring &GetProjectName() { return m_projectName; }
    const std::wstring &GetProjectName() const { return m_projectName; }
    std::wstring &GetProjectCreator() { return m_projectCreator; }
    std::wstring &GetDefaultCalendar() { return m_defaultCalendar; }
    std::wstring &GetCurrencySymbol() { return m_currencySymbol; }
    long GetCurrencySymbolPosition() const { return m_currencySymbolPosition; }
    void SetCurrencySymbolPosition(long v) { m_currencySymbolPosition = v; }
    int GetCurrencyDigits() const { return m_currencyDigits; }
    void SetCurrencyDigits(int v) { m_currencyDigits = v; }
    char16_t GetDecimalSeparator() const { return m_decimalSeparator; }
    void SetDecimalSeparator(char16_t v) { m_decimalSeparator = v; }
    char16_t GetThousandSeparator() const { return m_thousandSeparator; }
    void SetThousandSeparator(char16_t v) { m_thousandSeparator = v; }
    int GetStartWeekOn() const { return m_startWeekOn; }
    void SetStartWeekOn(int v) { m_startWeekOn = v; }
    int GetStartYearIn() const { return m_startYearIn; }
    void SetStartYearIn(int v) { m_startYearIn = v; }
    bool GetUseFYStartYear() const { return m_useFYStartYear; }
    void SetUseFYStartYear(bool v) { m_useFYStartYear = v; }
    TTime GetProjectStart() const { return m_projectStart; }
    void SetProjectStart(TTime v) { m_projectStart = v; }
    TTime GetProjectFinish() const { return m_projectFinish; }
    void SetProjectFinish(TTime v) { m_projectFinish = v; }
    bool GetScheduleFromStart() const { return m_scheduleFromStart; }
    void SetScheduleFromStart(bool v) { m_scheduleFromStart = v; }
    TTime GetStatusDate() const { return m_statusDate; }
    void SetStatusDate(TTime v) { m_statusDate = v; }
    int GetMinuteLabelDisplay() const { return m_minuteLabelDisplay; }
    void SetMinuteLabelDisplay(int v) { m_minuteLabelDisplay = v; }
    int GetHourLabelDisplay() const { return m_hourLabelDisplay; }
    void SetHourLabelDisplay(int v) { m_hourLabelDisplay = v; }
    int GetDayLabelDisplay() const { return m_dayLabelDisplay; }
    void SetDayLabelDisplay(int v) { m_dayLabelDisplay = v; }
    int GetWeekLabelDisplay() const { return m_weekLabelDisplay; }
    void SetWeekLabelDisplay(int v) { m_weekLabelDisplay = v; }
    int GetMonthLabelDisplay() const { return m_monthLabelDisplay; }
    void SetMonthLabelDisplay(int v) { m_monthLabelDisplay = v; }
    int GetYearLabelDisplay() const { return m_yearLabelDisplay; }
    void SetYearLabelDisplay(int v) { m_yearLabelDisplay = v; }
    bool GetShowEstimatedDuration() const { return m_showEstimatedDuration; }
    void SetShowEstimatedDuration(bool v) { m_showEstimatedDuration = v; }
    bool GetSpaceBeforeTimeLabels() const { return m_spaceBeforeTimeLabels; }
    void SetSpaceBeforeTimeLabels(bool v) { m_spaceBeforeTimeLabels = v; }
    CTimeUnit::eTimeUnits GetDefaultDurationUnits() const { return m_defaultDurationUnits; }
    void SetDefaultDurationUnits(CTimeUnit::eTimeUnits v) { m_defaultDurationUnits = v; }
    CTimeUnit::eTimeUnits GetDefaultWorkUnits() const { return m_defaultWorkUnits; }
    void SetDefaultWorkUnits(CTimeUnit::eTimeUnits v) { m_defaultWorkUnits = v; }
    bool GetTaskUpdatesResource() const { return m_taskUpdatesResource; }
    void SetTaskUpdatesResource(bool v) { m_taskUpdatesResource = v; }
    bool GetAutoSplitTasks() const { return m_autoSplitTasks; }
    void SetAutoSplitTasks(bool v) { m_autoSplitTasks = v; }
    // Times of day: a time on 1970-01-02 (00:00 is 86400).
    TTime GetDefaultStartTime() const { return m_defaultStartTime; }
    void SetDefaultStartTime(TTime v) { m_defaultStartTime = v; }
    TTime GetDefaultFinishTime() const { return m_defaultFinishTime; }
    void SetDefaultFinishTime(TTime v) { m_defaultFinishTime = v; }
    // The factors that convert the project's durations between units.
    double GetHoursPerDay() const { return m_hoursPerDay; }
    void SetHoursPerDay(double v) { m_hoursPerDay = v; }
    double GetHoursPerWeek() const { return m_hoursPerWeek; }
    void SetHoursPerWeek(double v) { m_hoursPerWeek = v; }
    double GetDaysPerMonth() const { return m_daysPerMonth; }
    void SetDaysPerMonth(double v) { m_daysPerMonth = v; }
    double GetDefaultStandardRate() const { return m_defaultStandardRate; }
    void SetDefaultStandardRate(double v) { m_defaultStandardRate = v; }
    CTimeUnit::eTimeUnits GetDefaultStandardRateUnit() const { return m_defaultStandardRateUnit; }
    void SetDefaultStandardRateUnit(CTimeUnit::eTimeUnits v) { m_defaultStandardRateUnit = v; }
    double GetDefaultOvertimeRate() const { return m_defaultOvertimeRate; }
    void SetDefaultOvertimeRate(double v) { m_defaultOvertimeRate = v; }
    CTimeUnit::eTimeUnits GetDefaultOvertimeRateUnit() const { return m_defaultOvertimeRateUnit; }
    void SetDefaultOvertimeRateUnit(CTimeUnit::eTimeUnits v) { m_defaultOvertimeRateUnit = v; }
    // Reads the header fields from the file's property map (absent properties take their
    // defaults) and creates the custom fields named in the task and resource alias lists. False,
    // with nothing changed, when the property stream is empty.
    bool LoadProperties(const IPropertySource &properties);

    // Reads the resource pool that a link node names: calendars and resources of the pool file
    // (looked for beside this project when it is no longer where the link says) come into this
    // project, and the node with the nodes it resolves to and is linked from stop pending. A
    // protected pool gets one try with the empty password. False, with the project unchanged,
    // when the pool was not read.
    bool LoadResourcePool(IPoolNode &node, IPoolFileOpener &opener);
    // Looks for a linked file beside this project: the link's path relative to the file name the
    // project was saved under (a path that begins "..\" counts as beside it) is taken from the
    // folder the project was opened from, else the link's bare file name in that folder. True with
    // the path replaced when the file is there, true with the path unchanged when the file is
    // where the link says, else false.
    bool FixPath(std::wstring &path) const;

    // Puts the real tasks of inserted projects in place of their external placeholders, then
    // builds the outline: every task after the first is adopted by the task its parent unique id
    // names. A placeholder is replaced by the task it stands for (found through the inserted
    // projects' unique-id offsets), in its place in the list; that task's own entry goes, every
    // link, assignment and outline reference to the placeholder moves to it, and the placeholder
    // is deleted. A chain of placeholders is followed once; an adoption that would make a task
    // its own ancestor is refused.
    void UpdateStructure();

    // Unique-id offsets of inserted projects, filled by the task readers.
    std::map<int, int> &GetInsertedProjectUIDOffsets() { return m_insertedUIDOffsets; }
    bool GetHasSubProject() const { return m_hasSubProject; }
    void SetHasSubProject(bool v) { m_hasSubProject = v; }

private:
    // The custom fields of the alias lists of a version-9 file.
    void processMPP9CustomFields(const IPropertySource &properties);
    // The pool's name from the resource-pool link block; unchanged when the block is damaged.
    void readResourcePoolName(IPropertyValue &block);

    // Fills the template calendars "Standard" (1), "24 Hours" (3) and "Night Shift" (4).
    void InitializeCalendarTemplates();

    CCalendars m_calendars;
    CCalendars m_calendarTemplates;
    CFilters m_filters;
    CResourceGroups m_resourceGroups;
    CResources m_resources;
    CSubprojects m_subprojects;
    CTasks m_tasks;
    CCustomFields m_customFields;
    CExternalRelations m_externalRelations;
    CTablesCollection m_taskTables;
    CTablesCollection m_resourceTables;
    std::unique_ptr<CExtProjManagerBase> m_extProjManager;

    std::wstring m_projectFileName;
    std::wstring m_projectFilePath;
    bool m_resourcePoolLoaded = false;
    eResPoolInfo m_resourcePoolPrecedence = eResPoolNone;
    std::wstring m_resourcePoolName;
    std::wstring m_companyName;
    std::wstring m_managerName;
    std::wstring m_projectName;
    std::wstring m_projectCreator;
    std::wstring m_defaultCalendar;
    std::wstring m_currencySymbol;
    long m_currencySymbolPosition = 0;
    int m_currencyDigits = 0;
    char16_t m_decimalSeparator = u'.';
    char16_t m_thousandSeparator = u',';
    int m_startWeekOn = 0;
    int m_startYearIn = 0;
    bool m_useFYStartYear = false;
    TTime m_projectStart = 0;
    TTime m_projectFinish = 0;
    bool m_scheduleFromStart = true;
    TTime m_statusDate = 0;
    int m_minuteLabelDisplay = 1;
    int m_hourLabelDisplay = 0;
    int m_dayLabelDisplay = 0;
    int m_weekLabelDisplay = 0;
    int m_monthLabelDisplay = 0;
    int m_yearLabelDisplay = 0;
    bool m_showEstimatedDuration = false;
    bool m_spaceBeforeTimeLabels = false;
    CTimeUnit::eTimeUnits m_defaultDurationUnits = CTimeUnit::eNone;
    CTimeUnit::eTimeUnits m_defaultWorkUnits = CTimeUnit::eNone;
    bool m_taskUpdatesResource = false;
    bool m_autoSplitTasks = false;
    TTime m_defaultStartTime = 0;
    TTime m_defaultFinishTime = 0;
    double m_hoursPerDay = 8.0;
    double m_hoursPerWeek = 40.0;
    double m_daysPerMonth = 20.0;
    double m_defaultStandardRate = 0.0;
    CTimeUnit::eTimeUnits m_defaultStandardRateUnit = CTimeUnit::eNone;
    double m_defaultOvertimeRate = 0.0;
    CTimeUnit::eTimeUnits m_defaultOvertimeRateUnit = CTimeUnit::eNone;
    std::map<int, int> m_insertedUIDOffsets;
    bool m_hasSubProject = false;
};

}  // namespace FPM
