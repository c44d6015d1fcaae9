/*
 * Holds one link rewrite for the whole program, replaced by each set call; empty text, or text
 * without a rewrite, is returned unchanged.
 */
#include "fields/DocumentLinkText.h"

#include <utility>

namespace {
DocumentLinkRewrite &currentRewrite() {
    static DocumentLinkRewrite rewrite;
    return rewrite;
}
}  // namespace

void setDocumentLinkRewrite(DocumentLinkRewrite rewrite) { currentRewrite() = std::move(rewrite); }

QString displayDocumentLink(const QString &text) {
    const DocumentLinkRewrite &rewrite = currentRewrite();
    return text.isEmpty() || !rewrite ? text : rewrite(text);
}
