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
};

// Installs a sink (null restores QDesktopServices) and returns the one it replaces.
std::shared_ptr<IUrlOpener> setUrlOpener(std::shared_ptr<IUrlOpener> opener);

// Hands the URL to the installed opener (the desktop's handler unless a test replaced it).
bool openUrlExternally(const QUrl &url);

// Shows a view (and object number, -1 for none) of the open document; true when it could.
using DocumentLinkHandler = std::function<bool(const QUuid &viewId, int number)>;

// True when the link was handed on. A web address without a scheme is opened as "http://" + text.
// declined (when given) tells whether the user said no to opening a file.
bool openHyperlink(const QString &text, const DocumentLinkHandler &showDocumentLink = {}, bool *declined = nullptr);
