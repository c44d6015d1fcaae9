#pragma once
// The type numbers of the Gantt items (QGraphicsItem::UserType plus a fixed number). Bars,
// segments, links and labels also take their number as z value, so labels lie over links, links
// over segments and segments over bars.

namespace GanttItemType {
constexpr int TaskBar = 65539;
constexpr int RolledUpMilestone = 65540;
constexpr int ChunkFinish = 65541;
constexpr int ChunksSpacer = 65542;
constexpr int Chunk = 65543;
constexpr int Link = 65544;
constexpr int Label = 65545;
}  // namespace GanttItemType

// Child kinds of getChild: labels and segment neighbours.
namespace GanttChildKind {
constexpr int Before = 1;  // left label of a bar; spacer before the first segment
constexpr int Top = 2;
constexpr int After = 3;   // right label of a bar; spacer or finish handle after a segment
constexpr int Bottom = 4;
}  // namespace GanttChildKind
