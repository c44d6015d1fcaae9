#pragma once
// CBaseTableModel: the base of every sheet model. It turns Qt's item-model calls into per-role
// virtual operations that the concrete models fill in and owns what all sheets share: the column
// types and named column tables, per-cell display formats (stored with the view), header titles
// and icons, the deferred cell write, rows with a running count, hyperlink cells and the custom
// columns.
//
// A cell edit (setData with the edit role) is accepted at once: dataChanged is emitted and the
// write (writeCell) runs on a later turn of the event loop through postDelayedCall, or earlier
// when a structure edit flushes the waiting edits. The model keeps each waiting edit with a
// persistent index, so a model or row that went away in between is skipped. A compound edit that
// must know the outcome of each cell (replace in many cells as one undo step) writes through
// writeCellNow instead, at once and without messages.
//
// The row count changes only through insertRows and removeRows, and only after the concrete
// model's work succeeded; when that work fails the model is reset to the count it had.

#include "fields/ColumnCatalogue.h"
#include "storage/Singleton.h"
#include "views/sheet/TablesColumnContainerEx.h"
#include "views/sheet/models/CellFormat.h"
#include "views/sheet/models/IModel.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QIcon>
#include <QMap>
#include <QSet>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class IDocument;
class CustomFieldSettings;
struct CustomFieldSettingsTable;
class QDataStream;
class QWidget;

// The base of the row-object mix-ins: the document the rows come from.
class CBaseTableModelImpl : public virtual IBase {
public:
    virtual IDocument *getDocument() const = 0;
};

class CBaseTableModel : public QAbstractTableModel, public CModelColumnsTextData, public IModel {
    Q_OBJECT
    Q_INTERFACES(IModel IModelColumnsTextData)

public:
    // The icons of the column headers, shared by all models alive.
    class CHeaderIconsHolder : public CKvtRefsSingleton<CHeaderIconsHolder> {
    public:
        CHeaderIconsHolder();
        QIcon indicators, taskName, duration, resourceNames;
    };

    enum { SortRole = Qt::UserRole + 1, OutlineRole = Qt::UserRole + 2, ResetFormatRole = Qt::UserRole + 4 };
    static constexpr int TasksKind = 0x1000, ResourcesKind = 0x2000, AssignmentsKind = 0x3000;

    CBaseTableModel(QObject *parent, IDocument *document);
    ~CBaseTableModel() override;

    // --- the per-role operations of the concrete models -----------------------------------------
    virtual QString modelName() const = 0;
    virtual bool isCellEditable(const QModelIndex &index) const;
    virtual void attachToProject() = 0;
    virtual void createDefaultTables(CTablesColumnContainerEx &columns) = 0;
    virtual void changeLayout(int);
    virtual QVariant horizontalHeaderData(int section, int role) const;
    virtual QVariant verticalHeaderData(int section) const = 0;
    virtual QVariant displayData(const QModelIndex &index) const = 0;
    virtual QVariant editData(const QModelIndex &index) const = 0;
    virtual QVariant toolTipData(const QModelIndex &index) const = 0;
    virtual QVariant textAlignment(const QModelIndex &index) const;
    virtual QVariant fontData(const QModelIndex &index) const;
    virtual QVariant foregroundData(const QModelIndex &index) const;
    virtual QVariant backgroundData(const QModelIndex &index) const;
    virtual QVariant userRoleData(const QModelIndex &index, int role) const = 0;
    virtual QVariant customColumnData(const QModelIndex &index, int type, int role,
                                      const CustomFieldSettings *settings) const;
    virtual QVariant decorationData(const QModelIndex &index) const;
    virtual void writeCell(const QModelIndex &index, const QVariant &value) = 0;
    virtual void setUserRoleData(const QModelIndex &index, const QVariant &value, int role);
    virtual bool insertRowsImpl(int row, int count) = 0;
    virtual bool removeRowsImpl(int row, int count) = 0;

