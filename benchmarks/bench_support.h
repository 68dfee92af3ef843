// What both benchmark programs share: instruction counting under callgrind
// around the timed loops only, a fixed iteration count for such runs, and a
// host double that records nothing.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "support/recording_host.h"

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define BENCH_TOGGLE_COLLECT() CALLGRIND_TOGGLE_COLLECT
#else
#define BENCH_TOGGLE_COLLECT() ((void)0)
#endif

namespace bench {

// Collects callgrind's counts while alive (run with --collect-atstart=no);
// costs nothing outside valgrind.
class Counted {
public:
    Counted() { BENCH_TOGGLE_COLLECT(); }
    ~Counted() { BENCH_TOGGLE_COLLECT(); }
    Counted(const Counted&) = delete;
    Counted& operator=(const Counted&) = delete;
};

// "--iterations=N": every benchmark runs exactly N iterations, once (for the
// instruction counts); 0 when not given. Removes the option from argv.
inline benchmark::IterationCount takeIterations(int& argc, char** argv)
{
    constexpr const char* kOption = "--iterations=";
    benchmark::IterationCount iterations = 0;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], kOption, std::strlen(kOption)) == 0)
            iterations = std::strtoll(argv[i] + std::strlen(kOption), nullptr, 10);
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    return iterations;
}

// Registers a benchmark, with the fixed iteration count when one is given.
template <class Function>
benchmark::internal::Benchmark* add(const char* name, Function function, benchmark::IterationCount iterations,
                                    benchmark::TimeUnit unit = benchmark::kMillisecond)
{
    auto* registered = benchmark::RegisterBenchmark(name, function)->Unit(unit);
    if (iterations > 0) registered->Iterations(iterations);
    return registered;
}

// Lets everything the module hands over go without recording it, or keeps a
// copy of each when asked (to make the same objects bare afterwards).
class SilentHost : public testing_host::RecordingHost {
public:
    struct Relation {
        std::unique_ptr<CDDTransactionRef> transaction;
        std::unique_ptr<CDDDefinitionSet> variables;
    };
    struct Dependency {
        std::unique_ptr<CDDDefinition> variable;
        std::unique_ptr<CDDDefinitionSet> items;
    };

    void registerItem(CDDObject* item) override
    {
        if (keep) items.emplace_back(item->clone());
        benchmark::DoNotOptimize(item);
    }
    void setRequestVariables(CDDTransactionRef* transaction, CDDDefinitionSet* variables) override
    {
        keepRelation(transaction, variables);
    }
    void setReplyVariables(CDDTransactionRef* transaction, CDDDefinitionSet* variables) override
    {
        keepRelation(transaction, variables);
    }
    void setDependentItems(CDDDefinition* variable, CDDDefinitionSet* dependents) override
    {
        if (keep) dependencies.push_back({std::unique_ptr<CDDDefinition>(variable->clone()),
                                          std::unique_ptr<CDDDefinitionSet>(dependents->clone())});
        benchmark::DoNotOptimize(dependents);
    }

    bool keep = false;
    std::vector<std::unique_ptr<CDDObject>> items;
    std::vector<Relation> relations;
    std::vector<Dependency> dependencies;

private:
    void keepRelation(CDDTransactionRef* transaction, CDDDefinitionSet* variables)
    {
        if (keep) relations.push_back({std::unique_ptr<CDDTransactionRef>(transaction->clone()),
                                       std::unique_ptr<CDDDefinitionSet>(variables->clone())});
        benchmark::DoNotOptimize(variables);
    }
};

}  // namespace bench
