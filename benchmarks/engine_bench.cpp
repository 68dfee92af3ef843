// Cost of the engine's life cycle and of a validity sweep, through the host
// double of the tests.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/attribute_calculation.h"
#include "engine/exports.h"
#include "support/recording_host.h"

namespace {

using testing_host::RecordingHost;

// The double keeps a copy of every registered item; this one lets them go,
// so that only the module's own work is measured.
class ForgetfulHost : public RecordingHost {
public:
    void registerItem(CDDObject* item) override { benchmark::DoNotOptimize(item); }
};

void createInitializeBuildDelete(benchmark::State& state)
{
    ForgetfulHost host;
    for (auto _ : state) {
        std::unique_ptr<IAttributeCalculation> calculation(GetAttributeCalculation());
        calculation->initialize(&host);
        calculation->buildDefinitions();
        calculation.reset();
        host.dependencies.clear();
        host.requests.clear();
        host.replies.clear();
    }
}
BENCHMARK(createInitializeBuildDelete)->Unit(benchmark::kMillisecond);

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
    ForgetfulHost host;
    CAttributeCalculation calculation;
    calculation.initialize(&host);
    calculation.buildDefinitions();
    std::vector<std::unique_ptr<CDDObject>> objects;
    for (DDLong id = 1; id <= kHighestItemId; ++id) {
        const ItemRecord& item = g_itemRegistry[id];
        if (item.kind == DDKindVariable || item.kind == DDKindMethod || item.kind == DDKindMenu)
            objects.push_back(objectOf(item, *calculation.definitionTable[id]));
    }
    for (auto _ : state) {
        int valid = 0;
        for (const auto& object : objects) {
            switch (object->getcDefinition()->getKind()) {
            case DDKindVariable: valid += calculation.calculateVariableValidity(0, object.get()); break;
            case DDKindMethod: valid += calculation.calculateMethodValidity(0, object.get()); break;
            default: valid += calculation.calculateMenuValidity(0, object.get()); break;
            }
        }
        benchmark::DoNotOptimize(valid);
    }
    state.counters["items"] = static_cast<double>(objects.size());
}
BENCHMARK(validitySweep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
