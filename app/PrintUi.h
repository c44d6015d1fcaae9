#pragma once
// The print renderer's user interface in the program: the save prompt in the last-used folder,
// the program's warning box and the print and PDF progress windows. Registered at start-up.

void registerPrintUi();
