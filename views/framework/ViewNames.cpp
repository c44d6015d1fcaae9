#include "views/framework/ViewNames.h"

#include "app/base/LinkTexts.h"
#include "print/PageSetupOptionsUndoCmd.h"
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
};
}  // namespace

void installViewNames() {
    setViewNames(std::make_shared<CDispatcherViewNames>());
    CPageSetupOptionsUndoCmd::setViewNameResolver(
        [](const QUuid &viewId) { return CViewsDispatcher::instance().getViewName(viewId); });
}
