#pragma once
// The process-wide working mode: 1 is ordinary local work; 4 and 5 end the program at start-up;
// other values are online modes of the synchronisation engine.

extern int workingMode;
