#pragma once
// What an edit routine needs of the engine that runs it: the engine as the QObject that receives
// change reports, the document storage, the document's undo stack (null on an engine without
// one) and the project. Nothing is owned.

class IProject;
class ISqlStorage;
class QObject;
class QUndoStack;

struct EditContext {
    QObject *engine;        // receives emitOnProjectModified; may be null
    ISqlStorage *storage;   // the document storage
    QUndoStack *undoStack;  // may be null: commands then run once and cannot be undone
    IProject *project;      // the object model
};
