#include "views/sheet/table/BaseTableViewWithOutline.h"

#include "engine/IDocument.h"
#include "storage/ConfigPropertyFilters.h"
#include "ui/CommandIds.h"
#include "views/framework/ShowHideOutlineSymbolsUndoCmd.h"
#include "views/sheet/editing/TableDelegate.h"

#include <QUndoStack>

namespace {
const QString kShowOutlineSymbols = QStringLiteral("show_outline_syms");
}

CBaseTableViewWithOutline::CBaseTableViewWithOutline(QWidget *parent) : CBaseTableView(parent) {
    registerCommand(QString::fromLatin1(CommandId::ShowHide_Outline_Symbols), SLOT(onShowHideOutlineSyms()), nullptr,
                    SLOT(isShowHideOutlineSyms()), this);
}

void CBaseTableViewWithOutline::onInitView() {
    if (IConfig *config = document() ? document()->GetConfig() : nullptr)
        ConnectProjectConfigProperties(config, this, SLOT(onShowHideOutlineSymsChanged(QVariant,QString)))
            ->AddProperty(kShowOutlineSymbols);
}

QAbstractItemDelegate *CBaseTableViewWithOutline::createDelegate() {
    return new CTableDelegate(document() ? document()->GetConfig() : nullptr, &m_showOutlineSymbols, this);
}

void CBaseTableViewWithOutline::onShowHideOutlineSyms() {
    QUndoStack *stack = document() ? document()->GetUndoStack() : nullptr;
    IConfig *config = document() ? document()->GetConfig() : nullptr;
    if (!stack || !config)
        return;
    stack->push(new CShowHideOutlineSymbolsUndoCmd(!m_showOutlineSymbols, config));
}

void CBaseTableViewWithOutline::onShowHideOutlineSymsChanged(const QVariant &value, const QString &name) {
    if (name != kShowOutlineSymbols || value.toBool() == m_showOutlineSymbols)
        return;
    m_showOutlineSymbols = value.toBool();
    if (isVisible())
        viewport()->update();
}
