#pragma once
// Stand-ins for the document window and its host interface, with the operations the main window
// uses: one document per window, shown by name, without views. Replaced by the view framework's
// document window once it is part of the program.

#include <QMdiSubWindow>
#include <QPointer>
#include <QUuid>

#include <memory>

class CBaseDocument;
class CMdiChild;
class IDocument;
class IMainFrame;
class IObjectsView;
class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QUndoGroup;

class IDocumentWindowHost {
public:
    virtual ~IDocumentWindowHost() = default;
    virtual QWidget *hostWidget() = 0;
    virtual IMainFrame *mainFrame() { return nullptr; }
    virtual int workingMode() { return 1; }
    virtual bool isViewToolBoxVisible() { return false; }
    virtual void checkViewButton(const QUuid &) {}
    virtual bool isViewButtonUnchecked(const QUuid &) { return false; }
    virtual void setViewButtonsEnabled(bool) {}
    virtual QAction *splitAction() { return nullptr; }
    virtual QMenu *createViewContextMenu() { return nullptr; }
    virtual void updateUIState() {}
    virtual void updateDynamicMenus() {}
    virtual void subViewActivated() {}
    virtual void tableSelectionChanged() {}
    virtual void showStatusMessage(const QString &, int) {}
    virtual void addRecentFile(const QString &) {}
    virtual void registerDocumentWindow(CMdiChild *) {}
    virtual void unregisterDocumentWindow(CMdiChild *) {}
};

class CMdiChild : public QMdiSubWindow {
    Q_OBJECT

public:
    explicit CMdiChild(IDocumentWindowHost *host);
    ~CMdiChild() override;

    // The new window in the area, or null when it could not be made (the failure was shown).
    static CMdiChild *newDocument(QMdiArea *area, IDocumentWindowHost *host, QUndoGroup *undoGroup);
    static CMdiChild *openFile(QMdiArea *area, IDocumentWindowHost *host, const QString &path, QUndoGroup *undoGroup);

    IDocument *document() const;
    QAction *windowAction() const { return m_windowAction; }
    QUuid activeViewId() const { return m_viewId; }
    QWidget *activeView() const { return nullptr; }
    IObjectsView *activeObjectsView() const { return nullptr; }
    int activePane() const { return 0; }
    void showView(const QUuid &id, bool upperPane);
    void toggleSplit() {}

    bool save();
    bool saveAs();
    bool saveTo(const QString &path);
    void print() {}
    void printPreview() {}
    void pageSetup() {}

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    static CMdiChild *create(QMdiArea *area, IDocumentWindowHost *host, QUndoGroup *undoGroup,
                             const QString &path);
    void setTitle(const QString &title);

    std::shared_ptr<CBaseDocument> m_document;  // owned with the window
    IDocumentWindowHost *m_host;                // not owned
    QAction *m_windowAction = nullptr;          // child
    QLabel *m_label = nullptr;                  // the window's widget
    QUuid m_viewId;                             // the view kind last asked for
    bool m_registered = false;
};
