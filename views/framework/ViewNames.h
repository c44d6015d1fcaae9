#pragma once
// Hands the views dispatcher's names to the lower folders that name views: document links (read
// and written, and shown by name in the task and resource fields) and the page setup undo text.
// The program calls it once at start-up.

void installViewNames();
