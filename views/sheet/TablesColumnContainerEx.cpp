/*
 * Lets named tables pick and order columns from one list of column types, and moves that choice
 * between the tables, a header view and SQL storage. In memory a table refers to positions in the
 * list, while its stored rows carry column types, so loading translates one into the other and may
 * lengthen the list. The header's order is captured before another table becomes active and before
 * saving. Tables must be added before loadTables runs, since it fills only names it finds. Titles
 * and alignments take a separate path through a data stream.
 */
#include "views/sheet/TablesColumnContainerEx.h"

#include "fields/ColumnCatalogue.h"
#include "fields/FieldNames.h"
#include "storage/ISqlStorage.h"
#include "storage/SqlQuery.h"

#include <QDataStream>
#include <QHeaderView>
#include <QSortFilterProxyModel>

#include <algorithm>
#include <exception>

const QString CTablesColumnContainerEx::SelectTablesSql =
    QStringLiteral("SELECT Table_Name, Selected_Flag FROM View_Tables WHERE (View_ID = :View_ID);");
const QString CTablesColumnContainerEx::SelectColumnsSql = QStringLiteral(
    "SELECT Logical_Index, Visual_Index FROM View_Tables_Settings WHERE (View_ID = :View_ID AND "
    "Table_Name = :Table_Name);");
// Fetches the columns of all the view's tables in one query for the comparison before a save;
// loading asks table by table instead.
const QString CTablesColumnContainerEx::SelectViewColumnsSql = QStringLiteral(
    "SELECT Table_Name, Logical_Index, Visual_Index FROM View_Tables_Settings WHERE (View_ID = :View_ID);");
const QString CTablesColumnContainerEx::DeleteTablesSql =
    QStringLiteral("DELETE FROM View_Tables WHERE (View_ID = :View_ID);");
const QString CTablesColumnContainerEx::InsertTableSql = QStringLiteral(
    "INSERT INTO View_Tables (View_ID, Table_Name, Selected_Flag) VALUES (:View_ID, :Table_Name, "
    ":Selected_Flag);");
const QString CTablesColumnContainerEx::InsertColumnSql = QStringLiteral(
    "INSERT INTO View_Tables_Settings (View_ID, Table_Name, Logical_Index, Visual_Index) VALUES "
    "(:View_ID, :Table_Name, :Logical_Index, :Visual_Index);");

