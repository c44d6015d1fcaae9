#pragma once
// CCalendarView: the calendar view of a document window: the calendar grid (CCalendarTableView)
// beside its own vertical scroll bar, which moves the grid a week per step and never reaches an
// end. It rebuilds the grid when a shown table of tasks, links or calendars changes (once on being
// shown again when it was hidden), answers the main window's task commands (go to, notes,
// information, link, unlink, the quick-edit dialogs, progress) and prints pages of four weeks
// with a legend of the bar kinds and the task notes.

#include "model/DBOID.h"
#include "model/IObjectsDisplay.h"
#include "print/PrintableView.h"
#include "storage/SqlTypes.h"
#include "ui/CmdUITargetImpl.h"
#include "views/framework/IView.h"
#include "views/framework/ObjectsView.h"

#include <QDate>
#include <QFrame>
#include <QList>
#include <QModelIndex>
#include <QPicture>
#include <QStyleOptionViewItem>

#include <memory>

class IDocument;
class ITask;
class QScrollBar;
class CCalendarModel;
class CCalendarTableView;

class CCalendarView : public QFrame,
                      public ICmdUITargetImpl,
                      public CPrintableView,
                      public CObjectsViewWithSingleSel,
                      public IView {
    Q_OBJECT
    Q_INTERFACES(IBase ICmdUITarget IPrintable IPrintableView IObjectsView IView)

public:
    // The printed pages: the cells of each page of up to four weeks, the Monday each page starts
    // on, and the legend strip.
    struct PrintCache : QPicture {
        struct Cell {
            QStyleOptionViewItem option;
            QModelIndex index;
        };
        PrintCache() : QPicture(-1) {}
        QList<QList<Cell>> pages;
        QList<QDate> pageStarts;
        QDate savedStartDate;
        QDate firstDate;
    };

    explicit CCalendarView(QWidget *parent = nullptr);
    ~CCalendarView() override;

    void initView(IDocument *document);

    CCalendarModel *model() const { return m_model; }
    CCalendarTableView *tableView() const { return m_tableView; }
    QScrollBar *scrollBar() const { return m_scrollBar; }
    const PrintCache *printCache() const { return m_printCache.get(); }

    // The printed size of the range at the page scaling.
    virtual QSize contentSizeForRange(const QDate &from, const QDate &to);
    // The first printed date of a range.
    static QDate printFirstDate(const QDate &from);
    // The printed pages of a range on pages `pageHeight` high at print scale: the height of each
    // week row, page by page. A week row takes a quarter of the page without the legend, more
    // when its bars need it, and a page holds the weeks that fit, up to four; a week taller than
    // the page has a page of its own, printed smaller.
    QList<QList<int>> printPageRows(const QDate &from, const QDate &to, int pageHeight);

    // IView
    bool isKindOf(int kind) override { return kind == PrintableViewKind; }
    const QUuid &getViewClassId() override;
    const QUuid &getCompanionViewId() override;
    bool isViewCreated() override { return true; }
    bool isViewReady() override { return true; }
    void setCompanionView(QWidget *) override {}
    QMenu *createMenu(int) override { return nullptr; }
    void saveViewState() override {}
    void restoreViewState() override {}
    int preferredWidth() override { return -1; }
    QWidget *getFocusWidget() override;
    void selectObject(int) override {}

    // CObjectsView: the calendar keeps its own selection.
    bool isViewVisible() override { return m_visible; }
    void setSelection(const ObjectsSelection &) override {}
    int getObjectsType() const override { return TaskObjects; }

    // IPrintable and IPrintableView
    void setScaling(const CPageScaling &scaling) override;
    bool isTallerThanWide() override { return false; }
    QString title() override;
    void createPrintCache(IProgress *progress) override;
    void releasePrintCache() override;
    bool isPrintCacheEmpty() override;
    bool checkPrintable() override;
    bool canFitToPages() override { return false; }
    bool canScale() override { return true; }
    bool hasLegend() override { return true; }
    bool hasNotes() override { return true; }
    QDate defaultDateFrom() override;
    QDate defaultDateTo() override;
    bool usesDateRange() override { return true; }

signals:
    void OnUpdateSelectedTasks();

public slots:
    void OnProjectModifiedSlot(const ChangedTablesMap &tables);
    void ScrollBarChanged(int value);
    void OnGoTo();
    void OnGoToTask(int number);
    void OnGoToDate(QDate date);
    void OnTaskNotes();
    void OnTaskInformation();
    void OnTaskLink();
    void OnTaskUnLink();
    void onShowEntryForm();
    void onShowCostForm();
    void onShowWorkForm();
    void onShowTrakingForm();
    void onShowLinkForm();
    void onSetProgresToCurrent();
    void onSetProgressTo0();
    void onSetProgressTo25();
    void onSetProgressTo50();
    void onSetProgressTo75();
    void onSetProgressTo100();
    // The dialogs live in higher folders: their commands wait until the program installs them.
    bool canGoTo();
    bool hasTaskInformationDialog();
    bool hasQuickDialogs();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

    void computeDatedPageGrid(const QSize &pageSize, const CPageScaling &scaling, const QDate &from, const QDate &to,
                              QList<QSize> &pages, int &columns) override;
    void computePageGrid(const QSize &pageSize, const CPageScaling &scaling, QList<QSize> &pages,
                         int &columns) override;
    void paintGridPage(int row, int column, QPainter *painter, const QRect &pageRect) override;
    void collectNotes(NotesList &notes) override;

private:
    void refresh();
    // The document's task of that id; null when there is none.
    ITask *taskOf(DBOID id) const;
    // Shows the task the last drop moved or resized (OnGoToTask), when there is one.
    void showTaskAfterEdit();
    void runTaskInformation(bool notesPage);
    void runQuickDialog(int dialog);
    void setProgress(int percent, bool toNow);
    QDateTime now() const;

    IDocument *m_document = nullptr;  // not owned
    CCalendarModel *m_model = nullptr;
    QScrollBar *m_scrollBar = nullptr;
    CCalendarTableView *m_tableView = nullptr;
    int m_lastScrollValue = 520;
    std::unique_ptr<PrintCache> m_printCache;
    bool m_visible = true;
    bool m_refreshPending = false;
};