    // --- QAbstractItemModel ----------------------------------------------------------------------
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    // Writes the cell's value at once (writeCell), showing nothing: the field layer's warnings
    // are collected instead of shown and a refusal (std::logic_error) is caught; other exceptions
    // pass on. The view is not told to move below the cell. True when the cell was editable,
    // nothing refused the value and the cell's display text changed; dataChanged then follows.
    bool writeCellNow(const QModelIndex &index, const QVariant &value);
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                       int role = Qt::EditRole) override;
    bool insertRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // --- the rest --------------------------------------------------------------------------------
    IDocument *document() const { return m_document; }
    CTablesColumnContainerEx &columns() { return m_columns; }
    const CTablesColumnContainerEx &columns() const { return m_columns; }
    // The column type at a column; 0 outside the list.
    int columnType(int column) const;
    int textAlignmentValue(const QModelIndex &index) const;
    const QString &dateTimeFormat() const { return m_dateTimeFormat; }
    void setDateTimeFormat(const QString &format) { m_dateTimeFormat = format; }
    int modelKind() const { return m_modelKind; }

    // Called once by the table view after construction: the custom columns (for a model with a
    // kind), the standard tables and the rows.
    void initCustomColumns();
    // layoutAboutToBeChanged, changeLayout, layoutChanged (also when changeLayout throws).
    void runLayoutChange(int argument);
    // Redraws every cell: layoutAboutToBeChanged and layoutChanged with nothing moved.
    void relayout();
    // Writes the cell edits still waiting for the event loop now, oldest first; a structure edit
    // calls it so that an edit lands in the cell it was typed into.
    void flushDeferredEdits();

    bool isHyperlinkCell(const QModelIndex &index) const;
    // Opens the link of a hyperlink cell; a Hyperlink or Address cell that cannot be opened falls
    // back to the other one of the same row.
    void followHyperlinkAt(const QModelIndex &index);
    // Opens a link text through the shared URL opener and remembers it as visited.
    static bool followLink(const QString &text);
    static bool isVisitedLink(const QString &text);

    // The cell's format entry; the default format when it has none.
    CellFormat cellFormat(int row, int column) const;
    bool hasCellFormat(int row, int column) const;
    int cellFormatCount() const { return int(m_cellFormats.size()); }
    // The cell-format part of the sheet's stored view settings.
    void writeCellFormats(QDataStream &stream) const;
    // Reads it; cells with equal formats share one record. A damaged cell map keeps the formats.
    void readCellFormats(QDataStream &stream);

signals:
    void onSetData(const QModelIndex &index);

protected:
    void setModelKind(int kind) { m_modelKind = kind; }
    // Emits onSetData after a cell edit, except inside writeCellNow.
    void announceCellWritten(const QModelIndex &index);
    // Whether a value written into an empty row holds nothing to make a row's object from: no
    // value, or a text of blanks (an editor opened and left without typing).
    static bool holdsNothing(const QVariant &value);
    enum class RowObject { Task, Resource };
    // The one check of a value written (typed, pasted, filled) into a row without a task or
    // resource, before the row's object is made from it: true when the value holds something the
    // column can read. A value that holds nothing is false without a word; text that is no value
    // of the column (no duration, date, number or choice) is false with the field's refusal said
    // through the field services (a warning box, or collected by writeCellNow), and nothing is
    // made.
    bool makesRowFrom(int columnType, const QVariant &value, RowObject object) const;
    bool isValidIndex(const QModelIndex &index) const;

private:
    // A setting the cells show was written: the views draw again when its value is new.
    void onSettingChanged(const QVariant &value, const QString &name);
    bool setCellFont(const QModelIndex &index, const QVariant &value);
    bool setCellAlignment(const QModelIndex &index, const QVariant &value);
    bool setCellColor(const QModelIndex &index, const QVariant &value, bool background);
    // The cell's entry, created from the default format with the cell's current alignment.
    CellFormat &formatEntry(const QModelIndex &index);
    void dropIfDefault(quint32 key);
    const CustomFieldSettings *customSettings(int type) const;
    void applyDeferredEdit(const QPersistentModelIndex &index, const QVariant &value);
    // Runs the waiting edit of the serial, unless a flush ran it already.
    void applyWaitingEdit(quint64 serial);

    struct WaitingEdit {
        quint64 serial;
        QPersistentModelIndex cell;
        QVariant value;
    };
    // Runs the concrete model's row work inside an opened insertion or removal and closes it
    // (end); the count changes by delta only when the work succeeded.
    bool finishRowChange(int delta, const std::function<bool()> &work, const std::function<void()> &end);

    QMap<quint32, CellFormat> m_cellFormats;                   // by cellKey
    CustomFieldSettingsTable *m_customSettings = nullptr;     // not owned; null until bound
    CTablesColumnContainerEx m_columns;
    IDocument *m_document;                                     // not owned; may be null
    int m_rowCount = 0;
    QString m_dateTimeFormat = QStringLiteral("dd.MM.yyyy h:mm:ss");
    std::shared_ptr<CHeaderIconsHolder> m_headerIcons;
    int m_modelKind = 0;
    bool m_writingNow = false;  // inside writeCellNow
    QList<WaitingEdit> m_waitingEdits;  // accepted edits not written yet, oldest first
    quint64 m_lastEditSerial = 0;
    // The document settings as last reported: a view that opens reports them again unchanged.
    QHash<QString, QVariant> m_reportedProperties;
};
