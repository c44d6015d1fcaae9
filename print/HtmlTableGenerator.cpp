/*
 * Collects the cells, special rows and attributes of a table and turns them into HTML only when it
 * is asked for. The setters write into the cells or members and mark the cached lines as stale;
 * most go through setField, which does so only for a real difference. htmlLines then runs build,
 * which walks the grid and formats each position through cellLine and its helpers. The grid must
 * be sized before its cells are set, and the header and footer rows enabled before their texts.
 * Reading is const but may rewrite the mutable cache, so concurrent readers need a lock.
 */
#include "print/HtmlTableGenerator.h"

#include <algorithm>

namespace {
// Rows and columns are 16-bit indexes.
constexpr unsigned kMaxExtent = 0x10000;

// Nests the font tag outside the style tags and writes it only when a size or a colour is set, so
// a plain cell yields just its text.
QString cellText(const CHtmlTableCell &cell) {
    QString result;
    const bool font = cell.fontSize >= 1 || cell.fontColor.isValid();
    if (font) {
        result += QLatin1String("<font");
        if (cell.fontColor.isValid())
            result += QStringLiteral(" color=\"%1\"").arg(cell.fontColor.name());
        if (cell.fontSize > 0)
            result += QStringLiteral(" size=\"%1\"").arg(cell.fontSize);
        result += QLatin1Char('>');
    }
    result += CHtmlTableGenerator::styledText(cell.textStyle, cell.text);
    // Runs over the finished string; the tags added so far hold no newline, so only those of the
    // text are replaced.
    result.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    if (font)
        result += QLatin1String("</font>");
    return result;
}

// Writes at most one horizontal and one vertical attribute. When several flags of a direction are
// set, the first one tested wins. Qt::AlignCenter holds both centre flags and gives align center
// with valign middle; 0 gives an empty string.
QString alignmentAttributes(int alignment) {
    QString result;
    if (alignment & Qt::AlignLeft)
        result += QLatin1String(" align=\"left\"");
    else if (alignment & Qt::AlignRight)
        result += QLatin1String(" align=\"right\"");
    else if (alignment & Qt::AlignHCenter)
        result += QLatin1String(" align=\"center\"");
    else if (alignment & Qt::AlignJustify)
        result += QLatin1String(" align=\"justify\"");
    if (alignment & Qt::AlignTop)
        result += QLatin1String(" valign=\"top\"");
    else if (alignment & Qt::AlignBottom)
        result += QLatin1String(" valign=\"bottom\"");
    else if (alignment & Qt::AlignVCenter)
        result += QLatin1String(" valign=\"middle\"");
    return result;
}

// Answers an empty string for a position that was never set; build writes an empty td in its
// place.
QString cellLine(const CHtmlTableCell *cell) {
    if (!cell)
        return QString();
    const QString tag = cell->header ? QStringLiteral("th") : QStringLiteral("td");
    QString line = QLatin1Char('<') + tag;
    if (cell->width != -1)
        line += QStringLiteral(" width=\"%1\"").arg(cell->width);
    if (cell->columnSpan > 0)
        line += QStringLiteral(" colspan=\"%1\"").arg(cell->columnSpan);
    if (cell->rowSpan > 0)
        line += QStringLiteral(" rowspan=\"%1\"").arg(cell->rowSpan);
    if (cell->background.isValid())
        line += QStringLiteral(" bgcolor=\"%1\"").arg(cell->background.name());
    line += alignmentAttributes(cell->alignment) + QLatin1Char('>') + cellText(*cell);
    return line + QStringLiteral("</%1>").arg(tag);
}
}  // namespace

CHtmlTableGenerator::CHtmlTableGenerator() = default;

CHtmlTableGenerator::CHtmlTableGenerator(unsigned rows, unsigned columns) { setSize(rows, columns); }

// The hash holds raw owning pointers, so its cells must be deleted by hand; the header, footer and
// caption cells free themselves.
CHtmlTableGenerator::~CHtmlTableGenerator() { deleteCells(); }

void CHtmlTableGenerator::deleteCells() {
    qDeleteAll(m_cells);
    m_cells.clear();
}

