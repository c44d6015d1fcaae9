/*
 * Answers Qt's item-model calls by looking up the column's type and handing the role to a virtual
 * of the concrete model, with stored cell formats and custom columns handled here. An edit passes
 * from setData into a waiting list and reaches writeCell later, through applyWaitingEdit or
 * flushDeferredEdits, while writeCellNow goes to writeCell directly. Row changes go through
 * finishRowChange, which keeps the running count in step with the begin and end calls. Formats
 * live in a sparse map by cell key, where a missing entry means the default. initCustomColumns has
 * to run before custom columns deliver data, because it binds their settings.
 */
#include "views/sheet/models/BaseTableModel.h"

#include "commands/EmptyMacroDrop.h"
#include "engine/IDocument.h"
#include "fields/CustomFieldSettings.h"
#include "fields/FieldServices.h"
#include "fields/FieldDocumentAdapter.h"
#include "fields/FieldKinds.h"
#include "fields/ResourceFieldAccess.h"
#include "fields/TaskFieldEditing.h"
#include "fields/UserColumnsStorage.h"
#include "model/IProject.h"
#include "storage/Config.h"
#include "storage/GlobalConfig.h"
#include "ui/DelayedCall.h"
#include "ui/ExceptionReport.h"
#include "ui/LongStepProgress.h"
#include "ui/MainFrame.h"

#include <QGuiApplication>
#include <QDebug>
#include <QLoggingCategory>
#include <QPalette>
#include <QPointer>
#include <QScopedValueRollback>
#include <QStringList>
#include <QUndoStack>

#include <cstdint>
#include <functional>
#include <stdexcept>

namespace {

// A cell edit on a plan of this many tasks counts as a long step: the scheduling pass and the
// views' refresh after it take about a second on a slow machine.
constexpr std::int64_t kLongEditPlanFrom = 50000;

// Both ends belong to the range. It is wider than what initCustomColumns appends, which is 0x5000
// to 0x501D.
bool inCustomRange(int type) { return type >= 0x5000 && type <= 0x5FFF; }

// Stands in for the field layer's services during writeCellNow: warnings are counted, not shown.
class CCollectingFieldServices : public IFieldServices {
public:
    // The text is dropped; writeCellNow needs only the number, since one warning is enough to
    // count the write as refused.
    void showWarningMessage(const QString &) override { ++warnings; }
    // Keys held down while a compound edit runs must not influence how a single cell is written.
    Qt::KeyboardModifiers keyboardModifiers() const override { return Qt::NoModifier; }
    int warnings = 0;
};

// Puts the previous field services back when the write ends, also through an exception.
class CFieldServicesSwap {
public:
    // The previous services are read in the initialiser, before the body replaces them; the other
    // order would save the replacement and lose the original.
    explicit CFieldServicesSwap(IFieldServices *replacement) : m_previous(fieldServices()) {
        setFieldServices(replacement);
    }
    ~CFieldServicesSwap() { setFieldServices(m_previous); }
    CFieldServicesSwap(const CFieldServicesSwap &) = delete;
    CFieldServicesSwap &operator=(const CFieldServicesSwap &) = delete;

private:
    // Not owned: it is only put back, so it has to outlive the swap.
    IFieldServices *m_previous;
};

}  // namespace

// Row insertions and removals are traced for debugging only (off unless a logging rule turns them on).
Q_LOGGING_CATEGORY(lcSheetRows, "kvt.sheet.rows", QtInfoMsg)

CBaseTableModel::CHeaderIconsHolder::CHeaderIconsHolder()
    : indicators(QStringLiteral(":/GUI/Icons/indicators.png")),
      taskName(QStringLiteral(":/GUI/Icons/Header_Tasks.png")),
      duration(QStringLiteral(":/GUI/Icons/clock.png")),
      resourceNames(QStringLiteral(":/GUI/Icons/resources.png")) {}

