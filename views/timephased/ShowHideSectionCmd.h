#pragma once
// CShowHideSectionCmd: the undo step "Show Detail" or "Hide Detail" of a time-phased grid's
// detail menu. Redo sets the kind's flag on the grid's row header, undo the opposite one; then
// the grid and its sheet lay out their rows at once. Nothing happens once the header is gone.

#include <QPointer>
#include <QUndoCommand>

class CUsageTimesViewVHeader;

class CShowHideSectionCmd : public QUndoCommand {
public:
    CShowHideSectionCmd(CUsageTimesViewVHeader *header, int kind, bool shown);

    void redo() override;
    void undo() override;

private:
    void apply(bool shown);

    QPointer<CUsageTimesViewVHeader> m_header;
    int m_kind;
    bool m_shown;
};
