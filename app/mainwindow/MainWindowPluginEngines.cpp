// CMainWindow as the plug-ins' XML engine (whole projects as project XML) and the saving of the
// active document on a plug-in's request.

#include "app/mainwindow/MainWindow.h"

#include "app/mainwindow/PluginExchangeFolder.h"
#include "pluginhost/ExportRoute.h"
#include "pluginhost/PluginText.h"
#include "sdk/XmlNode.h"
#include "ui/ExceptionReport.h"
#include "views/framework/document/MdiChild.h"

#include <QFile>
#include <QFileInfo>
#include <QStatusBar>

#include <exception>

namespace {
const int pluginStatusTimeout = 3000;  // ms

// The text of Project/Name of a project XML text; empty when there is none.
QString projectName(const QByteArray &xml) {
    CXmlNode root;
    if (xml.isEmpty() || !root.setXml(xml.constData(), static_cast<unsigned>(xml.size())))
        return QString();
    CXmlNode *project = root.hasName("Project") ? &root : root.findChild("Project");
    if (!project)
        return QString();
    return QString::fromUtf8(project->child("Name")->getText());
}
}  // namespace

CPluginString CMainWindow::getDocumentXml() {
    CMdiChild *child = activeDocumentWindow();
    if (!child)
        return CPluginString();
    statusBar()->showMessage(tr("Reading document .."), pluginStatusTimeout);
    OnUpdateUIState();
    CPluginExchangeFolder folder;
    if (!folder.isValid())
        return CPluginString();
    const QString base = QFileInfo(child->titleWithoutMark()).completeBaseName();
    const QString path = folder.filePath(CPluginExchangeFolder::safeFileName(base, QStringLiteral("Plan")) +
                                         QStringLiteral(".xml"));
    // A cancelled or failed export has been shown; whatever the file holds is read.
    child->exportDocument(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() == 0)
        return CPluginString();
    return CPluginString(file.readAll().constData());
}

bool CMainWindow::loadDocument(const CPluginString &xml) {
    const QByteArray bytes(xml.c_str(), static_cast<int>(xml.length()));
    QString name = projectName(bytes);
    if (name.isEmpty())
        name = QStringLiteral("Document.Plugin.IXmlEngine.loadDocument");
    CPluginExchangeFolder folder;
    if (!folder.isValid())
        return false;
    name = CPluginExchangeFolder::safeFileName(name, QStringLiteral("Plan"));
    if (QFileInfo(name).suffix() != QLatin1String("xml"))
        name += QStringLiteral(".xml");
    const QString path = folder.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(QString::fromUtf8(bytes).toUtf8());
    file.close();
    return openDocument(path, true) != nullptr;
}

void CMainWindow::openDocument(const CPluginString &path) {
    const QString text = plugin::fromPluginUtf8(path);
    if (!text.isEmpty() && !QFileInfo(text).suffix().isEmpty())
        openDocument(text, true);
}

bool CMainWindow::saveDocument(const CPluginString &path) {
    CMdiChild *child = activeDocumentWindow();
    if (!child)
        return false;
    const QString text = plugin::fromPluginUtf8(path);
    if (text.isEmpty())
        return child->saveAs();
    // The ending decides, in any case, as it does for every save and export; a name with none is
    // refused in words and nothing is written.
    IETool::SaveKind kind = IETool::SaveKind::Export;
    try {
        kind = IETool::saveKind(text);
    } catch (const std::exception &refusal) {
        reportException(std::make_exception_ptr(QString::fromUtf8(refusal.what())));
        return false;
    }
    if (kind == IETool::SaveKind::Document)
        return child->save();
    OnUpdateUIState();
    if (kind == IETool::SaveKind::Pdf)
        return child->exportToPdf(text);
    return child->exportDocument(text);
}
