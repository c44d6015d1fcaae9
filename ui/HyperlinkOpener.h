#pragma once
// Follows a hyperlink text: an e-mail or web address goes to the desktop's handler, a document
// link to the caller, and anything else is taken as a file path that opens only after the user
// confirmed the target. URLs leave through a sink so that tests see them without opening anything.

#include <QString>
#include <QUrl>
#include <QUuid>

#include <functional>
#include <memory>

class IUrlOpener {
public:
    virtual ~IUrlOpener() = default;
    virtual bool openUrl(const QUrl &url) = 0;
    // Opens the URL and calls failed, at once or later from the event loop, when no program took
    // it. By default the answer of openUrl.
    virtual void openUrlWatched(const QUrl &url, const std::function<void()> &failed) {
        if (!openUrl(url) && failed)
            failed();
    }
};

// Installs a sink (null restores QDesktopServices) and returns the one it replaces.
std::shared_ptr<IUrlOpener> setUrlOpener(std::shared_ptr<IUrlOpener> opener);

// Hands the URL to the installed opener (the desktop's handler unless a test replaced it).
bool openUrlExternally(const QUrl &url);
// The same, for a caller that must learn when no program took the URL: the desktop's handler
// watches a local file's opener to its end (WatchedFileOpener) and calls failed when it failed.
void openUrlExternally(const QUrl &url, const std::function<void()> &failed);

// Shows a view (and object number, -1 for none) of the open document; true when it could.
using DocumentLinkHandler = std::function<bool(const QUuid &viewId, int number)>;

// True when the link was handed on. A web address without a scheme is opened as "http://" + text.
// declined (when given) tells whether the user said no to opening a file.
bool openHyperlink(const QString &text, const DocumentLinkHandler &showDocumentLink = {}, bool *declined = nullptr);
