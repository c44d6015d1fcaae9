#pragma once
// What a document needs of the application around it: message boxes, calls delayed to a later
// turn of the event loop, and the import and export dispatch of the plug-in host. The program
// registers its implementation at start-up (setDocumentServices); tests hand a recording fake
// to the document. Without a registered implementation a headless default is used: messages go
// to the log, delayed calls are queued on the application object, import and export fail.

#include <QString>

#include <functional>

class IScheduleEngine;

class IDocumentServices {
public:
    using DelayedFunctionType = std::function<void()>;

    virtual ~IDocumentServices() = default;
    // A modal critical message box with a detail text; an empty text shows nothing.
    virtual void showCriticalMessageWithDetails(const QString &text, const QString &informativeText) = 0;
    // Runs call on the GUI thread on a later turn of the event loop.
    virtual void postDelayedCall(DelayedFunctionType call) = 0;
    // Reads the file at path into the engine's (empty) project, the reader chosen by extension.
    // Throws a std::exception with the message on failure.
    virtual void importDocument(IScheduleEngine *engine, const QString &path) = 0;
    // Writes the engine's project to path, the writer chosen by extension. Throws a std::exception.
    virtual void exportDocument(IScheduleEngine *engine, const QString &path) = 0;
};

// The registered services, or the headless default. Never null.
IDocumentServices *documentServices();
// Registers the program's services (not owned; null restores the default).
void setDocumentServices(IDocumentServices *services);
