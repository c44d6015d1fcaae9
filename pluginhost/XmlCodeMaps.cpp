// The code tables of project XML.

#include "pluginhost/XmlCodeMaps.h"

namespace IETool::codes {

namespace {

// Scans the {key, value} rows from the top and returns the value of the first match, or missing
// when no row has the key. N is deduced from the array, so a table can gain rows without a
// separate count.
template <std::size_t N>
int lookup(const int (&table)[N][2], int key, int missing) {
    for (const auto &pair : table) {
        if (pair[0] == key)
            return pair[1];
    }
    return missing;
}

}  // namespace

int taskTypeFromXml(int type, bool effortDriven) {
    // The flag matters for types 0 and 1 only: type 1 gives 2 when effort driven and 1 when not,
    // while type 2 gives 5 either way.
    static const int effort[][2] = {{0, 4}, {1, 2}, {2, 5}};
    static const int plain[][2] = {{0, 3}, {1, 1}, {2, 5}};
    return effortDriven ? lookup(effort, type, 0) : lookup(plain, type, 0);
}

int taskTypeToXml(ETaskType type) {
    switch (type) {
    case ETaskType::FixedDuration:
    // Both fixed-duration types share code 1, so the result alone does not tell taskTypeFromXml
    // which one it was.
    case ETaskType::FixedDurationEffortDriven: return 1;
    case ETaskType::FixedWork: return 2;
    default: return 0;
    }
}

int constraintFromXml(int code) {
    static const int table[][2] = {{0, 2}, {1, 1}, {2, 7}, {3, 8}, {4, 3}, {5, 4}, {6, 5}, {7, 6}};
    // The fallback 3 is also what code 4 maps to, so an unknown code cannot be told from that one
    // afterwards.
    return lookup(table, code, 3);
}

int constraintToXml(ETaskConstraintType type) {
    // Holds the rows of constraintFromXml with their sides swapped; a change to one table needs
    // the same change in the other.
    static const int table[][2] = {{2, 0}, {1, 1}, {7, 2}, {8, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}};
    return lookup(table, toStored(type), 0);
}

int linkTypeFromXml(int code) {
    static const int table[][2] = {{0, 3}, {1, 1}, {2, 4}, {3, 2}};
    return lookup(table, code, 0);
}

int linkTypeToXml(int modelType) {
    static const int table[][2] = {{1, 1}, {2, 3}, {3, 0}, {4, 2}};
    // An unknown XML code read as 0 has no row here and is written as 1.
    return lookup(table, modelType, 1);
}

int durationFormatFromXml(int code) {
    if (code >= 1 && code <= 14)
        return code;
    if (code >= 33 && code <= 46)
        return code - 32;
    return 0;
}

int accrualFromXml(int code) {
    static const int table[][2] = {{1, 1}, {2, 3}, {3, 2}};
    return lookup(table, code, 0);
}

int accrualToXml(EAccrueAtType accrual) {
    static const int table[][2] = {{1, 1}, {3, 2}, {2, 3}};
    // A value without a row is written as 2, which accrualFromXml reads back as 3.
    return lookup(table, toStored(accrual), 2);
}

int lagFormatToXml(int unit) {
    if (unit >= 3 && unit <= 12)
        return unit;
    return unit == 15 ? 7 : 3;
}

int timePhasedUnit(int durationUnit) {
    // Neighbouring units share a code, 5 and 6 both giving 2, so the mapping cannot be reversed.
    static const int table[][2] = {{1, 0}, {2, 0}, {3, 1}, {4, 1}, {5, 2}, {6, 2},
                                   {7, 3}, {8, 3}, {9, 5}, {10, 5}, {11, 8}, {12, 8}};
    return lookup(table, durationUnit, 0);
}

// Expects 1..7, as nothing checks the range: 7 wraps to 1, and 1 becomes 2.
int dayTypeToXml(int modelDay) { return modelDay == 7 ? 1 : modelDay + 1; }

int dayTypeFromXml(int dayType) {
    if (dayType < 0 || dayType > 7)
        return -1;
    if (dayType == 0)
        return 0;
    return dayType == 1 ? 7 : dayType - 1;
}

int monthItemToXml(int modelItem) {
    static const int table[][2] = {{0, 0}, {1, 4}, {2, 5}, {3, 6}, {4, 7}, {5, 8}, {6, 9}, {7, 3}, {8, 1}, {9, 2}};
    return lookup(table, modelItem, 0);
}

int monthItemFromXml(int code) {
    // Has no row for 0, which still comes back as 0 through the fallback.
    static const int table[][2] = {{1, 8}, {2, 9}, {3, 7}, {4, 1}, {5, 2}, {6, 3}, {7, 4}, {8, 5}, {9, 6}};
    return lookup(table, code, 0);
}

// Bit 6 is masked off before the shift, or it would land in bit 7. Model bits 0x41 (Monday and
// Sunday) give 1 | 2 = 3, and daysOfWeekFromXml turns 3 back into 0x41.
int daysOfWeekToXml(int modelBits) { return ((modelBits >> 6) & 1) | ((modelBits & 0x3f) << 1); }

int daysOfWeekFromXml(int xmlBits) { return ((xmlBits & 1) << 6) | ((xmlBits >> 1) & 0x3f); }

}  // namespace IETool::codes
