#pragma once
// CXmlDocumentServices: document services that import and export ".xml" files as project XML
// and hand everything else to the services they wrap (message boxes, delayed calls and the
// other formats). The program registers one with setDocumentServices; the engine's document
// never includes this folder.

#include "engine/IDocumentServices.h"

class CXmlDocumentServices : public IDocumentServices {
public:
    // next: the services for everything but project XML (not owned; null: the registered ones
    // at the time of construction).
    explicit CXmlDocumentServices(IDocumentServices *next = nullptr);

    void showCriticalMessageWithDetails(const QString &text, const QString &informativeText) override;
    void postDelayedCall(DelayedFunctionType call) override;
    // ".xml" (any case) through the project XML reader; the reader's failure is thrown on as it
    // came (a std::exception with its message).
    void importDocument(IScheduleEngine *engine, const QString &path) override;
    void exportDocument(IScheduleEngine *engine, const QString &path) override;

    // Whether the path names a project XML file.
    static bool isProjectXml(const QString &path);

private:
    IDocumentServices *m_next;
};
