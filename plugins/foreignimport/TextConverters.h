#pragma once
// Texts the table readers make from stored values: 8-bit texts, numbers and money as the
// project's settings print them.

#include "plugins/foreignimport/InputStream.h"

#include <string>

namespace FPM {
class CProject;
}

// Everything from the current position to the end, up to the first zero byte, read as
// windows-1252.
void ReadAnsiString(CVIStream &stream, std::wstring &text);
// The value with two decimals ("0" or "0.00" below 0.001 in size); the trim flag drops trailing
// zero decimals. The project's decimal separator replaces the point.
void FormatNumberText(std::wstring &text, double value, bool trim, const FPM::CProject &project);
// The value rounded to the project's currency digits, with its thousands separators and the
// currency symbol where the project places it; empty for an unknown placement.
void FormatCurrencyText(std::wstring &text, double value, FPM::CProject &project);
