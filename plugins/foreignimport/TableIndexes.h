#pragma once
// Lookups the table readers share: the row index of each unique id over the fixed records, an
// assignment's stored interval list, and the names of the custom fields.

#include "plugins/foreignimport/FixStreams.h"
#include "plugins/foreignimport/model/AssignInterval.h"

#include <map>
#include <vector>

class CVPropsMap;
namespace FPM {
class CProject;
}

// How a reader builds its index: whether the map is cleared first, whether negative ids are
// left out and which record wins for a repeated id.
enum class UniqueIdIndexKind {
    Rows,                // tables, assignments, resources, calendars: kept, first wins
    Tasks,               // cleared first, negative ids skipped, first wins
    FiltersAndGroupings, // kept, last wins
};

// Maps the unique id (first 32-bit value) of every open record of 4 bytes or more to its index.
void BuildUniqueIdIndex(CVFixStreams &records, std::map<int, int> &index, UniqueIdIndexKind kind);

// An assignment's interval list: false, with nothing changed, when the value is shorter than its
// 28-byte head, its records do not lie inside it or their ends go back.
bool ReadContourIntervals(FPM::CProject &project, CVIStream &value, FPM::CDuration &total, FPM::TSpan &start,
                          std::vector<FPM::CAssignInterval> &intervals, double &extra);

// The custom field names of a table's property map, added to the project's custom fields; names
// outside the property are left out.
void ReadCustomFieldNames(FPM::CProject &project, CVPropsMap &properties);
