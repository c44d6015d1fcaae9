#pragma once
// HelpBrowser: opens pages of the program's help, a set of HTML files in a "help" folder, in the
// desktop's handler for local files through the program's URL opener. The folder pieces are
// translated in the context "HelpBrowser", so a translation may move the pages. The help folder
// is the one beside the program when it exists, else the first "help" folder of the
// application's data folders (QStandardPaths), else the one beside the program. A page that is
// not installed is reported in a message box; so is a page no web browser opened, with the path
// of the page and of the user's guide, for the user to open by hand. The desktop's opener is
// watched to its end without blocking the window, so an opener that found no web browser and
// said so in its exit status is reported too, once it has ended.

#include <QString>
#include <QUrl>
#include <QUuid>

class HelpBrowser {
public:
    // Where a page lives.
    enum Folder { HelpRoot, ViewPages, FormPages };
    struct Page {
        QString fileName;
        Folder folder = HelpRoot;
    };

    // The start page "KVT_Help.htm" in the help root.
    static Page startPage();
    // The interactive help page of a view; the start page for a view without its own page.
    static Page pageOfView(const QUuid &viewId);
    // The file URL of a page.
    static QUrl pageUrl(const Page &page);

    static void openHelpPage(const QString &page);
    static void openViewHelpPage(const QString &page);
    static void openFormHelpPage(const QString &page);
    static void openPage(const Page &page);
};
