#pragma once
// Hands the views dispatcher's names to the lower folders that name views: document links and
// the page setup undo text. The program calls it once at start-up.

void installViewNames();
