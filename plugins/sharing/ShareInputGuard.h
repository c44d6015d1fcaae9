#pragma once

// A gSOAP plug-in that checks an answer's bytes as they arrive, before the parser sees them:
// every byte sequence must be well-formed UTF-8 (SOAP_UTF_ERROR otherwise) and the answer may hold
// no document type declaration (SOAP_SYNTAX_ERROR), so no entity definitions reach the parser, and
// elements may nest no deeper than the context's maxlevel (SOAP_LEVEL), skipped ones included; an
// "id" attribute value may appear once (SOAP_DUPLICATE_ID).
// It chains to callbacks installed before it.

struct soap;

namespace kvt::sharing {

inline constexpr const char *ShareInputGuardId = "kvt-share-input-guard";

// Registers the guard on ctx once; returns SOAP_OK or the registration error.
int registerShareInputGuard(struct soap *ctx);

}  // namespace kvt::sharing
