#pragma once
// The kinds of target a hyperlink text names, in the order of the hyperlink panel's place buttons
// and pages.

#include <QString>

enum EHyperLinkPlace {
    ExistingFilePlace = 0,  // a file path (anything that is none of the others)
    DocumentPlace = 1,      // "#" view [+ "!" number]: a place in this document
    EmailPlace = 2,         // an e-mail address
    WebPagePlace = 3,       // a web address
};

// The place of a text: empty gives ExistingFilePlace; otherwise a document link, an e-mail
// address and a web address are tried in that order.
EHyperLinkPlace classifyHyperLink(const QString &text);

// Registers the pictures of the hyperlink widgets (the library's resource file); idempotent.
void initHyperLinkResources();
