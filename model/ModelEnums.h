#pragma once
// The enumerations of the model. Each is stored in the database as a plain integer and kept in
// memory as an enum class (no implicit conversion to or from int); the names without the E wrap
// them once more in a distinct type, so codes of different enumerations never mix.
//
// Reading a column: fromStored<ETaskType>(query.value(...).toInt()); writing: toStored(type).
// Neither checks the range: the loaders take whatever integer the column holds.

#include "model/DistinctType.h"
#include "model/Duration.h"

#include <QString>

#include <cstdint>
#include <type_traits>

enum class ETaskType : std::int32_t {
    FixedDuration = 1,
    FixedDurationEffortDriven = 2,
    FixedUnits = 3,
    FixedUnitsEffortDriven = 4,
    FixedWork = 5,
};

enum class ETaskConstraintType : std::int32_t {
    AsLateAsPossible = 1,
    AsSoonAsPossible = 2,
    StartNoEarlierThan = 3,
    StartNoLaterThan = 4,
    FinishNoEarlierThan = 5,
    FinishNoLaterThan = 6,
    MustStartOn = 7,
    MustFinishOn = 8,
};

enum class EAccrueAtType : std::int32_t { Start = 1, End = 2, Prorated = 3 };

enum class EResourceType : std::int32_t { Work = 1, Material = 2 };

enum class ERequestDemandType : std::int32_t { None = 0, Request = 1, Demand = 2 };

// Time_Type of a time phase.
enum class ETimePhaseType : std::int32_t { ActualWork = 1, RemainingWork = 2, Gap = 3 };

// Codes of the Issues table; the model carries them and gives them no meaning of its own.
enum class EIssuePriority : std::int32_t {};
enum class EIssueSeverity : std::int32_t {};
enum class EIssueStatus : std::int32_t {};
enum class EIssueType : std::int32_t {};

struct TaskTypeTag {};
struct TaskConstraintTypeTag {};
struct AccrueAtTypeTag {};
struct ResourceTypeTag {};
struct RequestDemandTypeTag {};
struct TimePhaseTypeTag {};
using TaskType = CDistinctType<TaskTypeTag, ETaskType>;
using TaskConstraintType = CDistinctType<TaskConstraintTypeTag, ETaskConstraintType>;
using AccrueAtType = CDistinctType<AccrueAtTypeTag, EAccrueAtType>;
using ResourceType = CDistinctType<ResourceTypeTag, EResourceType>;
using RequestDemandType = CDistinctType<RequestDemandTypeTag, ERequestDemandType>;
using TimePhaseType = CDistinctType<TimePhaseTypeTag, ETimePhaseType>;

// The enumeration value of a stored code (no range check).
template <class E>
    requires std::is_enum_v<E>
constexpr E fromStored(std::int32_t code) {
    return static_cast<E>(code);
}

// The stored code of an enumeration value.
template <class E>
    requires std::is_enum_v<E>
constexpr std::int32_t toStored(E value) {
    return static_cast<std::int32_t>(value);
}

// Types 2, 4 and 5 are effort-driven.
constexpr bool isEffortDriven(ETaskType type) {
    return type == ETaskType::FixedDurationEffortDriven || type == ETaskType::FixedUnitsEffortDriven ||
           type == ETaskType::FixedWork;
}

// Where a task type is offered by name only three labels exist: an effort-driven fixed-duration
// task shows as fixed duration and an effort-driven fixed-units task as fixed units.
constexpr ETaskType displayedTaskType(ETaskType type) {
    switch (type) {
    case ETaskType::FixedDurationEffortDriven:
        return ETaskType::FixedDuration;
    case ETaskType::FixedUnitsEffortDriven:
        return ETaskType::FixedUnits;
    default:
        return type;
    }
}

// "Fixed Duration", "Fixed Units", "Fixed Work" (translated); empty for a code without a label.
QString taskTypeText(ETaskType type);

// "Request", "Demand" (translated), or an empty text for 0 and any other value.
QString requestDemandText(ERequestDemandType value);
