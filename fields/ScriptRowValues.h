#pragma once
// ScriptEngine::CScriptRowValues: the field values of a formula's rows, packed by kind so that
// a column of thousands of rows is a few arrays rather than a list a row: per value a tag, its
// number (a flag as 1 or 0), and for texts where each one starts in a string holding them all.
// The program fills it, the worker protocol carries the arrays as they are, and the formula
// engine hands them to its rows runner as typed arrays. Every row holds width() values. Plain
// value.

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <vector>

namespace ScriptEngine {

class CScriptRowValues {
public:
    enum Tag : quint8 { Undefined, Number, Boolean, Text };

    explicit CScriptRowValues(int width = 0) : m_width(width) {}

    int width() const { return m_width; }
    std::size_t rows() const { return m_width > 0 ? m_tags.size() / std::size_t(m_width) : m_emptyRows; }
    bool empty() const { return rows() == 0; }

    // Appends a row of values: bool, double, QString, or anything else for undefined. Values
    // beyond width() are dropped; missing ones are undefined.
    void appendRow(const QVariantList &values);
    // Appends one value of that kind; a row is complete after width() of them.
    void appendValue(const QVariant &value);
    // Appends the rows first..first + count of other (of the same width).
    void appendRows(const CScriptRowValues &other, std::size_t first, std::size_t count);
    QVariant value(std::size_t row, int argument) const;
    QVariantList row(std::size_t row) const;

    // Room for rows more rows.
    void reserve(std::size_t rows);

    // The packed arrays of the values of rows first..first + count (value j of row r is
    // r * width() + j): tags, numbers (doubles), and for each value where its text starts in
    // texts() and, after the last, where that one ends (qint32; counted from the first one's
    // start when fromZero is set); and the texts of those rows alone.
    QByteArrayView tags(std::size_t first, std::size_t count) const;
    QByteArrayView numbers(std::size_t first, std::size_t count) const;
    QByteArray textStarts(std::size_t first, std::size_t count, bool fromZero = false) const;
    const QString &texts() const { return m_texts; }
    QStringView texts(std::size_t first, std::size_t count) const;

    // Rows from packed arrays (as the accessors above give them for all rows, texts starting at
    // 0); false, leaving this unchanged, when they do not fit together.
    bool assign(int width, std::size_t rows, const QByteArray &tags, const QByteArray &numbers,
                const QByteArray &textStarts, const QString &texts);

private:
    qint32 textStart(std::size_t index) const {
        return index < m_textStarts.size() ? m_textStarts[index] : qint32(m_texts.size());
    }

    int m_width = 0;
    std::size_t m_emptyRows = 0;  // rows of width 0
    std::vector<quint8> m_tags;
    std::vector<double> m_numbers;
    std::vector<qint32> m_textStarts;  // a value a value; the last text ends at m_texts.size()
    QString m_texts;
};

}  // namespace ScriptEngine
