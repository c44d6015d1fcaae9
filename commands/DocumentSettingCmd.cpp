#include "commands/DocumentSettingCmd.h"

#include "storage/IConfig.h"
#include "storage/KvtUndoStack.h"

#include <QUndoStack>

CDocumentSettingCmd::CDocumentSettingCmd(IConfig *configuration, const QString &name, const QVariant &before,
                                         const QVariant &after, const QString &text)
    : m_configuration(configuration), m_name(name), m_before(before), m_after(after) {
    setText(text);
}

void CDocumentSettingCmd::undo() {
    if (m_configuration)
        m_configuration->SetProperty(m_name, m_before);
}

void CDocumentSettingCmd::redo() {
    if (m_written) {
        m_written = false;
        return;
    }
    if (m_configuration)
        m_configuration->SetProperty(m_name, m_after);
}

void writeDocumentSetting(IConfig &configuration, QUndoStack *stack, const QString &name, const QVariant &value,
                          const QVariant &defaultValue, const QString &text) {
    QVariant stored = configuration.GetProperty(name, defaultValue);
    // An empty text stored is read as the default by the views (a date format they show as the
    // default one): undo gives back that default.
    if (stored.typeId() == QMetaType::QString && stored.toString().isEmpty())
        stored = defaultValue;
    // A stored row comes back as the table holds it (a flag as text, a number as a 64-bit one):
    // it is compared as the value's own type.
    bool same = false;
    switch (value.typeId()) {
    case QMetaType::Bool: same = stored.toBool() == value.toBool(); break;
    case QMetaType::Int: same = stored.toInt() == value.toInt(); break;
    default: same = stored.toString() == value.toString(); break;
    }
    if (same)
        return;
    configuration.SetProperty(name, value);
    if (stack)
        pushUndoCommand(stack, new CDocumentSettingCmd(&configuration, name, stored, value, text));
}
