#include "ui/HyperlinkOpener.h"

#include "ui/LinkTexts.h"
#include "ui/MessageBox.h"
#include "ui/WatchedFileOpener.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>

namespace {
class CDesktopUrlOpener : public IUrlOpener {
public:
    bool openUrl(const QUrl &url) override { return QDesktopServices::openUrl(url); }
    void openUrlWatched(const QUrl &url, const std::function<void()> &failed) override {
        if (url.isLocalFile())
            openLocalFileWatched(url.toLocalFile(), failed);
        else
            IUrlOpener::openUrlWatched(url, failed);
    }
};

std::shared_ptr<IUrlOpener> &currentOpener() {
    static std::shared_ptr<IUrlOpener> opener = std::make_shared<CDesktopUrlOpener>();
    return opener;
}

bool open(const QUrl &url) {
    const std::shared_ptr<IUrlOpener> opener = currentOpener();
    return opener->openUrl(url);
}
}  // namespace

std::shared_ptr<IUrlOpener> setUrlOpener(std::shared_ptr<IUrlOpener> opener) {
    if (!opener)
        opener = std::make_shared<CDesktopUrlOpener>();
    std::swap(currentOpener(), opener);
    return opener;
}

bool openUrlExternally(const QUrl &url) {
    return open(url);
}

void openUrlExternally(const QUrl &url, const std::function<void()> &failed) {
    const std::shared_ptr<IUrlOpener> opener = currentOpener();
    opener->openUrlWatched(url, failed);
}

bool openHyperlink(const QString &text, const DocumentLinkHandler &showDocumentLink, bool *declined) {
    if (declined)
        *declined = false;
    if (text.isEmpty())
        return false;
    QUrl url;
    if (isEmailAddress(&url, text))
        return open(url);
    if (isWebAddress(text, &url)) {
        if (url.scheme().isEmpty())
            url = QUrl(QStringLiteral("http://") + text);
        return open(url);
    }
    QUuid viewId;
    int number = -1;
    if (parseDocumentLink(text, &viewId, &number))
        return showDocumentLink && showDocumentLink(viewId, number);
    // A file: it may be a program, so the user sees exactly what would be opened first.
    const QUrl file = QUrl::fromLocalFile(text);
    const QString question = QCoreApplication::translate("CHyperlinkOpener", "Open the file \"%1\"?")
                                 .arg(QDir::toNativeSeparators(file.toLocalFile()));
    if (showQuestionMessage(question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes) {
        if (declined)
            *declined = true;
        return false;
    }
    return open(file);
}
