#pragma once
// CLineEditEditor: the cell editor of texts and numbers and of a CLineEditEditorData (a pattern
// the text must match exactly, spell checking, completions). It hands back its text.

#include "views/sheet/editing/BaseEditorData.h"
#include "widgets/SpellCheckingTextControl.h"

#include <QVariant>

class CLineEditEditorData;
class QCompleter;
class QRegularExpressionValidator;

class CLineEditEditor : public CKvtSpellCheckingLineEdit, private CBaseEditorData {
    Q_OBJECT
    Q_PROPERTY(QVariant editorData READ editorData WRITE setEditorData USER true)

public:
    explicit CLineEditEditor(QWidget *parent = nullptr);

    QVariant editorData() const { return text(); }
    // A text, integer or double shows as its text; a CLineEditEditorData sets pattern, spell
    // checking, completions and text; anything else empties the editor.
    void setEditorData(const QVariant &value);

signals:
    void onEscapeEditing();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private slots:
    void onModelDataChanged();

private:
    void applyRecord(const CLineEditEditorData &data);

    QCompleter *m_completer;                   // case-insensitive, over the record's completions
    QRegularExpressionValidator *m_validator;  // the record's pattern; accepts all until one is given
};
