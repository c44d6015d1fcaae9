#pragma once
// The "dump" command of kvt-tool: prints a document file as text, from the storage alone (no
// engine is built): the container header, its streams, every table's rows and the baselines.

#include <QString>

class QTextStream;

// Writes the dump of the document at path to out. When the storage cannot open the file, writes
// its message to err and returns 1; otherwise returns 0.
int dumpDocument(const QString &path, QTextStream &out, QTextStream &err);
