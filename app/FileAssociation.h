#pragma once
// Makes the desktop open ".kvt" documents with this program: a per-user desktop entry and a
// shared-mime-info type in the user's data folder (XDG). Files are written only when missing or
// different, so a second start changes nothing; the desktop's caches are refreshed after a change.
// A program started from a network path ("//host/...") registers nothing. On Windows the class
// "Kavetra.Document" is registered for ".kvt" in the registry instead.

#include <QString>

void registerFileAssociation();

// The work of registerFileAssociation for a data folder and a program path; true when a file was
// written.
bool writeFileAssociation(const QString &dataFolder, const QString &programPath);
