#include "views/timephased/BaseUsageModel.h"

#include "fields/EditorData.h"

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
