#include "plugins/foreignimport/model/Project.h"

#include "plugins/foreignimport/model/UnsetTime.h"

#include <QDateTime>
#include <QLocale>

#include <vector>

namespace FPM {

TTime CProject::g_tmRefTime = 441676800;
TTime CProject::g_tmEffDefaultDateStart = 441763200;
TTime CProject::g_tmEffDefaultDateFinish = 2524607946;

TTime UnsetTime() { return CProject::g_tmRefTime; }

namespace {
char16_t firstCharacter(const QString &text, char16_t fallback) {
    return text.isEmpty() ? fallback : text.at(0).unicode();
}
}  // namespace

CProject::CProject() {
    m_calendars.SetParent(this);
    m_calendarTemplates.SetParent(this);
    m_filters.SetParent(this);
    m_resourceGroups.SetParent(this);
    m_resources.SetParent(this);
    m_tasks.SetParent(this);
    m_customFields.SetParent(this);
    m_externalRelations.SetParent(this);
    m_taskTables.SetParent(this);
    m_resourceTables.SetParent(this);

    const QLocale locale = QLocale::system();
    m_decimalSeparator = firstCharacter(locale.decimalPoint(), u'.');
    m_thousandSeparator = firstCharacter(locale.groupSeparator(), u',');

    InitializeCalendarTemplates();

    m_projectStart = QDateTime::currentSecsSinceEpoch();
    // The finish is 365 seconds (not days) after the start until the file's header is read.
    m_projectFinish = m_projectStart + 365;
}

CProject::~CProject() {
    // The manager of linked files goes first; the collections follow in reverse order of
    // declaration, so the tasks (which only forget their assignments) go before the resources
    // (which delete them).
    m_extProjManager.reset();
}

void CProject::InitializeCalendarTemplates() {
    struct Shift {
        int fromHour;
        int toHour;
    };
    const std::vector<Shift> office = {{8, 12}, {13, 17}};
    const std::vector<Shift> allDay = {{0, 24}};
    const std::vector<Shift> nightEnd = {{0, 3}, {4, 8}};
    const std::vector<Shift> night = {{0, 3}, {4, 8}, {23, 24}};
    const std::vector<Shift> nightStart = {{23, 24}};
    struct Template {
        const wchar_t *name;
        int uid;
        std::vector<Shift> days[7];  // Sunday to Saturday
    };
    const Template templates[] = {
        {L"Standard", 1, {{}, office, office, office, office, office, {}}},
        {L"24 Hours", 3, {allDay, allDay, allDay, allDay, allDay, allDay, allDay}},
        {L"Night Shift", 4, {{}, nightStart, night, night, night, night, nightEnd}},
    };
    for (const Template &t : templates) {
        auto *calendar = new CCalendar;
        calendar->SetUID(t.uid);
        calendar->GetName() = t.name;
        calendar->GetWeekDays()->DeleteWeekDays();
        for (int i = 0; i < 7; ++i) {
            auto *day = new CWeekDay;
            day->SetDay(i + 1);
            const std::vector<Shift> &shifts = t.days[i];
            day->SetWorking(!shifts.empty());
            day->SetShiftCount(static_cast<int>(shifts.size()));
            day->SetShift(1, 0, 0);
            day->SetShift(2, 0, 0);
            for (std::size_t s = 0; s < shifts.size(); ++s)
                day->SetShift(static_cast<int>(s) + 1, CShift::TimeOfDay(shifts[s].fromHour),
                              CShift::TimeOfDay(shifts[s].toHour));
            calendar->GetWeekDays()->Add(day);
        }
        m_calendarTemplates.Add(calendar);
    }
}

void CProject::SetApplication(CApplication *application) {
    m_application = application;
    m_calendars.SetApplication(application);
    m_calendarTemplates.SetApplication(application);
    m_filters.SetApplication(application);
    m_resourceGroups.SetApplication(application);
    m_resources.SetApplication(application);
    m_tasks.SetApplication(application);
    m_customFields.SetApplication(application);
    m_externalRelations.SetApplication(application);
    m_taskTables.SetApplication(application);
    m_resourceTables.SetApplication(application);
}

}  // namespace FPM
