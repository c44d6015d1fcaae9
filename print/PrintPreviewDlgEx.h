#pragma once
// CPrintPreviewDlgEx: shows what a renderer would print, one page at a time with navigation
// across the printable's page grid and zoom, or as an overview of all pages. Exactly one
// QPrintPreviewWidget exists at a time, on the renderer's printer; it asks the dialog to paint
// and the dialog hands the printer to the renderer. From here the user turns the page (stored
// for the view at once, without undo), opens the Page Setup and Print dialogs and the help page.
//
// The renderer and the view identifier belong to the caller and outlive the preview. When the
// print cache cannot be built as the preview is first shown, the preview shows why (unless the
// user cancelled) and ends rejected without appearing.

#include "print/PrintPreviewUi.h"

#include "widgets/KvtModalDialog.h"

#include <QDialog>
#include <QUuid>

class CPrintableObjRender;
class CZoomEdit;
class IDocument;
class QButtonGroup;
class QPrintPreviewWidget;
class QPrinter;

class CPrintPreviewDlgEx : public CKvtModalDialog {
    Q_OBJECT

public:
    CPrintPreviewDlgEx(QWidget *parent, IDocument *document, const QUuid &viewId, CPrintableObjRender *renderer,
                       bool printAllowed);
    ~CPrintPreviewDlgEx() override;

    void setVisible(bool visible) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    const Ui_dlgPrintPreview &ui() const { return m_ui; }
    // The page view shown (single page or overview).
    QPrintPreviewWidget *pageView() const;
    bool isOverview() const { return m_overview != nullptr; }
    int currentPage() const { return m_currentPage; }
    int pageCount() const { return m_pageCount; }
    int pagesAcross() const { return m_pagesAcross; }

private slots:
    void onPaintRequested(QPrinter *printer);
    void onNavigationClicked(int id);
    void onOrientationClicked(int id);
    void onZoomClicked();
    void onZoomFactorChanged();
    void onCurrentPageChanged(int value);
    void onPrintDlg();
    void onPageSetupDlg();
    void onHelpRequired();
    void onPageOptionsWasChanged();
    void onOnePageMode();
    void onOverviewMode();

private:
    enum Navigation { Up = 1, Down = 2, Left = 3, Right = 4 };

    enum class CacheBuild { Built, Canceled, Empty };

    // Builds the print cache under a progress window; Empty (after a warning) when there is
    // nothing to print. A failure the printable throws propagates.
    CacheBuild buildPrintCache();
    // Rebuilds the cache after a change; refreshes and repaints, or rejects the preview when the
    // build fails or throws (the failure is then shown).
    void rebuildAfterChange();
    void refreshPageCount();
    void repaintPageView();
    bool canMove(int id) const;
    void updateNavigationButtons();
    void setSinglePageControlsEnabled(bool enabled);
    void showZoomFactor();
    void checkOrientationOfPrinter();
    // Creates the page view of a mode as the mode's member and shows it in a visible preview.
    void createPageView(bool overview);

    Ui_dlgPrintPreview m_ui;
    CPrintableObjRender *m_renderer;          // not owned
    IDocument *m_document;                    // not owned; may be null
    const QUuid &m_viewId;                    // the caller's; key of the stored page setup
    QPrintPreviewWidget *m_single = nullptr;  // single-page view; null in overview mode
    QPrintPreviewWidget *m_overview = nullptr;// overview; null in single-page mode
    int m_currentPage = 0;                    // zero-based page shown in single-page mode
    int m_pagesAcross = 0;                    // pages in one row of the page grid
    int m_pageCount = 0;                      // the printable's page count
    QButtonGroup *m_modes;                    // single page / overview
    QButtonGroup *m_orientations;             // 0 portrait, 1 landscape
    QButtonGroup *m_navigation;               // Navigation ids
    CZoomEdit *m_zoomEdit;                    // the zoom box's line edit
};
