// Cost of the engine's life cycle and of a validity sweep, through a host
// double that records nothing. With --iterations=N every benchmark runs N
// iterations once, for callgrind.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench_support.h"
#include "engine/attribute_calculation.h"
#include "host/module.h"

namespace {

using bench::Counted;
using bench::SilentHost;

// An iteration covers a whole life, deletion included. The host is made once outside the loop and
// outlives each calculation that was given its address.
void createInitializeBuildDelete(benchmark::State& state)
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

// Anything that is neither a variable nor a method becomes a menu here, so the caller has to
// filter the kinds first.
std::unique_ptr<CDDObject> objectOf(const ItemRecord& item, const CDDDefinition& definition)
{
    switch (item.kind) {
    case DDKindVariable: return std::make_unique<CDDVariable>(definition);
    case DDKindMethod: return std::make_unique<CDDMethod>(definition);
    default: return std::make_unique<CDDMenu>(definition);
    }
}

void validitySweep(benchmark::State& state)
{
    // The module is built once, untimed, so that the loop measures validity answers alone.
    SilentHost host;
    CAttributeCalculation calculation;
    calculation.initialize(&host);
    calculation.buildDefinitions();
    std::vector<std::unique_ptr<CDDObject>> objects;
    // Starts at 1 because row 0 is a placeholder that also carries the kind of a variable and
    // would pass the filter below.
    for (DDLong id = 1; id <= kHighestItemId; ++id) {
        const ItemRecord& item = g_itemRegistry[id];
        if (item.kind == DDKindVariable || item.kind == DDKindMethod || item.kind == DDKindMenu)
            objects.push_back(objectOf(item, *calculation.definitionTable[id]));
    }
    // Made after the objects, which keeps their construction out of the instruction counts.
    Counted counted;
    for (auto _ : state) {
        int valid = 0;
        for (const auto& object : objects) {
            switch (object->getcDefinition()->getKind()) {
            case DDKindVariable: valid += calculation.calculateVariableValidity(0, object.get()); break;
            case DDKindMethod: valid += calculation.calculateMethodValidity(0, object.get()); break;
            default: valid += calculation.calculateMenuValidity(0, object.get()); break;
            }
        }
        // Using the sum keeps the compiler from dropping the validity calls as dead code.
        benchmark::DoNotOptimize(valid);
    }
    state.counters["items"] = static_cast<double>(objects.size());
}
}  // namespace

int main(int argc, char** argv)
{
    // Must come before Initialize: the option is taken out of argv here, and one left in would be
    // reported as unrecognized and end the program.
    const benchmark::IterationCount iterations = bench::takeIterations(argc, argv);
    bench::add("createInitializeBuildDelete", createInitializeBuildDelete, iterations);
    bench::add("validitySweep", validitySweep, iterations, benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
