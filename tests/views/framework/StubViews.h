#pragma once
// Stand-ins for the views of the view folders, registered under the real view identifiers: a
// plain view that scrolls, takes commands and records the calls it receives, a view group with
// the pairs of the program, a main frame and a real new document.

#include "engine/Document.h"
#include "engine/IDocumentServices.h"
#include "ui/CmdUITargetImpl.h"
#include "ui/MainFrame.h"
#include "views/framework/HorizViewGroupSinglePrintable.h"
#include "views/framework/Scrollable.h"
#include "views/framework/ViewClassFactory.h"

#include <QMap>
#include <QSet>
#include <QStringList>
#include <QWidget>

#include <memory>

namespace kvt::test {

// A view: answers the kinds it is given, follows links it is told to accept and records calls.
class CStubView : public QWidget, public CScrollable, public ICmdUITargetImpl {
    Q_OBJECT
    Q_INTERFACES(IBase IView IScrollable ICmdUITarget)

public:
    CStubView() { setFocusPolicy(Qt::StrongFocus); }

    QUuid id;                    // getViewClassId
    QSet<int> kinds{0, 1};       // isKindOf answers yes for these
    int width = -1;              // preferredWidth
    bool acceptLinks = true;     // linkScrollable accepts any other view
    QWidget *companion = nullptr;
    QSet<QString> commands;      // accepted command identifiers
    QStringList calls;           // what the view was asked to do, in order
    QMap<int, int> values;       // scroll value by orientation
    int linkedScrolls = 0;       // onLinkedScroll calls received

    // Moves the view's own scroll bar and tells the linked views.
    void scrollTo(int orientation, int value) {
        if (values.value(orientation) == value)
            return;
        values[orientation] = value;
        notifyLinkedScrollables(orientation, value);
    }

    bool isKindOf(int kind) override { return kinds.contains(kind); }
    const QUuid &getViewClassId() override { return id; }
    const QUuid &getCompanionViewId() override { return nothing; }
    bool isViewCreated() override { return true; }
    bool isViewReady() override { return true; }
    void setCompanionView(QWidget *other) override { companion = other; }
    QMenu *createMenu(int) override { return nullptr; }
    void saveViewState() override { calls << QStringLiteral("save"); }
    void restoreViewState() override { calls << QStringLiteral("restore"); }
    int preferredWidth() override { return width; }
    QWidget *getFocusWidget() override { return this; }
    void selectObject(int objectId) override { calls << QStringLiteral("select %1").arg(objectId); }

    bool linkScrollable(IScrollable *other, int orientation) override {
        return acceptLinks && (addLinkedScrollable(orientation, other) || hasLinkedScrollable(orientation, other));
    }
    void onLinkedScroll(IScrollable *source, int orientation, int value) override {
        if (!hasLinkedScrollable(orientation, source))
            return;
        ++linkedScrolls;
        scrollTo(orientation, value);
    }
    void onLinkedScrollEnd(IScrollable *, int) override {}
    void onLinkedRangeChanged(IScrollable *, int, int, int) override {}
    int scrollValue(int orientation) override { return values.value(orientation); }

    bool isAcceptable(const QString &command) override { return commands.contains(command); }
    bool isChecked(const QString &command) override { return commands.contains(command); }
    void execute(const QString &command, const QVariant &) override { calls << QStringLiteral("execute ") + command; }

signals:
    void OnSubViewActivated();
    void OnUpdateUIState();
    void OnViewModified();

public slots:
    void OnActivateView() { calls << QStringLiteral("activate"); }
    void OnDeactivateView() { calls << QStringLiteral("deactivate"); }

private:
    QUuid nothing;
};

// A group with the identifiers and partners of one of the program's groups.
class CStubGroup : public CHorizViewGroupSinglePrintable {
    Q_OBJECT

public:
    QUuid id;                // getViewClassId
    QUuid first;             // firstViewClassId
    QUuid second;            // secondViewClassId
    QList<QUuid> partners;   // groups accepted by acceptsLinkedGroup

    const QUuid &getViewClassId() override { return id; }
    QUuid firstViewClassId() override { return first; }
    QUuid secondViewClassId() override { return second; }
    bool acceptsLinkedGroup(const QUuid &groupClassId) override { return partners.contains(groupClassId); }

    // The views, for tests.
    CStubView *left() const { return qobject_cast<CStubView *>(firstWidget()); }
    CStubView *right() const { return qobject_cast<CStubView *>(secondWidget()); }
};

// The main window as the views see it.
class CStubMainFrame : public QWidget, public IMainFrame {
    Q_OBJECT
    Q_INTERFACES(IMainFrame)

public:
    QAction *createAction(const QString &) override { return nullptr; }
    void setUpdatesLocked(bool locked) override { setUpdatesLockedFlag(locked); }
};

// Runs delayed calls at once and records messages.
class CStubDocumentServices : public IDocumentServices {
public:
    void showCriticalMessageWithDetails(const QString &text, const QString &) override { messages << text; }
    void postDelayedCall(DelayedFunctionType call) override { call(); }
    void importDocument(IScheduleEngine *, const QString &) override {}
    void exportDocument(IScheduleEngine *, const QString &) override {}
    QStringList messages;
};

// A real new document.
struct StubDocument {
    CStubDocumentServices services;  // outlives the document
    std::shared_ptr<CBaseDocument> document;

    StubDocument() {
        document = CHeapComObject<CDocument>::Create(&services);
        document->Initialize();
        document->Open(QString());
    }
    IDocument *get() const { return document.get(); }
};

// Registers stand-ins for all 30 view identifiers (groups with their real halves and partners)
// with the factory; a second call changes nothing.
void registerStubViews(CViewClassFactory &factory);

// A group of the class id created through a factory for the frame and document.
std::shared_ptr<CStubGroup> createStubGroup(const QUuid &id, IMainFrame *frame, IDocument *document);

}  // namespace kvt::test
