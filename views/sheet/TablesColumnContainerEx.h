#pragma once
// CTablesColumnContainerEx: the columns of one sheet model and its named column tables. It keeps
// the model's column-type list (a column's position there is its model column), the tables
// (which columns show, in which order), the active table, and per column type a header title and
// alignment. It applies the active table to the horizontal header and takes the user's column
// order back from it, stores the tables in View_Tables / View_Tables_Settings and the formats in
// a stream inside the view settings blob.
//
// Formats stream: qint32 4660 (tag), qint32 n, then n entries ascending by column type, each
// qint32 type, qint32 alignment, QString title. The entries have the same bytes in every
// QDataStream version from Qt_4_0 on; the blob's writer sets the version (Qt_4_8).

#include "fields/ColumnTypes.h"
#include "views/sheet/TableModelColumnsCollection.h"

#include <QHash>
#include <QHeaderView>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUuid>

class IModelColumnsTextData;
class ISqlStorage;
class QDataStream;

class CTablesColumnContainerEx : public QObject {
public:
    struct ColumnFormat {
        int alignment = DefaultAlignment;  // Qt alignment flags
        QString title;                     // header title
    };

    static constexpr int DefaultAlignment = 132;  // Qt::AlignHCenter | Qt::AlignVCenter
    static constexpr qint32 FormatsTag = 4660;    // 0x1234

    CTablesColumnContainerEx() = default;
    ~CTablesColumnContainerEx() override;
    CTablesColumnContainerEx(const CTablesColumnContainerEx &) = delete;
    CTablesColumnContainerEx &operator=(const CTablesColumnContainerEx &) = delete;

    // The model's column types in column order; the model fills it and it only grows.
    const QList<int> &columnTypes() const { return m_columnTypes; }
    // Appends a type and answers its position (the existing position when it is listed).
    int appendColumnType(e_ColumnType type);
    // The position of a type; -1 when it is not listed.
    int positionOf(e_ColumnType type) const { return static_cast<int>(m_columnTypes.indexOf(type)); }
    // The type at a position; 0 for -1 or past the end.
    e_ColumnType columnTypeAt(int position) const;

    void setTextData(const IModelColumnsTextData *textData) { m_textData = textData; }
    void setHeader(QHeaderView *header) { m_header = header; }
    QHeaderView *header() const { return m_header; }

    // The table of that name, created empty when missing; null for an empty name.
    CTableModelColumnsCollection *addTable(const QString &name);
    CTableModelColumnsCollection *table(const QString &name) const { return m_tables.value(name); }
    // Switches to a known table: the header's column order is first taken into the table that was
    // active, then the named table is applied to the header. An unknown name changes nothing.
    void setActiveTable(const QString &name);
    CTableModelColumnsCollection *activeTable() const { return m_activeTable; }
    QString activeTableName() const;
    QStringList tableNames() const { return m_tables.keys(); }

    // The stored title, else the long catalogue title, else empty.
    QString columnTitle(e_ColumnType type) const;
    // The stored alignment, else 132.
    int columnAlignment(e_ColumnType type) const;
    // Store a value for a type of the model's list; other types are ignored.
    void setColumnTitle(e_ColumnType type, const QString &title);
    void setColumnAlignment(e_ColumnType type, int alignment);
    const QMap<int, ColumnFormat> &columnFormats() const { return m_formats; }

    // Orders, shows and hides the header's sections as the active table says.
    void applyToHeader();
    // Takes the shown sections in visual order into the active table, when their number matches.
    void captureFromHeader();

    void writeColumnFormats(QDataStream &stream) const;
    // Reads the formats; a wrong tag, a count of 0 or a damaged stream keeps the current formats.
    void readColumnFormats(QDataStream &stream);

    // Reads the view's stored tables into the tables of the same names and activates the stored
    // active one. False when legacy column numbers were converted (the stored header state then
    // belongs to the old numbering). A null view or no storage: true, nothing read.
    bool loadTables(const QUuid &viewId, ISqlStorage *storage);
    // Replaces the view's stored tables with the container's; tables stored as they are are left
    // alone (nothing is written).
    void saveTables(const QUuid &viewId, ISqlStorage *storage);

    // The statements, as they run.
    static const QString SelectTablesSql;
    static const QString SelectColumnsSql;
    static const QString SelectViewColumnsSql;
    static const QString DeleteTablesSql;
    static const QString InsertTableSql;
    static const QString InsertColumnSql;

private:
    QString catalogueTitle(e_ColumnType type) const;
    // The stored table's positions from its rows (Visual_Index -> Logical_Index); sets converted
    // when legacy numbers were met. Types the model does not list are added to its list.
    std::vector<int> positionsFromStored(const QMap<int, int> &byVisualIndex, bool &converted);
    // The rows saveTables writes, and those the view has stored, in one sorted text form; the
    // stored ones empty when they cannot be read.
    QStringList tableRows() const;
    static QStringList storedTables(const QString &view, ISqlStorage *storage);

    CTableModelColumnsCollection *m_activeTable = nullptr;
    QHash<QString, CTableModelColumnsCollection *> m_tables;  // owned
    QMap<int, ColumnFormat> m_formats;                        // by column type
    QList<int> m_columnTypes;                                 // the model's columns
    const IModelColumnsTextData *m_textData = nullptr;        // the model's; may be null
    QPointer<QHeaderView> m_header;                           // bound by the header; may be null
};
