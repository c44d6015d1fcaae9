#pragma once
// CFieldDocumentAdapter: a document as the field layer sees it (IFieldEditDocument), forwarding
// to the IDocument it was made for. The document is not owned and must outlive the adapter.
//
//   CFieldDocumentAdapter fields(document.get());
//   setTaskFieldValue(24, task, &fields, QStringLiteral("3d"));

#include "fields/IFieldEditDocument.h"

class CFieldDocumentAdapter final : public IFieldEditDocument {
public:
    explicit CFieldDocumentAdapter(IDocument *document) : m_document(document) {}

    IProject *GetProject() const override;
    IConfig *GetConfig() const override;
    QString GetName() const override;
    QUndoStack *GetUndoStack() const override;
    IScheduleEngine *GetScheduleEngine() const override;
    IDocument *GetDocument() const override { return m_document; }

private:
    IDocument *m_document;  // not owned; may be null
};
