#pragma once
// Pasting copied tasks and resources into a document as new objects, each paste one undo step.
// The engine's signals are held back while the objects are made (a guard releases them in any
// case) and the project is recalculated once at the end. The objects are written as one bulk edit
// (CBulkEditScope): one storage transaction and one undo command over everything written, whose
// undo and redo replay it at once and read the changed rows back. Inside it the tasks are written
// as whole rows (IBulkImport), stored as adding each task and setting its fields one by one would
// store them. Engine and setter refusals throw; the bulk edit and the undo macro guard then roll
// the partial paste back.

#include "views/sheet/clipboard/ClipboardRecords.h"
#include "views/sheet/clipboard/TaskRelations.h"

class IDocument;

// Inserts one task per record at the task numbers first, first + 1, ... in the records' order and
// sets its fields; a pasted task whose parent was pasted too is put under the new copy of that
// parent, the others keep the parent the engine gave them. Task number 0 (the project summary)
// is refused by the engine. The links between two pasted tasks are made between their copies, and
// the copies get the assignments of their records: the same resource when the document has it,
// else the first resource of that name (none, no assignment). Answers how many were made.
int pasteTaskRecords(IDocument &document, const QList<CTaskRecord> &records, int first,
                     const CTaskRelations &relations = {});

// Inserts one resource per record at the resource numbers first, first + 1, ... and fills it
// (CKVTMimeData::applyRecord). Answers how many were made.
int pasteResourceRecords(IDocument &document, const QList<CResourceRecord> &records, int first);