namespace {

// A prepared query of the storage.
CSqlQueryPtr prepared(ISqlStorage *storage, const QString &sql) {
    CSqlQueryPtr query = storage->GetQuery(QString());
    query->prepare(sql);
    return query;
}

// Runs the query; false when it could not be compiled or its first step failed.
bool runs(CSqlQuery &query) {
    try {
        query.execute();
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

}  // namespace

CTablesColumnContainerEx::~CTablesColumnContainerEx() {
    // The active table is one of these objects, so it needs no delete of its own.
    qDeleteAll(m_tables);
}

int CTablesColumnContainerEx::appendColumnType(e_ColumnType type) {
    // Listing a type only once keeps positionOf unambiguous, and appending at the end leaves the
    // positions already held by tables valid.
    const int existing = positionOf(type);
    if (existing >= 0)
        return existing;
    m_columnTypes.append(type);
    return static_cast<int>(m_columnTypes.size()) - 1;
}

e_ColumnType CTablesColumnContainerEx::columnTypeAt(int position) const {
    if (position < 0 || position >= m_columnTypes.size())
        return 0;
    return m_columnTypes.at(position);
}

CTableModelColumnsCollection *CTablesColumnContainerEx::addTable(const QString &name) {
    if (name.isEmpty())
        return nullptr;
    // A reference to the hash's own slot: a missing name gets a null entry here, which the
    // assignment below fills. The table is given the address of the type list, so it also sees
    // types appended later.
    CTableModelColumnsCollection *&table = m_tables[name];
    if (!table)
        table = new CTableModelColumnsCollection(name, &m_columnTypes);
    return table;
}

void CTablesColumnContainerEx::setActiveTable(const QString &name) {
    CTableModelColumnsCollection *named = m_tables.value(name);
    if (!named)
        return;
    // The header still shows the old table here, so its order must be captured before the pointer
    // moves. When the named table is already active nothing is captured, and the header is put
    // back to that table's positions.
    if (named != m_activeTable) {
        captureFromHeader();
        m_activeTable = named;
    }
    applyToHeader();
}

QString CTablesColumnContainerEx::activeTableName() const {
    return m_activeTable ? m_activeTable->name() : QString();
}

QString CTablesColumnContainerEx::catalogueTitle(e_ColumnType type) const {
    return m_textData ? m_textData->getColumnName(type, true) : QString();
}

QString CTablesColumnContainerEx::columnTitle(e_ColumnType type) const {
    // An entry wins even when its title is empty; the catalogue is asked only when the type has no
    // entry.
    const auto found = m_formats.constFind(type);
    return found != m_formats.cend() ? found->title : catalogueTitle(type);
}

int CTablesColumnContainerEx::columnAlignment(e_ColumnType type) const {
    const auto found = m_formats.constFind(type);
    return found != m_formats.cend() ? found->alignment : DefaultAlignment;
}

void CTablesColumnContainerEx::setColumnTitle(e_ColumnType type, const QString &title) {
    if (positionOf(type) < 0)
        return;
    auto found = m_formats.find(type);
    if (found == m_formats.end())
        found = m_formats.insert(type, ColumnFormat{DefaultAlignment, QString()});
    found->title = title;
}

void CTablesColumnContainerEx::setColumnAlignment(e_ColumnType type, int alignment) {
    if (positionOf(type) < 0)
        return;
    auto found = m_formats.find(type);
    // A new entry must carry the catalogue title, because columnTitle stops asking the catalogue
    // once an entry exists; with an empty title, setting an alignment would blank the header text.
    if (found == m_formats.end())
        found = m_formats.insert(type, ColumnFormat{DefaultAlignment, catalogueTitle(type)});
    found->alignment = alignment;
}

void CTablesColumnContainerEx::applyToHeader() {
    QHeaderView *header = m_header;
    if (!m_activeTable || !header)
        return;
    const std::vector<int> &positions = m_activeTable->positions();
    // Puts the table's k-th column at visual place k by swapping. With header order 0, 1, 2 and
    // positions {2, 0}, the first swap gives 2, 1, 0 and the second 2, 0, 1. Places already filled
    // stay put, because positions do not repeat and later swaps touch only places from k on.
    for (int k = 0; k < static_cast<int>(positions.size()); ++k) {
        const int visual = header->visualIndex(positions[std::size_t(k)]);
        if (visual >= 0 && visual != k && k < header->count())
            header->swapSections(visual, k);
    }
    // The type list can be longer than the header's sections, for instance after loading added
    // types. The proxy and header are refreshed first because the loop below runs over the list's
    // length, not the header's.
    if (header->count() != m_columnTypes.size()) {
        if (auto *proxy = qobject_cast<QSortFilterProxyModel *>(header->model()))
            proxy->invalidate();
        header->reset();
    }
    for (int j = 0; j < m_columnTypes.size(); ++j)
        header->setSectionHidden(j, !m_activeTable->containsPosition(j));
}

void CTablesColumnContainerEx::captureFromHeader() {
    QHeaderView *header = m_header;
    if (!m_activeTable || !header)
        return;
    // The reverse of applyToHeader: visual order 2, 0, 1 with section 1 hidden gives {2, 0}.
    // Logical section numbers serve directly as model column positions.
    std::vector<int> shown;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical))
            shown.push_back(logical);
    }
    // A different number means the header does not show this table as it now stands, for example
    // after a column was added without applying it, so the table keeps its positions. Only the
    // number is compared, not which columns are shown.
    if (static_cast<int>(shown.size()) != m_activeTable->size())
        return;
    m_activeTable->setPositions(std::move(shown));
}

void CTablesColumnContainerEx::writeColumnFormats(QDataStream &stream) const {
    // The count goes first so the reader knows how many entries follow. The map iterates in
    // ascending type order, so equal formats give equal bytes.
    stream << FormatsTag << static_cast<qint32>(m_formats.size());
    for (auto it = m_formats.cbegin(); it != m_formats.cend(); ++it)
        stream << static_cast<qint32>(it.key()) << static_cast<qint32>(it->alignment) << it->title;
}

