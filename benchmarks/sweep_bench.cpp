// What the module's work costs against the library objects it produces:
// building every definition, and one attribute sweep over every item through
// the dispatchers with the frame as host, each beside the bare making of the
// same objects (copies of finished ones: allocated and filled, no module
// logic). The two ratios are printed at the end of the run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/attribute_calculation.h"
#include "engine/exports.h"
#include "frame/frame.h"
#include "support/recording_host.h"
#include "support/dispatchers.h"

namespace {

using testing_host::RecordingHost;

// Lets registered items go, or keeps a copy of each when asked.
class BuildHost : public RecordingHost {
public:
    void registerItem(CDDObject* item) override
    {
        if (keep) kept.emplace_back(item->clone());
        benchmark::DoNotOptimize(item);
    }
    bool keep = false;
    std::vector<std::unique_ptr<CDDObject>> kept;
};

void clearRecords(BuildHost& host)
{
    host.dependencies.clear();
    host.requests.clear();
    host.replies.clear();
}

void build(benchmark::State& state)
{
    BuildHost host;
    for (auto _ : state) {
        std::unique_ptr<IAttributeCalculation> calculation(GetAttributeCalculation());
        calculation->initialize(&host);
        calculation->buildDefinitions();
        calculation.reset();
        clearRecords(host);
    }
}
BENCHMARK(build)->Unit(benchmark::kMillisecond);

// The definitions and registered items a build leaves, made directly.
void buildBare(benchmark::State& state)
{
    BuildHost host;
    host.keep = true;
    {
        std::unique_ptr<IAttributeCalculation> calculation(GetAttributeCalculation());
        calculation->initialize(&host);
        calculation->buildDefinitions();
    }
    for (auto _ : state) {
        std::vector<std::unique_ptr<CDDDefinition>> definitions;
        definitions.reserve(host.kept.size());
        for (const auto& item : host.kept) {
            definitions.push_back(std::make_unique<CDDDefinition>(*item->getcDefinition()));
            std::unique_ptr<CDDObject> registered(item->clone());
            benchmark::DoNotOptimize(registered.get());
        }
        benchmark::DoNotOptimize(definitions.data());
    }
    state.counters["items"] = static_cast<double>(host.kept.size());
}
BENCHMARK(buildBare)->Unit(benchmark::kMillisecond);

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
    for (auto _ : state) {
        std::size_t turn = 0;
        for (const auto& item : host.items()) {
            std::unique_ptr<CDDObject> object(item->clone());
            benchmark::DoNotOptimize((calculation.*kAttributeDispatchers[turn++ % std::size(kAttributeDispatchers)])(0, object.get()));
        }
    }
    state.counters["items"] = static_cast<double>(host.items().size());
}
BENCHMARK(attributeSweep)->Unit(benchmark::kMillisecond);

// The filled objects of one sweep, made directly.
void attributeSweepBare(benchmark::State& state)
{
    dtmframe::Frame& host = frame();
    std::vector<std::unique_ptr<CDDObject>> filled;
    for (const auto& item : host.items()) filled.push_back(host.calculate(item->getcDefinition()->getID()));
    for (auto _ : state) {
        for (const auto& object : filled) {
            std::unique_ptr<CDDObject> copy(object->clone());
            benchmark::DoNotOptimize(copy.get());
        }
    }
    state.counters["items"] = static_cast<double>(filled.size());
}
BENCHMARK(attributeSweepBare)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's time per iteration for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        // With repetitions, the median stands for the benchmark.
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const double time = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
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
    std::printf("%s: %.3f ms, bare %.3f ms, ratio %.2f\n", what, work->second * 1e3, made->second * 1e3,
                work->second / made->second);
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printRatio(reporter, "build of every definition", "build", "buildBare");
    printRatio(reporter, "attribute sweep of every item", "attributeSweep", "attributeSweepBare");
    benchmark::Shutdown();
    return 0;
}
