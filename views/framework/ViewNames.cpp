#include "views/framework/ViewNames.h"

#include "fields/DocumentLinkText.h"
#include "print/PageSetupOptionsUndoCmd.h"
#include "ui/LinkTexts.h"
#include "views/framework/ViewsDispatcher.h"

#include <memory>

namespace {
class CDispatcherViewNames : public IViewNames {
public:
    QUuid viewIdByName(const QString &name) const override {
        QUuid id;
        return CViewsDispatcher::instance().findViewByName(name, id) ? id : QUuid();
    }
    QString viewName(const QUuid &viewId) const override { return CViewsDispatcher::instance().getViewName(viewId); }
    QList<QUuid> viewIds() const override { return CViewsDispatcher::instance().viewIds(); }
    QIcon viewIcon(const QUuid &viewId) const override { return CViewsDispatcher::instance().getViewIcon(viewId); }
};

// A document link shown with the view's name; other texts unchanged.
QString documentLinkByName(const QString &text) {
    QUuid viewId;
    int number = -1;
    if (!parseDocumentLink(text, &viewId, &number))
        return text;
    return formatDocumentLink(viewId, true, &number);
}
}  // namespace

void installViewNames() {
    setViewNames(std::make_shared<CDispatcherViewNames>());
    setDocumentLinkRewrite(documentLinkByName);
    CPageSetupOptionsUndoCmd::setViewNameResolver(
        [](const QUuid &viewId) { return CViewsDispatcher::instance().getViewName(viewId); });
}
