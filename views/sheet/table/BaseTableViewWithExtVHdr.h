#pragma once
// CBaseTableViewWithExtVHdr: replaces Qt's row header by the system's row header
// (CBaseViewVerticalHeader) once the view is bound to a main window, and numbers rows by their
// position among the rows that are not hidden. Before that (or without a main window) rows are
// numbered as Qt's header does.

#include "views/sheet/table/BaseTableViewWithScrollBarsPolicy.h"

class IDocument;
class IMainFrame;

class CBaseTableViewWithExtVHdr : public CBaseTableViewWithScrollBarsPolicy {
    Q_OBJECT

public:
    explicit CBaseTableViewWithExtVHdr(QWidget *parent = nullptr);

    // A new row header for the view; a CObjectsViewVerticalHeader in the base.
    virtual QHeaderView *createVerticalHeader();
    virtual int defaultRowHeight() { return 25; }
    virtual int maxRowHeight() { return 6 * defaultRowHeight(); }

    int logicalRow(int visualRow) const override;
    int visualRow(int logicalRow) const override;

    // Applies the scroll-bar setting and, with a frame, installs the row header.
    void installExtendedVerticalHeader(IMainFrame *frame, IDocument *document);
    bool isExtendedVerticalHeaderInstalled() const { return m_extendedHeader; }

private:
    bool m_extendedHeader = false;
};