// Without a document neither settings signal is connected, so such a model redraws only through
// its own changes. Both connections have this model as receiver and end with it.
CBaseTableModel::CBaseTableModel(QObject *parent, IDocument *document)
    : QAbstractTableModel(parent), m_document(document), m_headerIcons(CHeaderIconsHolder::instance()) {
    registerDelayedFunctionType();
    if (m_document) {
        if (auto *config = dynamic_cast<CConfig *>(m_document->GetConfig()))
            connect(config, &CConfig::OnPropertyChanged, this, &CBaseTableModel::onSettingChanged);
        // The program-wide settings that turn stored seconds into the durations and numbers the
        // cells show: the document's configuration passes them on without a signal of its own.
        connect(&CGlobalConfig::instance(), &CGlobalConfig::OnPropertyChanged, this,
                [this](const QVariant &value, const QString &name) {
                    // Other program-wide settings are dropped here, so writing one of them does
                    // not redraw the sheet.
                    static const QStringList shownInCells{
                        QStringLiteral("@hours_per_day"), QStringLiteral("@hours_per_week"),
                        QStringLiteral("@days_per_month"), QStringLiteral("@duration_precision")};
                    if (shownInCells.contains(name))
                        onSettingChanged(value, name);
                });
    }
}

// Serves the document's settings and the program-wide ones alike, with one remembered value per
// name. The first report of a name redraws because nothing is remembered yet; a second report with
// an equal value stops here.
void CBaseTableModel::onSettingChanged(const QVariant &value, const QString &name) {
    // The cells read the settings as they are drawn: only a new value changes them.
    const auto reported = m_reportedProperties.constFind(name);
    if (reported != m_reportedProperties.constEnd() && reported.value() == value)
        return;
    m_reportedProperties.insert(name, value);
    relayout();
}

CBaseTableModel::~CBaseTableModel() = default;

// The model check turns away indexes of a proxy: they have to be mapped to this model first, as
// their rows may mean other cells.
bool CBaseTableModel::isValidIndex(const QModelIndex &index) const {
    return index.isValid() && index.row() >= 0 && index.column() >= 0 && index.model() == this;
}

// Cells are read-only until a concrete model overrides this; setData and writeCellNow both ask it
// before they accept a value.
bool CBaseTableModel::isCellEditable(const QModelIndex &) const { return false; }
void CBaseTableModel::changeLayout(int) {}

QVariant CBaseTableModel::customColumnData(const QModelIndex &, int, int, const CustomFieldSettings *) const {
    return {};
}

QVariant CBaseTableModel::decorationData(const QModelIndex &) const { return {}; }
void CBaseTableModel::setUserRoleData(const QModelIndex &, const QVariant &, int) {}

// The table is flat: a valid parent is a cell, and cells have no children.
int CBaseTableModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_rowCount; }

int CBaseTableModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_columns.columnTypes().size());
}

int CBaseTableModel::columnType(int column) const { return m_columns.columnTypeAt(column); }

// Null for a type outside the custom range and until initCustomColumns has bound a settings table,
// which it does just for the task, resource and assignment kinds with a document. Callers have to
// expect null.
const CustomFieldSettings *CBaseTableModel::customSettings(int type) const {
    if (!m_customSettings || !inCustomRange(type))
        return nullptr;
    return getCustomFieldSettings(type, m_customSettings->settings);
}

