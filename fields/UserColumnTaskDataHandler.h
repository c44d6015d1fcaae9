#pragma once
// CUserColumnTaskDataHandler: the custom column cell of one task in a task sheet. Formulas see the
// task's fields in their raw texts (durations and work in whole seconds, costs as plain numbers,
// choices as codes, dates in Qt's text-date form) and flags as true or false. Tasks keep no
// own values of lookup columns, so a lookup cell shows "#OUT OF RANGE". Document and task are not
// owned and may be null.

#include "fields/UserColumnDataHandler.h"

class IDocument;
class ITask;

class CUserColumnTaskDataHandler : public CUserColumnDataHandler {
public:
    CUserColumnTaskDataHandler(IDocument *document, ITask *task) : m_document(document), m_task(task) {}

    QString decode(int field) override;
    IConfig *getConfig() override;
    QString lookupValueText(int field, const CustomFieldLookupTable &table) override;

private:
    IDocument *m_document;
    ITask *m_task;
};
