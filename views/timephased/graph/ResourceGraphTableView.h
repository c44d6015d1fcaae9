#pragma once
// CResourceGraphTableView: the right-hand pane of the resource graph, a borderless table of the
// graph's periods over a CResourceGraphTableModel, painted by CResourceGraphTableDelegat. It
// scrolls without end in time (the scroll bar's arrows add a column at either end), zooms between
// period units (Ctrl + wheel, or the resource graph view's Zoom commands), and its context menu on
// the bar and value rows switches the shown field. The resource graph view drives it.

#include "model/DBOID.h"
#include "views/framework/IView.h"
#include "views/timephased/graph/DelegatData.h"

#include <QDate>
#include <QDateTime>
#include <QTableView>

class CResourceGraphTableModel;
class CResourceGraphTableDelegat;
class QActionGroup;
class QMenu;

class CResourceGraphTableView : public QTableView, public IView {
    Q_OBJECT
    Q_INTERFACES(IBase IView)

public:
    explicit CResourceGraphTableView(QWidget *parent = nullptr);

    void setModel(QAbstractItemModel *model) override;
    CResourceGraphTableModel *graphModel() const { return m_model; }
    QMenu *contextMenu() const { return m_menu; }

    void SetShownResource(DBOID id);
    bool IsColumnNonZero(int column) const;
    int FirstNonZeroColumn() const;
    int LastNonZeroColumn() const;
    int ColumnForDate(const QDateTime &date) const;
    QDate ProfileFirstDay() const;
    QDate ProfileLastDay() const;
    // Sets the model's unit keeping the first visible period in view.
    void ChangeTimeUnit(int unit);

    // IView
    bool isKindOf(int) override { return false; }
    const QUuid &getViewClassId() override;
    const QUuid &getCompanionViewId() override;
    bool isViewCreated() override { return true; }
    bool isViewReady() override { return true; }
    void setCompanionView(QWidget *) override {}
    QMenu *createMenu(int) override { return nullptr; }
    void saveViewState() override {}
    void restoreViewState() override {}
    int preferredWidth() override { return -1; }
    QWidget *getFocusWidget() override { return viewport(); }
    void selectObject(int) override {}

signals:
    void DisplayFieldChanged(e_ResourceGraphFieldType field);
    void OnUpdateUIState();
    void scaleLineParametersChanged(float limit, float scaleMax, int cellHeight, int cellTop);
    void redrawResourceGraphResourceView();

public slots:
    void ZoomIn();
    void ZoomOut();
    bool isCanZoomIn();
    bool isCanZoomOut();
    void changeStartDate(QDate date);
    void myHorizontalScrollBarActionTriggered(int action);
    void onShowHideScrollBars(const QVariant &value);
    void OnContextMenuPeakUnits();
    void OnContextMenuWork();
    void OnContextMenuOverallocation();
    void OnContextMenuCost();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void updateGeometries() override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void setField(e_ResourceGraphFieldType field);
    void layoutRows();

    bool m_layingOut = false;
    QMenu *m_menu = nullptr;
    QActionGroup *m_actions = nullptr;
    CResourceGraphTableModel *m_model = nullptr;  // not owned
};
