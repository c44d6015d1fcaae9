#pragma once
// CResourseGraphGroup: the resource graph as a document window shows it: the resource graph view
// on the left, its bar table on the right, printed as the left view.

#include "views/framework/HorizViewGroupSinglePrintable.h"

class CResourseGraphGroup : public CHorizViewGroupSinglePrintable {
    Q_OBJECT

public:
    explicit CResourseGraphGroup(QWidget *parent = nullptr);

    const QUuid &getViewClassId() override;
    QUuid firstViewClassId() override;
    QUuid secondViewClassId() override;
    bool acceptsLinkedGroup(const QUuid &groupClassId) override;
};