// Skips equal values, so repeating a setting does not cost a rebuild. T is deduced from both
// arguments, which must therefore have the same type; this is why setCellBold casts the enum value
// to int.
template <class T>
void CHtmlTableGenerator::setField(T &field, const T &value) {
    if (field == value)
        return;
    field = value;
    m_changed = true;
}

void CHtmlTableGenerator::setSize(unsigned rows, unsigned columns) {
    // With 0x10000 rows the highest index is 0xFFFF, the last that fits the key's 16 bits. Row
    // 0x10000 would be masked to 0 and share the cells of row 0.
    rows = std::min(rows, kMaxExtent);
    columns = std::min(columns, kMaxExtent);
    if (rows == 0 && columns == 0) {
        deleteCells();
        m_changed = true;
    } else if (rows != m_rows || columns != m_columns) {
        // Only cells that were set are held; positions never set stay absent.
        for (auto it = m_cells.begin(); it != m_cells.end();) {
            // Reverses key: 0x00020003 is row 3, column 2.
            const unsigned row = it.key() & 0xFFFF;
            const unsigned column = it.key() >> 16;
            if (row < rows && column < columns) {
                ++it;
            } else {
                // The cell is deleted first because erase drops only the pointer. erase also
                // returns the next position, so the loop must not advance again here.
                delete it.value();
                it = m_cells.erase(it);
            }
        }
        m_changed = true;
    }
    // Also entered when an earlier change is still pending and the size is the same; the same
    // counts are then stored again.
    if (m_changed) {
        if (m_headerRow)
            m_headerRow->columnSpan = int(columns);
        if (m_footerRow)
            m_footerRow->columnSpan = int(columns);
        m_rows = rows;
        m_columns = columns;
        m_cells.squeeze();
    }
}

void CHtmlTableGenerator::setTwoColumnSize(unsigned rows) {
    if (m_rows != rows || m_columns != 2)
        setSize(rows, 2);
}

// setSize deletes the cells but leaves the rule rows alone, so they are emptied separately;
// otherwise old rules would show up again once the grid is refilled.
void CHtmlTableGenerator::clear() {
    setSize(0, 0);
    m_ruleRows.clear();
    m_headerRow.reset();
    m_footerRow.reset();
    m_lines.clear();
    m_changed = true;
}

// Gives the setters one place for the range check: they do nothing on null. The pointer stays
// owned by the hash and is valid until a resize drops the position or the grid is cleared.
CHtmlTableCell *CHtmlTableGenerator::cellAt(unsigned row, unsigned column) {
    if (row >= m_rows || column >= m_columns)
        return nullptr;
    // The lookup inserts a null pointer for a new key, and the reference lets the new cell be
    // stored without a second lookup. A fresh cell prints just like an absent one, so creating it
    // needs no rebuild.
    CHtmlTableCell *&cell = m_cells[key(row, column)];
    if (!cell)
        cell = new CHtmlTableCell;
    return cell;
}

void CHtmlTableGenerator::setCellText(unsigned row, unsigned column, const QString &text) {
    if (CHtmlTableCell *cell = cellAt(row, column)) {
        cell->text = text;
        m_changed = true;
    }
}

void CHtmlTableGenerator::setCellAlignment(unsigned row, unsigned column, int alignment) {
    if (CHtmlTableCell *cell = cellAt(row, column))
        setField(cell->alignment, alignment);
}

// Replaces the whole style, so italic or underline set before is lost.
void CHtmlTableGenerator::setCellBold(unsigned row, unsigned column) {
    if (CHtmlTableCell *cell = cellAt(row, column))
        setField(cell->textStyle, int(Bold));
}

// Acts on row 0 of the grid, which is separate from the full-width row of setHeaderRowEnabled.
void CHtmlTableGenerator::setHeaderCell(unsigned column) {
    if (CHtmlTableCell *cell = cellAt(0, column))
        setField(cell->header, true);
}

void CHtmlTableGenerator::setHeaderCellBackground(unsigned column, const QColor &color) {
    if (CHtmlTableCell *cell = cellAt(0, column))
        setField(cell->background, color);
}

void CHtmlTableGenerator::setFirstColumnWidth(int width) {
    if (CHtmlTableCell *cell = cellAt(0, 0))
        setField(cell->width, width);
}

