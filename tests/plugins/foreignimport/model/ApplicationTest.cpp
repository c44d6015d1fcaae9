#include <gtest/gtest.h>

#include <QDateTime>
#include <QLocale>

#include <cstdlib>
#include <ctime>
#include <string>

#include "plugins/foreignimport/model/Application.h"
#include "plugins/foreignimport/model/Project.h"

using namespace FPM;

TEST(ForeignApplication, NewProjectDefaults) {
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    CProject project;
    const qint64 after = QDateTime::currentSecsSinceEpoch();
    EXPECT_GE(project.GetProjectStart(), before);
    EXPECT_LE(project.GetProjectStart(), after);
    EXPECT_EQ(project.GetProjectFinish(), project.GetProjectStart() + 365);
    EXPECT_EQ(project.GetHoursPerDay(), 8.0);
    EXPECT_EQ(project.GetHoursPerWeek(), 40.0);
    EXPECT_EQ(project.GetDaysPerMonth(), 20.0);
    EXPECT_TRUE(project.GetScheduleFromStart());
    EXPECT_EQ(project.GetStatusDate(), 0);
    EXPECT_EQ(project.GetMinuteLabelDisplay(), 1);
    EXPECT_EQ(project.GetResourcePoolPresedence(), -1);
    EXPECT_EQ(project.GetStartWeekOn(), 0);
    EXPECT_FALSE(project.GetUseFYStartYear());
    EXPECT_TRUE(project.GetProjectName().empty());
    EXPECT_TRUE(project.GetInsertedProjectUIDOffsets().empty());
    EXPECT_EQ(project.GetExtProjManager(), nullptr);
    EXPECT_EQ(project.GetApplication(), nullptr);
    EXPECT_EQ(project.GetParent(), nullptr);
    EXPECT_EQ(project.GetSubprojects()->GetParent(), nullptr);
    EXPECT_EQ(project.GetCalendars()->GetParent(), &project);
    EXPECT_EQ(project.GetResourceTables()->GetParent(), &project);

    const QLocale locale = QLocale::system();
    EXPECT_EQ(project.GetDecimalSeparator(), locale.decimalPoint().at(0).unicode());
    if (!locale.groupSeparator().isEmpty()) {
        EXPECT_EQ(project.GetThousandSeparator(), locale.groupSeparator().at(0).unicode());
    }

    EXPECT_EQ(CProject::g_tmRefTime, 441676800);
    EXPECT_EQ(CProject::g_tmEffDefaultDateStart, 441763200);
    EXPECT_EQ(CProject::g_tmEffDefaultDateFinish, 2524607946);
}

TEST(ForeignApplication, CreateAndDeleteInstance) {
    CApplication::DeleteInstance(nullptr);
    CApplication *application = CApplication::CreateInstance();
    ASSERT_NE(application, nullptr);
    EXPECT_EQ(application->GetProjects()->GetCount(), 0);
    EXPECT_EQ(application->GetActiveProject(), nullptr);
    EXPECT_EQ(application->GetApplication(), application);
    EXPECT_EQ(application->GetProjects()->GetParent(), application);
    EXPECT_EQ(application->GetProjects()->GetApplication(), application);

    auto *project = new CProject;
    project->GetProjectName() = L"Plan";
    project->GetProjectFileName() = L"other.mpp";
    application->GetProjects()->Add(project);
    application->SetActiveProject(project);
    EXPECT_EQ(application->GetActiveProject(), project);
    EXPECT_EQ(application->GetProjects()->GetItem(std::wstring(L"Plan")), project);
    EXPECT_EQ(application->GetProjects()->GetItem(std::wstring(L"other.mpp")), nullptr);
    CApplication::DeleteInstance(application);
}

// The model computes its dates in UTC by itself and must not change the process time zone: the
// host's local times stay as they were. This suite runs under other zones too.
TEST(ForeignApplication, ApplicationObjectsLeaveTheTimeZoneAlone) {
    const char *tzBefore = std::getenv("TZ");
    const std::string zoneBefore = tzBefore ? tzBefore : "<unset>";
    const std::time_t summer = 1751371200;  // 2025-07-01 12:00 UTC
    std::tm localBefore{};
    localtime_r(&summer, &localBefore);
    const QString qtLocalBefore = QDateTime::fromSecsSinceEpoch(summer).toString(Qt::ISODate);

    for (int i = 0; i < 3; ++i) {
        CApplication *application = CApplication::CreateInstance();
        application->GetProjects()->Add(new CProject);
        CApplication::DeleteInstance(application);
        CApplication onStack;
    }

    const char *tzAfter = std::getenv("TZ");
    EXPECT_EQ(tzAfter ? tzAfter : "<unset>", zoneBefore);
    std::tm localAfter{};
    localtime_r(&summer, &localAfter);
    EXPECT_EQ(localAfter.tm_hour, localBefore.tm_hour);
    EXPECT_EQ(localAfter.tm_gmtoff, localBefore.tm_gmtoff);
    EXPECT_EQ(QDateTime::fromSecsSinceEpoch(summer).toString(Qt::ISODate), qtLocalBefore);
}
