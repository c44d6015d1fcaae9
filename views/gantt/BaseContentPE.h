#pragma once
// CBaseContentPE: the base of the chart content painters: the chart's document and the scene's
// converter from time to x, neither owned.

#include <QObject>

class IBaseGanttSceneConv;
class IDocument;

class CBaseContentPE : public QObject {
public:
    CBaseContentPE(IDocument *document, IBaseGanttSceneConv *converter)
        : m_document(document), m_converter(converter) {}
    ~CBaseContentPE() override { m_converter = nullptr; }

    virtual int contentType() const = 0;
    IDocument *document() const { return m_document; }
    IBaseGanttSceneConv *converter() const { return m_converter; }

private:
    IDocument *m_document;             // the chart's document
    IBaseGanttSceneConv *m_converter;  // the scene's time-to-x conversion
};
