#pragma once
// The fixed identifiers the usage views know: the project summary task and the placeholder
// resource UNASSIGNED, whose assignments stand for "no resource".

namespace kvt::usage {
inline constexpr int ProjectSummaryTaskId = 1;
inline constexpr int UnassignedResourceId = 1;
}  // namespace kvt::usage
