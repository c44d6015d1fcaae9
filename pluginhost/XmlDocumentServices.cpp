// Import and export of ".xml" files for the document.

#include "pluginhost/XmlDocumentServices.h"

#include "pluginhost/ProjectXmlTool.h"

#include <QFileInfo>

// A null next is resolved once, here. Looking it up on each call would make this object forward to
// itself once it is registered.
CXmlDocumentServices::CXmlDocumentServices(IDocumentServices *next) : m_next(next ? next : documentServices()) {}

void CXmlDocumentServices::showCriticalMessageWithDetails(const QString &text, const QString &informativeText) {
    m_next->showCriticalMessageWithDetails(text, informativeText);
}

void CXmlDocumentServices::postDelayedCall(DelayedFunctionType call) { m_next->postDelayedCall(std::move(call)); }

bool CXmlDocumentServices::isProjectXml(const QString &path) {
    // Only the part after the last dot counts: "plan.XML" matches, "plan.xml.bak" does not. The
    // file is not opened.
    return QFileInfo(path).suffix().compare(QLatin1String("xml"), Qt::CaseInsensitive) == 0;
}

void CXmlDocumentServices::importDocument(IScheduleEngine *engine, const QString &path) {
    if (!isProjectXml(path)) {
        m_next->importDocument(engine, path);
        return;
    }
    // The tool is a temporary that lives for this one call, and an exception from it passes
    // straight to the caller.
    IETool::ProjectXmlTool(engine, nullptr).importFromFile(path);
}

void CXmlDocumentServices::exportDocument(IScheduleEngine *engine, const QString &path) {
    if (!isProjectXml(path)) {
        m_next->exportDocument(engine, path);
        return;
    }
    IETool::ProjectXmlTool(engine, nullptr).exportToFile(path);
}
