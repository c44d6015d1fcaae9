#include "storage/KvtUndoStack.h"

#include <QDebug>
#include <QUndoCommand>

#include <typeinfo>
#include <utility>

namespace {

// One entry of the stack for a parked macro that was kept: owns the private stack that holds it.
class CParkedMacroCommand : public QUndoCommand {
public:
    explicit CParkedMacroCommand(std::unique_ptr<QUndoStack> parked) : m_parked(std::move(parked)) {
        setText(macro()->text());
    }
    // The push runs redo once: the macro's edits are made already.
    void redo() override {
        if (std::exchange(m_skipRedo, false))
            return;
        macro()->redo();
    }
    void undo() override { macro()->undo(); }

private:
    QUndoCommand *macro() const { return const_cast<QUndoCommand *>(m_parked->command(0)); }

    std::unique_ptr<QUndoStack> m_parked;  // holds the macro as its only command
    bool m_skipRedo = true;
};

// Whether a macro holds an edit: beginMacro makes plain QUndoCommands, every edit has a class
// of its own.
bool parkedMacroHoldsEdits(const QUndoCommand *command) {
    if (typeid(*command) != typeid(QUndoCommand))
        return true;
    for (int i = 0; i < command->childCount(); ++i)
        if (parkedMacroHoldsEdits(command->child(i)))
            return true;
    return false;
}

}  // namespace

CKvtUndoStack::CKvtUndoStack(QObject *parent) : QUndoStack(parent) {}

CKvtUndoStack::~CKvtUndoStack() = default;

void CKvtUndoStack::beginMacro(const QString &text) {
    openDeferredMacro();
    if (m_parked)
        m_parked->beginMacro(text);
    else
        QUndoStack::beginMacro(text);
    ++m_macroDepth;
    emit onBeginMacro();
}

void CKvtUndoStack::endMacro() {
    if (m_parked)
        m_parked->endMacro();
    else
        QUndoStack::endMacro();
    if (m_macroDepth > 0)
        --m_macroDepth;
    emit onEndMacro();
}

void CKvtUndoStack::beginDeferredMacro(const QString &text) {
    if (m_macroDepth > 0 || m_deferred) {
        beginMacro(text);
        return;
    }
    m_deferred = true;
    m_deferredWaiting = true;
    m_deferredText = text;
    m_deferredMacro = nullptr;
    ++m_macroDepth;
    emit onBeginMacro();
}

void CKvtUndoStack::openDeferredMacro() {
    if (!m_deferredWaiting)
        return;
    m_deferredWaiting = false;
    if (index() < count()) {
        // Opening it here would drop the redo history before the macro is kept.
        m_parked = std::make_unique<QUndoStack>();
        m_parked->beginMacro(m_deferredText);
        m_deferredMacro = m_parked->command(0);
        return;
    }
    QUndoStack::beginMacro(m_deferredText);
    // The macro just opened at the top level is the stack's last command.
    m_deferredMacro = command(count() - 1);
}

const QUndoCommand *CKvtUndoStack::lastCommand() const {
    if (m_parked)
        return m_parked->command(0);
    return count() > 0 ? command(count() - 1) : nullptr;
}

void CKvtUndoStack::pushCommand(QUndoCommand *command) {
    openDeferredMacro();
    if (m_parked)
        m_parked->push(command);
    else
        push(command);
}

bool CKvtUndoStack::endDeferredMacro(bool keep) {
    // A deferred macro is always the outermost one: a nested one was begun as an ordinary macro.
    if (!m_deferred || m_macroDepth != 1) {
        endMacro();
        return true;
    }
    const bool recorded = !m_deferredWaiting;
    m_deferred = false;
    m_deferredWaiting = false;
    m_deferredMacro = nullptr;
    std::unique_ptr<QUndoStack> parked = std::move(m_parked);
    if (recorded) {
        if (parked)
            parked->endMacro();
        else
            QUndoStack::endMacro();
    }
    if (m_macroDepth > 0)
        --m_macroDepth;
    emit onEndMacro();
    if (parked) {
        if (keep && parkedMacroHoldsEdits(parked->command(0)))
            push(new CParkedMacroCommand(std::move(parked)));
        else
            const_cast<QUndoCommand *>(parked->command(0))->undo();
    }
    return recorded;
}

void CKvtUndoStack::rollBackToIndex(int target) {
    if (m_macroDepth > 0) {
        qWarning() << "CKvtUndoStack::rollBackToIndex(): cannot set index in the middle of a macro";
        return;
    }
    if (!canUndo() || target >= index())
        return;
    target = qBound(0, target, count());

    // Undo each command here, then mark it obsolete: QUndoStack::undo then only deletes it and
    // keeps the clean index honest (a clean state above the target is forgotten).
    while (index() > target) {
        auto *command = const_cast<QUndoCommand *>(this->command(index() - 1));
        command->undo();
        command->setObsolete(true);
        QUndoStack::undo();
    }
}

void pushUndoCommand(QUndoStack *stack, QUndoCommand *command) {
    if (auto *kvtStack = qobject_cast<CKvtUndoStack *>(stack))
        kvtStack->pushCommand(command);
    else
        stack->push(command);
}
