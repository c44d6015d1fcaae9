#include "commands/EmptyMacroDrop.h"

#include <QUndoCommand>
#include <QUndoStack>

#include <typeinfo>

bool holdsEdits(const QUndoCommand *command) {
    if (!command)
        return false;
    // beginMacro makes its macro a plain QUndoCommand; every edit is a command of its own class.
    if (typeid(*command) != typeid(QUndoCommand))
        return true;
    for (int i = 0; i < command->childCount(); ++i)
        if (holdsEdits(command->child(i)))
            return true;
    return false;
}

void dropEmptyLastEntry(QUndoStack *stack) {
    if (!stack || stack->index() == 0 || stack->index() != stack->count())
        return;
    auto *last = const_cast<QUndoCommand *>(stack->command(stack->index() - 1));
    if (holdsEdits(last))
        return;
    // An obsolete command is deleted by undo without being undone.
    last->setObsolete(true);
    stack->undo();
}
