#pragma once
// Hiding, showing or resizing one row of a table makes its row header find that row's place on
// the screen, which walks every row above it once an earlier row changed: a usage view of 100,000
// rows that hides or sizes its rows one by one would take minutes. While the header's updates are
// off it only records the change, and the places are found once, at the next paint.

class QHeaderView;

// Turns the header's updates off until the event loop turns again (nothing when they are off
// already: whoever turned them off turns them on).
void holdRowHeaderUpdates(QHeaderView *header);