QVariant CBaseTableModel::data(const QModelIndex &index, int role) const {
    if (!isValidIndex(index))
        return {};
    const int type = columnType(index.column());
    // The range covers three roles, as Qt numbers display 0, decoration 1 and edit 2. A custom
    // column with a value kind answers all three through customColumnData; one without settings or
    // with no value kind falls through to the ordinary virtuals.
    if (role >= Qt::DisplayRole && role <= Qt::EditRole) {
        const CustomFieldSettings *settings = customSettings(type);
        if (settings && settings->valueKind != CustomValueNone)
            return customColumnData(index, type, role, settings);
    }
    switch (role) {
    case Qt::DisplayRole:
        return displayData(index);
    case Qt::DecorationRole:
        return decorationData(index);
    case Qt::EditRole:
        return editData(index);
    case Qt::ToolTipRole:
        return toolTipData(index);
    case Qt::FontRole: {
        QVariant font = fontData(index);
        // The underline is put on a copy of the font, so the stored cell format does not change
        // and a cell that stops being a link loses the line by itself.
        if (font.typeId() == QMetaType::QFont && isHyperlinkCell(index)) {
            QFont underlined = font.value<QFont>();
            underlined.setUnderline(true);
            font = underlined;
        }
        return font;
    }
    case Qt::TextAlignmentRole:
        return textAlignment(index);
    case Qt::BackgroundRole:
        return backgroundData(index);
    case Qt::ForegroundRole:
        // Link colours win over a foreground stored for the cell. They are read from the palette
        // at each call, so a changed palette shows at the next drawing.
        if (isHyperlinkCell(index))
            return QGuiApplication::palette().color(isVisitedLink(displayData(index).toString()) ? QPalette::LinkVisited
                                                                                            : QPalette::Link);
        return foregroundData(index);
    case SortRole:
    case OutlineRole:
        return userRoleData(index, role);
    default:
        return {};
    }
}

// The first match wins: the cell's own format, then centring for centred fields and links, then
// the side set for certain date types, then the default. formatEntry relies on this order when it
// seeds a new entry.
QVariant CBaseTableModel::textAlignment(const QModelIndex &index) const {
    if (!isValidIndex(index))
        return {};
    const auto entry = m_cellFormats.constFind(cellKey(index.row(), index.column()));
    if (entry != m_cellFormats.cend())
        return entry->alignment();
    const int type = columnType(index.column());
    if (isCenteredField(type) || isHyperlinkCell(index))
        return int(Qt::AlignHCenter | Qt::AlignVCenter);
    if (isDateField(type)) {
        // The two groups of date types lean to opposite sides: 0x0016 gives left, 0x0017 gives
        // right. Date types in neither group leave the switch and take the default below.
        switch (type) {
        case 0x0016: case 0x100B: case 0x101E: case 0x1020: case 0x1033:
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        case 0x0017: case 0x100C: case 0x101F: case 0x1021: case 0x1034:
            return int(Qt::AlignRight | Qt::AlignVCenter);
        default:
            break;
        }
    }
    return CellFormat::DefaultAlignment;
}

int CBaseTableModel::textAlignmentValue(const QModelIndex &index) const { return textAlignment(index).toInt(); }

CellFormat CBaseTableModel::cellFormat(int row, int column) const {
    // Returns a copy, and looking up a cell without a format adds no entry to the map.
    return m_cellFormats.value(cellKey(row, column), CellFormat::defaultFormat());
}

bool CBaseTableModel::hasCellFormat(int row, int column) const {
    return m_cellFormats.contains(cellKey(row, column));
}

QVariant CBaseTableModel::fontData(const QModelIndex &index) const {
    return cellFormat(index.row(), index.column()).font();
}

QVariant CBaseTableModel::foregroundData(const QModelIndex &index) const {
    const auto entry = m_cellFormats.constFind(cellKey(index.row(), index.column()));
    // An entry can exist for its font or alignment alone. Its invalid colour then gives an empty
    // variant, which leaves the choice of colour to the view.
    if (entry != m_cellFormats.cend() && entry->foreground().isValid())
        return entry->foreground();
    return {};
}

QVariant CBaseTableModel::backgroundData(const QModelIndex &index) const {
    const auto entry = m_cellFormats.constFind(cellKey(index.row(), index.column()));
    if (entry != m_cellFormats.cend() && entry->background().isValid())
        return entry->background();
    return {};
}

