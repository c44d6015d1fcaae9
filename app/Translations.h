#pragma once
// Installs the program's translations ("kvt_" + locale) and Qt's ("qt_" + locale) from the
// program's "translations" folder for the locale of the global setting
// "@application_language_locale" (default "en"). A file that does not exist for "de_AT" is looked
// for as "de". A translation that does not load stays uninstalled.

class QCoreApplication;

void installTranslations(QCoreApplication *application);
