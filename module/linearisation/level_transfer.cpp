// Copying the level/volume table between the device and the local points:
// read point by point from the device (with the user's acknowledgement, or
// silently after a download), and written back point by point. The device
// shows one point at a time, selected through trans1_tab_entry.
#include "linearisation/level_points.h"
#include "linearisation/table_entry.h"
#include "procedures/method_frame.h"
#include "procedures/method_sequence.h"

using namespace linearisation;
using procedures::Local;
using procedures::MethodData;
using procedures::MethodRun;

namespace {

constexpr MethodData kReadMethod{
    .access = DDAccessOnline,
    .classBit = DDMethodClassBit14,
    .label = "Read Linearisation Table|de|Linearisierungstabelle lesen",
    .help = "Read all linearisation points from device|de|Lesen aller Stützstellen vom Gerät",
};

constexpr MethodData kWriteMethod{
    .access = DDAccessOnline,
    .classBit = DDMethodClassBit14,
    .label = "Write Linearisation Table|de|Linearisierungstabelle schreiben",
    .help = "Write all linearisation points to device|de|Schreiben aller Stützstellen zum Gerät",
};

constexpr const char* kReadPrompt =
    "Press OK to read all linearisation points from device.|de|Drücken Sie OK um alle Stützstellen vom Gerät "
    "einzulesen";
constexpr const char* kReadDone = "All points are read from device|de|Alle Stützpunkte wurden gelesen";
constexpr const char* kWritePrompt =
    "Press OK to write all linearisation points to device.|de|Drücken Sie OK um alle Stützstellen zum Gerät zu "
    "schreiben";
constexpr const char* kWriteDone = "All points are written to device|de|Alle Stützpunkte wurden geschrieben";

// The level and volume of the point read or sent last.
struct Pair {
    float x = 0.0f;
    float y = 0.0f;
};

// Brings the device's point into the local pair. A point whose selection,
// read or level assignment failed keeps its local values.
void readPoint(MethodRun& run, int point, Pair& pair)
{
    if (!selectEntry(run, point)) return;
    if (!run.readCommand(item_id::read_trans1_lin_table_x)) return;
    if (!run.readCommand(item_id::read_trans1_lin_table_y)) return;
    pair.x = static_cast<float>(run.getFloatValue(item_id::trans1_lin_table_x));
    pair.y = static_cast<float>(run.getFloatValue(item_id::trans1_lin_table_y));
    if (!run.putFloatValueChecked(levelOf(point), pair.x)) return;
    run.putFloatValueChecked(volumeOf(point), pair.y);
}

void readTable(MethodRun& run, Pair& pair)
{
    for (int point : kLevelPoints) readPoint(run, point, pair);
    run.checkpoint();
}

// Sends the local point to the device. A point whose selection failed sends
// nothing: its values would land on the entry the device still has selected.
// A value the host refused is not sent: the device would receive the one the
// host still holds.
void writePoint(MethodRun& run, int point, Pair& pair)
{
    if (!selectEntry(run, point)) return;
    pair.x = static_cast<float>(run.getFloatValue(levelOf(point)));
    pair.y = static_cast<float>(run.getFloatValue(volumeOf(point)));
    const bool levelTaken = run.putFloatValueChecked(item_id::trans1_lin_table_x, pair.x);
    const bool volumeTaken = run.putFloatValueChecked(item_id::trans1_lin_table_y, pair.y);
    if (levelTaken) run.writeCommand(item_id::write_trans1_lin_table_x);
    if (volumeTaken) run.writeCommand(item_id::write_trans1_lin_table_y);
}

}  // namespace

// ---------------------------------------------------------------- ID 1007

constexpr MethodData item_data::read_linearization_table = kReadMethod;

int CAttributeCalculation::exec_read_linearization_table(int context, CDDObject* method, int hostArgument,
                                                         bool continueOnError)
{
    return run_read_linearization_table(context, method, hostArgument, continueOnError, host);
}

int CAttributeCalculation::run_read_linearization_table(int context, CDDObject* method, int hostArgument,
                                                        bool continueOnError, IAttributeCalculationHost* host)
{
    return procedures::runMethod(*this, {context, method, hostArgument, continueOnError, host}, [](MethodRun& run) {
        Pair pair;
        run.setLocals({Local("x", pair.x), Local("y", pair.y)});
        run.acknowledge(kReadPrompt);
        readTable(run, pair);
        run.acknowledge(kReadDone);
    });
}

// ---------------------------------------------------------------- ID 1008

// The post-read action of the download: the same read without a word to the
// user, and online like its twin.
constexpr MethodData item_data::read_linearization_table_offline = kReadMethod;

int CAttributeCalculation::exec_read_linearization_table_offline(int context, CDDObject* method, int hostArgument,
                                                                 bool continueOnError)
{
    return run_read_linearization_table_offline(context, method, hostArgument, continueOnError, host);
}

int CAttributeCalculation::run_read_linearization_table_offline(int context, CDDObject* method, int hostArgument,
                                                                bool continueOnError, IAttributeCalculationHost* host)
{
    return procedures::runMethod(*this, {context, method, hostArgument, continueOnError, host}, [](MethodRun& run) {
        Pair pair;
        readTable(run, pair);
    });
}

// ---------------------------------------------------------------- ID 1009

// Sends all 21 points whatever the edit mode; the opening acknowledgement is
// the user's confirmation, and nothing sent is taken back after an abort.
constexpr MethodData item_data::write_linearization_table = kWriteMethod;

int CAttributeCalculation::exec_write_linearization_table(int context, CDDObject* method, int hostArgument,
                                                          bool continueOnError)
{
    return run_write_linearization_table(context, method, hostArgument, continueOnError, host);
}

int CAttributeCalculation::run_write_linearization_table(int context, CDDObject* method, int hostArgument,
                                                         bool continueOnError, IAttributeCalculationHost* host)
{
    return procedures::runMethod(*this, {context, method, hostArgument, continueOnError, host}, [](MethodRun& run) {
        const int i = 0;  // a local of the method that nothing assigns
        Pair pair;
        run.setLocals({Local("i", i), Local("x", pair.x), Local("y", pair.y)});
        run.acknowledge(kWritePrompt);
        for (int point : kLevelPoints) writePoint(run, point, pair);
        run.checkpoint();
        run.acknowledge(kWriteDone);
    });
}