// Edits are queued, formats are applied at once, and other roles go to setUserRoleData. For an
// edit, true means accepted, not written: the outcome is known only after writeCell has run.
bool CBaseTableModel::setData(const QModelIndex &index, const QVariant &value, int role) {
    if (!isValidIndex(index))
        return false;
    switch (role) {
    case Qt::EditRole: {
        if (!isCellEditable(index))
            return false;
        // The model can be destroyed before the event loop reaches the call; the guarded pointer
        // is then null and the call does nothing.
        QPointer<CBaseTableModel> model(this);
        // The serial ties the posted call to its list entry. If edits 1 and 2 are flushed early,
        // their calls still arrive later, find no such serial and write nothing twice.
        const quint64 serial = ++m_lastEditSerial;
        // Without the event loop's dispatcher the edit could not be written: refused, not lost.
        if (!postDelayedCall([model, serial] {
                if (model)
                    model->applyWaitingEdit(serial);
            }))
            return false;
        // Queued only after the call was posted, so a refused edit leaves no entry behind. The
        // persistent index follows the cell when rows are inserted or removed above it.
        m_waitingEdits.append({serial, QPersistentModelIndex(index), value});
        emit dataChanged(index, index);
        return true;
    }
    case Qt::FontRole:
    case Qt::TextAlignmentRole:
    case Qt::BackgroundRole:
    case Qt::ForegroundRole: {
        // The setters give false only for a value of the wrong type. A value equal to the current
        // one gives true as well, so the signal goes out for it too.
        const bool changed = role == Qt::FontRole              ? setCellFont(index, value)
                             : role == Qt::TextAlignmentRole ? setCellAlignment(index, value)
                                                               : setCellColor(index, value, role == Qt::BackgroundRole);
        if (changed)
            emit dataChanged(index, index, {role});
        return changed;
    }
    case ResetFormatRole:
        // The whole entry goes, with font, alignment and both colours, and the cell returns to
        // what its column type prescribes.
        if (m_cellFormats.remove(cellKey(index.row(), index.column())) == 0)
            return false;
        emit dataChanged(index, index);
        return true;
    default:
        setUserRoleData(index, value, role);
        emit dataChanged(index, index);
        return true;
    }
}

bool CBaseTableModel::writeCellNow(const QModelIndex &index, const QVariant &value) {
    if (!isValidIndex(index) || !isCellEditable(index))
        return false;
    // Taken before the write, as the comparison of display texts below is the test for a change.
    const QString before = displayData(index).toString();
    CCollectingFieldServices collecting;
    {
        // The inner block ends before the result is examined. The real field services are back and
        // m_writingNow is reset by the time dataChanged reaches its receivers, and an exception
        // that passes on restores both as well.
        CFieldServicesSwap swap(&collecting);
        const QScopedValueRollback<bool> writing(m_writingNow, true);
        try {
            writeCell(index, value);
        } catch (const std::logic_error &) {
            return false;
        }
    }
    // The comparison is by text: writing the value a cell already shows gives false, and so does a
    // change too small to appear in the displayed format.
    if (collecting.warnings > 0 || displayData(index).toString() == before)
        return false;
    emit dataChanged(index, index);
    return true;
}

// A text of three blanks holds nothing, while the number 0 holds something, because only texts are
// checked for blanks.
bool CBaseTableModel::holdsNothing(const QVariant &value) {
    return value.isNull() || (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty());
}

// The order matters: an empty value leaves before the field check, so it causes no message. The
// refusal goes to whichever field services are current, which inside writeCellNow are the
// collecting ones; there it counts as a warning and makes the write fail.
bool CBaseTableModel::makesRowFrom(int columnType, const QVariant &value, RowObject object) const {
    if (holdsNothing(value))
        return false;
    const auto field = e_ColumnType(columnType);
    CFieldDocumentAdapter fields(m_document);
    const QString refusal = object == RowObject::Task ? taskFieldValueRefusal(field, value)
                                                      : resourceFieldValueRefusal(field, value, &fields);
    if (refusal.isEmpty())
        return true;
    fieldServices()->showWarningMessage(refusal);
    return false;
}

void CBaseTableModel::announceCellWritten(const QModelIndex &index) {
    // During writeCellNow the signal is held back, so a compound edit over many cells does not
    // move the view with each one.
    if (!m_writingNow)
        emit onSetData(index);
}

void CBaseTableModel::applyWaitingEdit(quint64 serial) {
    for (qsizetype i = 0; i < m_waitingEdits.size(); ++i) {
        if (m_waitingEdits[i].serial != serial)
            continue;
        // Taken out of the list before it is applied: applying processes events, which can add to
        // or flush the same list and would make the position i stale.
        const WaitingEdit edit = m_waitingEdits.takeAt(i);
        applyDeferredEdit(edit.cell, edit.value);
        return;
    }
}

