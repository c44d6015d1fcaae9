#include "dialogs/fields/GraphIndicatorsModel.h"

#include "fields/DataTableModel.h"
#include "fields/EditorData.h"
#include "fields/FieldKinds.h"
#include "fields/FieldNames.h"
#include "fields/GraphIndicatorsImageStorage.h"

#include <QCoreApplication>

namespace {

constexpr int TestColumn = 0;
constexpr int ValueColumn = 1;
constexpr int ImageColumn = 2;

// A two-column items table (text, value).
IDataTablePtr itemsTable(const QList<std::pair<QString, QVariant>> &items) {
    IDataTablePtr table = CDataTableModel::create();
    CDataTableModel *model = CDataTableModel::of(table);
    model->resetSize(0, 2);
    for (const auto &[text, value] : items) {
        const int row = model->appendRow();
        model->setCellValue(row, 0, text);
        model->setCellValue(row, 1, value);
    }
    return table;
}

const QPixmap *indicatorImage(int index) {
    const QList<QPixmap> &images = CGraphIndicatorsImageStorage::instance().images;
    return index >= 0 && index < images.size() ? &images.at(index) : nullptr;
}

}  // namespace

IDataTablePtr createIndicatorImagesTable() {
    IDataTablePtr table = CDataTableModel::create();
    CDataTableModel *model = CDataTableModel::of(table);
    model->resetSize(0, 1);
    for (const QPixmap &image : CGraphIndicatorsImageStorage::instance().images)
        model->setCellValue(model->appendRow(), 0, image);
    return table;
}

CGraphIndicatorsModel::CGraphIndicatorsModel(const CustomFieldIndicators &indicators, const QString &fieldTitle,
                                             int modelKind, QObject *parent)
    : CBlankRowsTableModel(parent), m_indicators(indicators), m_fieldTitle(fieldTitle), m_modelKind(modelKind) {
    initRows();
}

int CGraphIndicatorsModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : 3; }

Qt::ItemFlags CGraphIndicatorsModel::flags(const QModelIndex &index) const {
    if (!index.isValid() || index.column() > ImageColumn)
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled;
}

QVariant CGraphIndicatorsModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.column() > ImageColumn)
        return {};
    const int row = index.row();
    const bool isCondition = row < itemCount();
    switch (role) {
    case Qt::DisplayRole:
        if (!isCondition)
            return {};
        if (index.column() == TestColumn)
            return indicatorTestOperatorText(m_indicators.conditions.at(row).test);
        if (index.column() == ValueColumn)
            return m_indicators.conditions.at(row).value;
        return {};
    case Qt::DecorationRole:
        if (isCondition && index.column() == ImageColumn) {
            if (const QPixmap *image = indicatorImage(m_indicators.conditions.at(row).imageIndex))
                return *image;
        }
        return {};
    case Qt::EditRole:
        return editData(index);
    case Qt::TextAlignmentRole:
        return index.column() == TestColumn ? int(Qt::AlignLeft | Qt::AlignVCenter) : int(Qt::AlignCenter);
    default:
        return {};
    }
}

QVariant CGraphIndicatorsModel::editData(const QModelIndex &index) const {
    const int row = index.row();
    const CustomFieldIndicatorCondition *condition = row < itemCount() ? &m_indicators.conditions.at(row) : nullptr;
    if (index.column() == TestColumn) {
        QList<std::pair<QString, QVariant>> tests;
        for (int code = IndicatorNotEqual; code <= IndicatorNotContains; ++code)
            tests.append({indicatorTestOperatorText(code), code});
        CComboBoxEditorData editor(const_cast<CGraphIndicatorsModel *>(this), index, false, false, QString(),
                                   itemsTable(tests));
        if (condition && condition->test != 0)
            editor.setCurrentValue(condition->test, 1);
        return QVariant::fromValue(editor);
    }
    if (index.column() == ValueColumn) {
        QList<int> fields;
        formulaFieldIds(m_modelKind, fields);
        QList<std::pair<QString, QVariant>> references;
        for (int field : fields) {
            const QString reference = fieldReference(field);
            if (!reference.isEmpty())
                references.append({reference, field});
        }
        IDataTablePtr items = itemsTable(references);
        CComboBoxEditorData editor(const_cast<CGraphIndicatorsModel *>(this), index, true, false, QString(), items);
        if (condition && !condition->value.isEmpty()) {
            editor.setCurrentValue(condition->value, 0);
            if (editor.currentIndex == -1) {
                CDataTableModel *model = CDataTableModel::of(items);
                const int added = model->appendRow();
                model->setCellValue(added, 0, condition->value);
                model->setCellValue(added, 1, condition->value);
                editor.setCurrentIndex(added);
            }
        }
        return QVariant::fromValue(editor);
    }
    CComboBoxEditorData editor(const_cast<CGraphIndicatorsModel *>(this), index, false, false, QString(),
                               createIndicatorImagesTable());
    if (condition && condition->imageIndex != -1)
        editor.setCurrentIndex(condition->imageIndex);
    return QVariant::fromValue(editor);
}

