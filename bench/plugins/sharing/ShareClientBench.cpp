// The sharing client over loopback against the stub service: a 20 MB project published and
// downloaded (goal under 2 s each, peak under 200 MB), 10,000 projects listed (goal under 200 ms),
// and the memory of 1,000 calls (goal: flat). The peak counts the stub service in the same
// process, which keeps its own copies of the document.

#include "bench/support/ProcessMemory.h"
#include "plugins/sharing/ServiceClient.h"
#include "tests/plugins/sharing/stub/ShareStubService.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace {

using namespace kvt::sharing;
using namespace kvt::sharing::test;
using kvt::bench::processStatusMb;

ServiceDeployment deploymentFor(const ShareStubService &stub)
{
    ServiceDeployment deployment;
    deployment.endpoint = stub.endpoint();
    deployment.publicKeyPem = stub.publicKeyPem();
    deployment.applicationId = stub.applicationId();
    return deployment;
}

QByteArray document(qsizetype size)
{
    QByteArray bytes(size, '\0');
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char((i * 7919) >> 3);
    return bytes;
}

void BM_Publish20MB(benchmark::State &state)
{
    ShareStubService stub;
    stub.addUser("ann", "pw");
    ServiceClient client(deploymentFor(stub));
    client.login("ann", "pw");
    QTemporaryDir folder;
    const QString path = folder.filePath("big.kvt");
    {
        const QByteArray bytes = document(20 * 1024 * 1024);
        std::ofstream(path.toStdString(), std::ios::binary).write(bytes.constData(), bytes.size());
    }
    int n = 0;
    for (auto _ : state)
        client.publishProject("Big", QString("00000000-0000-4000-8000-%1").arg(++n, 12, 10, QChar('0')), path, {});
    state.counters["peak_MB"] = processStatusMb("VmHWM:");
}
BENCHMARK(BM_Publish20MB)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Download20MB(benchmark::State &state)
{
    ShareStubService stub;
    stub.addUser("ann", "pw");
    StubProject project;
    project.id = "00000000-0000-4000-8000-000000000001";
    project.name = "Big";
    project.data = document(20 * 1024 * 1024);
    project.etag = "e1";
    stub.addProject(project);
    ServiceClient client(deploymentFor(stub));
    client.login("ann", "pw");
    client.getProjects();
    ProjectRecord record = client.projects().at(0);
    for (auto _ : state) {
        client.getProject(record);
        benchmark::DoNotOptimize(record.data().size());
    }
    state.counters["peak_MB"] = processStatusMb("VmHWM:");
}
BENCHMARK(BM_Download20MB)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_List10000Projects(benchmark::State &state)
{
    ShareStubService stub;
    stub.addUser("ann", "pw");
    for (int i = 0; i < 10000; ++i) {
        StubProject project;
        project.id = QString("00000000-0000-4000-8000-%1").arg(i, 12, 10, QChar('0')).toStdString();
        project.name = "Project " + std::to_string(i);
        project.created = 1700000000 + i;
        project.updated = 1700000000 + i;
        stub.addProject(project);
    }
    ServiceClient client(deploymentFor(stub));
    client.login("ann", "pw");
    for (auto _ : state) {
        client.getProjects();
        benchmark::DoNotOptimize(client.projects().size());
    }
}
BENCHMARK(BM_List10000Projects)->Unit(benchmark::kMillisecond);

void BM_MemoryOver1000Calls(benchmark::State &state)
{
    ShareStubService stub;
    stub.addUser("ann", "pw");
    stub.addContact("Bea", "bea@example.org");
    ServiceClient client(deploymentFor(stub));
    client.login("ann", "pw");
    for (int i = 0; i < 100; ++i)  // settle the allocators
        client.getContacts();
    const double before = processStatusMb("VmRSS:");
    for (auto _ : state)
        for (int i = 0; i < 1000; ++i)
            client.getContacts();
    state.counters["rss_growth_MB"] = processStatusMb("VmRSS:") - before;
}
BENCHMARK(BM_MemoryOver1000Calls)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
