// Post-edit actions that keep units and ranges of the Transducer Block and
// the Analog Input block in step, and "Set Unit to Bus" offline and online.
#include "items/transducer_block/characterisation_types.h"
#include "procedures/method_frame.h"
#include "procedures/method_sequence.h"
#include "procedures/texts.h"

using items::transducer::kLinTypePressure;
using procedures::MethodData;
using procedures::MethodRun;

namespace {

// The PA unit code of percent.
constexpr DDLong kUnitPercent = 1342;

// Shared by the six methods that go through copyFloat (IDs 345, 347, 533, 542, 550 and 552), so a
// change here alters them together. ID 402 sets the same class bit in its own initialiser and has
// to be edited separately.
constexpr MethodData kCopyMethod{.classBit = DDMethodClassBit2};
// The empty braces leave the fields at the defaults of MethodData, so the unit copies 343 and 344
// do not set the class bit that the float copies set.
constexpr MethodData kUnitCopyMethod{};

// A copy from one variable to another, then a checkpoint.
void copyFloat(MethodRun& run, DDLong source, DDLong target)
{
    // The value arrives as a double and is stored as a float, so the cast narrows it: 2.5 passes
    // unchanged, while 0.1 is rounded to the nearest float, about 0.100000001. No unit conversion
    // or range test takes place on the way.
    const double value = run.getFloatValue(source);
    run.putFloatValue(target, static_cast<float>(value));
    run.checkpoint();
}

// Unit codes that take this path stay integers from read to write, where copyFloat would pass them
// through a float. Source comes before target, and both are DDLong, so the compiler accepts them
// swapped and the copy then runs the other way.
void copyLong(MethodRun& run, DDLong source, DDLong target)
{
    const DDLong value = run.getLongValue(source);
    run.putLongValue(target, value);
    run.checkpoint();
}

}  // namespace

// ---------------------------------------------------------------- ID 171

// Offline: the output unit follows the transducer's, the output range the
// input range, in the host's data set only.
constexpr MethodData item_data::set_unit_to_bus_offline_post_edit {.label = procedures::kSetUnitToBusLabel};

// The exec_ functions add the member host to the arguments and hand over to the run_ function of
// the same name. Within run_, the parameter host hides that member, so the body works with the
// host its caller passed.
int CAttributeCalculation::exec_set_unit_to_bus_offline_post_edit(int context, CDDObject* method, int hostArgument,
                                                                  bool continueOnError)
{
    return run_set_unit_to_bus_offline_post_edit(context, method, hostArgument, continueOnError, host);
}

int CAttributeCalculation::run_set_unit_to_bus_offline_post_edit(int context, CDDObject* method, int hostArgument,
                                                                 bool continueOnError, IAttributeCalculationHost* host)
{
    // The lambda captures nothing, so the body reaches the data through run. The branch picks the
    // source of the output unit: trans1_sensor_unit for kLinTypePressure,
    // trans1_primary_value_unit for any other type. A code such as 1342 arrives as 1342.0 without
    // loss, since a float holds every whole number up to 16777216 exactly.
    return procedures::runMethod(*this, {context, method, hostArgument, continueOnError, host}, [](MethodRun& run) {
        // The unit code passes as a float.
        if (run.getIntValue(item_id::trans1_lin_type) != kLinTypePressure)
            run.putFloatValue(item_id::func1_AI_out_unit,
                              static_cast<float>(run.getFloatValue(item_id::trans1_primary_value_unit)));
        else
            run.putFloatValue(item_id::func1_AI_out_unit,
                              static_cast<float>(run.getFloatValue(item_id::trans1_sensor_unit)));
        // The range numbers go across as they are: an input range of 0 to 2.5 becomes an output
        // range of 0 to 2.5, whichever unit was chosen above. The ends are not compared, so a
        // falling range of 100 to 0 is carried over too.
        run.putFloatValue(item_id::func1_AI_out_lower_range_value,
                          static_cast<float>(run.getFloatValue(item_id::func1_AI_pv_lower_range_value)));
        run.putFloatValue(item_id::func1_AI_out_upper_range_value,
                          static_cast<float>(run.getFloatValue(item_id::func1_AI_pv_upper_range_value)));
        // One checkpoint follows the three puts, so unit, lower and upper value are in place when
        // it is reached. Using copyFloat here would add a checkpoint at which the unit is new and
        // the range still old.
        run.checkpoint();
    });
}

// ---------------------------------------------------------------- ID 173

// Online: the device sets its output unit and range itself; both are read back.
constexpr MethodData item_data::set_unit_to_bus_online_post_edit {
    .access = DDAccessOnline,
    .label = procedures::kSetUnitToBusLabel,
};

