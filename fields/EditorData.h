#pragma once
// The editor-data records a table cell hands its editor in the edit role: plain value types
// carried in a QVariant under their registered meta-type. Each starts with the cell reference
// (model, row, column) whose look the editor follows; an empty reference (null model, -1, -1)
// follows no cell. Shared item tables are held through IDataTablePtr; nothing else is owned.
//
//   CLineEditEditorData  line edit with an optional exact-match pattern and completions
//   CComboBoxEditorData  list of choices (items: column 0 text, column 1 value), maybe editable
//   CSpinBoxEditorData   number with bounds, step, decimals and a unit suffix
//   CDateTimeEditData    date-time on a working-time calendar of a document
//   CHyperLinkEditData   link target text of a document
//   COutliningData       outline state of one task row (OutlineDataRole)
//
// Core types: no widgets. QVariant::fromValue / qvariant_cast move them in and out.

#include "fields/IDataTable.h"
#include "model/DBOID.h"

#include <QDateTime>
#include <QMetaType>
#include <QModelIndex>
#include <QString>
#include <QValidator>
#include <QVariant>

#include <optional>

class IDocument;
class QAbstractItemModel;

// The model role of a task row's COutliningData.
constexpr int OutlineDataRole = Qt::UserRole + 2;

class CLineEditEditorData {
public:
    CLineEditEditorData() = default;
    // setPattern(pattern, text) after taking the cell reference.
    CLineEditEditorData(QAbstractItemModel *model, const QModelIndex &index, bool spellCheck, const QString &text,
                        const QString &pattern);
    CLineEditEditorData(QAbstractItemModel *model, const QModelIndex &index, bool spellCheck);

    // Keeps the text only when the pattern is empty or the text matches it exactly.
    void setText(const QString &text);
    // An invalid expression is dropped (the pattern becomes empty); then setText(text).
    void setPattern(const QString &pattern, const QString &text);
    void setCompleterItems(const IDataTablePtr &items) { completerItems = items; }

    // Whether text matches pattern exactly (any text for an empty pattern).
    static bool exactMatch(const QString &pattern, const QString &text);

    QAbstractItemModel *model = nullptr;  // model of the edited cell; not owned
    int row = -1;                         // row of the cell
    int column = -1;                      // column of the cell
    bool spellCheck = false;              // the editor offers spell checking
    QString text;                         // shown when the editor opens
    QString pattern;                      // empty or a valid expression a text must match exactly
    IDataTablePtr completerItems;         // completions (first column); may be empty
};

class CComboBoxEditorData : public CLineEditEditorData {
public:
    CComboBoxEditorData() = default;
    // Spell checking only for an editable list; no text; completions are the items.
    CComboBoxEditorData(QAbstractItemModel *model, const QModelIndex &index, bool editable, bool spellCheck,
                        const QString &pattern, const IDataTablePtr &items);
    CComboBoxEditorData(bool editable, const QString &pattern, const IDataTablePtr &items);

    // Empties the text and makes the row current (-1: none).
    void setCurrentIndex(int row);
    // Makes current the first item whose cell in `column` equals value; none: -1.
    void setCurrentValue(const QVariant &value, int column);
    // The current item's cell in `column`; invalid without a current item.
    QVariant currentValue(int column) const;

    bool editable = false;  // the user may type a text that is not listed
    int currentIndex = -1;  // chosen row of items; -1 none
    IDataTablePtr items;    // the choices: column 0 text, column 1 value
    int sortOrder = -1;     // -1 items order; else Qt::SortOrder by the text column
    int reserved = 1;       // carried along, read by nobody
};

class CSpinBoxEditorData {
public:
    CSpinBoxEditorData() = default;
    CSpinBoxEditorData(QAbstractItemModel *model, const QModelIndex &index);
    // Value and suffix read from the text; what cannot be read keeps its default.
    CSpinBoxEditorData(QAbstractItemModel *model, const QModelIndex &index, const QString &text);

    // A signed number with the locale's decimal point, then optional blanks and a unit text:
    // "50 %", "-3h", "5,5 days?" (comma locale). value becomes a double with a decimal part, an
    // int without one. False (value unchanged) when the text does not read.
    static bool parseNumber(const QString &text, QVariant &value);
    // The unit text after the number ("%", "h"); false (suffix unchanged) when the text does not read.
    static bool parseSuffix(const QString &text, QString &suffix);
    static QValidator::State validateText(QString &text, int &position);

    QAbstractItemModel *model = nullptr;
    int row = -1;
    int column = -1;
    QVariant value;                     // double or int; invalid when none
    int minimum = -2147483647 - 1;      // lower bound
    int maximum = 2147483647;           // upper bound
    int singleStep = 1;                 // step of the arrows
    int decimals = 2;                   // decimals of a double value
    QString specialValueText;           // shown at the minimum; empty: none
    QString suffix;                     // unit text after the number
};

class CDateTimeEditData {
public:
    CDateTimeEditData();  // the current date-time
    explicit CDateTimeEditData(const QDateTime &dateTime);
    CDateTimeEditData(const DBOID &calendarId, const QDateTime &dateTime, IDocument *document);

    QAbstractItemModel *model = nullptr;
    int row = -1;
    int column = -1;
    IDocument *document = nullptr;  // project, calendars and configuration the editor consults
    DBOID calendarId;               // working-time calendar; invalid: none
    QDateTime dateTime;             // shown when the editor opens
};

class CHyperLinkEditData {
public:
    CHyperLinkEditData() = default;
    CHyperLinkEditData(QAbstractItemModel *model, const QModelIndex &index, const QString &text, IDocument *document);

    QAbstractItemModel *model = nullptr;
    int row = -1;
    int column = -1;
    QString text;                   // link target
    IDocument *document = nullptr;  // recent link targets for completion
};

class COutliningData {
public:
    DBOID taskId;         // the row's task
    int childCount = 0;   // direct children; 0: no expand/collapse symbol
    int level = 0;        // hierarchy level
    bool expanded = false;
};

Q_DECLARE_METATYPE(CLineEditEditorData)
Q_DECLARE_METATYPE(CComboBoxEditorData)
Q_DECLARE_METATYPE(CSpinBoxEditorData)
Q_DECLARE_METATYPE(CDateTimeEditData)
Q_DECLARE_METATYPE(CHyperLinkEditData)
Q_DECLARE_METATYPE(COutliningData)

// Registers the six records with the meta-type system (idempotent); QVariant use registers them
// too, the editor factory calls this so lookups by name work before any record was made.
void registerEditorDataTypes();

// Whether the variant holds that record type (not a conversion from another type).
template <class T>
bool holdsEditorData(const QVariant &value) {
    return value.metaType() == QMetaType::fromType<T>();
}

// The key (column 1 of the current item) a combo box record holds; none for another record or a
// key that is not a number.
inline std::optional<int> comboKeyOf(const QVariant &value) {
    if (!holdsEditorData<CComboBoxEditorData>(value))
        return std::nullopt;
    bool ok = false;
    const int key = value.value<CComboBoxEditorData>().currentValue(1).toInt(&ok);
    return ok ? std::optional<int>(key) : std::nullopt;
}