void CBaseTableModel::flushDeferredEdits() {
    // The list is examined anew on each turn because applying an edit processes events, and an
    // edit accepted meanwhile is written too. Each entry is removed before its write, so a nested
    // flush cannot write it again.
    while (!m_waitingEdits.isEmpty()) {
        const WaitingEdit edit = m_waitingEdits.takeFirst();
        applyDeferredEdit(edit.cell, edit.value);
    }
}

// Writes one accepted edit and treats its undo step. The persistent index is invalid when the
// cell's row was removed or the model was reset, and the edit is then dropped.
void CBaseTableModel::applyDeferredEdit(const QPersistentModelIndex &cell, const QVariant &value) {
    if (!cell.isValid())
        return;
    QUndoStack *undoStack = m_document ? m_document->GetUndoStack() : nullptr;
    // The undo position before the write shows afterwards whether exactly one step was added. From
    // 7 to 8, that step is a candidate for dropping; at 7 there is nothing to drop, and at 9 both
    // steps stay.
    const int steps = undoStack ? undoStack->index() : 0;
    // The exception is kept until the block has closed, so the progress object is gone before the
    // report appears.
    std::exception_ptr failure;
    {
        // The plan is scheduled and shown anew after the write: on a large plan that is a long
        // step, and its progress dialog is up before it begins.
        const IProject *project = m_document ? m_document->GetProject() : nullptr;
        // The number of tasks is the measure of the step's length; a model without a document or
        // project passes 0.
        const CLongStepProgress progress(mainFrameWidget(),
                                         QCoreApplication::translate("CBaseTableModel", "Updating the plan..."),
                                         project ? std::int64_t(project->GetTasksList().size()) : 0, kLongEditPlanFrom);
        try {
            writeCell(index(cell.row(), cell.column()), value);
        } catch (...) {
            failure = std::current_exception();
        }
        // A cell edit that changed nothing (its value is the cell's own) leaves no step to undo.
        if (undoStack && undoStack->index() == steps + 1)
            dropEmptyLastEntry(undoStack);
        // Events pending after the write are handled while the progress object still exists. User
        // input is left out, so no typing or click is handled in the middle of the edit.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    if (failure)
        reportException(failure);
}

// An entry's alignment overrides the one derived from the column type, so a new entry starts with
// the alignment the cell shows now. Otherwise a new font on a centred cell would also move its
// text. For such a cell the seed is AlignHCenter with AlignVCenter, 0x84. It is computed before
// the insertion, while the cell still has no entry.
CellFormat &CBaseTableModel::formatEntry(const QModelIndex &index) {
    const quint32 key = cellKey(index.row(), index.column());
    auto entry = m_cellFormats.find(key);
    if (entry == m_cellFormats.end()) {
        CellFormat format;
        format.setAlignment(textAlignmentValue(index) | Qt::AlignVCenter);
        entry = m_cellFormats.insert(key, format);
    }
    return *entry;
}

// Keeps the map sparse: an entry that has come back to the default in every respect is removed. It
// may free the entry, so a reference from formatEntry must not be used after this call.
void CBaseTableModel::dropIfDefault(quint32 key) {
    const auto entry = m_cellFormats.constFind(key);
    if (entry != m_cellFormats.cend() && entry->isDefault())
        m_cellFormats.remove(key);
}

bool CBaseTableModel::setCellFont(const QModelIndex &index, const QVariant &value) {
    if (value.typeId() != QMetaType::QFont)
        return false;
    const QFont font = value.value<QFont>();
    // A cell without an entry is compared with the default font, so setting that font on it
    // creates nothing.
    if (font == cellFormat(index.row(), index.column()).font())
        return true;
    formatEntry(index).setFont(font);
    dropIfDefault(cellKey(index.row(), index.column()));
    return true;
}

bool CBaseTableModel::setCellAlignment(const QModelIndex &index, const QVariant &value) {
    if (value.typeId() != QMetaType::Int)
        return false;
    const int alignment = value.toInt();
    if (alignment == cellFormat(index.row(), index.column()).alignment())
        return true;
    // Vertical centring is added to whatever was asked for: AlignLeft, 0x01, is stored as 0x81.
    formatEntry(index).setAlignment(alignment | Qt::AlignVCenter);
    dropIfDefault(cellKey(index.row(), index.column()));
    return true;
}

bool CBaseTableModel::setCellColor(const QModelIndex &index, const QVariant &value, bool background) {
    const quint32 key = cellKey(index.row(), index.column());
    // A value that is no colour clears the stored one. Only an existing entry is touched, since a
    // cell without one has no colour to clear.
    if (value.typeId() != QMetaType::QColor) {
        auto entry = m_cellFormats.find(key);
        if (entry != m_cellFormats.end()) {
            if (background)
                entry->setBackground(QColor());
            else
                entry->setForeground(QColor());
            dropIfDefault(key);
        }
        return true;
    }
    const QColor color = value.value<QColor>();
    const CellFormat current = cellFormat(index.row(), index.column());
    if (color == (background ? current.background() : current.foreground()))
        return true;
    CellFormat &entry = formatEntry(index);
    if (background)
        entry.setBackground(color);
    else
        entry.setForeground(color);
    // The key is passed, not the reference, as the entry may disappear here.
    dropIfDefault(key);
    return true;
}

Qt::ItemFlags CBaseTableModel::flags(const QModelIndex &index) const {
    if (!isValidIndex(index))
        return Qt::NoItemFlags;  // the root: Qt's item models give no flags to it
    Qt::ItemFlags result = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    const int type = columnType(index.column());
    // The indicator column is never editable, and while updates are locked no cell is.
    if (type == 0x0002 || isUpdatesLocked())
        return result;
    // In the custom range the settings decide: a lookup column gets the editable flag, and the
    // other kinds, or missing settings, do not. isCellEditable is not asked here.
    if (inCustomRange(type)) {
        const CustomFieldSettings *settings = customSettings(type);
        if (settings && settings->valueKind == CustomValueLookup)
            result |= Qt::ItemIsEditable;
    } else if (isCellEditable(index)) {
        result |= Qt::ItemIsEditable;
    }
    return result;
}

QVariant CBaseTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal)
        return horizontalHeaderData(section, role);
    if (role == Qt::DisplayRole)
        return verticalHeaderData(section);
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignHCenter | Qt::AlignVCenter);
    return {};
}

