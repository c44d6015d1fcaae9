#pragma once
// CBaseTableViewWithOutline: the level under every sheet that shows an outline. It owns the
// show-outline-symbols flag that its CTableDelegate reads when painting; the flag follows the
// document property "show_outline_syms", which the Outline Symbols command changes through an
// undo step.

#include "views/sheet/table/BaseTableView.h"

class CBaseTableViewWithOutline : public CBaseTableView {
    Q_OBJECT

public:
    explicit CBaseTableViewWithOutline(QWidget *parent = nullptr);

    void onInitView() override;
    QAbstractItemDelegate *createDelegate() override;

public slots:
    void onShowHideOutlineSymsChanged(const QVariant &value, const QString &name);
    void onShowHideOutlineSyms();
    bool isShowHideOutlineSyms() { return m_showOutlineSymbols; }

private:
    bool m_showOutlineSymbols = true;  // read by the delegate through its address
};
