#pragma once
// CHtmlTableCell: one cell of the reports' HTML table generator.

#include <QColor>
#include <QString>

struct CHtmlTableCell {
    QString text;        // line breaks become "<br>" when written
    int fontStyle = 0;   // bits: 1 bold, 2 italic, 4 underline, 8 strike-out
    int fontSize = -1;   // HTML font size; 0 or less writes none
    QColor fontColor;    // invalid writes none
    int alignment = 0;   // Qt alignment bits; 0 writes none

    CHtmlTableCell() = default;
    // A copy of the other cell's five fields, or the defaults for null.
    explicit CHtmlTableCell(const CHtmlTableCell *other) {
        if (other)
            *this = *other;
    }
};
