/*
 * Fills the records that carry a cell's content to its editor. The setters of the line edit and
 * combo box records pass each text through the pattern check, and the combo box adds a current row
 * found by value in a shared table. The spin box record splits one text into a number and a unit
 * suffix, using an expression built for the current locale. Date and link records store what they
 * are given.
 */
#include "fields/EditorData.h"

#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

#include <cmath>

namespace {

// Compiled exact-match expressions by pattern text; GUI thread only.
const QRegularExpression &anchored(const QString &pattern) {
    static QHash<QString, QRegularExpression> cache;
    auto it = cache.find(pattern);
    if (it == cache.end()) {
        // Bounds the cache: once it holds 257 patterns, the next new one empties it first.
        if (cache.size() > 256)
            cache.clear();
        it = cache.insert(pattern, QRegularExpression(QRegularExpression::anchoredPattern(pattern)));
    }
    // The reference points into the hash, so it must be used before the next call, whose insert or
    // clear can invalidate it.
    return *it;
}

void takeCell(QAbstractItemModel *model, const QModelIndex &index, QAbstractItemModel *&m, int &row, int &column) {
    m = model;
    row = index.isValid() ? index.row() : -1;
    column = index.isValid() ? index.column() : -1;
}

// The number-and-unit expression of the spin box in the current locale.
QRegularExpression numberExpression() {
    // Group 1 is the number, 2 its signed whole part, 3 the point with the decimals, 4 the rest.
    // Where the point is ".", "-3.5 h" gives "-3.5", "-3", ".5" and "h". A digit must come before
    // the point, so ".5" does not match.
    const QString point = QRegularExpression::escape(QLocale().decimalPoint());
    return QRegularExpression(QRegularExpression::anchoredPattern(
        QStringLiteral("\\s*(([-+]?\\d+)([%1]\\d*)?)\\s*([\\S|\\s]*)").arg(point)));
}

}  // namespace

// --- CLineEditEditorData

CLineEditEditorData::CLineEditEditorData(QAbstractItemModel *m, const QModelIndex &index, bool check,
                                         const QString &value, const QString &expression)
    : spellCheck(check) {
    takeCell(m, index, model, row, column);
    setPattern(expression, value);
}

CLineEditEditorData::CLineEditEditorData(QAbstractItemModel *m, const QModelIndex &index, bool check)
    : spellCheck(check) {
    takeCell(m, index, model, row, column);
}

bool CLineEditEditorData::exactMatch(const QString &expression, const QString &value) {
    if (expression.isEmpty())
        return true;
    const QRegularExpression &re = anchored(expression);
    return re.isValid() && re.match(value).hasMatch();
}

void CLineEditEditorData::setText(const QString &value) {
    // A mismatch does not keep the old text but empties it, and the empty text is not itself
    // checked: with the pattern "\d+", "12a" leaves nothing.
    text = exactMatch(pattern, value) ? value : QString();
}

void CLineEditEditorData::setPattern(const QString &expression, const QString &value) {
    pattern = expression.isEmpty() || anchored(expression).isValid() ? expression : QString();
    // Must follow the assignment above, because setText checks against the stored pattern.
    setText(value);
}

// --- CComboBoxEditorData

CComboBoxEditorData::CComboBoxEditorData(QAbstractItemModel *m, const QModelIndex &index, bool isEditable,
                                         bool check, const QString &expression, const IDataTablePtr &table)
    : CLineEditEditorData(m, index, isEditable && check), editable(isEditable), items(table) {
    setPattern(expression, QString());
    completerItems = table;
}

CComboBoxEditorData::CComboBoxEditorData(bool isEditable, const QString &expression, const IDataTablePtr &table)
    : CComboBoxEditorData(nullptr, QModelIndex(), isEditable, false, expression, table) {}

void CComboBoxEditorData::setCurrentIndex(int index) {
    setText(QString());
    // The row is stored unchecked; currentValue compares it with the table's row count on each
    // read.
    currentIndex = index;
}

void CComboBoxEditorData::setCurrentValue(const QVariant &value, int column) {
    // No table counts as no rows and ends at -1 below; among duplicate values the lowest row wins.
    const int rows = items ? items->getRowCount() : 0;
    for (int r = 0; r < rows; ++r) {
        if (items->getData(r, column) == value) {
            setCurrentIndex(r);
            return;
        }
    }
    setCurrentIndex(-1);
}

