#pragma once
// The project XML commands of kvt-tool:
//   import IN.xml OUT.kvt     imports project XML into a new document and saves it
//   export IN.kvt OUT.xml     writes a document as project XML
//   schedule FILE.xml|FILE.kvt|FILE.mpp  schedules the project and prints one tab-separated line per task
// Each returns the exit status: 0 on success, 1 with the message on err on failure. What an
// import skipped is listed on err; it does not fail the command.

#include <QString>

class QTextStream;

// Called by kvt-tool before a command: the documents the commands load are then kept to the end
// of the process instead of being torn down object by object, which takes a large plan a good
// part of a second. The process must end with std::_Exit (nothing else frees them).
void keepDocumentsToExit();

// Throws, naming what kvt-tool reads, when the path is a file not ending in .kvt (the command reads a
// document).
void checkDocumentEnding(const QString &path);
// A document's refusal in the words the window uses for a file that is no project.
QString documentOpenFailure(const QString &message);

int importXmlCommand(const QString &xmlPath, const QString &kvtPath, QTextStream &err);
int exportXmlCommand(const QString &kvtPath, const QString &xmlPath, QTextStream &err);
int scheduleCommand(const QString &path, QTextStream &out, QTextStream &err);
