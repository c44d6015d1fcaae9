#include "plugins/foreignimport/model/Project.h"

#include <QDateTime>
#include <QLocale>

namespace FPM {

TTime CProject::g_tmRefTime = 441676800;
TTime CProject::g_tmEffDefaultDateStart = 441763200;
TTime CProject::g_tmEffDefaultDateFinish = 2524607946;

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
