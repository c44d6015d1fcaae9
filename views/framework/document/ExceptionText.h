#pragma once
// The message of the exception being handled, as the document window shows it: a QString as it
// is, the SQL error's own message, a project error's text, any other std::exception's what(),
// and "Unknown error" for anything else. Call it only inside a catch block.

#include <QString>

QString currentExceptionText();
