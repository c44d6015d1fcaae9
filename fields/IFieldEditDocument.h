#pragma once
// What the field layer's edits need of a document beyond IFieldDocument: the undo stack their
// macros go on, the engine (new resources, recalculation requests) and the document itself for
// editor data that carries it to a cell editor. CFieldDocumentAdapter forwards to a CDocument;
// tests hand in fakes. Pointers are not owned and may be null.

#include "fields/IFieldDocument.h"

class IDocument;
class IScheduleEngine;
class QUndoStack;

class IFieldEditDocument : public IFieldDocument {
public:
    // The document's undo stack; null without one (macros then do nothing).
    virtual QUndoStack *GetUndoStack() const = 0;
    // The document's engine; null while there is none.
    virtual IScheduleEngine *GetScheduleEngine() const = 0;
    // The document itself, for date and hyperlink editors; may be null.
    virtual IDocument *GetDocument() const = 0;
};
