#pragma once
// The file name a save dialog hands back, completed the way the user means it: a name typed
// without an extension takes the extension of the file type chosen in the dialog.

#include <QString>
#include <QStringList>

// The extensions a filter text names, in order: "Plans (*.kvt);;Pages (*.pdf *.PDF)" gives
// "kvt", "pdf", "PDF".
QStringList filterExtensions(const QString &filters);

// path unchanged when its file name ends with an extension that one of the offered filters names
// (case-insensitively) or when the chosen filter names none; otherwise path followed by a dot and
// the chosen filter's first extension. An empty path stays empty.
QString withChosenExtension(const QString &path, const QString &offeredFilters, const QString &chosenFilter);
