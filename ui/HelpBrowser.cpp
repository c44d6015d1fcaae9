#include "ui/HelpBrowser.h"

#include "ui/HyperlinkOpener.h"
#include "ui/MessageBox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString helpTr(const char *text) {
    return QCoreApplication::translate("HelpBrowser", text);
}

// The help folder with its trailing separator.
QString helpRoot() {
    const QString piece = helpTr("/help/");
    const QString beside = QCoreApplication::applicationDirPath() + piece;
    if (QFileInfo(beside).isDir())
        return beside;
    QString name = piece;
    while (name.startsWith(QLatin1Char('/')))
        name.remove(0, 1);
    while (name.endsWith(QLatin1Char('/')))
        name.chop(1);
    const QString installed =
        name.isEmpty() ? QString()
                       : QStandardPaths::locate(QStandardPaths::AppDataLocation, name, QStandardPaths::LocateDirectory);
    return installed.isEmpty() ? beside : installed + QLatin1Char('/');
}

struct ViewPage {
    const char *viewId;
    const char *page;
    HelpBrowser::Folder folder;
};

// The interactive help pages; the first row whose id equals the view's decides.
const ViewPage viewPages[] = {
    {"{c65badf1-eb47-4791-b1fe-4ecc399d01cc}", "Calendar.htm", HelpBrowser::ViewPages},
    {"{73fe556d-70f4-4633-a891-9ee6cbc83055}", "Gantt_Chart.htm", HelpBrowser::ViewPages},
    {"{9d6422dd-a237-40b5-9f0b-1e6bde70a09a}", "Gantt_Chart.htm", HelpBrowser::ViewPages},
    {"{24fbfe93-5b07-4706-ab5b-ef7914b4ac1d}", "Gantt_Chart.htm", HelpBrowser::ViewPages},
    {"{94e5560d-4782-4038-a914-9363a2d7cee4}", "Network_Diagram.htm", HelpBrowser::ViewPages},
    {"{1f22620f-761e-471b-9e65-55a49225e761}", "Resource_Graph.htm", HelpBrowser::ViewPages},
    {"{5295f637-12d9-45b3-a529-8784f1101db5}", "Resource_Sheet.htm", HelpBrowser::ViewPages},
    {"{D8DA7551-863F-4065-BC69-5E5830C9AB65}", "Task_Usage.htm", HelpBrowser::ViewPages},
    {"{54A2DC8D-DECA-4af1-B9E1-115B393597EA}", "Task_Usage.htm", HelpBrowser::ViewPages},
    {"{a3a3f0e4-13b4-45f3-b3f7-f6eb14b4bea0}", "Task_Usage.htm", HelpBrowser::ViewPages},
    {"{0BEC9AD7-5535-45c6-A022-4F15F82E60C4}", "Resource_Usage.htm", HelpBrowser::ViewPages},
    {"{63DF9455-FB38-4146-AE1A-C4F94EB3EABC}", "Resource_Usage.htm", HelpBrowser::ViewPages},
    {"{f3d8a0d6-336d-49c2-ab02-59c6893bda39}", "Resource_Usage.htm", HelpBrowser::ViewPages},
    {"{dc3c5b98-6985-4394-8403-c90f08251f4e}", "Relation_Ship_Diagram.htm", HelpBrowser::ViewPages},
    {"{6d3ac758-54d5-4f84-8890-96ef2653c212}", "Descriptive_Network_Diagram.htm", HelpBrowser::ViewPages},
    {"{DEE4C67B-8623-4e9f-9923-6D27A0422ACF}", "Task_Sheet.htm", HelpBrowser::ViewPages},
    {"{87AD7A32-B10E-40e4-A952-8749FF026700}", "Gantt_Chart.htm", HelpBrowser::ViewPages},
    {"{6C5CFD78-50F7-4503-88A8-1B8B301714ED}", "Gantt_Chart.htm", HelpBrowser::ViewPages},
    {"{62ba144f-e682-416f-add2-729bbbc54c19}", "Gantt_Chart.htm", HelpBrowser::ViewPages},
    {"{2D29BC99-2BD4-4360-A6E6-174151BF8E2B}", "Gantt_Chart.htm", HelpBrowser::ViewPages},
    {"{723395F5-1354-4f03-941A-5BA90043DA99}", "Gantt_Chart.htm", HelpBrowser::ViewPages},
    {"{3d650bd6-9e56-4397-b019-bdf57917f27e}", "Gantt_Chart.htm", HelpBrowser::ViewPages},
    {"{1F72D967-CC56-407f-9934-D5976646B448}", "Task_Detail_Form.htm", HelpBrowser::FormPages},
    {"{cca59cfc-b5cf-4905-a3b3-2e45446c7267}", "Task_Form.htm", HelpBrowser::FormPages},
    {"{33064b31-370a-4b4e-a624-028450b8de59}", "Task_Name_Form.htm", HelpBrowser::FormPages},
    {"{c4528352-6149-4cd4-9d45-744bcf0ed109}", "Resource_Form.htm", HelpBrowser::FormPages},
    {"{39767d24-760f-4f7c-a81d-fa5a8bbc45de}", "Resource_Name_Form.htm", HelpBrowser::FormPages},
    {"{18AEEFF6-059F-4ed6-A1CB-80A14FA11C0C}", "Task_Usage.htm", HelpBrowser::ViewPages},
};

}  // namespace

HelpBrowser::Page HelpBrowser::startPage() {
    return {QStringLiteral("KVT_Help.htm"), HelpRoot};
}

HelpBrowser::Page HelpBrowser::pageOfView(const QUuid &viewId) {
    for (const ViewPage &row : viewPages)
        if (QUuid(QLatin1String(row.viewId)) == viewId)
            return {QLatin1String(row.page), row.folder};
    return startPage();
}

QUrl HelpBrowser::pageUrl(const Page &page) {
    QString path = helpRoot();
    if (page.folder == ViewPages)
        path += helpTr("Views/") + helpTr("View/");
    else if (page.folder == FormPages)
        path += helpTr("Views/") + helpTr("Form/");
    QUrl url;
    url.setScheme(QStringLiteral("file"));
    url.setPath(path + page.fileName);
    return url;
}

void HelpBrowser::openPage(const Page &page) {
    const QUrl url = pageUrl(page);
    const QString path = QDir::toNativeSeparators(url.toLocalFile());
    if (!QFileInfo(url.toLocalFile()).isFile()) {
        showInformationMessage(QCoreApplication::translate("HelpBrowser", "No help is installed: %1 was not found.").arg(path));
        return;
    }
    // When no web browser takes the page (no opener, or one that found no browser and said so in
    // its exit status), the user can still open the file by hand.
    const QUrl guideUrl = pageUrl(startPage());
    const QString guide = QDir::toNativeSeparators(guideUrl.toLocalFile());
    const QString refusal =
        url == guideUrl
            ? QCoreApplication::translate(
                  "HelpBrowser", "No web browser could open the user's guide %1. Open that file in a web browser.")
                  .arg(path)
            : QCoreApplication::translate("HelpBrowser",
                                          "No web browser could open the help page %1. Open that file in "
                                          "a web browser; the user's guide is %2.")
                  .arg(path, guide);
    openUrlExternally(url, [refusal] { showWarningMessage(refusal); });
}

void HelpBrowser::openHelpPage(const QString &page) {
    openPage({page, HelpRoot});
}

void HelpBrowser::openViewHelpPage(const QString &page) {
    openPage({page, ViewPages});
}

void HelpBrowser::openFormHelpPage(const QString &page) {
    openPage({page, FormPages});
}
