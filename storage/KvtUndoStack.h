#pragma once
// The document's undo stack: a QUndoStack that announces every macro it opens and closes, and
// can roll itself back to an earlier index, undoing and discarding the commands above it.
//
// Open and close macros only through beginMacro/endMacro of this class (never through a
// QUndoStack pointer), so that listeners see every macro.

#include <QUndoStack>

class CKvtUndoStack : public QUndoStack {
    Q_OBJECT

public:
    explicit CKvtUndoStack(QObject *parent = nullptr);

    // QUndoStack::beginMacro, then onBeginMacro().
    void beginMacro(const QString &text);
    // QUndoStack::endMacro, then onEndMacro().
    void endMacro();
    // Undoes the commands between target and the current index, newest first, and deletes them
    // (they cannot be redone). Does nothing inside a macro (with a warning), when nothing can be
    // undone, or when target is not below the current index; a negative target means 0.
    // The stack is clean afterwards only when the reached index is the one last marked clean.
    void rollBackToIndex(int target);

signals:
    void onBeginMacro();
    void onEndMacro();

private:
    int m_macroDepth = 0;  // macros open through this class
};