int CAttributeCalculation::exec_set_unit_to_bus_online_post_edit(int context, CDDObject* method, int hostArgument,
                                                                 bool continueOnError)
{
    return run_set_unit_to_bus_online_post_edit(context, method, hostArgument, continueOnError, host);
}

int CAttributeCalculation::run_set_unit_to_bus_online_post_edit(int context, CDDObject* method, int hostArgument,
                                                                bool continueOnError, IAttributeCalculationHost* host)
{
    return procedures::runMethod(*this, {context, method, hostArgument, continueOnError, host}, [](MethodRun& run) {
        // The write has to come before both reads. Read first, the scale would be the one from
        // before the device changed it. Unlike the offline method, the body neither looks at
        // trans1_lin_type nor puts a value itself.
        run.writeCommand(item_id::write_phys_pa_set_unit_to_bus);
        run.readCommand(item_id::read_func1_AI_out_scale_2);
        run.readCommand(item_id::read_func1_AI_out_scale);
    });
}

// ---------------------------------------------------------------- ID 343

constexpr MethodData item_data::meth_trans1_sensor_unit__has_changed = kUnitCopyMethod;

int CAttributeCalculation::exec_meth_trans1_sensor_unit__has_changed(int context, CDDObject* method, int hostArgument,
                                                                     bool continueOnError)
{
    return run_meth_trans1_sensor_unit__has_changed(context, method, hostArgument, continueOnError, host);
}

int CAttributeCalculation::run_meth_trans1_sensor_unit__has_changed(int context, CDDObject* method, int hostArgument,
                                                                    bool continueOnError,
                                                                    IAttributeCalculationHost* host)
{
    return procedures::runMethod(*this, {context, method, hostArgument, continueOnError, host}, [](MethodRun& run) {
        // Together with ID 344 this ties the two units in both directions. If the sensor unit
        // changes from code 5 to 7, the secondary unit becomes 7; should 344 then run, it puts 7
        // into a sensor unit that is already 7. The pair settles because both methods copy the
        // code unaltered.
        copyLong(run, item_id::trans1_sensor_unit, item_id::trans1_secondary_value_1_unit);
    });
}

// ---------------------------------------------------------------- ID 344

constexpr MethodData item_data::meth_trans1_secondary_value_1_unit__has_changed = kUnitCopyMethod;

int CAttributeCalculation::exec_meth_trans1_secondary_value_1_unit__has_changed(int context, CDDObject* method,
                                                                                int hostArgument, bool continueOnError)
{
    return run_meth_trans1_secondary_value_1_unit__has_changed(context, method, hostArgument, continueOnError, host);
}

int CAttributeCalculation::run_meth_trans1_secondary_value_1_unit__has_changed(int context, CDDObject* method,
                                                                               int hostArgument, bool continueOnError,
                                                                               IAttributeCalculationHost* host)
{
    return procedures::runMethod(*this, {context, method, hostArgument, continueOnError, host}, [](MethodRun& run) {
        // The pair of ID 343 with source and target exchanged, so the variable just edited is the
        // one read. With the arguments in the order of 343, the edit would be overwritten by the
        // old sensor unit.
        copyLong(run, item_id::trans1_secondary_value_1_unit, item_id::trans1_sensor_unit);
    });
}

// ---------------------------------------------------------------- ID 345

// Copies towards the output scale, as 550 does, whatever the name says.
constexpr MethodData item_data::meth_assign_trans1_scale_out_lower_value_to_trans1_displ_lin_beg = kCopyMethod;

int CAttributeCalculation::exec_meth_assign_trans1_scale_out_lower_value_to_trans1_displ_lin_beg(
    int context, CDDObject* method, int hostArgument, bool continueOnError)
{
    return run_meth_assign_trans1_scale_out_lower_value_to_trans1_displ_lin_beg(context, method, hostArgument,
                                                                               continueOnError, host);
}

int CAttributeCalculation::run_meth_assign_trans1_scale_out_lower_value_to_trans1_displ_lin_beg(
    int context, CDDObject* method, int hostArgument, bool continueOnError, IAttributeCalculationHost* host)
{
    return procedures::runMethod(*this, {context, method, hostArgument, continueOnError, host}, [](MethodRun& run) {
        // trans1_displ_lin_beg is the source and keeps its value; swapping the arguments to suit
        // the method name would overwrite it with the scale value. ID 550 makes the same copy from
        // its own body, so a change to one has to be repeated in the other to keep them equal.
        copyFloat(run, item_id::trans1_displ_lin_beg, item_id::trans1_scale_out_lower_value);
    });
}

// ---------------------------------------------------------------- ID 347

// Copies towards the output scale, as 552 does, whatever the name says.
constexpr MethodData item_data::meth_assign_trans1_scale_out_upper_value_to_trans1_displ_lin_end = kCopyMethod;

