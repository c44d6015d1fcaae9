#pragma once
// e_ColumnType: the one numbering of the data fields that tables show as columns, field pickers
// offer and formulas name. The numbers are stored in documents and never change.
//
//   0x0001-0x001B  fields common to tasks, resources and assignments
//   0x1001-0x1034  task fields          (model kind 0x1000)
//   0x2001-0x2012  resource fields      (model kind 0x2000)
//   0x3001-0x3008  assignment fields    (model kind 0x3000)
//   0x5000-0x5FFF  custom columns; column number = type - 0x4FFF
//   0x6000-0x6008  project-wide values
//   0x7000-0x7002  general values

#include <cstdint>

using e_ColumnType = std::int32_t;

namespace ColumnType {
constexpr e_ColumnType None = 0;
constexpr e_ColumnType TaskKind = 0x1000;
constexpr e_ColumnType ResourceKind = 0x2000;
constexpr e_ColumnType AssignmentKind = 0x3000;
constexpr e_ColumnType CustomFirst = 0x5000;
constexpr e_ColumnType CustomLast = 0x5FFF;
constexpr e_ColumnType ProjectFirst = 0x6000;
constexpr e_ColumnType ProjectLast = 0x6008;
constexpr e_ColumnType GeneralFirst = 0x7000;
constexpr e_ColumnType GeneralLast = 0x7002;
// Fields the tables treat specially by number.
constexpr e_ColumnType Indicators = 0x0002;
constexpr e_ColumnType Name = 0x0003;
constexpr e_ColumnType Notes = 0x0010;
constexpr e_ColumnType Accrue = 0x0013;
constexpr e_ColumnType Duration = 0x0018;
constexpr e_ColumnType Milestone = 0x1006;
constexpr e_ColumnType PercentComplete = 0x1015;
constexpr e_ColumnType ProgressDate = 0x1027;
}  // namespace ColumnType

constexpr bool isCustomColumn(e_ColumnType type) {
    return type >= ColumnType::CustomFirst && type <= ColumnType::CustomLast;
}
// The project-wide and general values (0x6000-0x6008, 0x7000-0x7002).
constexpr bool isProjectValueField(e_ColumnType type) {
    return (type >= ColumnType::ProjectFirst && type <= ColumnType::ProjectLast) ||
           (type >= ColumnType::GeneralFirst && type <= ColumnType::GeneralLast);
}
