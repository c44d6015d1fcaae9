/*
 * Passes each request on to the wrapped document, answering null or an empty name when there is
 * none.
 */
#include "fields/FieldDocumentAdapter.h"

#include "engine/IDocument.h"

IProject *CFieldDocumentAdapter::GetProject() const {
    // Without a schedule engine the project is withheld, even if the document could supply one.
    return m_document && m_document->GetScheduleEngine() ? m_document->GetProject() : nullptr;
}

IConfig *CFieldDocumentAdapter::GetConfig() const {
    return m_document ? m_document->GetConfig() : nullptr;
}

QString CFieldDocumentAdapter::GetName() const {
    return m_document ? m_document->GetName() : QString();
}

QUndoStack *CFieldDocumentAdapter::GetUndoStack() const {
    return m_document ? m_document->GetUndoStack() : nullptr;
}

IScheduleEngine *CFieldDocumentAdapter::GetScheduleEngine() const {
    return m_document ? m_document->GetScheduleEngine() : nullptr;
}