// The row is checked against the present size only. A later shrink keeps the entry: a rule after
// row 5 is not written while there are 3 rows, but returns when the grid grows past 5.
void CHtmlTableGenerator::addRuleAfterRow(unsigned row) {
    if (row >= m_rows || m_ruleRows.contains(row))
        return;
    m_ruleRows.insert(row);
    m_changed = true;
}

// Enabling an enabled row keeps its content. Disabling deletes the cell, so text and alignment
// must be set again after the row is enabled anew.
void CHtmlTableGenerator::setHeaderRowEnabled(bool on) {
    if (on == bool(m_headerRow))
        return;
    m_headerRow.reset(on ? new CHtmlTableCell : nullptr);
    m_changed = true;
}

void CHtmlTableGenerator::setFooterRowEnabled(bool on) {
    if (on == bool(m_footerRow))
        return;
    m_footerRow.reset(on ? new CHtmlTableCell : nullptr);
    m_changed = true;
}

void CHtmlTableGenerator::setHeaderRowText(const QString &text) {
    if (m_headerRow)
        setField(m_headerRow->text, text);
}

void CHtmlTableGenerator::setHeaderRowAlignment(int alignment) {
    if (m_headerRow)
        setField(m_headerRow->alignment, alignment);
}

void CHtmlTableGenerator::setFooterRowText(const QString &text) {
    if (m_footerRow)
        setField(m_footerRow->text, text);
}

void CHtmlTableGenerator::setFooterRowAlignment(int alignment) {
    if (m_footerRow)
        setField(m_footerRow->alignment, alignment);
}

void CHtmlTableGenerator::setFooterRowTextColor(const QColor &color) {
    if (m_footerRow)
        setField(m_footerRow->fontColor, color);
}

// The caption cell is made by whichever caption setter comes first. From then on build writes a
// caption, even with an empty text.
void CHtmlTableGenerator::setCaption(const QString &text) {
    if (!m_caption)
        m_caption = std::make_unique<CHtmlTableCell>();
    m_caption->text = text;
    m_changed = true;
}

void CHtmlTableGenerator::setCaptionAlignment(int alignment) {
    if (!m_caption)
        m_caption = std::make_unique<CHtmlTableCell>();
    setField(m_caption->alignment, alignment);
}

void CHtmlTableGenerator::setCaptionTitleStyle() {
    if (!m_caption)
        m_caption = std::make_unique<CHtmlTableCell>();
    setField(m_caption->fontSize, 6);
    setField(m_caption->textStyle, Bold | Italic);
}

// 150 is stored as 100; 0 leaves the width out of both the table and its rules.
void CHtmlTableGenerator::setWidth(int percent) { setField(m_width, std::min(percent, 100)); }
void CHtmlTableGenerator::setBorder(int border) { setField(m_border, border); }
void CHtmlTableGenerator::setCellPadding(int padding) { setField(m_cellPadding, padding); }
void CHtmlTableGenerator::setCellSpacing(int spacing) { setField(m_cellSpacing, spacing); }
void CHtmlTableGenerator::setBackgroundColor(const QColor &color) { setField(m_background, color); }
void CHtmlTableGenerator::setBorderColor(const QColor &color) { setField(m_borderColor, color); }
void CHtmlTableGenerator::setAlignment(int alignment) { setField(m_alignment, alignment); }
void CHtmlTableGenerator::setStyleSheet(const QString &styleSheet) { setField(m_styleSheet, styleSheet); }

// Appends an empty full-width row and then the rule. In the width pattern only %1 is replaced and
// the last percent sign stays, so 80 gives 80%.
void CHtmlTableGenerator::appendRule() const {
    m_lines << QStringLiteral("<tr><td colspan=\"%1\"></td></tr>").arg(m_columns);
    QString rule = QStringLiteral("<hr");
    if (m_width != 0)
        rule += QStringLiteral(" width=\"%1%\"").arg(m_width);
    m_lines << rule + QStringLiteral("/>");
}

