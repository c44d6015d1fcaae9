#include "commands/UndoCompensation.h"
#include "storage/KvtUndoStack.h"

#include <QUndoCommand>
#include <QUndoStack>

#include <vector>

namespace {

class CCompensatingCommand : public QUndoCommand {
public:
    explicit CCompensatingCommand(std::vector<QUndoCommand *> part) : m_part(std::move(part)) {}
    void redo() override {
        for (auto it = m_part.rbegin(); it != m_part.rend(); ++it)
            (*it)->undo();
    }
    void undo() override {
        for (QUndoCommand *command : m_part)
            command->redo();
    }

private:
    std::vector<QUndoCommand *> m_part;  // owned by their macro
};

}  // namespace

const QUndoCommand *innermostNewMacro(QUndoStack *stack) {
    if (!stack)
        return nullptr;
    // A parked macro of the document's stack is not on the stack yet.
    const auto *kvtStack = qobject_cast<const CKvtUndoStack *>(stack);
    if (!kvtStack && stack->count() == 0)
        return nullptr;
    const QUndoCommand *command = kvtStack ? kvtStack->lastCommand() : stack->command(stack->count() - 1);
    while (command && command->childCount() > 0)
        command = command->child(command->childCount() - 1);
    return command;
}

void compensateMacroChildren(QUndoStack *stack, const QUndoCommand *macro, int firstChild) {
    if (!stack || !macro || firstChild < 0 || firstChild >= macro->childCount())
        return;
    std::vector<QUndoCommand *> part;
    for (int i = firstChild; i < macro->childCount(); ++i)
        part.push_back(const_cast<QUndoCommand *>(macro->child(i)));
    auto *command = new CCompensatingCommand(std::move(part));
    command->setText(macro->text());
    pushUndoCommand(stack, command);
}
