#pragma once
// Hyperlink texts that point to a place in the document ("#" links naming a view by identifier)
// are shown with the view's name. The view framework knows the views, so it registers the
// rewrite at start-up; until then (and in the core's tests) texts are shown unchanged.

#include <QString>

#include <functional>

// Takes a link text and answers the text to show; empty function: texts stay unchanged.
using DocumentLinkRewrite = std::function<QString(const QString &)>;

void setDocumentLinkRewrite(DocumentLinkRewrite rewrite);
// The text to show for a non-empty link text.
QString displayDocumentLink(const QString &text);
