#include "plugins/sharing/ShareContext.h"

#include "kvtshareH.h"
#include "plugins/sharing/ShareInputGuard.h"

namespace kvtshare {
// ShareNamespaces.cpp
extern struct Namespace namespaces[];
}  // namespace kvtshare

namespace kvt::sharing {

const struct Namespace *shareNamespaces()
{
    return kvtshare::namespaces;
}

void configureShareContext(struct soap *ctx)
{
    soap_set_namespaces(ctx, kvtshare::namespaces);
    // References (id and href) inside an answer are resolved, and one to a missing id fails.
    soap_set_imode(ctx, SOAP_C_UTFSTRING | SOAP_XML_GRAPH);
    soap_set_omode(ctx, SOAP_C_UTFSTRING | SOAP_XML_TREE);
    ctx->maxlevel = ShareContextLimits::maxLevel;
    ctx->maxoccurs = ShareContextLimits::maxOccurs;
    ctx->maxlength = ShareContextLimits::maxLength;
    ctx->recv_maxlength = ShareContextLimits::maxMessage;
    // Answers must be UTF-8 without a document type declaration (no entity expansion at all).
    registerShareInputGuard(ctx);
}

}  // namespace kvt::sharing
