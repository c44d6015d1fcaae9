#include "views/sheet/resource/ResourceViewVerticalHeader.h"

#include "ui/CommandIds.h"
#include "ui/MainFrame.h"

#include <QAction>
#include <QMenu>

void CResourceViewVerticalHeader::buildRowMenu(IMainFrame *frame) {
    auto *menu = new QMenu();
    setRowMenu(menu);
    if (!frame)
        return;
    using namespace CommandId;
    const char *const ids[] = {Edit_Cut,    Edit_Copy, Edit_Paste, Separator,           Insert_Rows,
                               Delete_Rows, Separator, Edit_Go_To, Edit_Find,           Edit_Replace,
                               Separator,   Resource_Information,  show_Resource_Notes};
    for (const char *id : ids)
        if (QAction *action = frame->createAction(QString::fromLatin1(id)))
            menu->addAction(action);
}