int CAttributeCalculation::exec_meth_assign_trans1_scale_out_upper_value_to_trans1_displ_lin_end(
    int context, CDDObject* method, int hostArgument, bool continueOnError)
{
    return run_meth_assign_trans1_scale_out_upper_value_to_trans1_displ_lin_end(context, method, hostArgument,
                                                                               continueOnError, host);
}

int CAttributeCalculation::run_meth_assign_trans1_scale_out_upper_value_to_trans1_displ_lin_end(
    int context, CDDObject* method, int hostArgument, bool continueOnError, IAttributeCalculationHost* host)
{
    return procedures::runMethod(*this, {context, method, hostArgument, continueOnError, host}, [](MethodRun& run) {
        // Handles the upper end alone. If the display levels go from 0 and 100 to 10 and 90, this
        // body brings across the 90, and the output scale reads 0 to 90 until ID 345 or 550 has
        // run.
        copyFloat(run, item_id::trans1_displ_lin_end, item_id::trans1_scale_out_upper_value);
    });
}

// ---------------------------------------------------------------- ID 402

// The characterisation type is written back as it is; every level or root
// type gives the primary value the unit percent.
constexpr MethodData item_data::meth_post_trans1_lin_type {.classBit = DDMethodClassBit2};

int CAttributeCalculation::exec_meth_post_trans1_lin_type(int context, CDDObject* method, int hostArgument,
                                                          bool continueOnError)
{
    return run_meth_post_trans1_lin_type(context, method, hostArgument, continueOnError, host);
}

int CAttributeCalculation::run_meth_post_trans1_lin_type(int context, CDDObject* method, int hostArgument,
                                                         bool continueOnError, IAttributeCalculationHost* host)
{
    return procedures::runMethod(*this, {context, method, hostArgument, continueOnError, host}, [](MethodRun& run) {
        const int type = run.getIntValue(item_id::trans1_lin_type);
        run.putIntValue(item_id::trans1_lin_type, type);
        run.checkpoint();
        // The type is read again after the put and the checkpoint, so the choice rests on what the
        // variable holds at this point and not on the local copy in type.
        switch (run.getIntValue(item_id::trans1_lin_type)) {
        case 1:
        case 10:
        case 20:
        case 240:
            // Types 1, 10, 20 and 240 share this branch: type 10 ends with unit code 1342. Another
            // number, 0 for example, takes the default and leaves the unit untouched, so going
            // from 10 to 0 keeps 1342. Unless the type is kLinTypePressure, the offline "Set Unit
            // to Bus" later copies this unit to the output.
            run.putLongValue(item_id::trans1_primary_value_unit, kUnitPercent);
            break;
        default:
            break;
        }
        run.checkpoint();
    });
}

// ---------------------------------------------------------------- IDs 410 and 412

// Pre- and post-edit actions of the table limits: each puts its constant
// whatever was entered. Their entries pass the method's first named
// parameter, which the bodies do not use.
constexpr MethodData kTableLimitMethod{};

constexpr MethodData item_data::method_calc_tab_max = kTableLimitMethod;

// methodParameterValue is called before the body starts, and its result fills the unnamed first
// parameter of run_. That parameter and context are both int, so the compiler would accept the two
// in the wrong order and the body would run with a wrong context.
int CAttributeCalculation::exec_method_calc_tab_max(int context, CDDObject* method, int hostArgument,
                                                    bool continueOnError)
{
    return run_method_calc_tab_max(procedures::methodParameterValue(*this, context, method), context, method,
                                   hostArgument, continueOnError, host);
}

int CAttributeCalculation::run_method_calc_tab_max(int, int context, CDDObject* method, int hostArgument,
                                                   bool continueOnError, IAttributeCalculationHost* host)
{
    return procedures::runMethod(*this, {context, method, hostArgument, continueOnError, host}, [](MethodRun& run) {
        // An entry of 50 or of 10 ends as 31. The number agrees with the coordinate pairs, whose
        // indexes run from 0 to 30, so it has to move together with the table points.
        run.putIntValue(item_id::trans1_tab_max_number, 31);
        run.checkpoint();
    });
}

constexpr MethodData item_data::method_calc_tab_min = kTableLimitMethod;

int CAttributeCalculation::exec_method_calc_tab_min(int context, CDDObject* method, int hostArgument,
                                                    bool continueOnError)
{
    return run_method_calc_tab_min(procedures::methodParameterValue(*this, context, method), context, method,
                                   hostArgument, continueOnError, host);
}

