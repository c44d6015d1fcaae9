/*
 * Pins down the small value types of the model: identifiers, durations, enumeration codes, task
 * links and resource rates. The static assertions are checked while compiling, so a broken
 * conversion rule stops the build before a test can run. The tests then check what needs running
 * code: the texts for enumeration codes, the state of default-built objects, and copying. They
 * share no state and can run in any order.
 */
#include "model/DBOID.h"
#include "model/Duration.h"
#include "model/ModelEnums.h"
#include "model/ResourceRate.h"
#include "model/TaskLink.h"

#include <gtest/gtest.h>

#include <type_traits>

// Identifiers, durations and enumeration codes never mix implicitly.
static_assert(!std::is_convertible_v<int, DBOID>);
static_assert(!std::is_convertible_v<DBOID, int>);
static_assert(!std::is_convertible_v<DBOID, Duration>);
static_assert(!std::is_convertible_v<Duration, DBOID>);
static_assert(!std::is_convertible_v<int, Duration>);
static_assert(!std::is_convertible_v<Duration, int>);
static_assert(!std::is_convertible_v<int, ETaskType>);
static_assert(!std::is_convertible_v<ETaskType, int>);
static_assert(!std::is_convertible_v<ETaskType, ETaskConstraintType>);
static_assert(!std::is_convertible_v<EAccrueAtType, EResourceType>);
static_assert(!std::is_convertible_v<int, TaskType>);
static_assert(!std::is_convertible_v<TaskType, int>);
static_assert(!std::is_convertible_v<TaskType, TaskConstraintType>);
static_assert(!std::is_convertible_v<AccrueAtType, ResourceType>);
static_assert(!std::is_convertible_v<DurationType, Duration>);
static_assert(!std::is_convertible_v<RequestDemandType, TimePhaseType>);
static_assert(!std::is_convertible_v<EIssuePriority, EIssueSeverity>);
static_assert(!std::is_convertible_v<DBOID, TaskType>);
// Built explicitly from their values.
static_assert(std::is_constructible_v<DBOID, int>);
// Zero is the identifier that means "none": it equals a default-built DBOID and isValid refuses
// it, while 1 is accepted. Being in a static_assert, these operations must stay constexpr.
static_assert(DBOID(0) == DBOID() && !isValid(DBOID()) && isValid(DBOID(1)));
static_assert(DBOID(2) < DBOID(3));
static_assert(toStored(fromStored<ETaskType>(4)) == 4);
static_assert(TaskType(ETaskType::FixedWork).value() == ETaskType::FixedWork);

TEST(ValueTypes, EffortDrivenTaskTypesAndTheirLabels) {
    struct Case {
        int code;
        bool effortDriven;
        const char *label;
    };
    // Codes pair up under one label and differ in the flag: 1 and 2 are both "Fixed Duration", but
    // only 2 is effort-driven. Code 0 must give false and an empty label.
    const Case cases[] = {{1, false, "Fixed Duration"}, {2, true, "Fixed Duration"}, {3, false, "Fixed Units"},
                          {4, true, "Fixed Units"},     {5, true, "Fixed Work"},      {0, false, ""}};
    for (const Case &c : cases) {
        const ETaskType type = fromStored<ETaskType>(c.code);
        EXPECT_EQ(isEffortDriven(type), c.effortDriven) << c.code;
        EXPECT_EQ(taskTypeText(type), QString::fromLatin1(c.label)) << c.code;
    }
}

TEST(ValueTypes, RequestDemandText) {
    // QString compares null and empty as equal, so either passes here. Codes 0 and 7 both have no
    // text.
    EXPECT_EQ(requestDemandText(fromStored<ERequestDemandType>(0)), QString());
    EXPECT_EQ(requestDemandText(ERequestDemandType::Request), QStringLiteral("Request"));
    EXPECT_EQ(requestDemandText(ERequestDemandType::Demand), QStringLiteral("Demand"));
    EXPECT_EQ(requestDemandText(fromStored<ERequestDemandType>(7)), QString());
}

TEST(ValueTypes, TaskLinkDefaultsAndOptionalCopy) {
    const TaskLink fresh;
    EXPECT_FALSE(isValid(fresh.ID));
    EXPECT_FALSE(isValid(fresh.PredecessorID));
    EXPECT_EQ(fresh.LinkType, TaskLink::FinishToStart);
    EXPECT_EQ(fresh.Lag, 0);

    const TaskLink between(DBOID(3), DBOID(4));
    EXPECT_EQ(between.PredecessorID, DBOID(3));
    EXPECT_EQ(between.SuccessorID, DBOID(4));
    // Naming both ends gives a link no identifier; it stays invalid until one is assigned, as with
    // source below.
    EXPECT_FALSE(isValid(between.ID));

    TaskLink source(DBOID(5), DBOID(6));
    source.ID = DBOID(9);
    source.LinkType = TaskLink::StartToFinish;
    // A negative lag is a lead, here one hour in seconds. ID, type and lag all differ from their
    // defaults, so a copy that fell back to defaults would not match.
    source.Lag = -3600;
    EXPECT_EQ(TaskLink(&source), source);
    // A null pointer yields a default link. The cast gives the bare null its pointer type.
    EXPECT_EQ(TaskLink(static_cast<const TaskLink *>(nullptr)), TaskLink());
}

TEST(ValueTypes, OnlyARateWithoutBothDatesIsTheDefaultRate) {
    const CResourceRate fresh;
    EXPECT_EQ(fresh.Currency, 1);
    EXPECT_EQ(fresh.Period, CResourceRate::PerHour);
    EXPECT_EQ(fresh.StandardRate, 0.0);
    EXPECT_TRUE(fresh.isDefaultRate());

    const QDateTime day(QDate(2024, 3, 1), QTime(0, 0), Qt::UTC);
    // An invalid QDateTime leaves that end open. One date on either side is enough to stop a rate
    // being the default.
    const CResourceRate startOnly(DBOID(2), 1, 10.0, 15.0, 1.0, CResourceRate::PerDay, day, QDateTime());
    const CResourceRate finishOnly(DBOID(3), 2, 10.0, 15.0, 1.0, CResourceRate::PerDay, QDateTime(), day);
    EXPECT_FALSE(startOnly.isDefaultRate());
    EXPECT_FALSE(finishOnly.isDefaultRate());
    CResourceRate copy;
    copy = finishOnly;
    EXPECT_EQ(copy, finishOnly);
}
