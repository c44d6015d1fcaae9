#include "views/timephased/BaseUsageModel.h"

#include "engine/IDocument.h"
#include "engine/IScheduleEngine.h"
#include "fields/EditorData.h"
#include "views/sheet/TablesColumnContainerEx.h"

#include <QCoreApplication>

#include <QFont>

#include <algorithm>
#include <climits>

CBaseUsageModel::CBaseUsageModel(QObject *parent, IDocument *document, bool taskSideNames)
    : CBaseTableModel(parent, document), CBaseAssignmentModelImpl(taskSideNames) {}

QVariant CBaseUsageModel::fontData(const QModelIndex &index) const {
    QVariant font = CBaseTableModel::fontData(index);
    if (font.typeId() != QMetaType::QFont)
        return font;
    const QVariant outline = index.data(OutlineRole);
    if (holdsEditorData<COutliningData>(outline) && outline.value<COutliningData>().childCount > 0) {
        QFont bold = font.value<QFont>();
        bold.setBold(true);
        return bold;
    }
    return font;
}

void CBaseUsageModel::ensureRowCount(int rows) {
    const long long wanted = std::min<long long>((long long)rows + ExtraRows, INT_MAX);
    if (rowCount() < wanted)
        insertRows(rowCount(), int(wanted - rowCount()));
}

void CBaseUsageModel::addUsageTables(CTablesColumnContainerEx &container, std::initializer_list<UsageTable> tables,
                                     const char *active) {
    for (const UsageTable &table : tables) {
        CTableModelColumnsCollection *collection = container.addTable(QCoreApplication::translate("", table.name));
        collection->addColumn(0x0002);
        collection->addColumn(0x0003);
        for (int type : table.columns)
            collection->addColumn(type);
    }
    container.setActiveTable(QCoreApplication::translate("", active));
}

IProject *CBaseUsageModel::project() const {
    IDocument *doc = document();
    return doc && doc->GetScheduleEngine() ? doc->GetProject() : nullptr;
}