void CTablesColumnContainerEx::readColumnFormats(QDataStream &stream) {
    qint32 tag = 0;
    stream >> tag;
    // On a mismatch the tag's bytes stay consumed; the stream is not moved back.
    if (stream.status() != QDataStream::Ok || tag != FormatsTag)
        return;
    qint32 count = 0;
    stream >> count;
    if (stream.status() != QDataStream::Ok || count <= 0)
        return;
    // Read everything first: a damaged stream keeps the formats the model has.
    QMap<int, ColumnFormat> formats;
    for (qint32 i = 0; i < count; ++i) {
        qint32 type = 0;
        qint32 alignment = 0;
        QString title;
        stream >> type >> alignment >> title;
        // Checked after each entry, so a count larger than the data ends at the first failed read
        // instead of looping on.
        if (stream.status() != QDataStream::Ok)
            return;
        // An entry of an unlisted type is still read in full, to keep the stream in step, and then
        // dropped. The model's types must therefore be listed before this call.
        if (positionOf(type) >= 0)
            formats.insert(type, ColumnFormat{alignment, title});
    }
    // Formats only of columns the model lacks say nothing about this model: it keeps its own
    // (writing an empty set back would not read back as empty).
    if (formats.isEmpty())
        return;
    // Replaces the whole set rather than merging: a type absent from the stream goes back to its
    // default alignment and catalogue title.
    m_formats = std::move(formats);
}

std::vector<int> CTablesColumnContainerEx::positionsFromStored(const QMap<int, int> &byVisualIndex,
                                                               bool &converted) {
    const int stored = static_cast<int>(byVisualIndex.size());
    std::vector<int> positions;
    positions.reserve(std::size_t(stored));
    for (auto it = byVisualIndex.cbegin(); it != byVisualIndex.cend(); ++it) {
        // Valid places run from 0 to one less than the number of distinct places. With places 0, 1
        // and 7 there are three, so 7 is dropped.
        if (it.key() < 0 || it.key() >= stored)
            continue;  // outside the table's places
        e_ColumnType type = it.value();
        // Numbers above 99999 are the legacy form. The flag is only ever set, never cleared, so
        // one variable can gather the result over several tables.
        if (type > 99999) {
            type = fieldIdFromStoredColumnId(type);
            converted = true;
        }
        if (type == 0)
            continue;  // a number that names no field gives no nameless column
        const int position = appendColumnType(type);
        // Two rows can name the same type, and the first place wins: types 5, 5, 8 over the list
        // [5, 8] give positions {0, 1}.
        if (std::find(positions.begin(), positions.end(), position) == positions.end())
            positions.push_back(position);
    }
    return positions;
}

bool CTablesColumnContainerEx::loadTables(const QUuid &viewId, ISqlStorage *storage) {
    if (viewId.isNull() || !storage)
        return true;
    const QString view = viewId.toString();
    bool converted = false;
    QString toActivate;
    try {
        CSqlQueryPtr tables = prepared(storage, SelectTablesSql);
        tables->bindValue(QStringLiteral("View_ID"), view);
        // True here means only that no legacy number was converted, so a failed query also answers
        // true.
        if (!tables->exec())
            return true;
        while (tables->next()) {
            const QString name = tables->value(0).toString();
            // Stored tables with unknown names are skipped, not created, and their selected flag
            // is ignored.
            CTableModelColumnsCollection *table = m_tables.value(name);
            if (!table)
                continue;
            // Accepts the flag as the text "true" or as a non-zero number. If several known tables
            // carry it, the last row read wins.
            if (tables->value(1).toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
                tables->value(1).toInt() != 0)
                toActivate = name;

            CSqlQueryPtr columns = prepared(storage, SelectColumnsSql);
            columns->bindValue(QStringLiteral("View_ID"), view);
            columns->bindValue(QStringLiteral("Table_Name"), name);
            QMap<int, int> byVisualIndex;
            try {
                if (!columns->exec())
                    continue;
                // The place is the key and the type the value, so the map puts the columns in
                // order and the query needs no ORDER BY. For a repeated place the later row wins.
                while (columns->next())
                    byVisualIndex.insert(columns->value(1).toInt(), columns->value(0).toInt());
            } catch (const std::exception &) {
                continue;  // the table keeps its columns
            }
            // A stored table without column rows leaves the columns set up in memory as they are.
            if (!byVisualIndex.isEmpty())
                table->setPositions(positionsFromStored(byVisualIndex, converted));
        }
    } catch (const std::exception &) {
        // The tables read so far stay.
    }
    // Activation waits until the loop is done, so the header receives the loaded positions.
    // Without a flagged table the active one stays and the header is not touched.
    if (!toActivate.isEmpty())
        setActiveTable(toActivate);
    return !converted;
}

