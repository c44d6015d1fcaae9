// Plug-in SDK figures: building a wide node, and reading and writing a 10 MB document with
// 50,000 elements (5,000 tasks of 9 fields each, and the same count as one flat list). The
// growth benchmarks (siblings, comments, nesting, one long text) run at two sizes each, after a
// warm-up, so that the figures show how the time grows rather than the first touch of fresh
// memory (the page faults per run are counted as well).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "sdk/XmlNode.h"

namespace {

constexpr int kChildren = 20000;
constexpr int kTasks = 5000;
constexpr int kFieldsPerTask = 9;
constexpr int kFlatElements = 50000;
constexpr std::size_t kDocumentBytes = 10u << 20;

void BM_AddChildrenSameName(benchmark::State &state) {
    for (auto _ : state) {
        CXmlNode node("Tasks", nullptr);
        for (int i = 0; i < kChildren; ++i)
            node.addChild("Task", "x");
        benchmark::DoNotOptimize(node.childCount());
    }
    state.counters["children"] = kChildren;
}
BENCHMARK(BM_AddChildrenSameName)->Unit(benchmark::kMillisecond);

void BM_AddChildrenShuffledNames(benchmark::State &state) {
    std::vector<std::string> names;
    for (int i = 0; i < kChildren; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "N%05d", i);
        names.emplace_back(name);
    }
    std::shuffle(names.begin(), names.end(), std::mt19937(7));
    for (auto _ : state) {
        CXmlNode node("Fields", nullptr);
        for (const std::string &name : names)
            node.addChild(name.c_str(), "x");
        benchmark::DoNotOptimize(node.childCount());
    }
    state.counters["children"] = kChildren;
}
BENCHMARK(BM_AddChildrenShuffledNames)->Unit(benchmark::kMillisecond);

std::string filler(std::size_t bytes) {
    std::string s;
    while (s.size() < bytes)
        s += "lorem ipsum dolor sit amet ";
    s.resize(bytes);
    return s;
}

// Project > Tasks > 5,000 Task > 9 fields: 50,002 elements, about 10 MB.
std::string nestedDocument() {
    const std::size_t perField = kDocumentBytes / (kTasks * kFieldsPerTask) - 20;
    const std::string text = filler(perField);
    std::string doc = "<?xml version=\"1.0\"?>\n<Project>\n<Tasks>\n";
    for (int t = 0; t < kTasks; ++t) {
        doc += "<Task>";
        for (int f = 0; f < kFieldsPerTask; ++f)
            doc += "<F" + std::to_string(f) + ">" + text + "</F" + std::to_string(f) + ">";
        doc += "</Task>\n";
    }
    doc += "</Tasks>\n</Project>\n";
    return doc;
}

// One root holding 50,000 Item elements, about 10 MB.
std::string flatDocument() {
    const std::string text = filler(kDocumentBytes / kFlatElements - 13);
    std::string doc = "<List>";
    for (int i = 0; i < kFlatElements; ++i)
        doc += "<Item>" + text + "</Item>";
    doc += "</List>";
    return doc;
}

// Reads every level and every text; returns the element count.
unsigned readAll(CXmlNode &root) {
    unsigned count = 0;
    std::vector<CXmlNode *> pending{&root};
    while (!pending.empty()) {
        CXmlNode *node = pending.back();
        pending.pop_back();
        ++count;
        benchmark::DoNotOptimize(node->getText());
        for (unsigned i = 0; i < node->childCount(); ++i)
            pending.push_back(node->childAt(i));
    }
    return count;
}

long minorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Parses doc, reads everything and drops the tree. Besides the time, the page faults per run
// (first touches of fresh memory, which cost dearly on a loaded virtual machine).
void parseBenchmark(benchmark::State &state, const std::string &doc) {
    unsigned elements = 0;
    const long faultsBefore = minorFaults();
    for (auto _ : state) {
        CXmlNode root;
        root.setXml(doc.data(), static_cast<unsigned>(doc.size()));
        elements = readAll(root);
    }
    state.counters["faults"] = double(minorFaults() - faultsBefore) / double(state.iterations());
    state.counters["elements"] = elements;
    state.counters["MB"] = double(doc.size()) / (1 << 20);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(doc.size()));
}

void BM_ParseNestedDocument(benchmark::State &state) { parseBenchmark(state, nestedDocument()); }
BENCHMARK(BM_ParseNestedDocument)->Unit(benchmark::kMillisecond);

void BM_ParseFlatDocument(benchmark::State &state) { parseBenchmark(state, flatDocument()); }
BENCHMARK(BM_ParseFlatDocument)->Unit(benchmark::kMillisecond);

void BM_WriteNestedDocument(benchmark::State &state) {
    const std::string doc = nestedDocument();
    CXmlNode root;
    root.setXml(doc.data(), static_cast<unsigned>(doc.size()));
    readAll(root);
    std::size_t written = 0;
    for (auto _ : state)
        written = root.toString(0).length();
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(written));
}
BENCHMARK(BM_WriteNestedDocument)->Unit(benchmark::kMillisecond);

// One root holding n siblings whose names take turns ("b", "a", "c", ...), so that keeping them
// sorted by name puts most of them between others; run at two sizes to show the growth.
void BM_ParseSiblings(benchmark::State &state) {
    static const char *const names[] = {"b", "a", "c", "d"};
    const auto count = static_cast<int>(state.range(0));
    std::string doc = "<r>";
    for (int i = 0; i < count; ++i)
        doc += std::string("<") + names[i % 4] + ">1</" + names[i % 4] + ">";
    doc += "</r>";
    parseBenchmark(state, doc);
}
BENCHMARK(BM_ParseSiblings)->Arg(100000)->Arg(400000)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5)->MinTime(1.0);

// n comments inside one root. The parser knows no comments: each one reads as an element whose
// content is everything after it, so this is nesting n deep in disguise.
void BM_ParseComments(benchmark::State &state) {
    std::string doc = "<r>";
    for (int i = 0; i < state.range(0); ++i)
        doc += "<!-- c -->";
    doc += "<t>1</t></r>";
    parseBenchmark(state, doc);
}
BENCHMARK(BM_ParseComments)->Arg(150000)->Arg(600000)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5)->MinTime(1.0);

// Elements nested n deep around one text.
void BM_ParseDeepNesting(benchmark::State &state) {
    const auto depth = std::size_t(state.range(0));
    std::string doc;
    doc.reserve(depth * 7 + 1);
    for (std::size_t i = 0; i < depth; ++i)
        doc += "<e>";
    doc += "x";
    for (std::size_t i = 0; i < depth; ++i)
        doc += "</e>";
    parseBenchmark(state, doc);
}
BENCHMARK(BM_ParseDeepNesting)->Arg(100000)->Arg(400000)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5)->MinTime(1.0);

// One element holding a single text of n MB.
void BM_ParseLongText(benchmark::State &state) {
    const std::string doc = "<Name>" + filler(std::size_t(state.range(0)) << 20) + "</Name>";
    parseBenchmark(state, doc);
}
BENCHMARK(BM_ParseLongText)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5)->MinTime(1.0);

}  // namespace
