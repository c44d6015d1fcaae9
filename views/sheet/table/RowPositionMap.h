#pragma once
// CRowPositionMap: positions of a row header's logical rows among its visible rows, and back.
// Rows cannot be reordered, so positions follow the model order and only hidden rows are
// skipped. The map rebuilds itself in one pass whenever the header's section count or hidden
// count differs from those it was built for.

#include <QHash>

class QHeaderView;

class CRowPositionMap {
public:
    explicit CRowPositionMap(const QHeaderView *header) : m_header(header) {}

    // The position of a logical row among the visible rows; -1 for a hidden or unknown row.
    int positionOf(int logicalRow);
    // The logical row at a position among the visible rows; -1 when there is none.
    int rowAt(int position);
    // Rebuilds when the header's counts changed.
    void update();
    // Forgets the counts, so that the next lookup rebuilds.
    void invalidate() { m_sections = m_hidden = -1; }

private:
    const QHeaderView *m_header;   // the owning header
    QHash<int, int> m_positions;   // logical row -> position (-1 hidden)
    QHash<int, int> m_rows;        // position -> logical row
    int m_sections = -1;           // counts the hashes were built for; -1 never built
    int m_hidden = -1;
};
