#pragma once
// CViewPortHeader: the narrow caption strip at the left of a document window's pane. It shows
// the name of the pane's view turned on its side (bold in the active pane, grey otherwise) over a
// title bar drawn by the style. It is 21 pixels wide, or 7 pixels without text while the main
// window's view tool box is visible. Clicks and context menus go to its docker's event filter.

#include <QFrame>

class CMdiChildViewDocker;

class CViewPortHeader : public QFrame {
    Q_OBJECT

public:
    static constexpr int ExpandedWidth = 21;
    static constexpr int CollapsedWidth = 7;

    CViewPortHeader(CMdiChildViewDocker *docker, bool collapsed);

    bool isCollapsed() const { return m_collapsed; }
    // Takes the collapsed state and its width; repaints when it changed.
    void setCollapsed(bool collapsed);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void applyWidth();

    bool m_collapsed;                 // the view tool box is visible
    CMdiChildViewDocker *m_docker;    // the pane it captions; its parent
};