bool CGraphIndicatorsModel::setData(const QModelIndex &index, const QVariant &value, int role) {
    if (role != Qt::EditRole || !index.isValid() || index.column() > ImageColumn)
        return false;
    const bool isEditor = value.metaType() == QMetaType::fromType<CComboBoxEditorData>();
    const CComboBoxEditorData editor = isEditor ? value.value<CComboBoxEditorData>() : CComboBoxEditorData();
    bool isInt = false;
    const int number = value.toInt(&isInt);
    switch (index.column()) {
    case TestColumn:
        if (!isEditor || editor.currentIndex < 0 || !editor.currentValue(1).isValid())
            return false;
        break;
    case ValueColumn:
        if (!isEditor && value.toString().isEmpty())
            return false;
        break;
    default:
        if (!isEditor && !isInt)
            return false;
        break;
    }
    const int row = index.row();
    extendTo(row);
    switch (index.column()) {
    case TestColumn:
        m_indicators.setConditionTest(row, editor.currentValue(1).toInt());
        break;
    case ValueColumn:
        if (!isEditor)
            m_indicators.setConditionValue(row, value.toString());
        else
            m_indicators.setConditionValue(row, editor.currentIndex >= 0 ? editor.currentValue(0).toString() : editor.text);
        break;
    default:
        m_indicators.setConditionImage(row, isEditor ? editor.currentIndex : number);
        break;
    }
    emit dataChanged(this->index(row, 0), this->index(row, ImageColumn));
    return true;
}

QVariant CGraphIndicatorsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    if (role != Qt::DisplayRole)
        return {};
    switch (section) {
    case TestColumn:
        return QCoreApplication::translate("QAbstractTableModel", "Test for \"%1\"").arg(m_fieldTitle);
    case ValueColumn:
        return QCoreApplication::translate("QAbstractTableModel", "Value(s)");
    case ImageColumn:
        return QCoreApplication::translate("QAbstractTableModel", "Image");
    default:
        return {};
    }
}

bool CGraphIndicatorsModel::insertRows(int row, int count, const QModelIndex &parent) {
    return !parent.isValid() && insertItemRows(row, count, [&] { m_indicators.insertConditions(row, count); });
}

bool CGraphIndicatorsModel::removeRows(int row, int count, const QModelIndex &parent) {
    return !parent.isValid() && removeItemRows(row, count, [&] { m_indicators.removeConditions(row, count); });
}

bool CGraphIndicatorsModel::moveRowUp(int row) {
    if (row <= 0 || row >= itemCount())
        return false;
    moveItemRow(row, true, [&] { m_indicators.swapConditions(row - 1, row); });
    return true;
}

bool CGraphIndicatorsModel::moveRowDown(int row) {
    if (row < 0 || row >= itemCount() - 1)
        return false;
    moveItemRow(row, false, [&] { m_indicators.swapConditions(row, row + 1); });
    return true;
}

bool CGraphIndicatorsModel::setRow(int row, const CustomFieldIndicatorCondition &condition) {
    if (row < 0)
        return false;
    extendTo(row);
    changeLayout([&] {
        m_indicators.setConditionTest(row, condition.test);
        m_indicators.setConditionValue(row, condition.value);
        m_indicators.setConditionImage(row, condition.imageIndex);
    });
    return true;
}

void CGraphIndicatorsModel::extendTo(int row) {
    if (row >= itemCount())
        insertRows(itemCount(), row - itemCount() + 1);
}
