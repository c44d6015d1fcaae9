#pragma once
// The undo steps of a header: a section's new size, and a column moved to another place. The
// move happened already when the command is pushed, so its first redo does nothing.

#include <QPointer>
#include <QUndoCommand>

class QHeaderView;

class CHdrSectionCmd : public QUndoCommand {
public:
    CHdrSectionCmd(QHeaderView *header, int section, int first, int second, const QString &text);

protected:
    QPointer<QHeaderView> m_header;  // the header may go before its undo stack
    int m_section;
    int m_first;
    int m_second;
};

// Resizes a logical section between its old (first) and new (second) size.
class CHdrSectionSizeCmd : public CHdrSectionCmd {
public:
    CHdrSectionSizeCmd(QHeaderView *header, int section, int oldSize, int newSize);
    void redo() override;
    void undo() override;

private:
    void apply(int size);
};

// Moves a section between the visual indexes from (first) and to (second).
class CHdrSectionMoveCmd : public CHdrSectionCmd {
public:
    CHdrSectionMoveCmd(QHeaderView *header, int from, int to);
    void redo() override;
    void undo() override;

private:
    bool m_skipFirstRedo = true;
};
