#pragma once
// The stored form of the custom spelling dictionaries ("@spell_checker_dict_list"): a count, then
// per record the language and country numbers of QLocale and the .dic file's full path, written
// by a QDataStream pinned to one version (big-endian int32 values, QStrings as a byte length and
// UTF-16 code units).

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

struct SpellDictionaryEntry {
    int language = 0;  // QLocale::Language; 0 marks the Default entry
    int country = 0;   // QLocale::Territory; 0 means any country
    QString filePath;  // the dictionary's .dic file; empty: no dictionary
};

// The records as the stream holds them, in order.
QByteArray encodeSpellDictionaryList(const std::vector<SpellDictionaryEntry> &records);
// The records of a stored value; nothing when the value is damaged (a short or failed read, a
// negative count, a count the remaining bytes cannot hold, or bytes left over).
std::optional<std::vector<SpellDictionaryEntry>> decodeSpellDictionaryList(const QByteArray &bytes);
