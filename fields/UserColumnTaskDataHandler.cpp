/*
 * Supplies a task's field texts to the formulas of a custom column, wrapping the document for the
 * length of each decode call.
 */
#include "fields/UserColumnTaskDataHandler.h"

#include "engine/IDocument.h"
#include "fields/FieldKinds.h"
#include "fields/TaskFieldText.h"
#include "fields/UserColumnFieldDocument.h"

#include <QCoreApplication>

QString CUserColumnTaskDataHandler::decode(int field) {
    CUserColumnFieldDocument document(m_document);
    const QVariant noOption;
    const QString text = taskFieldText(field, m_task, &document, false, &noOption, true);
    // Relies on taskFieldText using the same translation of Yes: any other text that is not empty
    // becomes false. An empty text stays empty, so a missing value is not taken for false.
    if (isBooleanField(field) && !text.isEmpty())  // the words Yes and No, in the user's language
        return text == QCoreApplication::translate("", "Yes") ? QStringLiteral("true") : QStringLiteral("false");
    return text;
}

IConfig *CUserColumnTaskDataHandler::getConfig() { return m_document ? m_document->GetConfig() : nullptr; }

QString CUserColumnTaskDataHandler::lookupValueText(int, const CustomFieldLookupTable &) { return {}; }
