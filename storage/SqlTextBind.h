#pragma once
// Binds a text parameter of a statement. Short texts are handed to SQLite as UTF-16 for it to copy
// and convert, as always; a long one is encoded to UTF-8 (the documents' encoding) once, straight
// into a buffer that SQLite takes over: a 64 MB name then costs one UTF-8 copy instead of a UTF-16
// copy and a UTF-8 conversion beside the string. A null text binds NULL.

#include <QString>

struct sqlite3_stmt;

int bindSqlText(sqlite3_stmt *stmt, int index, const QString &text);
