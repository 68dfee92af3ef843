// The Analog Input block's characterisation type, fail-safe pair, alarm
// hysteresis and four limits (read and written), its four limit-alarm
// records (read only), its simulation record and its output unit text.
// A parameter's data items are listed once and serve both of its commands.
#include "items/function_block/function_block.h"

using namespace items;
using namespace items::analog_input;

namespace {

constexpr DDLong kLinTypeIndex = 13;
constexpr DDLong kFSafeTypeIndex = 17;
constexpr DDLong kFSafeValueIndex = 18;
constexpr DDLong kAlarmHysIndex = 19;
constexpr DDLong kHiHiLimIndex = 21;
constexpr DDLong kHiLimIndex = 23;
constexpr DDLong kLoLimIndex = 25;
constexpr DDLong kLoLoLimIndex = 27;
constexpr DDLong kHiHiAlmIndex = 30;
constexpr DDLong kHiAlmIndex = 31;
constexpr DDLong kLoAlmIndex = 32;
constexpr DDLong kLoLoAlmIndex = 33;
constexpr DDLong kSimulateIndex = 34;
constexpr DDLong kOutUnitTextIndex = 35;

}  // namespace

// IDs 313 and 314, LIN_TYPE (relative index 13).
constexpr DataItem kLinType[] = {ref(item_id::func1_AI_lin_type)};
constexpr CommandData command_data::read_func1_AI_lin_type = readAt(kLinTypeIndex, kLinType);
constexpr CommandData command_data::write_func1_AI_lin_type = writeAt(kLinTypeIndex, kLinType);

// IDs 315 and 316, FSAFE_TYPE (relative index 17).
constexpr DataItem kFSafeType[] = {ref(item_id::func1_AI_FSafeType)};
constexpr CommandData command_data::read_func1_AI_FSafeType = readAt(kFSafeTypeIndex, kFSafeType);
constexpr CommandData command_data::write_func1_AI_FSafeType = writeAt(kFSafeTypeIndex, kFSafeType);

// IDs 317 and 318, FSAFE_VALUE (relative index 18).
constexpr DataItem kFSafeValue[] = {ref(item_id::func1_AI_FSafeValue)};
constexpr CommandData command_data::read_func1_AI_FSafeValue = readAt(kFSafeValueIndex, kFSafeValue);
constexpr CommandData command_data::write_func1_AI_FSafeValue = writeAt(kFSafeValueIndex, kFSafeValue);

// IDs 319 and 320, ALARM_HYS (relative index 19).
constexpr DataItem kAlarmHys[] = {ref(item_id::func1_AI_alarm_hys)};
constexpr CommandData command_data::read_func1_AI_alarm_hys = readAt(kAlarmHysIndex, kAlarmHys);
constexpr CommandData command_data::write_func1_AI_alarm_hys = writeAt(kAlarmHysIndex, kAlarmHys);

// ---------------------------------------------------------------- limits, one float each

// IDs 321 and 322, HI_HI_LIM (relative index 21).
constexpr DataItem kHiHiLim[] = {ref(item_id::func1_AI_hi_hi_lim)};
constexpr CommandData command_data::read_func1_AI_hi_hi_lim = readAt(kHiHiLimIndex, kHiHiLim);
constexpr CommandData command_data::write_func1_AI_hi_hi_lim = writeAt(kHiHiLimIndex, kHiHiLim);

// IDs 323 and 324, HI_LIM (relative index 23).
constexpr DataItem kHiLim[] = {ref(item_id::func1_AI_hi_lim)};
constexpr CommandData command_data::read_func1_AI_hi_lim = readAt(kHiLimIndex, kHiLim);
constexpr CommandData command_data::write_func1_AI_hi_lim = writeAt(kHiLimIndex, kHiLim);

// IDs 325 and 326, LO_LIM (relative index 25).
constexpr DataItem kLoLim[] = {ref(item_id::func1_AI_lo_lim)};
constexpr CommandData command_data::read_func1_AI_lo_lim = readAt(kLoLimIndex, kLoLim);
constexpr CommandData command_data::write_func1_AI_lo_lim = writeAt(kLoLimIndex, kLoLim);

