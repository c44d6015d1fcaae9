// The sharing messages at the sizes a real account reaches: a GetProjects answer of 10,000
// projects read (goal under 50 ms), and a 20 MB project in base64 written and read back (goal
// under 300 ms each), all over in-memory streams with the sharing context's settings.

#include "plugins/sharing/ShareContext.h"

#include "kvtshareH.h"

#include <benchmark/benchmark.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace kvtshare;

struct Context {
    Context() : ctx(soap_new()) { kvt::sharing::configureShareContext(ctx); }
    ~Context()
    {
        soap_destroy(ctx);
        soap_end(ctx);
        soap_free(ctx);
    }
    struct soap *ctx;
};

template <class T>
std::string write(struct soap *ctx, const T &object, const char *tag)
{
    std::ostringstream out;
    ctx->os = &out;
    object.soap_serialize(ctx);
    soap_begin_send(ctx);
    object.soap_out(ctx, tag, -1, "");
    soap_end_send(ctx);
    ctx->os = nullptr;
    return out.str();
}

template <class T>
bool read(struct soap *ctx, const std::string &text, T &object, const char *tag)
{
    std::istringstream in(text);
    ctx->is = &in;
    object.soap_default(ctx);
    const bool ok = soap_begin_recv(ctx) == SOAP_OK && object.soap_get(ctx, tag, nullptr)
        && soap_end_recv(ctx) == SOAP_OK;
    ctx->is = nullptr;
    return ok;
}

std::string projectsAnswer(int count)
{
    Context writer;
    std::vector<ns1__ProjectBase> projects(count);
    std::vector<std::string> names(count);
    ns1__ArrayOfProjectBase list;
    for (int i = 0; i < count; ++i) {
        projects[i].ID = "0f8fad5b-d9cb-469f-a165-" + std::to_string(700000000000LL + i);
        names[i] = "Project " + std::to_string(i);
        projects[i].Name = &names[i];
        projects[i].Type = ns1__ProjectType__KVT;
        projects[i].DateCreated = 1267448700 + i;
        projects[i].DateUpdated = 1267448700 + 2 * i;
        list.ProjectBase.push_back(&projects[i]);
    }
    ns1__GetProjectsResponse result;
    result.Success = true;
    result.Projects = &list;
    _ns1__GetProjectsResponse element;
    element.GetProjectsResult = &result;
    return write(writer.ctx, element, "ns1:GetProjectsResponse");
}

void BM_ReadTenThousandProjects(benchmark::State &state)
{
    const std::string answer = projectsAnswer(10000);
    for (auto _ : state) {
        Context reader;
        _ns1__GetProjectsResponse response;
        if (!read(reader.ctx, answer, response, "ns1:GetProjectsResponse")
            || response.GetProjectsResult->Projects->ProjectBase.size() != 10000)
            state.SkipWithError("the answer did not read");
    }
}
BENCHMARK(BM_ReadTenThousandProjects)->Unit(benchmark::kMillisecond);

struct BigProject {
    BigProject() : bytes(20 * 1024 * 1024)
    {
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<unsigned char>(i * 131 + (i >> 7));
        data.__ptr = bytes.data();
        data.__size = static_cast<int>(bytes.size());
        response.ProjectData = &data;
        response.Success = true;
    }
    std::vector<unsigned char> bytes;
    xsd__base64Binary data;
    ns1__GetProjectHistoryDataResponse response;
};

void BM_WriteTwentyMegabyteBase64(benchmark::State &state)
{
    BigProject big;
    for (auto _ : state) {
        Context writer;
        benchmark::DoNotOptimize(write(writer.ctx, big.response, "ns1:GetProjectHistoryDataResult"));
    }
}
BENCHMARK(BM_WriteTwentyMegabyteBase64)->Unit(benchmark::kMillisecond);

void BM_ReadTwentyMegabyteBase64(benchmark::State &state)
{
    BigProject big;
    std::string text;
    {
        Context writer;
        text = write(writer.ctx, big.response, "ns1:GetProjectHistoryDataResult");
    }
    for (auto _ : state) {
        Context reader;
        ns1__GetProjectHistoryDataResponse back;
        if (!read(reader.ctx, text, back, "ns1:GetProjectHistoryDataResult") || !back.ProjectData
            || back.ProjectData->__size != big.data.__size)
            state.SkipWithError("the value did not read back");
    }
}
BENCHMARK(BM_ReadTwentyMegabyteBase64)->Unit(benchmark::kMillisecond);

}  // namespace
