#pragma once
// Inserting another project file into the document as a subproject, at a task number. The file is
// asked for with the open-file dialog, which starts in the folder used last.

class IDocument;
class QWidget;

// Asks for a file; an empty answer does nothing, the document's own file is refused with a
// message. Otherwise the engine inserts it at the number; its refusals pass on.
void insertProjectFile(IDocument *document, int number, QWidget *parent);
