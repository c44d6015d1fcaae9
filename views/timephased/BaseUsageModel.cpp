#include "views/timephased/BaseUsageModel.h"

CBaseUsageModel::CBaseUsageModel(QObject *parent, IDocument *document, bool taskSideNames)
    : CBaseTableModel(parent, document), CBaseAssignmentModelImpl(taskSideNames) {}
