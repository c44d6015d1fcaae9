#pragma once
// IKvtScriptFieldsDecoderIf: where a formula evaluation takes the values of the fields it refers
// to and the configuration of the object's document. CFakeDecoder hands out a sample value per
// field kind, for syntax checks.

#include <QString>

class IConfig;
class IFieldDocument;

class IKvtScriptFieldsDecoderIf {
public:
    // The text of the field with this identifier.
    virtual QString decode(int field) = 0;
    // The configuration of the object's document (not owned), or null.
    virtual IConfig *getConfig() = 0;
    virtual ~IKvtScriptFieldsDecoderIf() = default;
};

class CFakeDecoder : public IKvtScriptFieldsDecoderIf {
public:
    // The document (not owned) may be null; its date format shapes the sample date.
    explicit CFakeDecoder(const IFieldDocument *document);
    QString decode(int field) override;
    IConfig *getConfig() override;

private:
    QString m_sampleDate;
    const IFieldDocument *m_document = nullptr;
};
