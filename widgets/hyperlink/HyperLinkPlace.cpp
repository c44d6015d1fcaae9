#include "widgets/hyperlink/HyperLinkPlace.h"

#include "ui/LinkTexts.h"

EHyperLinkPlace classifyHyperLink(const QString &text) {
    if (text.isEmpty())
        return ExistingFilePlace;
    if (parseDocumentLink(text, nullptr, nullptr))
        return DocumentPlace;
    if (isEmailAddress(nullptr, text))
        return EmailPlace;
    if (isWebAddress(text, nullptr))
        return WebPagePlace;
    return ExistingFilePlace;
}

void initHyperLinkResources() {
    static const bool done = [] {
        Q_INIT_RESOURCE(widgets);
        return true;
    }();
    (void)done;
}
