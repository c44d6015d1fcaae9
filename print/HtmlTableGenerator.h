#pragma once
// CHtmlTableGenerator: one HTML table for Qt's rich-text engine, built cell by cell. Cells are kept
// sparsely by position (column in the high 16 bits of the key, row in the low 16 bits); the HTML
// is rebuilt lazily after a change and kept as a list of lines.
//
// Cell texts go in as they are, so callers may put markup into them; user texts (task and
// resource names, notes) must be escaped with QString::toHtmlEscaped before they are set. A
// newline in a text becomes <br>.

#include <QColor>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

// One cell; the caption uses only text, style, font size, font colour and alignment.
struct CHtmlTableCell {
    QString text;              // content, markup allowed
    int textStyle = 0;         // 1 bold, 2 italic, 4 underline, 8 strike-out
    int fontSize = -1;         // below 1: not written
    QColor fontColor;          // invalid: not written
    int alignment = 0;         // Qt alignment flags
    int width = -1;            // pixels; -1: not written
    int rowSpan = -1;          // written when above 0
    int columnSpan = -1;       // written when above 0
    QColor background;         // invalid: not written
    bool header = false;       // th instead of td
};

class CHtmlTableGenerator {
public:
    enum TextStyle { Bold = 1, Italic = 2, Underline = 4, StrikeOut = 8 };

    CHtmlTableGenerator();
    CHtmlTableGenerator(unsigned rows, unsigned columns);
    virtual ~CHtmlTableGenerator();
    CHtmlTableGenerator(const CHtmlTableGenerator &) = delete;
    CHtmlTableGenerator &operator=(const CHtmlTableGenerator &) = delete;

    // Resizes the grid; cells inside both sizes are kept, the others deleted.
    void setSize(unsigned rows, unsigned columns);
    void setTwoColumnSize(unsigned rows);
    // Empties the grid, the rules and the header and footer rows; caption and table attributes stay.
    void clear();
    unsigned rowCount() const { return m_rows; }
    unsigned columnCount() const { return m_columns; }

    // Positions outside the grid are ignored.
    void setCellText(unsigned row, unsigned column, const QString &text);
    void setCellAlignment(unsigned row, unsigned column, int alignment);
    void setCellBold(unsigned row, unsigned column);
    void setHeaderCell(unsigned column);
    void setHeaderCellBackground(unsigned column, const QColor &color);
    void setFirstColumnWidth(int width);
    // Ignored for a row not below the row count or one already listed.
    void addRuleAfterRow(unsigned row);

    void setHeaderRowEnabled(bool on);
    void setFooterRowEnabled(bool on);
    // Nothing while the row is disabled.
    void setHeaderRowText(const QString &text);
    void setHeaderRowAlignment(int alignment);
    void setFooterRowText(const QString &text);
    void setFooterRowAlignment(int alignment);
    void setFooterRowTextColor(const QColor &color);
    void setCaption(const QString &text);
    void setCaptionAlignment(int alignment);
    // Font size 6, bold and italic.
    void setCaptionTitleStyle();

    // Percent; above 100 is stored as 100.
    void setWidth(int percent);
    void setBorder(int border);
    void setCellPadding(int padding);
    void setCellSpacing(int spacing);
    void setBackgroundColor(const QColor &color);
    void setBorderColor(const QColor &color);
    void setAlignment(int alignment);
    void setStyleSheet(const QString &styleSheet);

    const QStringList &htmlLines() const;
    QString html() const;

    // <img src="source" alt="altText" />; the alt attribute only for a non-empty alt text.
    static QString imageTag(const QString &source, const QString &altText = QString());
    static QString styledText(int style, const QString &text);
    static QString bold(const QString &text) { return styledText(Bold, text); }
    static QString italic(const QString &text) { return styledText(Italic, text); }

private:
    using Cells = QHash<quint32, CHtmlTableCell *>;
    static quint32 key(unsigned row, unsigned column) { return (quint32(column) << 16) | (row & 0xFFFF); }
    // The cell at a position inside the grid, created on first use; null outside.
    CHtmlTableCell *cellAt(unsigned row, unsigned column);
    template <class T>
    void setField(T &field, const T &value);
    void deleteCells();
    void build() const;
    void appendRule() const;

    Cells m_cells;                                  // every position of the grid; null until set
    std::unique_ptr<CHtmlTableCell> m_headerRow;    // full-width row above the grid
    std::unique_ptr<CHtmlTableCell> m_footerRow;    // full-width row below the grid
    std::unique_ptr<CHtmlTableCell> m_caption;      // table caption
    int m_width = 100;                              // percent; also of the rules
    mutable bool m_changed = true;                  // the lines must be rebuilt
    mutable QStringList m_lines;                    // cached HTML, one line each
    QSet<unsigned> m_ruleRows;                      // rows followed by a rule
    QColor m_background;                            // invalid: not written
    QColor m_borderColor;                           // invalid: not written
    int m_border = -1;                              // negative: not written
    int m_cellPadding = -1;
    int m_cellSpacing = -1;
    QString m_styleSheet;                           // CSS before the table
    int m_alignment = 0;                            // left, right or centre
    unsigned m_rows = 0;
    unsigned m_columns = 0;
};
