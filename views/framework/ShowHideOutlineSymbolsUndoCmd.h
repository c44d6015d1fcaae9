#pragma once
// CShowHideOutlineSymbolsUndoCmd: the undoable switch of the document property
// "show_outline_syms"; the table views follow the property and show or hide the outline symbols.

#include <QUndoCommand>

class IConfig;

class CShowHideOutlineSymbolsUndoCmd : public QUndoCommand {
public:
    // show: the state the command establishes; configuration: the document's (null: no effect).
    CShowHideOutlineSymbolsUndoCmd(bool show, IConfig *configuration);

    void redo() override { apply(m_show); }
    void undo() override { apply(!m_show); }

private:
    void apply(bool show);

    bool m_show;
    IConfig *m_configuration;  // not owned; the document outlives its undo stack's commands
};
