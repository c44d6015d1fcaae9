#pragma once
// CViewClassFactory: creates every view of a document window from its view identifier. The
// docker and the view groups build one on the stack for the window's main frame and document,
// create one or two views and drop it; the views live as long as their shared pointers.
//
// The creators come from the process-wide registry: each view folder offers one
// registerXxxViews(CViewClassFactory &) that the program calls on CViewClassFactory::registry()
// at start-up. A factory built later copies the registry's creators.
//
//   registerSheetViews(CViewClassFactory::registry());                 // start-up, once
//   CViewClassFactory factory(mainFrame, document);                     // each creation step
//   std::shared_ptr<QWidget> view = factory.createView(ViewId::TaskSheetView);

#include "storage/ComObject.h"

#include <QString>
#include <QUuid>

#include <functional>
#include <map>
#include <memory>

class IDocument;
class IMainFrame;
class QWidget;

class CViewClassFactory {
public:
    using ViewPtr = std::shared_ptr<QWidget>;
    // Builds a new, initialised view without a parent widget.
    using Creator = std::function<ViewPtr(CViewClassFactory &factory)>;

    // Takes the registry's creators.
    CViewClassFactory(IMainFrame *mainFrame, IDocument *document);
    virtual ~CViewClassFactory();
    CViewClassFactory(const CViewClassFactory &) = delete;
    CViewClassFactory &operator=(const CViewClassFactory &) = delete;

    // The process-wide registry that every factory copies; it has no main frame and no document.
    static CViewClassFactory &registry();

    // Adds the creator under the identifier; a null identifier or creator and an identifier that
    // already has one are ignored (false).
    bool registerView(const QUuid &id, Creator creator);
    // Whether the identifier has a creator.
    bool hasView(const QUuid &id) const;

    // A new view: empty for the null identifier; std::invalid_argument "Can`t find view with ID:
    // {...}" for an identifier without a creator. The main window shows the wait cursor meanwhile.
    ViewPtr createView(const QUuid &id);

    // The main frame handed to each new view.
    IMainFrame *mainFrame() const { return m_mainFrame; }
    // The document handed to each new view.
    IDocument *document() const { return m_document; }

    // A creator of a view class: builds it in a CHeapComObject and runs init (may be empty) on it.
    template <class View>
    static Creator viewCreator(std::function<void(View &view, CViewClassFactory &factory)> init = {}) {
        return [init](CViewClassFactory &factory) -> ViewPtr {
            std::shared_ptr<View> view = CHeapComObject<View>::Create();
            if (init)
                init(*view, factory);
            return view;
        };
    }
    // A creator of a view group class: builds it and creates its two views.
    template <class Group>
    static Creator viewGroupCreator() {
        return viewCreator<Group>([](Group &group, CViewClassFactory &factory) {
            group.createSubViews(factory.mainFrame(), factory.document());
        });
    }

private:
    CViewClassFactory();

    std::map<QString, Creator> m_creators;  // key: the identifier's text as QUuid writes it
    IMainFrame *m_mainFrame = nullptr;      // not owned; null in the registry
    IDocument *m_document = nullptr;        // not owned; null in the registry
};
