// The document undo stack: macro signals and rolling back to an earlier index.

#include "storage/KvtUndoStack.h"

#include <QSignalSpy>
#include <QUndoCommand>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Records its undo in a shared journal.
class RecordingCommand : public QUndoCommand {
public:
    RecordingCommand(int id, std::vector<int> *undone) : m_id(id), m_undone(undone) {}
    void undo() override { m_undone->push_back(m_id); }
    // QUndoStack::push() calls redo() at once, so it is left empty to keep the journal to undos
    // alone.
    void redo() override {}

private:
    int m_id;
    std::vector<int> *m_undone;
};

// Ids start again at 1 on each call, and the stack takes ownership of the commands.
void pushCommands(CKvtUndoStack &stack, int n, std::vector<int> *undone) {
    for (int i = 1; i <= n; ++i)
        stack.push(new RecordingCommand(i, undone));
}

}  // namespace

TEST(KvtUndoStack, NestedMacrosSignalEveryLevel) {
    CKvtUndoStack stack;
    QSignalSpy begins(&stack, &CKvtUndoStack::onBeginMacro);
    QSignalSpy ends(&stack, &CKvtUndoStack::onEndMacro);
    std::vector<int> undone;
    stack.beginMacro("outer");
    stack.beginMacro("inner");
    stack.push(new RecordingCommand(1, &undone));
    stack.endMacro();
    stack.endMacro();
    // Both signals come once for each level, but the nested macro becomes a child of the outer
    // one, so the stack counts a single command.
    EXPECT_EQ(begins.count(), 2);
    EXPECT_EQ(ends.count(), 2);
    EXPECT_EQ(stack.count(), 1);
    EXPECT_EQ(stack.undoText(), "outer");
}

TEST(KvtUndoStack, RollBackUndoesAndDiscardsNewestFirst) {
    CKvtUndoStack stack;
    std::vector<int> undone;
    pushCommands(stack, 5, &undone);
    QSignalSpy indexChanged(&stack, &QUndoStack::indexChanged);
    stack.rollBackToIndex(2);
    EXPECT_EQ(undone, (std::vector<int>{5, 4, 3}));
    EXPECT_EQ(stack.count(), 2);
    EXPECT_EQ(stack.index(), 2);
    // A plain undo would leave commands 3 to 5 ready for redo; a rollback discards them.
    EXPECT_FALSE(stack.canRedo());
    ASSERT_FALSE(indexChanged.isEmpty());
    EXPECT_EQ(indexChanged.last().at(0).toInt(), 2);

    // A negative target is treated as 0, so the remaining commands 2 and 1 are undone as well.
    stack.rollBackToIndex(-5);
    EXPECT_EQ(stack.count(), 0);
    EXPECT_EQ(undone, (std::vector<int>{5, 4, 3, 2, 1}));
}

TEST(KvtUndoStack, RollBackIgnoresTargetsAtOrAboveTheIndexAndOpenMacros) {
    CKvtUndoStack stack;
    std::vector<int> undone;
    pushCommands(stack, 3, &undone);
    stack.rollBackToIndex(3);
    stack.rollBackToIndex(10);
    EXPECT_EQ(stack.count(), 3);

    stack.beginMacro("open");
    // With a macro open the rollback does nothing. The macro still closes normally and, though
    // empty, counts as the fourth command.
    stack.rollBackToIndex(0);
    stack.endMacro();
    EXPECT_TRUE(undone.empty());
    EXPECT_EQ(stack.count(), 4);
}

TEST(KvtUndoStack, RollBackIsCleanOnlyAtTheSavedIndex) {
    const struct {
        int cleanAt;
        int target;
        bool clean;
    } cases[] = {
        {4, 2, false},  // the saved state was above the target: unsaved edits remain
        {1, 2, false},  // the saved state lies below the target
        {2, 2, true},   // back exactly at the saved state
        {5, 0, false},
    };
    for (const auto &c : cases) {
        CKvtUndoStack stack;
        std::vector<int> undone;
        pushCommands(stack, c.cleanAt, &undone);
        // cleanAt commands are pushed before the clean mark and the rest after it, 5 in all. For
        // {4, 2} the rollback discards the state marked at 4, so index 2 cannot be clean.
        stack.setClean();
        pushCommands(stack, 5 - c.cleanAt, &undone);
        stack.rollBackToIndex(c.target);
        EXPECT_EQ(stack.isClean(), c.clean) << c.cleanAt << " -> " << c.target;
        EXPECT_EQ(stack.index(), c.target);
    }
}
