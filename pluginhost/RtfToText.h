#pragma once
// rtfToText: the plain text of an RTF note. A small character-driven RTF reader with a group
// stack and a table of control words: the characters of the main text are kept, formatting and
// the skipped destinations (font table, style sheet, header, pictures, ...) are dropped.

#include <QString>

// Converts one NUL-terminated byte string. The kept bytes come back one character per byte
// (Latin-1); any malformed input (an unmatched brace, groups left open, a bad hexadecimal digit,
// a text ending inside a control word) gives an empty text. Never throws; keeps no state.
QString rtfToText(const char *rtf);
