#pragma once
// Stored texts are UTF-8 as SQLite keeps them, but a hand-edited or foreign file may hold bytes no
// UTF-8 encoder writes: a lone surrogate (ED A0 80, as CESU-8 or SQLite's own conversion of UTF-16
// writes it), a byte no UTF-8 text holds, a character cut short, written too long or past U+10FFFF.
// Read as Unicode, each such byte becomes U+FFFD.

#include <QByteArrayView>

// The length of the longest well-formed UTF-8 start of bytes: bytes.size() when all of it is.
qsizetype wellFormedUtf8Prefix(QByteArrayView bytes);
// True when every byte belongs to a well-formed UTF-8 character: the text reads as Unicode without
// a replacement character.
inline bool isWellFormedUtf8(QByteArrayView bytes) { return wellFormedUtf8Prefix(bytes) == bytes.size(); }
