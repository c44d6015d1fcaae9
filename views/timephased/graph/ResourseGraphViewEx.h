#pragma once
// CResourseGraphViewEx: the left-hand part of the resource graph: the legend with the shown
// resource's name, the vertical scale matching the bar row of the table beside it, the units label
// and a scroll bar that steps through the project's resources (by number, the placeholder resource
// left out). It chooses the shown resource and keeps it in step with the document's resource
// selection, refreshes on project changes (work that arrives while hidden waits for the next show),
// answers Go To, Zoom In and Zoom Out, opens Resource Information on a double click and prints the
// whole graph through a recorded picture.

#include "model/DBOID.h"
#include "print/PrintableView.h"
#include "storage/SqlTypes.h"
#include "ui/CmdUITargetImpl.h"
#include "views/framework/IView.h"
#include "views/framework/ObjectsView.h"
#include "views/timephased/graph/DelegatData.h"
#include "views/timephased/graph/ResourceGraphTableView.h"  // held by a QPointer

#include <QFrame>
#include <QLabel>
#include <QPicture>
#include <QPointer>

#include <memory>
#include <set>
#include <vector>

class IDocument;
class IResource;
class QScrollBar;

class CResourseGraphViewEx : public QFrame,
                             public ICmdUITargetImpl,
                             public CPrintableView,
                             public IView,
                             public CObjectsViewWithSingleSel {
    Q_OBJECT
    Q_INTERFACES(IBase ICmdUITarget IPrintable IPrintableView IView IObjectsView)

public:
    // The legend: the resource's name and the colour samples of the shown field; without a
    // resource, in words why none is graphed.
    class CLegendDrawerWidget : public QWidget {
    public:
        CLegendDrawerWidget(QWidget *parent, e_ResourceGraphFieldType field);
        void setFieldType(e_ResourceGraphFieldType field);
        void setDocument(IDocument *document) { m_document = document; }
        void setResourceNumber(int number) { m_number = number; }
        int resourceNumber() const { return m_number; }
        void Refresh();
        // Renders the legend's items into a band of a printout.
        void PrintLegend(QPainter *painter, const QRect &band);
        QLabel *title() const { return m_title; }
        QLabel *overallocatedLabel() const { return m_overallocated; }
        QLabel *allocatedLabel() const { return m_allocated; }
        QLabel *costLabel() const { return m_cost; }

    private:
        e_ResourceGraphFieldType m_field;
        int m_number = 0;
        QLabel *m_title = nullptr;
        QLabel *m_overallocated = nullptr;
        QLabel *m_allocated = nullptr;
        QLabel *m_cost = nullptr;
        QLabel *m_overallocatedSample = nullptr;
        QLabel *m_allocatedSample = nullptr;
        QLabel *m_costSample = nullptr;
        IDocument *m_document = nullptr;  // not owned
    };

    // The vertical scale beside the bar row.
    class CScaleDrawerWidget : public QWidget {
    public:
        CScaleDrawerWidget(QWidget *parent, e_ResourceGraphFieldType field);
        void setFieldType(e_ResourceGraphFieldType field);
        void SetParameters(float limit, float scaleMax, int cellHeight, int cellTop);
        float limit() const { return m_limit; }
        float scaleMax() const { return m_scaleMax; }
        int cellHeight() const { return m_cellHeight; }
        int cellTop() const { return m_cellTop; }
        // Paints the ticks into rect (its right edge carries them).
        void paintScale(QPainter *painter, const QRect &rect, int cellTop) const;
        // The ticks' labels (without the unit) and their offsets above the rectangle's bottom.
        QList<QPair<QString, double>> ticks(int usableHeight) const;

    protected:
        void paintEvent(QPaintEvent *event) override;

    private:
        e_ResourceGraphFieldType m_field;
        float m_limit = 0;
        float m_scaleMax = 0;
        int m_cellHeight = 0;
        int m_cellTop = 0;
    };

    class CUnitsLabel : public QLabel {
    public:
        CUnitsLabel(QWidget *parent, e_ResourceGraphFieldType field);
        void setFieldType(e_ResourceGraphFieldType field);
    };

    explicit CResourseGraphViewEx(QWidget *parent = nullptr);
    ~CResourseGraphViewEx() override;

    void Initialize(IDocument *document);
    void RebuildResourceList();
    void SelectResourceNumber(int number);

    int shownResourceNumber() const { return m_number; }
    DBOID shownResourceId() const { return m_resourceId; }
    const std::set<int> &resourceList() const { return m_resources; }
    int pendingWork() const { return m_pending; }
    e_ResourceGraphFieldType displayField() const { return m_field; }
    QScrollBar *resourceScrollBar() const { return m_scrollBar; }
    CLegendDrawerWidget *legend() const { return m_legend; }
    CScaleDrawerWidget *scale() const { return m_scale; }
    CUnitsLabel *unitsLabel() const { return m_unitsLabel; }
    CResourceGraphTableView *table() const { return m_table; }
    // The print cache: one recorded page of the graph for each page across; the first of them.
    const std::vector<QPicture> &printPictures() const { return m_pictures; }
    const QPicture *printPicture() const { return m_pictures.empty() ? nullptr : &m_pictures.front(); }

    // IView
    bool isKindOf(int kind) override { return kind == PrintableViewKind; }
    const QUuid &getViewClassId() override;
    const QUuid &getCompanionViewId() override;
    bool isViewCreated() override { return true; }
    bool isViewReady() override { return true; }
    void setCompanionView(QWidget *companion) override;
    QMenu *createMenu(int) override { return nullptr; }
    void saveViewState() override {}
    void restoreViewState() override {}
    int preferredWidth() override { return 200; }
    QWidget *getFocusWidget() override { return this; }
    void selectObject(int number) override;

    // CObjectsView
    bool isViewVisible() override { return isVisible(); }
    void setSelection(const ObjectsSelection &selection) override;
    int getObjectsType() const override { return ResourceObjects; }

    // IPrintable and IPrintableView
    QString title() override;
    bool isTallerThanWide() override { return false; }
    bool canFitToPages() override { return true; }
    bool canScale() override { return true; }
    bool hasLegend() override { return true; }
    bool hasNotes() override { return true; }
    void beginPrinting() override {}
    void endPrinting() override {}
    QDate defaultDateFrom() override;
    QDate defaultDateTo() override;
    bool usesDateRange() override;
    bool checkPrintable() override;
    void createPrintCache(IProgress *progress) override;
    void releasePrintCache() override;
    bool isPrintCacheEmpty() override;

signals:
    void OnUpdateUIState();

public slots:
    void setFieldType(e_ResourceGraphFieldType field);
    void onProjectModifiedSlot(const ChangedTablesMap &tables);
    void OnBeforeViewDestroy();
    void onScaleLineParametersChanged(float limit, float scaleMax, int cellHeight, int cellTop);
    void updateUI();
    void onShowHideScrollBars(const QVariant &value);
    void showResource(int number);
    void showGotoDialog();
    void onResourceScrollBarChanged(int index);
    bool canGoTo();
    void onZoomIn();
    void onZoomOut();
    bool canZoomIn();
    bool canZoomOut();

protected:
    void showEvent(QShowEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

    void computeDatedPageGrid(const QSize &pageSize, const CPageScaling &scaling, const QDate &from, const QDate &to,
                              QList<QSize> &pages, int &columns) override;
    void computePageGrid(const QSize &pageSize, const CPageScaling &scaling, QList<QSize> &pages,
                         int &columns) override;
    void paintGridPage(int row, int column, QPainter *painter, const QRect &pageRect) override;
    void collectNotes(NotesList &notes) override;

private:
    IResource *resourceByNumber(int number) const;
    // The printed columns [first, last] for a date range (null dates: the non-zero columns) and,
    // for pages pageWidth pixels wide, where the pages cut them: breaks from 0 (the scale's left
    // edge) to the printed width, page k showing the part between breaks k and k + 1.
    void printedColumns(const QDate &from, const QDate &to, int pageWidth, int &first, int &last,
                        QList<int> &breaks) const;
    // printedColumns for the pages of the page rectangle at the scaling's factor.
    void printedColumns(const QDate &from, const QDate &to, const QSize &pageSize, const CPageScaling &scaling,
                        int &first, int &last, QList<int> &breaks) const;

    IDocument *m_document = nullptr;  // not owned
    QScrollBar *m_scrollBar = nullptr;
    CLegendDrawerWidget *m_legend = nullptr;
    CScaleDrawerWidget *m_scale = nullptr;
    CUnitsLabel *m_unitsLabel = nullptr;
    e_ResourceGraphFieldType m_field = RGF_PeakUnits;
    QPointer<CResourceGraphTableView> m_table;
    int m_number = 0;
    DBOID m_resourceId = INVALID_DBOID;
    int m_pending = 3;  // bit 0: rebuild the resource list; bit 1: update the display
    std::set<int> m_resources;
    std::vector<QPicture> m_pictures;
};
