/*
 * Collects rows as one flat list of values and writes them with multi-row INSERT statements. add
 * appends a row; flush cuts the list into chunks of at most kRowsPerStatement rows, gets a
 * statement for each chunk from statement and binds the values by position. If a chunk is refused,
 * writeOneByOne repeats its rows with named parameters so that the error can name the column.
 * flush also checks that the IDs run on without a gap, because it reports just the first one.
 */
#include "storage/SqlBatchInsert.h"

#include "storage/ISqlStorage.h"
#include "storage/SqlException.h"

#include <QVariant>

#include <stdexcept>

namespace {

// Binds by the type the variant holds; std::monostate matches none of the tests and falls through
// to NULL.
void bindAt(CSqlQuery &query, int index, const CSqlBatchInsert::Value &value) {
    if (const auto *integer = std::get_if<qint64>(&value))
        query.bindIntAt(index, *integer);
    else if (const auto *real = std::get_if<double>(&value))
        query.bindDoubleAt(index, *real);
    else if (const auto *text = std::get_if<QString>(&value))
        query.bindTextAt(index, *text);
    else
        query.bindNullAt(index);
}

// The same mapping for binding by name: std::monostate gives an invalid QVariant, which CSqlQuery
// binds as NULL.
QVariant variantOf(const CSqlBatchInsert::Value &value) {
    if (const auto *integer = std::get_if<qint64>(&value))
        return QVariant(*integer);
    if (const auto *real = std::get_if<double>(&value))
        return QVariant(*real);
    if (const auto *text = std::get_if<QString>(&value))
        return QVariant(*text);
    return QVariant();
}

}  // namespace

CSqlBatchInsert::CSqlBatchInsert(ISqlStorage *storage, const QString &table, const QStringList &columns)
    : m_storage(storage), m_table(table), m_columns(columns) {
    // Without a column, queued() would divide by zero.
    if (!storage || columns.isEmpty())
        throw std::invalid_argument("CSqlBatchInsert needs a storage and at least one column");
}

void CSqlBatchInsert::add(std::initializer_list<Value> values) {
    // m_values keeps no row marks, so one short row would shift every later value into a wrong
    // column.
    if (values.size() != std::size_t(m_columns.size()))
        throw std::invalid_argument("CSqlBatchInsert::add(): one value per column");
    m_values.insert(m_values.end(), values.begin(), values.end());
}

CSqlQueryPtr CSqlBatchInsert::statement(int count) {
    // Full chunks reuse one prepared statement; a shorter last chunk gets its own text. 130 rows
    // give chunks of 64, 64 and 2.
    if (count == kRowsPerStatement && m_full)
        return m_full;
    const QString row = QStringLiteral("(%1)").arg(QStringList(m_columns.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
    QString text = QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(m_table, m_columns.join(QStringLiteral(", ")));
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            text += QStringLiteral(", ");
        text += row;
    }
    text += QLatin1Char(';');
    CSqlQueryPtr query = m_storage->GetQuery(text);
    if (count == kRowsPerStatement)
        m_full = query;
    return query;
}

void CSqlBatchInsert::writeOneByOne(std::size_t first, std::size_t count) {
    QStringList placeholders;
    // Each placeholder is the column name itself, so a constraint error can look up the offending
    // value by column.
    for (const QString &column : std::as_const(m_columns))
        placeholders << QLatin1Char(':') + column;
    CSqlQueryPtr query = m_storage->GetQuery(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3);")
                                                 .arg(m_table, m_columns.join(QStringLiteral(", ")),
                                                      placeholders.join(QStringLiteral(", "))));
    const std::size_t width = std::size_t(m_columns.size());
    for (std::size_t row = first; row < first + count; ++row) {
        for (std::size_t column = 0; column < width; ++column)
            query->bindValue(placeholders.at(qsizetype(column)), variantOf(m_values[row * width + column]));
        query->execute();
    }
}

qint64 CSqlBatchInsert::flush() {
    const std::size_t width = std::size_t(m_columns.size());
    const std::size_t rows = queued();
    qint64 first = 0;
    qint64 next = 0;  // the ID the next row must get
    for (std::size_t done = 0; done < rows;) {
        const int count = int(std::min<std::size_t>(rows - done, kRowsPerStatement));
        CSqlQueryPtr query = statement(count);
        int index = 1;
        for (std::size_t value = done * width; value < (done + std::size_t(count)) * width; ++value)
            bindAt(*query, index++, m_values[value]);
        qint64 last = 0;
        try {
            query->executeBound();
            last = query->lastInsertRowId();
        } catch (const CSqlException &) {
            // The refused statement wrote nothing: its rows one by one say which failed and why.
            writeOneByOne(done, std::size_t(count));
            throw;  // a statement that fails as a whole but not row by row is still a failure
        }
        // SQLite reports the ID of the last row, so the first is counted back: 64 rows ending at
        // 100 began at 37, and the next chunk must then start at 101.
        if (first == 0)
            first = next = last - count + 1;
        if (last != next + count - 1)
            throw std::logic_error("CSqlBatchInsert: the rows were not given consecutive IDs");
        next = last + 1;
        done += std::size_t(count);
    }
    m_values.clear();
    return first;
}