QStringList CTablesColumnContainerEx::tableRows() const {
    QStringList rows;
    for (auto it = m_tables.cbegin(); it != m_tables.cend(); ++it) {
        const bool selected = m_activeTable != nullptr && m_activeTable->name() == it.key();
        rows << QStringLiteral("table|%1|%2").arg(it.key()).arg(selected ? 1 : 0);
        // Column lines hold the type and the place, as storage does. Positions {2, 0} over types
        // [10, 20, 30] in a table T give "column|T|30|0" and "column|T|10|1".
        const std::vector<int> &positions = it.value()->positions();
        for (int k = 0; k < static_cast<int>(positions.size()); ++k)
            rows << QStringLiteral("column|%1|%2|%3")
                        .arg(it.key())
                        .arg(static_cast<int>(columnTypeAt(positions[std::size_t(k)])))
                        .arg(k);
    }
    // Neither the hash nor the queries promise an order, so both sides are sorted before they are
    // compared.
    rows.sort();
    return rows;
}

QStringList CTablesColumnContainerEx::storedTables(const QString &view, ISqlStorage *storage) {
    QStringList rows;
    try {
        CSqlQueryPtr tables = prepared(storage, SelectTablesSql);
        tables->bindValue(QStringLiteral("View_ID"), view);
        if (!tables->exec())
            return {};
        while (tables->next()) {
            // Reads the flag by the same rule as loadTables, so either stored form becomes 1 and
            // does not by itself cause a rewrite.
            const bool selected = tables->value(1).toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
                                  tables->value(1).toInt() != 0;
            rows << QStringLiteral("table|%1|%2").arg(tables->value(0).toString()).arg(selected ? 1 : 0);
        }
        CSqlQueryPtr columns = prepared(storage, SelectViewColumnsSql);
        columns->bindValue(QStringLiteral("View_ID"), view);
        if (!columns->exec())
            return {};
        while (columns->next())
            rows << QStringLiteral("column|%1|%2|%3")
                        .arg(columns->value(0).toString())
                        .arg(columns->value(1).toInt())
                        .arg(columns->value(2).toInt());
    } catch (const std::exception &) {
        return {};  // nothing known: the tables are written
    }
    rows.sort();
    return rows;
}

void CTablesColumnContainerEx::saveTables(const QUuid &viewId, ISqlStorage *storage) {
    if (viewId.isNull() || !storage)
        return;
    const QString view = viewId.toString();
    // Must come before the comparison, or columns the user has just moved would look unchanged and
    // not be saved.
    captureFromHeader();
    // Tables stored as they are now are left alone: a window stores its views before every save
    // and auto-save, and rows deleted and inserted again for nothing would each be logged.
    if (storedTables(view, storage) == tableRows())
        return;
    CSqlQueryPtr removal = prepared(storage, DeleteTablesSql);
    removal->bindValue(QStringLiteral("View_ID"), view);
    runs(*removal);
    for (auto it = m_tables.cbegin(); it != m_tables.cend(); ++it) {
        const QString &name = it.key();
        CSqlQueryPtr insertTable = prepared(storage, InsertTableSql);
        insertTable->bindValue(QStringLiteral("View_ID"), view);
        insertTable->bindValue(QStringLiteral("Table_Name"), name);
        insertTable->bindValue(QStringLiteral("Selected_Flag"),
                               m_activeTable != nullptr && m_activeTable->name() == name);
        if (!runs(*insertTable))
            continue;  // no columns without their table
        const std::vector<int> &positions = it.value()->positions();
        for (int k = 0; k < static_cast<int>(positions.size()); ++k) {
            CSqlQueryPtr insertColumn = prepared(storage, InsertColumnSql);
            insertColumn->bindValue(QStringLiteral("View_ID"), view);
            insertColumn->bindValue(QStringLiteral("Table_Name"), name);
            // Logical_Index receives the column type, not the model position, so the row still
            // names the right column when a model lists its columns in another order.
            insertColumn->bindValue(QStringLiteral("Logical_Index"),
                                    static_cast<int>(columnTypeAt(positions[std::size_t(k)])));
            // Places count up from 0 without gaps, the range positionsFromStored accepts when
            // reading them back.
            insertColumn->bindValue(QStringLiteral("Visual_Index"), k);
            runs(*insertColumn);
        }
    }
}
