/*
 * Holds the rows of candidate resources and controls how their units are edited. Each units cell
 * keeps two values in step: the text shown and the exact number under ValueRole. The view asks
 * data for the edit role and gets a spin-box description built from the number; the typed result
 * comes back through setData, which checks it and writes both values. While updates are locked,
 * units can be neither opened for editing nor stored.
 */
#include "dialogs/objects/ReplaceResourceMdl.h"

#include "fields/ColumnCatalogue.h"
#include "fields/EditorData.h"
#include "fields/EditorDataBuilders.h"
#include "model/IResource.h"
#include "storage/Currency.h"
#include "ui/MainFrame.h"
#include "ui/MessageBox.h"

#include <QCoreApplication>

CReplaceResourceMdl::CReplaceResourceMdl(EResourceType replacedType, QObject *parent,
                                         const IModelColumnsTextData *columnTitles)
    : QStandardItemModel(0, 3, parent), m_type(replacedType) {
    // The order must match the Column enum, since the position in this array is the column that
    // gets the title.
    const e_ColumnType types[] = {ColumnType::Name, 0x3001, 0x0004};
    for (int column = 0; column < 3; ++column)
        setHorizontalHeaderItem(column,
                                new QStandardItem(columnTitles ? columnTitles->getColumnName(types[column], true) : QString()));
}

CReplaceResourceMdl::~CReplaceResourceMdl() = default;

// Six significant digits are for display only: 33.3333333 shows as 33.3333, and 1234567 as
// 1.23457e+06.
QString CReplaceResourceMdl::unitsText(double units) const {
    return QString::number(units, 'g', 6) + (m_type == EResourceType::Work ? QStringLiteral("%") : QString());
}

bool CReplaceResourceMdl::addResource(const IResource *resource, IConfig *config) {
    if (!resource || !config || resource->GetType() != m_type)
        return false;
    auto *name = new QStandardItem(resource->GetName());
    // The name cell carries the identifier, so a row can be traced back to its resource even when
    // two resources share a name.
    name->setData(int(resource->GetID().value()), ValueRole);
    const double units = m_type == EResourceType::Material ? 1.0 : 100.0;
    auto *unitsItem = new QStandardItem(unitsText(units));
    unitsItem->setData(units, ValueRole);
    auto *cost = new QStandardItem(FormatCurrencyValue(config, resource->GetCost()));
    appendRow({name, unitsItem, cost});
    return true;
}

Qt::ItemFlags CReplaceResourceMdl::flags(const QModelIndex &index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (index.isValid() && index.column() == UnitsColumn && !isUpdatesLocked())
        result |= Qt::ItemIsEditable;
    return result;
}

// Returns nothing for rows, so the visible vertical header shows no row numbers.
QVariant CReplaceResourceMdl::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Vertical)
        return {};
    return QStandardItemModel::headerData(section, orientation, role);
}

// For the edit role the units cell returns a description of the editor, not a plain value. The
// const_cast is needed because that description takes a non-const model. Its value comes from
// ValueRole, so editing starts from the exact number and not from the rounded text.
QVariant CReplaceResourceMdl::data(const QModelIndex &index, int role) const {
    if (role == Qt::EditRole && index.isValid() && index.column() == UnitsColumn) {
        CSpinBoxEditorData editor(const_cast<CReplaceResourceMdl *>(this), index);
        editor.minimum = 0;
        editor.singleStep = 50;
        editor.suffix = m_type == EResourceType::Work ? QStringLiteral("%") : QString();
        editor.value = QStandardItemModel::data(index, ValueRole).toDouble();
        return QVariant::fromValue(editor);
    }
    return QStandardItemModel::data(index, role);
}

bool CReplaceResourceMdl::setData(const QModelIndex &index, const QVariant &value, int role) {
    if (role != Qt::EditRole || !index.isValid() || index.column() != UnitsColumn)
        return QStandardItemModel::setData(index, value, role);
    // Checked here as well as in flags, because the lock may begin while an editor is already
    // open.
    if (isUpdatesLocked())
        return false;
    const QString text = value.toString();
    QVariant pattern;
    // The text has to pass both parsers and must not be negative; zero is accepted. A refused
    // entry shows a warning and leaves the cell as it was.
    bool ok = CSpinBoxEditorData::parseNumber(text, pattern);
    const double units = ok ? parseNumber(text, &ok) : 0.0;
    if (!ok || units < 0) {
        showWarningMessage(QCoreApplication::translate("CReplaceResourceMdl", "You have entered invalid ") +
                           CModelColumnsTextData().getColumnName(0x3001, true));
        return false;
    }
    // The base class is called directly, since this override would parse the value again. Typing
    // 75 for a work resource stores "75%" as text and 75.0 under ValueRole.
    if (!QStandardItemModel::setData(index, unitsText(units), Qt::EditRole))
        return false;
    return QStandardItemModel::setData(index, units, ValueRole);
}
