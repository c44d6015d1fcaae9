/*
 * Forwards each request to the open document, and gives null or an empty name without one, so
 * field text code need not handle GetProject's std::logic_error.
 */
#include "fields/UserColumnFieldDocument.h"

#include "engine/IDocument.h"

#include <stdexcept>

IProject *CUserColumnFieldDocument::GetProject() const {
    if (!m_document)
        return nullptr;
    try {
        return m_document->GetProject();
    } catch (const std::logic_error &) {  // no engine yet
        return nullptr;
    }
}

IConfig *CUserColumnFieldDocument::GetConfig() const { return m_document ? m_document->GetConfig() : nullptr; }

QString CUserColumnFieldDocument::GetName() const { return m_document ? m_document->GetName() : QString(); }
