#pragma once
// A widget that is a view and answers every view question with "nothing special"; test views
// derive from it and override what they test.

#include "views/framework/IView.h"

#include <QUuid>
#include <QWidget>

namespace kvt::test {

class FakeViewBase : public QWidget, public IView {
public:
    bool isKindOf(int) override { return false; }
    const QUuid &getViewClassId() override { return m_id; }
    const QUuid &getCompanionViewId() override { return m_id; }
    bool isViewCreated() override { return true; }
    bool isViewReady() override { return true; }
    void setCompanionView(QWidget *) override {}
    QMenu *createMenu(int) override { return nullptr; }
    void saveViewState() override {}
    void restoreViewState() override {}
    int preferredWidth() override { return -1; }
    QWidget *getFocusWidget() override { return nullptr; }
    void selectObject(int) override {}

private:
    QUuid m_id;
};

}  // namespace kvt::test
