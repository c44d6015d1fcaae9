#include "commands/EditCommandPush.h"
#include "storage/KvtUndoStack.h"

#include <QUndoCommand>
#include <QUndoStack>

void pushEditCommand(QUndoStack *undoStack, std::unique_ptr<QUndoCommand> command, const QString &text) {
    command->setText(text);
    if (!undoStack) {
        command->redo();
        return;
    }
    // QUndoStack::push runs redo before it takes the command: when redo throws, the command is
    // still ours and is destroyed on the way out.
    pushUndoCommand(undoStack, command.get());
    command.release();
}
