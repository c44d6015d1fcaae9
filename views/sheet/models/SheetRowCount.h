#pragma once
// How many rows a sheet whose rows are object numbers makes: every number up to the last one
// (blank rows where a number has no object, so that one can be typed in), then extraRows empty
// rows. The blank rows between the numbers are capped at MaxBlankRows: a document whose last
// number lies absurdly far beyond its objects (a task numbered 1,000,000,000 in a plan of three)
// gets a sheet of its objects, the capped blank rows and the empty rows, not a billion rows; the
// objects numbered beyond the cap have no row.

#include <algorithm>
#include <climits>
#include <cstdint>

namespace kvt::sheet {

inline constexpr std::int64_t MaxBlankRows = 10000;

// lastNumber: the highest object number; objects: how many objects there are; firstNumber: the
// number of the sheet's first row (0 for the task sheet, whose row 0 is the project summary, 1 for
// the resource sheet).
inline int sheetRowCount(std::int64_t lastNumber, std::int64_t objects, int firstNumber, int extraRows) {
    const std::int64_t numbered = std::max<std::int64_t>(lastNumber - firstNumber + 1, 0);
    const std::int64_t shown = std::min(numbered, std::max<std::int64_t>(objects, 0) + MaxBlankRows);
    return int(std::min<std::int64_t>(shown + std::max(extraRows, 0), INT_MAX));
}

}  // namespace kvt::sheet
