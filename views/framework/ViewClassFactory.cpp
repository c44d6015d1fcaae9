#include "views/framework/ViewClassFactory.h"

#include "ui/MainFrame.h"
#include "ui/WaitCursorGuard.h"

#include <QWidget>

#include <stdexcept>

CViewClassFactory::CViewClassFactory() = default;

CViewClassFactory::CViewClassFactory(IMainFrame *mainFrame, IDocument *document)
    : m_creators(registry().m_creators), m_mainFrame(mainFrame), m_document(document) {}

CViewClassFactory::~CViewClassFactory() = default;

CViewClassFactory &CViewClassFactory::registry() {
    static CViewClassFactory factory;
    return factory;
}

bool CViewClassFactory::registerView(const QUuid &id, Creator creator) {
    if (id.isNull() || !creator)
        return false;
    return m_creators.emplace(id.toString(), std::move(creator)).second;
}

bool CViewClassFactory::hasView(const QUuid &id) const { return m_creators.count(id.toString()) != 0; }

CViewClassFactory::ViewPtr CViewClassFactory::createView(const QUuid &id) {
    if (id.isNull())
        return {};
    CWaitCursorGuard waitCursor(mainFrameWidget());
    const auto found = m_creators.find(id.toString());
    if (found == m_creators.end())
        throw std::invalid_argument(QStringLiteral("Can`t find view with ID: %1").arg(id.toString()).toStdString());
    return found->second(*this);
}
