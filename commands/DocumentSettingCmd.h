#pragma once
// CDocumentSettingCmd: one change of a document setting (a row of the document's configuration,
// such as its date format or currency) as an undo step. The setting is written before the command
// is pushed, so that a write that fails leaves no step behind; the push's first redo therefore
// does nothing. Undo writes the value from before, redo the new one again; the configuration
// announces each write to the views that follow the setting.

#include <QString>
#include <QUndoCommand>
#include <QVariant>

class IConfig;
class QUndoStack;

class CDocumentSettingCmd : public QUndoCommand {
public:
    // configuration: the document's (not owned; the document outlives its undo stack's commands).
    CDocumentSettingCmd(IConfig *configuration, const QString &name, const QVariant &before, const QVariant &after,
                        const QString &text);

    void undo() override;
    void redo() override;

private:
    IConfig *m_configuration;
    QString m_name;
    QVariant m_before;
    QVariant m_after;
    bool m_written = true;  // the new value is in the configuration already (the first redo)
};

// Writes a document setting (a name without "@") as one undo step on the stack: nothing when the
// value is the stored one (read with the default, an empty text read as the default, compared as
// the value's type), the plain write without a stack. Throws what the write throws, and
// then records nothing.
void writeDocumentSetting(IConfig &configuration, QUndoStack *stack, const QString &name, const QVariant &value,
                          const QVariant &defaultValue, const QString &text);
