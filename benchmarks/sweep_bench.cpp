// What the module's work costs against the library objects it produces:
// building every definition, and one attribute sweep over every item through
// the dispatchers with the frame as host, each beside the bare making of the
// same objects (copies of finished ones: allocated and filled, no module
// logic). The two ratios are printed at the end of the run. With
// --iterations=N every benchmark runs N iterations once, for callgrind.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "bench_support.h"
#include "engine/attribute_calculation.h"
#include "frame/frame.h"
#include "host/module.h"
#include "support/dispatchers.h"

namespace {

using bench::Counted;
using bench::SilentHost;

// Create, initialize, build and delete; the host lets everything go.
void build(benchmark::State& state)
{
    SilentHost host;
    Counted counted;
    for (auto _ : state) {
        std::unique_ptr<IAttributeCalculation> calculation(GetAttributeCalculation());
        calculation->initialize(&host);
        calculation->buildDefinitions();
        calculation.reset();
    }
}

// What a build makes, made directly: the definitions, the registered items,
// the command relation sets and the dependency sets (copies of finished
// ones).
void buildBare(benchmark::State& state)
{
    SilentHost host;
    host.keep = true;
    {
        std::unique_ptr<IAttributeCalculation> calculation(GetAttributeCalculation());
        calculation->initialize(&host);
        calculation->buildDefinitions();
    }
    Counted counted;
    for (auto _ : state) {
        std::vector<std::unique_ptr<CDDDefinition>> definitions;
        definitions.reserve(host.items.size());
        for (const auto& item : host.items) {
            definitions.push_back(std::make_unique<CDDDefinition>(*item->getcDefinition()));
            std::unique_ptr<CDDObject> registered(item->clone());
            benchmark::DoNotOptimize(registered.get());
        }
        for (const auto& relation : host.relations) {
            std::unique_ptr<CDDTransactionRef> transaction(relation.transaction->clone());
            std::unique_ptr<CDDDefinitionSet> variables(relation.variables->clone());
            benchmark::DoNotOptimize(variables.get());
        }
        for (const auto& dependency : host.dependencies) {
            std::unique_ptr<CDDDefinition> variable(dependency.variable->clone());
            std::unique_ptr<CDDDefinitionSet> items(dependency.items->clone());
            benchmark::DoNotOptimize(items.get());
        }
        benchmark::DoNotOptimize(definitions.data());
    }
    state.counters["items"] = static_cast<double>(host.items.size());
    state.counters["relations"] = static_cast<double>(host.relations.size());
    state.counters["dependencies"] = static_cast<double>(host.dependencies.size());
}

using test_support::AttributeDispatcher;
using test_support::kAttributeDispatchers;

dtmframe::Frame& frame()
{
    static dtmframe::Frame loaded(TVQ_MODULE_PATH);
    return loaded;
}

// Every registered item once: a copy as the host hands it in, filled by the
// module through one of the dispatchers in turn, then let go.
void attributeSweep(benchmark::State& state)
{
    dtmframe::Frame& host = frame();
    IAttributeCalculation& calculation = host.calculation();
    Counted counted;
    for (auto _ : state) {
        std::size_t turn = 0;
        for (const auto& item : host.items()) {
            std::unique_ptr<CDDObject> object(item->clone());
            benchmark::DoNotOptimize((calculation.*kAttributeDispatchers[turn++ % std::size(kAttributeDispatchers)])(0, object.get()));
        }
    }
    state.counters["items"] = static_cast<double>(host.items().size());
}

// The filled objects of one sweep, made directly.
void attributeSweepBare(benchmark::State& state)
{
    dtmframe::Frame& host = frame();
    std::vector<std::unique_ptr<CDDObject>> filled;
    for (const auto& item : host.items()) filled.push_back(host.calculate(item->getcDefinition()->getID()));
    Counted counted;
    for (auto _ : state) {
        for (const auto& object : filled) {
            std::unique_ptr<CDDObject> copy(object->clone());
            benchmark::DoNotOptimize(copy.get());
        }
    }
    state.counters["items"] = static_cast<double>(filled.size());
}

// Keeps each benchmark's time per iteration for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        // With repetitions, the median stands for the benchmark.
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            // CPU time: on a shared machine it suffers less from the load than wall time.
            const double time = run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            if (run.run_type == Run::RT_Iteration && !medians.count(run.run_name.str()))
                seconds[run.run_name.str()] = time;
            else if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                seconds[run.run_name.str()] = time, medians.insert(run.run_name.str());
        }
    }
    std::map<std::string, double> seconds;
    std::set<std::string> medians;
};

void printRatio(const RatioReporter& reporter, const char* what, const std::string& module, const std::string& bare)
{
    const auto work = reporter.seconds.find(module);
    const auto made = reporter.seconds.find(bare);
    if (work == reporter.seconds.end() || made == reporter.seconds.end()) return;
    std::printf("%s: %.3f ms CPU, bare %.3f ms CPU, ratio %.2f\n", what, work->second * 1e3, made->second * 1e3,
                work->second / made->second);
}

}  // namespace

int main(int argc, char** argv)
{
    const benchmark::IterationCount iterations = bench::takeIterations(argc, argv);
    bench::add("build", build, iterations);
    bench::add("buildBare", buildBare, iterations);
    bench::add("attributeSweep", attributeSweep, iterations);
    bench::add("attributeSweepBare", attributeSweepBare, iterations);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printRatio(reporter, "build of every definition", "build", "buildBare");
    printRatio(reporter, "attribute sweep of every item", "attributeSweep", "attributeSweepBare");
    benchmark::Shutdown();
    return 0;
}