// Writes the whole table anew, in the order style sheet, table tag, caption, header row, grid and
// footer row.
void CHtmlTableGenerator::build() const {
    m_lines.clear();
    if (!m_styleSheet.isEmpty())
        m_lines << QStringLiteral("<style type=\"text/css\">") << m_styleSheet << QStringLiteral("</style>");

    QString table = QStringLiteral("<table");
    if (m_alignment & Qt::AlignLeft)
        table += QLatin1String(" align=\"left\"");
    else if (m_alignment & Qt::AlignRight)
        table += QLatin1String(" align=\"right\"");
    else if (m_alignment & Qt::AlignHCenter)
        table += QLatin1String(" align=\"center\"");
    if (m_width > 0)
        table += QStringLiteral(" width=\"%1%\"").arg(m_width);
    // 0 is a real value here and is written; only negative numbers leave the attribute out. The
    // same holds for padding and spacing.
    if (m_border >= 0)
        table += QStringLiteral(" border=\"%1\"").arg(m_border);
    if (m_cellPadding >= 0)
        table += QStringLiteral(" cellpadding=\"%1\"").arg(m_cellPadding);
    if (m_cellSpacing >= 0)
        table += QStringLiteral(" cellspacing=\"%1\"").arg(m_cellSpacing);
    if (m_background.isValid())
        table += QStringLiteral(" bgcolor=\"%1\"").arg(m_background.name());
    if (m_borderColor.isValid())
        table += QStringLiteral(" bordercolor=\"%1\"").arg(m_borderColor.name());
    m_lines << table + QLatin1Char('>');

    if (m_caption)
        m_lines << QStringLiteral("<caption") + alignmentAttributes(m_caption->alignment) + QLatin1Char('>') +
                       cellText(*m_caption) + QStringLiteral("</caption>");
    if (m_headerRow) {
        // setSize updates the span only of a row that exists at that time. One enabled later still
        // has -1, so the span is set again before writing.
        m_headerRow->columnSpan = int(m_columns);
        m_lines << QStringLiteral("<tr>") << cellLine(m_headerRow.get()) << QStringLiteral("</tr>");
        appendRule();
    }
    for (unsigned row = 0; row < m_rows; ++row) {
        m_lines << QStringLiteral("<tr>");
        for (unsigned column = 0; column < m_columns; ++column) {
            // value answers null for an absent key without inserting it, so writing a sparse grid
            // does not fill the hash.
            const QString line = cellLine(m_cells.value(key(row, column)));
            m_lines << (line.isEmpty() ? QStringLiteral("<td></td>") : line);
        }
        m_lines << QStringLiteral("</tr>");
        if (m_ruleRows.contains(row))
            appendRule();
    }
    if (m_footerRow) {
        appendRule();
        m_footerRow->columnSpan = int(m_columns);
        m_lines << QStringLiteral("<tr>") << cellLine(m_footerRow.get()) << QStringLiteral("</tr>");
    }
    m_lines << QStringLiteral("</table>");
    m_changed = false;
}

// The reference is to the cache itself, so its content changes with the next rebuild or clear;
// copy the list to keep it.
const QStringList &CHtmlTableGenerator::htmlLines() const {
    if (m_changed)
        build();
    return m_lines;
}

QString CHtmlTableGenerator::html() const { return htmlLines().join(QLatin1Char('\n')); }

QString CHtmlTableGenerator::imageTag(const QString &source, const QString &altText) {
    const QString alt = altText.isEmpty() ? QString() : QStringLiteral(" alt=\"%1\"").arg(altText);
    // Passing both strings in one arg call fills the places in a single pass, so a %2 inside
    // source is not taken for a place marker.
    return QStringLiteral("<img src=\"%1\"%2 />").arg(source, alt);
}

// Bit i of style selects tag i. Closing tags are prepended so that they mirror the opening ones:
// style 5, bold and underline, opens b then u and closes u then b. Style 0 returns the text
// unchanged.
QString CHtmlTableGenerator::styledText(int style, const QString &text) {
    static const char *const tags[] = {"b", "i", "u", "s"};
    QString open, close;
    for (int i = 0; i < 4; ++i) {
        if (style & (1 << i)) {
            open += QStringLiteral("<%1>").arg(QLatin1String(tags[i]));
            close.prepend(QStringLiteral("</%1>").arg(QLatin1String(tags[i])));
        }
    }
    return open + text + close;
}
