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
// The closing words of a run that went on past a point it could not read or
// write whole.
constexpr const char* kReadIncomplete =
    "Not all points could be read from device|de|Nicht alle Stützpunkte konnten gelesen werden|fr|Les points "
    "d'appui n'ont pas tous pu être lus depuis l'appareil|it|Non è stato possibile leggere tutti i punti "
    "dall'apparecchio|es|No se han podido leer todos los puntos del aparato";
constexpr const char* kWriteIncomplete =
    "Not all points could be written to device|de|Nicht alle Stützpunkte konnten geschrieben werden|fr|Les points "
    "d'appui n'ont pas tous pu être écrits dans l'appareil|it|Non è stato possibile scrivere tutti i punti "
    "nell'apparecchio|es|No se han podido escribir todos los puntos en el aparato";

// The level and volume of the point read or sent last.
struct Pair {
    float x = 0.0f;
    float y = 0.0f;
};

// Brings the device's point into the local pair; true when both values came.
// A point whose selection, read or level assignment failed keeps its local
// values.
bool readPoint(MethodRun& run, int point, Pair& pair)
{
    if (!selectEntry(run, point)) return false;
    if (!run.readCommand(item_id::read_trans1_lin_table_x)) return false;
    if (!run.readCommand(item_id::read_trans1_lin_table_y)) return false;
    pair.x = static_cast<float>(run.getFloatValue(item_id::trans1_lin_table_x));
    pair.y = static_cast<float>(run.getFloatValue(item_id::trans1_lin_table_y));
    if (!run.putFloatValueChecked(levelOf(point), pair.x)) return false;
    return run.putFloatValueChecked(volumeOf(point), pair.y);
}

// True when every point came whole.
bool readTable(MethodRun& run, Pair& pair)
{
    bool whole = true;
    for (int point : kLevelPoints) whole = readPoint(run, point, pair) && whole;
    run.checkpoint();
    return whole;
}

// Sends the local point to the device. A point whose selection failed sends
// nothing: its values would land on the entry the device still has selected.
// A value the host refused is not sent: the device would receive the one the
// host still holds. True when both values reached the device.
bool writePoint(MethodRun& run, int point, Pair& pair)
{
    if (!selectEntry(run, point)) return false;
    pair.x = static_cast<float>(run.getFloatValue(levelOf(point)));
    pair.y = static_cast<float>(run.getFloatValue(volumeOf(point)));
    const bool levelTaken = run.putFloatValueChecked(item_id::trans1_lin_table_x, pair.x);
    const bool volumeTaken = run.putFloatValueChecked(item_id::trans1_lin_table_y, pair.y);
    const bool levelSent = levelTaken && run.writeCommand(item_id::write_trans1_lin_table_x);
    const bool volumeSent = volumeTaken && run.writeCommand(item_id::write_trans1_lin_table_y);
    return levelSent && volumeSent;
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
        run.acknowledge(readTable(run, pair) ? kReadDone : kReadIncomplete);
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
        bool whole = true;
        for (int point : kLevelPoints) whole = writePoint(run, point, pair) && whole;
        run.checkpoint();
        run.acknowledge(whole ? kWriteDone : kWriteIncomplete);
    });
}
