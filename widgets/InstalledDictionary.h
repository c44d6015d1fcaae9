#pragma once
// The Hunspell dictionary the spell checker takes while the user has chosen none: the installed
// dictionary of the user's language and country (de_DE), else one of the language (de_AT), else
// en_US; empty when none of them is installed. Dictionaries are looked for in the system's
// Hunspell folders.

#include <QLocale>
#include <QString>
#include <QStringList>

// "/usr/share/hunspell", "/usr/share/myspell/dicts" and "/usr/share/myspell".
QStringList hunspellFolders();

// The ".dic" path of the dictionary to take for the locale from the folders, or empty.
QString installedDictionaryPath(const QLocale &locale = QLocale(), const QStringList &folders = hunspellFolders());

// The configured dictionary path, or the installed one when none is configured.
QString spellCheckerDictionaryPath(const QString &configured);

// The name a user knows a dictionary by: its file's base name ("en_US").
QString dictionaryDisplayName(const QString &path);