QVariant CComboBoxEditorData::currentValue(int column) const {
    if (!items || currentIndex < 0 || currentIndex >= items->getRowCount())
        return {};
    return items->getData(currentIndex, column);
}

// --- CSpinBoxEditorData

CSpinBoxEditorData::CSpinBoxEditorData(QAbstractItemModel *m, const QModelIndex &index) {
    takeCell(m, index, model, row, column);
}

CSpinBoxEditorData::CSpinBoxEditorData(QAbstractItemModel *m, const QModelIndex &index, const QString &text)
    : CSpinBoxEditorData(m, index) {
    // Both results are ignored: an unreadable text leaves the value invalid and the suffix empty.
    parseNumber(text, value);
    parseSuffix(text, suffix);
}

bool CSpinBoxEditorData::parseNumber(const QString &text, QVariant &value) {
    const QRegularExpressionMatch match = numberExpression().match(text);
    if (!match.hasMatch())
        return false;
    bool ok = false;
    // The decimal point alone decides the type: "5.0" becomes a double, "5" an int.
    if (!match.captured(3).isEmpty()) {
        QString number = match.captured(1);
        number.replace(QLocale().decimalPoint(), QStringLiteral("."));
        const double read = number.toDouble(&ok);
        if (!ok || !std::isfinite(read))
            return false;
        value = read;
        return true;
    }
    const double whole = match.captured(2).toDouble(&ok);
    if (!ok || !std::isfinite(whole))
        return false;
    // The digits were read as a double, so a number beyond the int range survives: 3000000000
    // stays a double.
    if (std::fabs(whole) <= 2147483647.0)
        value = int(whole);
    else
        value = whole;
    return true;
}

bool CSpinBoxEditorData::parseSuffix(const QString &text, QString &suffix) {
    const QRegularExpressionMatch match = numberExpression().match(text);
    if (!match.hasMatch())
        return false;
    // A plain "5" succeeds with an empty suffix, and blanks after the unit remain part of it.
    suffix = match.captured(4);
    return true;
}

QValidator::State CSpinBoxEditorData::validateText(QString &text, int &position) {
    const QString point = QRegularExpression::escape(QLocale().decimalPoint());
    // The pattern repeats the one in numberExpression and must be kept in step with it; it is not
    // anchored here because the validator does that itself. An unfinished text such as "-" gives
    // Intermediate, so typing can go on.
    QRegularExpressionValidator validator(
        QRegularExpression(QStringLiteral("\\s*(([-+]?\\d+)([%1]\\d*)?)\\s*([\\S|\\s]*)").arg(point)));
    return validator.validate(text, position);
}

// --- CDateTimeEditData, CHyperLinkEditData

// The wall-clock now, kept with the UTC spec like every model date.
CDateTimeEditData::CDateTimeEditData()
    : dateTime(QDate::currentDate(), QTime::currentTime(), Qt::UTC) {}

CDateTimeEditData::CDateTimeEditData(const QDateTime &value) : dateTime(value) {}

CDateTimeEditData::CDateTimeEditData(const DBOID &calendar, const QDateTime &value, IDocument *doc)
    : document(doc), calendarId(calendar), dateTime(value) {}

CHyperLinkEditData::CHyperLinkEditData(QAbstractItemModel *m, const QModelIndex &index, const QString &link,
                                       IDocument *doc)
    : text(link), document(doc) {
    takeCell(m, index, model, row, column);
}

// A new record type needs its own line here, or a lookup by name can fail until a variant of it
// has been made.
void registerEditorDataTypes() {
    qRegisterMetaType<CLineEditEditorData>("CLineEditEditorData");
    qRegisterMetaType<CComboBoxEditorData>("CComboBoxEditorData");
    qRegisterMetaType<CSpinBoxEditorData>("CSpinBoxEditorData");
    qRegisterMetaType<CDateTimeEditData>("CDateTimeEditData");
    qRegisterMetaType<CHyperLinkEditData>("CHyperLinkEditData");
    qRegisterMetaType<COutliningData>("COutliningData");
}