QVariant CBaseTableModel::horizontalHeaderData(int section, int role) const {
    const int type = columnType(section);
    switch (role) {
    case Qt::DisplayRole:
    // The tool tip repeats the column title, so the name can be read in full when the header has
    // no room for it.
    case Qt::ToolTipRole:
        return m_columns.columnTitle(type);
    case Qt::DecorationRole:
        switch (type) {
        case 0x0002: return m_headerIcons->indicators;
        case 0x0003: return m_headerIcons->taskName;
        case 0x0018: return m_headerIcons->duration;
        case 0x102A: return m_headerIcons->resourceNames;
        default: return {};
        }
    case Qt::TextAlignmentRole:
        return m_columns.columnAlignment(type);
    case Qt::BackgroundRole:
        return QGuiApplication::palette().window();
    default:
        return {};
    }
}

// Title and alignment are stored by column type, not by section. A title has to come with the
// display role: the default edit role matches neither branch and stores nothing. The sheet is laid
// out again for any valid value, also when nothing was stored.
bool CBaseTableModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role) {
    if (!value.isValid())
        return false;
    bool stored = false;
    if (orientation == Qt::Horizontal) {
        const int type = columnType(section);
        if (role == Qt::TextAlignmentRole && value.typeId() == QMetaType::Int &&
            value.toInt() != m_columns.columnAlignment(type)) {
            m_columns.setColumnAlignment(type, value.toInt());
            stored = true;
        } else if (role == Qt::DisplayRole && value.typeId() == QMetaType::QString &&
                   value.toString() != m_columns.columnTitle(type)) {
            m_columns.setColumnTitle(type, value.toString());
            stored = true;
        }
        if (stored)
            emit headerDataChanged(Qt::Horizontal, section, section);
    }
    relayout();
    return stored;
}

