#pragma once
// The function catalogue of the formula engine: one entry per function the formula dialog offers,
// with the text it inserts, the caption it shows and a help text. Script-defined entries also carry
// the body of the function the engine defines for them. Plain copyable values; the engine owns
// the catalogue lists.

#include <QString>

namespace ScriptEngine {

class CKvtScriptFunction {
public:
    CKvtScriptFunction(QString syntax, QString caption, QString description)
        : syntax(std::move(syntax)), caption(std::move(caption)), description(std::move(description)) {}
    virtual ~CKvtScriptFunction() = default;

    // The script text defining the function; empty for a function the engine already has.
    virtual QString definition() const { return {}; }
    // The caption without its parenthesised argument list: "DateSerial( year, month, day )" gives
    // "DateSerial"; an empty list ("random()") is kept.
    QString name() const;

    QString syntax;       // inserted into the formula
    QString caption;      // shown in the function menu
    QString description;  // translated help text
};

class CKvtScriptEcma262Function : public CKvtScriptFunction {
public:
    CKvtScriptEcma262Function(QString syntax, QString caption, QString description, QString body)
        : CKvtScriptFunction(std::move(syntax), std::move(caption), std::move(description)),
          body(std::move(body)) {}
    // "function <syntax>\n{\n<body>\n}"; empty when the syntax or the body is empty.
    QString definition() const override;

    QString body;  // the statements of the function
};

}  // namespace ScriptEngine
