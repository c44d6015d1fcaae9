/*
 * Supplies a plausible sample text for each known field kind, so that a formula can be checked
 * without a real object; the sample date is formatted once, at construction, as the document's
 * configuration asks.
 */
#include "fields/ScriptFieldsDecoder.h"

#include "fields/FieldKinds.h"
#include "fields/IFieldDocument.h"
#include "storage/IConfig.h"

#include <QDateTime>

CFakeDecoder::CFakeDecoder(const IFieldDocument *document) : m_document(document) {
    IConfig *config = document ? document->GetConfig() : nullptr;
    const QDateTime now = QDateTime::currentDateTime();
    if (config)
        m_sampleDate = now.toString(
            config->GetProperty(QStringLiteral("date_time_format"), QStringLiteral("dd.MM.yyyy h:mm:ss")).toString());
    else
        m_sampleDate = now.toString(Qt::TextDate);
}

IConfig *CFakeDecoder::getConfig() { return m_document ? m_document->GetConfig() : nullptr; }

QString CFakeDecoder::decode(int field) {
    // The kinds are tested in order and the first match decides.
    if (isTextField(field) || isHyperlinkField(field))
        return QStringLiteral("fake");
    if (isDateField(field))
        return m_sampleDate;
    if (isDurationField(field) || isWorkField(field) || isIntegerField(field, false) || isObjectNumberField(field))
        return QStringLiteral("1");
    // A fraction, so that the sample is a decimal number.
    if (isCostField(field))
        return QStringLiteral("1.1");
    if (isBooleanField(field))
        return QStringLiteral("true");
    // A field of no kind tested above gets an empty text.
    return {};
}