bool CBaseTableModel::insertRows(int row, int count, const QModelIndex &parent) {
    // A row equal to the count is accepted and appends. Inserting 3 rows at row 5 announces rows 5
    // to 7, as Qt expects the last row inclusive.
    if (count <= 0 || row < 0 || row > m_rowCount || parent.isValid())
        return false;
    qCDebug(lcSheetRows) << "Beginning row insertion, number of rows is " << count;
    beginInsertRows(parent, row, row + count - 1);
    return finishRowChange(count, [&] { return insertRowsImpl(row, count); }, [this] {
        qCDebug(lcSheetRows) << "Ending row insertion";
        endInsertRows();
    });
}

bool CBaseTableModel::removeRows(int row, int count, const QModelIndex &parent) {
    // The whole range has to exist: of 10 rows, 2 can be removed from row 8, but 3 cannot. After
    // this check the count cannot fall below zero.
    if (count <= 0 || row < 0 || row + count > m_rowCount || parent.isValid())
        return false;
    qCDebug(lcSheetRows) << "Beginning row removal, number of rows is " << count;
    beginRemoveRows(parent, row, row + count - 1);
    return finishRowChange(-count, [&] { return removeRowsImpl(row, count); }, [this] {
        qCDebug(lcSheetRows) << "Ending row removal";
        endRemoveRows();
    });
}

// While work runs, rowCount still gives the old count. If inserting 2 rows into 10 fails, the
// insertion is closed at 12 and a reset brings the count back to 10, so Qt's begin and end calls
// stay paired. An exception takes the same path and is rethrown only once the model is consistent
// again.
bool CBaseTableModel::finishRowChange(int delta, const std::function<bool()> &work, const std::function<void()> &end) {
    bool done = false;
    std::exception_ptr failure;
    try {
        done = work();
    } catch (...) {
        failure = std::current_exception();
    }
    // The change Qt was told of is closed with the rows counted; when the work failed, the model
    // is then reset to the count it had.
    m_rowCount += delta;
    end();
    if (!done) {
        beginResetModel();
        m_rowCount -= delta;
        endResetModel();
    }
    if (failure)
        std::rethrow_exception(failure);
    return done;
}

// The order counts: columns first, then the named tables, then the custom settings, and the rows
// last, so that attachToProject finds columns and settings ready.
void CBaseTableModel::initCustomColumns() {
    m_columns.setTextData(this);
    if (m_modelKind != 0) {
        for (int type = 0x5000; type <= 0x501D; ++type)
            if (m_columns.positionOf(type) < 0)
                m_columns.appendColumnType(type);
    }
    {
        // The container stays silent while the tables are built. The earlier blocking state is
        // restored, not simply switched off, and this also happens on the way out of an exception.
        const bool wasBlocked = m_columns.blockSignals(true);
        try {
            createDefaultTables(m_columns);
        } catch (...) {
            m_columns.blockSignals(wasBlocked);
            throw;
        }
        m_columns.blockSignals(wasBlocked);
    }
    if ((m_modelKind == TasksKind || m_modelKind == ResourcesKind || m_modelKind == AssignmentsKind) && m_document)
        m_customSettings = &CUserColumnsStorage::instance().documentTable(m_document, m_modelKind);
    attachToProject();
}

void CBaseTableModel::relayout() {
    // Views and proxies need the announcement before the change.
    emit layoutAboutToBeChanged();
    emit layoutChanged();
}

void CBaseTableModel::runLayoutChange(int argument) {
    emit layoutAboutToBeChanged();
    try {
        changeLayout(argument);
    } catch (...) {
        // Receivers that were told a change is coming must also hear that it is over, so the pair
        // is closed before the exception goes on to the caller.
        emit layoutChanged();
        throw;
    }
    emit layoutChanged();
}