// IDs 327 and 328, LO_LO_LIM (relative index 27).
constexpr DataItem kLoLoLim[] = {ref(item_id::func1_AI_lo_lo_lim)};
constexpr CommandData command_data::read_func1_AI_lo_lo_lim = readAt(kLoLoLimIndex, kLoLoLim);
constexpr CommandData command_data::write_func1_AI_lo_lo_lim = writeAt(kLoLoLimIndex, kLoLoLim);

// ---------------------------------------------------------------- alarm records, read only

// ID 329, HI_HI_ALM (relative index 30).
constexpr AlarmRecord kHiHiAlm =
    alarmRecord(item_id::func1_AI_hi_hi_alm_unacknowledged, item_id::func1_AI_hi_hi_alm_state,
                item_id::func1_AI_hi_hi_alm_time_stamp, item_id::func1_AI_hi_hi_alm_subcode,
                item_id::func1_AI_hi_hi_alm_value);
constexpr CommandData command_data::read_func1_AI_hi_hi_alm = readAt(kHiHiAlmIndex, kHiHiAlm);

// ID 330, HI_ALM (relative index 31).
constexpr AlarmRecord kHiAlm =
    alarmRecord(item_id::func1_AI_hi_alm_unacknowledged, item_id::func1_AI_hi_alm_state,
                item_id::func1_AI_hi_alm_time_stamp, item_id::func1_AI_hi_alm_subcode, item_id::func1_AI_hi_alm_value);
constexpr CommandData command_data::read_func1_AI_hi_alm = readAt(kHiAlmIndex, kHiAlm);

// ID 331, LO_ALM (relative index 32).
constexpr AlarmRecord kLoAlm =
    alarmRecord(item_id::func1_AI_lo_alm_unacknowledged, item_id::func1_AI_lo_alm_state,
                item_id::func1_AI_lo_alm_time_stamp, item_id::func1_AI_lo_alm_subcode, item_id::func1_AI_lo_alm_value);
constexpr CommandData command_data::read_func1_AI_lo_alm = readAt(kLoAlmIndex, kLoAlm);

// ID 332, LO_LO_ALM (relative index 33).
constexpr AlarmRecord kLoLoAlm =
    alarmRecord(item_id::func1_AI_lo_lo_alm_unacknowledged, item_id::func1_AI_lo_lo_alm_state,
                item_id::func1_AI_lo_lo_alm_time_stamp, item_id::func1_AI_lo_lo_alm_subcode,
                item_id::func1_AI_lo_lo_alm_value);
constexpr CommandData command_data::read_func1_AI_lo_lo_alm = readAt(kLoLoAlmIndex, kLoLoAlm);

// ---------------------------------------------------------------- SIMULATE (relative index 34)

// IDs 333 and 334: the status byte first, then the value and the switch.
constexpr DataItem kSimulate[] = {
    paQualityItem(item_id::func1_AI_simulate_status_quality),
    paLimitItem(item_id::func1_AI_simulate_status_limit),
    ref(item_id::func1_AI_simulate_value),
    ref(item_id::func1_AI_simulation_enabled),
};
constexpr CommandData command_data::read_func1_AI_simulate = readAt(kSimulateIndex, kSimulate);
constexpr CommandData command_data::write_func1_AI_simulate = writeAt(kSimulateIndex, kSimulate);

// IDs 335 and 336, OUT_UNIT_TEXT (relative index 35).
constexpr DataItem kOutUnitText[] = {ref(item_id::func1_AI_out_unit_text)};
constexpr CommandData command_data::read_func1_AI_out_unit_text = readAt(kOutUnitTextIndex, kOutUnitText);
constexpr CommandData command_data::write_func1_AI_out_unit_text = writeAt(kOutUnitTextIndex, kOutUnitText);