int CAttributeCalculation::run_method_calc_tab_min(int, int context, CDDObject* method, int hostArgument,
                                                   bool continueOnError, IAttributeCalculationHost* host)
{
    return procedures::runMethod(*this, {context, method, hostArgument, continueOnError, host}, [](MethodRun& run) {
        // An entry of 0, 1 or 5 ends as 2, the fewest points that give a line segment. The maximum
        // is not touched here; method_calc_tab_max sets it by itself.
        run.putIntValue(item_id::trans1_tab_min_number, 2);
        run.checkpoint();
    });
}

// ---------------------------------------------------------------- IDs 533, 542, 550, 552

// The measuring range into the input scale, the display levels into the
// output scale.
constexpr MethodData item_data::meth_assign_trans1_meas_begin_to_trans1_scale_in_lower_value = kCopyMethod;

int CAttributeCalculation::exec_meth_assign_trans1_meas_begin_to_trans1_scale_in_lower_value(int context,
                                                                                             CDDObject* method,
                                                                                             int hostArgument,
                                                                                             bool continueOnError)
{
    return run_meth_assign_trans1_meas_begin_to_trans1_scale_in_lower_value(context, method, hostArgument,
                                                                           continueOnError, host);
}

int CAttributeCalculation::run_meth_assign_trans1_meas_begin_to_trans1_scale_in_lower_value(
    int context, CDDObject* method, int hostArgument, bool continueOnError, IAttributeCalculationHost* host)
{
    return procedures::runMethod(*this, {context, method, hostArgument, continueOnError, host}, [](MethodRun& run) {
        // A measuring range of 1.5 to 4 needs two methods to reach the input scale: this one
        // brings across the 1.5, the next one the 4. Between the two runs the scale can hold one
        // new and one old end.
        copyFloat(run, item_id::trans1_meas_begin, item_id::trans1_scale_in_lower_value);
    });
}

constexpr MethodData item_data::meth_assign_trans1_meas_end_to_trans1_scale_in_upper_value = kCopyMethod;

int CAttributeCalculation::exec_meth_assign_trans1_meas_end_to_trans1_scale_in_upper_value(int context,
                                                                                           CDDObject* method,
                                                                                           int hostArgument,
                                                                                           bool continueOnError)
{
    return run_meth_assign_trans1_meas_end_to_trans1_scale_in_upper_value(context, method, hostArgument,
                                                                         continueOnError, host);
}

int CAttributeCalculation::run_meth_assign_trans1_meas_end_to_trans1_scale_in_upper_value(
    int context, CDDObject* method, int hostArgument, bool continueOnError, IAttributeCalculationHost* host)
{
    return procedures::runMethod(*this, {context, method, hostArgument, continueOnError, host}, [](MethodRun& run) {
        copyFloat(run, item_id::trans1_meas_end, item_id::trans1_scale_in_upper_value);
    });
}

constexpr MethodData item_data::meth_assign_trans1_displ_lin_beg_to_trans1_scale_out_lower_value = kCopyMethod;

int CAttributeCalculation::exec_meth_assign_trans1_displ_lin_beg_to_trans1_scale_out_lower_value(
    int context, CDDObject* method, int hostArgument, bool continueOnError)
{
    return run_meth_assign_trans1_displ_lin_beg_to_trans1_scale_out_lower_value(context, method, hostArgument,
                                                                               continueOnError, host);
}

int CAttributeCalculation::run_meth_assign_trans1_displ_lin_beg_to_trans1_scale_out_lower_value(
    int context, CDDObject* method, int hostArgument, bool continueOnError, IAttributeCalculationHost* host)
{
    return procedures::runMethod(*this, {context, method, hostArgument, continueOnError, host}, [](MethodRun& run) {
        copyFloat(run, item_id::trans1_displ_lin_beg, item_id::trans1_scale_out_lower_value);
    });
}

constexpr MethodData item_data::meth_assign_trans1_displ_lin_end_to_trans1_scale_out_upper_value = kCopyMethod;

int CAttributeCalculation::exec_meth_assign_trans1_displ_lin_end_to_trans1_scale_out_upper_value(
    int context, CDDObject* method, int hostArgument, bool continueOnError)
{
    return run_meth_assign_trans1_displ_lin_end_to_trans1_scale_out_upper_value(context, method, hostArgument,
                                                                               continueOnError, host);
}

int CAttributeCalculation::run_meth_assign_trans1_displ_lin_end_to_trans1_scale_out_upper_value(
    int context, CDDObject* method, int hostArgument, bool continueOnError, IAttributeCalculationHost* host)
{
    return procedures::runMethod(*this, {context, method, hostArgument, continueOnError, host}, [](MethodRun& run) {
        // The same copy as ID 347, here under a name that states the real direction. Running both,
        // in either order, leaves the same upper value, as neither changes the source.
        copyFloat(run, item_id::trans1_displ_lin_end, item_id::trans1_scale_out_upper_value);
    });
}
