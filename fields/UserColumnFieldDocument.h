#pragma once
// CUserColumnFieldDocument: the field texts' view (IFieldDocument) of an open document, for the
// value handlers of custom columns. Holds the document (not owned, may be null); a document
// without an engine has no project here.

#include "fields/IFieldDocument.h"

class IDocument;

class CUserColumnFieldDocument : public IFieldDocument {
public:
    explicit CUserColumnFieldDocument(IDocument *document) : m_document(document) {}
    IProject *GetProject() const override;
    IConfig *GetConfig() const override;
    QString GetName() const override;

private:
    IDocument *m_document;
};
