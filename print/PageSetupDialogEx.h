#pragma once
// CPageSetupDialogEx: the modal Page Setup dialog of one printable view. It edits a working copy
// of the view's stored page setup on five tabs, shows a picture of the page with its margins and
// live previews of the header and footer bands, and on OK stores the setup for (document, view)
// as one undoable step whose undo restores the setup as it was when the dialog opened. When the
// setup cannot be stored the dialog says "Can't save settings." and stays open. Without a document
// or view identifier OK stores nothing; the caller still reads the chosen setup from options().

#include "print/PageSetupDialogUi.h"
#include "print/PageSetupOptions.h"
#include "widgets/KvtModalDialog.h"

#include <QByteArray>
#include <QDialog>
#include <QPrinterInfo>
#include <QUuid>

#include <memory>
#include <optional>

class CGapRender;
class CPrintableObjRender;
class IDocument;
class IPrintable;
class QAbstractButton;
class QTextEdit;

class CPageSetupDialogEx : public CKvtModalDialog {
    Q_OBJECT

public:
    // parent null: the application's main window (the active window). fileName is the text of
    // "&[File]" in the previews; the printer's paper sizes fill the paper box (every size for a
    // null printer, which prints to PDF).
    CPageSetupDialogEx(const QString &fileName, QWidget *parent, const QPrinterInfo &printer, IDocument *document,
                       const QUuid &viewId, bool canFitToPages, bool canScale, bool hasLegend, bool hasNotes);
    ~CPageSetupDialogEx() override;

    // The working copy; after an accepted run, the chosen setup.
    const CPageSetupOptions &options() const { return m_options; }
    const Ui_PageSetupDialog &ui() const { return m_ui; }

    void setVisible(bool visible) override;

public slots:
    void accept() override;

private slots:
    void onInsertPageNumH_clicked();
    void onInsertPageNumF_clicked();
    void onInsertPageCountH_clicked();
    void onInsertPageCountF_clicked();
    void onInsertDateH_clicked();
    void onInsertDateF_clicked();
    void onInsertTimeH_clicked();
    void onInsertTimeF_clicked();
    void onInsertFileNameH_clicked();
    void onInsertFileNameF_clicked();
    void onHeaderChanged();
    void onFooterChanged();
    void onHeaderSizeChanged(QSize size);
    void onFooterSizeChanged(QSize size);
    void onRestroreDefaultClicked(QAbstractButton *button);
    void onPageParamsChanged();
    void onPageSizeChanged();

private:
    void loadControls();
    void readControls();
    void applyCapabilities();
    // The paper's size in millimetres for the checked orientation; empty without a current entry.
    QSize paperMillimetres() const;
    void insertCode(bool header, const QString &code);
    void renderBand(bool header, const QSize &size);

    Ui_PageSetupDialog m_ui;
    CPageSetupOptions m_options;           // working copy
    QByteArray m_openedBlob;               // the setup as loaded, the state an undo restores
    IDocument *m_document;                 // not owned; may be null
    const QUuid &m_viewId;                 // the caller's; may be null
    std::unique_ptr<CGapRender> m_header;  // header preview renderer
    std::unique_ptr<CGapRender> m_footer;  // footer preview renderer
    bool m_canFitToPages;
    bool m_canScale;
    bool m_hasLegend;
    bool m_hasNotes;
};

// The Page Setup dialog of a printable: its answers to canFitToPages and canScale and, for a view,
// to hasLegend and hasNotes (false otherwise). Opened over the main window.
std::unique_ptr<CPageSetupDialogEx> makePageSetupDialog(const QString &fileName, const QPrinterInfo &printer,
                                                        IDocument *document, const QUuid &viewId,
                                                        IPrintable *printable);

// Runs the Page Setup dialog for the renderer's printable over its printer: the chosen setup when
// the user accepted one that differs from the renderer's, nothing otherwise (or without printable).
std::optional<CPageSetupOptions> askChangedPageSetup(CPrintableObjRender &renderer, IDocument *document,
                                                     const QUuid &viewId);
