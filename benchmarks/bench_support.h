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
    // One per command: its transaction reference, handed over with both sets.
    struct Relation {
        std::unique_ptr<CDDTransactionRef> transaction;
        std::unique_ptr<CDDDefinitionSet> request;
        std::unique_ptr<CDDDefinitionSet> reply;
    };

    void registerItem(CDDObject* item) override
    {
        if (keep) items.emplace_back(item->clone());
        benchmark::DoNotOptimize(item);
    }
    // The module sends a command's request set, then its reply set, with the
    // same transaction reference.
    void setRequestVariables(CDDTransactionRef* transaction, CDDDefinitionSet* variables) override
    {
        if (keep) relations.push_back({std::unique_ptr<CDDTransactionRef>(transaction->clone()),
                                       std::unique_ptr<CDDDefinitionSet>(variables->clone()), nullptr});
        benchmark::DoNotOptimize(variables);
    }
    void setReplyVariables(CDDTransactionRef* transaction, CDDDefinitionSet* variables) override
    {
        if (keep) {
            if (relations.empty() || relations.back().reply)
                relations.push_back({std::unique_ptr<CDDTransactionRef>(transaction->clone()), nullptr, nullptr});
            relations.back().reply.reset(variables->clone());
        }
        benchmark::DoNotOptimize(variables);
    }
    // The variable is the module's own definition; only the set is made for the call.
    void setDependentItems(CDDDefinition* variable, CDDDefinitionSet* dependents) override
    {
        if (keep) dependencies.emplace_back(dependents->clone());
        benchmark::DoNotOptimize(variable);
        benchmark::DoNotOptimize(dependents);
    }

    bool keep = false;
    std::vector<std::unique_ptr<CDDObject>> items;
    std::vector<Relation> relations;
    std::vector<std::unique_ptr<CDDDefinitionSet>> dependencies;
};

}  // namespace bench
