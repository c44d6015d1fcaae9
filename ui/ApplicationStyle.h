#pragma once
// The application's widget style by its stored code (the setting "@application_style"):
//   1 Plastique, 2 Cleanlooks, 3 Windows XP, 4 Windows, 5 Windows Vista, 6 .NET standard,
//   7 .NET Office. A style this Qt no longer has (or the platform lacks) is shown as Fusion; the
//   code stays what was chosen, so the setting keeps its meaning on every platform.
// styleChangeInProgress is true only while a new style is installed: form views skip their show
// handling meanwhile.

#include <QString>

extern int styleCode;               // the code of the style applied last; 0 at program start
extern bool styleChangeInProgress;  // true only inside applyApplicationStyle

// The QStyleFactory key shown for a code 1-7: the style's own key when this Qt offers it,
// otherwise "Fusion". Empty for any other code.
QString styleKeyOfCode(int code);

// The code Default stands for on this platform: Windows Vista (5) on Windows, Windows (4) elsewhere.
int defaultStyleCode();

// Installs a new style object of the code for the whole application (after letting pending
// non-input events run once) and records the code, also when no style object could be made.
void applyApplicationStyle(int code);
