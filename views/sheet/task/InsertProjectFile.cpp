#include "views/sheet/task/InsertProjectFile.h"

#include "engine/IDocument.h"
#include "engine/IScheduleEngine.h"
#include "ui/FileDialogs.h"
#include "ui/MessageBox.h"

#include <QCoreApplication>
#include <QFileInfo>

void insertProjectFile(IDocument *document, int number, QWidget *parent) {
    IScheduleEngine *engine = document ? document->GetScheduleEngine() : nullptr;
    if (!engine)
        return;
    const QStringList answer = getOpenFileNamesInLastDir(
        parent, QCoreApplication::translate("CBaseTaskSheetView", "Select inserted project"), QString(),
        QCoreApplication::translate("CBaseTaskSheetView", "KVT files (*.kvt)"), false);
    const QString path = answer.isEmpty() ? QString() : answer.first();
    if (path.isEmpty())
        return;
    const QString own = document->GetFilePath();
    if (!own.isEmpty() && (QFileInfo(path) == QFileInfo(own) || QFileInfo(path).absoluteFilePath() == QFileInfo(own).absoluteFilePath())) {
        showInformationMessage(QCoreApplication::translate("CBaseTaskSheetView", "You can not insert project itself"));
        return;
    }
    engine->InsertProject(path, number);
}
