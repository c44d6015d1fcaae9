// The readers of the ten sharing answers the client reads, over arbitrary bytes: the first byte
// picks the answer, the rest is the envelope, read as a call reads it (header, then the response
// element or a fault). Every input must end in a result, never a crash, leak or runaway memory.

#include "plugins/sharing/ShareContext.h"

#include "kvtshareH.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

namespace {

using namespace kvtshare;

template <class Response>
void readAnswer(struct soap *ctx, const char *tag)
{
    Response response;
    response.soap_default(ctx);
    if (soap_begin_recv(ctx) || soap_envelope_begin_in(ctx) || soap_recv_header(ctx) || soap_body_begin_in(ctx))
        return;
    response.soap_get(ctx, tag, nullptr);
    if (ctx->error) {
        soap_recv_fault(ctx, 0);
        return;
    }
    if (soap_body_end_in(ctx) || soap_envelope_end_in(ctx))
        return;
    soap_end_recv(ctx);
}

}  // namespace

// Large answers fail by their bounds, not by the fuzzer's allocation limit; see gsoap-runtime.supp.
extern "C" const char *__asan_default_options()
{
    return "allocator_may_return_null=1:suppressions=" KVT_SHARING_FUZZ_SUPPRESSIONS;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    struct soap *ctx = soap_new();
    kvt::sharing::configureShareContext(ctx);
    std::istringstream in(std::string(reinterpret_cast<const char *>(data) + 1, size - 1));
    ctx->is = &in;
    switch (data[0] % 10) {
    case 0: readAnswer<_ns1__LoginResponse>(ctx, "ns1:LoginResponse"); break;
    case 1: readAnswer<_ns1__LogoutResponse>(ctx, "ns1:LogoutResponse"); break;
    case 2: readAnswer<_ns1__GetProjectsResponse>(ctx, "ns1:GetProjectsResponse"); break;
    case 3: readAnswer<_ns1__GetProjectResponse>(ctx, "ns1:GetProjectResponse"); break;
    case 4: readAnswer<_ns1__GetProjectHistoryResponse>(ctx, "ns1:GetProjectHistoryResponse"); break;
    case 5: readAnswer<_ns1__GetProjectHistoryDataResponse>(ctx, "ns1:GetProjectHistoryDataResponse"); break;
    case 6: readAnswer<_ns1__GetContactsResponse>(ctx, "ns1:GetContactsResponse"); break;
    case 7: readAnswer<_ns1__InsertProjectResponse>(ctx, "ns1:InsertProjectResponse"); break;
    case 8: readAnswer<_ns1__UpdateProjectResponse>(ctx, "ns1:UpdateProjectResponse"); break;
    default: readAnswer<_ns1__UnlockProjectResponse>(ctx, "ns1:UnlockProjectResponse"); break;
    }
    soap_destroy(ctx);
    soap_end(ctx);
    soap_free(ctx);
    return 0;
}
