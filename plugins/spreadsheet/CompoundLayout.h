#pragma once
// The fixed numbers of the compound document container that its reader and its writer share.

#include <cstdint>

namespace compound {

inline constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;  // the last sector of a chain
inline constexpr std::uint32_t kFree = 0xFFFFFFFF;        // a sector no chain holds
inline constexpr std::uint32_t kNoEntry = 0xFFFFFFFF;     // no directory entry (no child, no sibling)
inline constexpr int kHeaderTableSlots = 109;             // sectors of the table the header lists
inline constexpr int kEntryBytes = 128;                   // one directory entry

}  // namespace compound
