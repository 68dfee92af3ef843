// The statements of the device procedures, as the host's method context sees
// them: builtins in order, with values taken from and put into its store.
#include <algorithm>
#include <deque>
#include <limits>
#include <map>

#include "procedures/method_script.h"

namespace procedure_tests {
namespace {

using Lines = std::vector<std::string>;

// Runs the device procedures against a scripted host and compares the builtins they call, and the
// values they leave, with the expected ones. A test fills script.store with variables and
// script.answers with the replies to the dialogs, may name log lines that fail or are refused, and
// then calls run. The flag passed to run is the leave to go on after a failure. Afterwards
// statements() gives the calls in order, stored() the variables, and script.prompts the full texts
// in their languages, of which the log lines show just the English part. Several runs in one test
// are separated by restart.
class MethodBodies : public ProcedureTest {
protected:
    // The statements that start with one of the prefixes.
    Lines only(std::initializer_list<const char*> prefixes) const
    {
        // The log order is kept. A prefix may be as short as "put", which takes in the int, long
        // and float variants together.
        Lines lines;
        for (const std::string& line : statements())
            for (const char* prefix : prefixes)
                if (line.rfind(prefix, 0) == 0) lines.push_back(line);
        return lines;
    }
    // Works on the raw log, so it also finds lines such as hasFailed that statements() leaves out.
    // The whole line has to match, values included.
    long count(const std::string& line) const { return std::count(script.log.begin(), script.log.end(), line); }
    void restart()
    {
        // store, currentValue, results and refusing are not cleared here. Some tests rely on that
        // to run one procedure on the values another one left; a case that needs other values
        // assigns them after this call.
        script.log.clear();
        script.locals.clear();
        script.prompts.clear();
        script.answers.clear();
        script.failing.clear();
        script.seen.clear();
    }
};

// ---------------------------------------------------------------- resets and software revision

TEST_F(MethodBodies, FactoryResetsPutTheirCodeAndSendIt)
{
    // The common end of the four procedures: the code is in the variable, the command sends it,
    // and two checkpoints follow.
    const Lines send = {"writeCommand(write_phys_factory_reset)", "checkpoint", "checkpoint"};
    // Each entry lists what comes before the common end. The address reset asks nothing at all,
    // and the device-specific one puts no code itself but lets the user enter it.
    const std::pair<DDLong, Lines> cases[] = {
        {item_id::method_phys_factory_reset_params,
         {"locals()", "acknowledge(Factory Reset)", "putIntValue(phys_factory_reset,1)"}},
        {item_id::method_phys_factory_reset_warm,
         {"locals(sz=Warm start,iLen=512)", "acknowledge(Warm start)", "putIntValue(phys_factory_reset,2506)"}},
        {item_id::method_phys_factory_reset_address, {"putIntValue(phys_factory_reset,2712)"}},
        // A non-zero answer to the entry does not stop the write.
        {item_id::method_phys_factory_reset_device_specific,
         {"locals(sz=)", "editVariableValue(phys_factory_reset,Reset)"}},
    };
    for (const auto& [id, head] : cases) {
        restart();
        // The first dialog of each run gets the answer 3. The put and the write are still expected
        // after it, so neither the acknowledgement nor the entry is treated as a cancel.
        script.answers = {3};
        run(id);
        Lines expected = head;
        expected.insert(expected.end(), send.begin(), send.end());
        EXPECT_EQ(statements(), expected) << id;
    }
    // restart empties the prompts before each run, so this is the prompt of the last case alone.
    EXPECT_EQ(script.prompts, Lines{"Reset  |de|Rücksetzen  |fr|Remise à zéro  |it|Reset  |es|Reset"});
}

// The number is built from variables 001 to 005, taking the codes 48 to 57 as decimal digits and
// skipping the rest without leaving a gap. The codes 49, 46, 50, 51, 97 give 1, then 12, then 123.
TEST_F(MethodBodies, SoftwareRevisionJoinsTheDigitsOfCharactersTwoToSix)
{
    struct Case {
        int codes[5];
        double number;
    };
    const Case cases[] = {
        {{49, 46, 50, 51, 97}, 123},     // 1 . 2 3 a
        {{65, 46, 32, 120, 45}, 0},      // no digit
        {{57, 57, 57, 57, 57}, 99999},   // five digits
        {{47, 58, 48, 48, 55}, 7},       // the codes beside the digits, and leading zeros
    };
    for (const Case& c : cases) {
        restart();
        // The code of "9" in the place that does not count: if it were read, each expected number
        // would be wrong.
        script.store["phys_software_rev_000"] = 57;
        for (int i = 0; i < 5; ++i) script.store["phys_software_rev_00" + std::to_string(i + 1)] = c.codes[i];
        run(item_id::GetNumericSoftwareRevision);
        EXPECT_EQ(stored("phys_software_rev_numeric"), c.number);
        EXPECT_EQ(count("getIntValue(phys_software_rev_000)"), 0);
    }

    // Each test reads afresh: three reads for a digit, two above "9", one below "0".
    restart();
    // The store still holds the codes of the last case, so those of the first are put back before
    // the reads are counted.
    for (int i = 0; i < 5; ++i) script.store["phys_software_rev_00" + std::to_string(i + 1)] = cases[0].codes[i];
    run(item_id::GetNumericSoftwareRevision);
    // One entry for each character of "1.23a". The point is dropped by the lower bound at the
    // first read, the letter by the upper bound at the second, and a digit is read a third time
    // for its value.
    const long reads[] = {3, 1, 3, 3, 2};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(count("getIntValue(phys_software_rev_00" + std::to_string(i + 1) + ")"), reads[i]) << i;
    // The revision has to come from the device before its characters are looked at, so the read
    // command is the first statement.
    EXPECT_EQ(statements().front(), "readCommand(read_phys_software_rev_numeric)");
    EXPECT_EQ(statements().back(), "checkpoint");
}

// ---------------------------------------------------------------- unit and range transfers

TEST_F(MethodBodies, OfflineSetUnitToBusFollowsTheCharacterisationType)
{
    // Type 0 takes the sensor unit, 1130, while the tested types 10 and 99 take the unit of the
    // primary value, 1342. The two units differ so that a mix-up shows.
    for (auto [linType, unit] : {std::pair{0, 1130}, std::pair{10, 1342}, std::pair{99, 1342}}) {
        restart();
        script.store = {{"trans1_lin_type", linType},
                        {"trans1_sensor_unit", 1130},
                        {"trans1_primary_value_unit", 1342},
                        {"func1_AI_pv_lower_range_value", -1.5},
                        {"func1_AI_pv_upper_range_value", 4.25}};
        run(item_id::set_unit_to_bus_offline_post_edit);
        EXPECT_EQ(stored("func1_AI_out_unit"), unit) << linType;
        EXPECT_EQ(stored("func1_AI_out_lower_range_value"), -1.5);
        EXPECT_EQ(stored("func1_AI_out_upper_range_value"), 4.25);
        // The offline variant works on host values alone; neither a write nor a read command may
        // reach the device.
        EXPECT_TRUE(only({"writeCommand", "readCommand"}).empty());
        EXPECT_EQ(statements().back(), "checkpoint");
    }
}

TEST_F(MethodBodies, OnlineSetUnitToBusSendsThenReadsUnitBeforeRange)
{
    const Lines all = {"writeCommand(write_phys_pa_set_unit_to_bus)", "readCommand(read_func1_AI_out_scale_2)",
                       "readCommand(read_func1_AI_out_scale)"};
    // The write has to come first, since the two reads fetch the output scale as it stands after
    // the command.
    run(item_id::set_unit_to_bus_online_post_edit);
    EXPECT_EQ(statements(), all);

    restart();
    script.failing = {all[0]};
    // With leave to go on, the failed write leaves the sequence as it was and both reads still
    // come.
    run(item_id::set_unit_to_bus_online_post_edit, true);
    EXPECT_EQ(statements(), all);

    restart();
    script.failing = {all[0]};
    run(item_id::set_unit_to_bus_online_post_edit);
    // Without that leave the run stops at the write, so no scale is read.
    EXPECT_EQ(statements(), (Lines{all[0], "abortOnError(0)", "reportAbort(-2)"}));
}

// Types 1, 10, 20 and 240 set the unit to 1342; 0 and 5 leave the 1130 that was there. The
// neighbours matter, because a test for "not zero" would wrongly take in 5.
TEST_F(MethodBodies, LinTypePostEditWritesTheTypeBackAndSetsPercentForLevelsAndRoot)
{
    for (auto [linType, unit] : {std::pair{0, 1130}, std::pair{1, 1342}, std::pair{10, 1342}, std::pair{20, 1342},
                                 std::pair{240, 1342}, std::pair{5, 1130}}) {
        restart();
        script.store = {{"trans1_lin_type", linType}, {"trans1_primary_value_unit", 1130}};
        run(item_id::meth_post_trans1_lin_type);
        EXPECT_EQ(stored("trans1_primary_value_unit"), unit) << linType;
        const std::string type = std::to_string(linType);
        // The type is read and put back unchanged, then read a second time to decide about the
        // unit. The checkpoint between the two parts is expected for each type.
        Lines expected = {"getIntValue(trans1_lin_type)", "putIntValue(trans1_lin_type," + type + ")", "checkpoint",
                          "getIntValue(trans1_lin_type)"};
        // The unit starts at 1130, so 1342 in the table also means that a put must appear in the
        // log. For the other types the put has to be missing, not merely harmless.
        if (unit == 1342) expected.push_back("putLongValue(trans1_primary_value_unit,1342)");
        expected.push_back("checkpoint");
        EXPECT_EQ(statements(), expected) << linType;
    }
}

TEST_F(MethodBodies, CopyMethodsCopyFromSourceToTarget)
{
    // get and put are the builtins for the variable's type: units go through the long variants,
    // range values through the float ones.
    struct Case {
        DDLong method;
        const char* get;
        const char* source;
        const char* put;
        const char* target;
    };
    const Case cases[] = {
        {item_id::meth_trans1_sensor_unit__has_changed, "getLongValue", "trans1_sensor_unit", "putLongValue",
         "trans1_secondary_value_1_unit"},
        {item_id::meth_trans1_secondary_value_1_unit__has_changed, "getLongValue", "trans1_secondary_value_1_unit",
         "putLongValue", "trans1_sensor_unit"},
        {item_id::meth_assign_trans1_scale_out_lower_value_to_trans1_displ_lin_beg, "getFloatValue",
         "trans1_displ_lin_beg", "putFloatValue", "trans1_scale_out_lower_value"},
        {item_id::meth_assign_trans1_scale_out_upper_value_to_trans1_displ_lin_end, "getFloatValue",
         "trans1_displ_lin_end", "putFloatValue", "trans1_scale_out_upper_value"},
        {item_id::meth_assign_trans1_meas_begin_to_trans1_scale_in_lower_value, "getFloatValue", "trans1_meas_begin",
         "putFloatValue", "trans1_scale_in_lower_value"},
        {item_id::meth_assign_trans1_meas_end_to_trans1_scale_in_upper_value, "getFloatValue", "trans1_meas_end",
         "putFloatValue", "trans1_scale_in_upper_value"},
        {item_id::meth_assign_trans1_displ_lin_beg_to_trans1_scale_out_lower_value, "getFloatValue",
         "trans1_displ_lin_beg", "putFloatValue", "trans1_scale_out_lower_value"},
        {item_id::meth_assign_trans1_displ_lin_end_to_trans1_scale_out_upper_value, "getFloatValue",
         "trans1_displ_lin_end", "putFloatValue", "trans1_scale_out_upper_value"},
    };
    for (const Case& c : cases) {
        restart();
        // Source and target start with different values, so a copy in the wrong direction would
        // leave 7 in both and fail on the source as well.
        script.store = {{c.source, 1145}, {c.target, 7}};
        run(c.method);
        // The complete list of statements: one get, one put, one checkpoint. None of these methods
        // sends anything to the device.
        EXPECT_EQ(statements(), (Lines{std::string(c.get) + "(" + c.source + ")",
                                       std::string(c.put) + "(" + c.target + ",1145)", "checkpoint"}))
            << c.method;
        EXPECT_EQ(stored(c.source), 1145);
    }
}

// ---------------------------------------------------------------- alarm and status limits

TEST_F(MethodBodies, AlarmHysteresisOutsideTheSpanBecomesFivePercent)
{
    struct Case {
        double hiHi, loLo, hysteresis, expected;
        bool corrected;
    };
    // The swapped limits 0 and 100 show that the distance is taken without its sign. With both
    // limits at 7 the span is 0, so not even a hysteresis of 0 lies below it; it is corrected to 0
    // and the user is still told.
    const Case cases[] = {
        {100, 0, 0, 0, false},         {100, 0, 99.5, 99.5, false},   {100, 0, 100, 5, true},
        {100, 0, 150, 5, true},        {100, 0, -1, 5, true},         {0, 100, 150, 5, true},
        {0, 100, 50, 50, false},       {7, 7, 0, 0, true},            {3.4e38, -3.4e38, 1e30, 1e30, false},
        // A span beyond the float range still gives 5 percent of itself, not infinity.
        {3.4e38, -3.4e38, -1, static_cast<double>(3.4e38f) * 2 * 0.05, true},
    };
    for (const Case& c : cases) {
        restart();
        script.store = {{"func1_AI_hi_hi_lim", c.hiHi}, {"func1_AI_lo_lo_lim", c.loLo}, {"func1_AI_alarm_hys", c.hysteresis}};
        run(item_id::method_check_func1_AI_alarm_hys);
        // A corrected value has gone through a float put and is compared as a float. An unchanged
        // one was never put, so the store still holds the double written above.
        const double expected = c.corrected ? static_cast<float>(c.expected) : c.hysteresis;
        EXPECT_EQ(stored("func1_AI_alarm_hys"), expected) << c.hysteresis;
        // The message goes with the correction: one prompt if the value was replaced, none if it
        // was kept.
        EXPECT_EQ(script.prompts.size(), c.corrected ? 1u : 0u) << c.hysteresis;
    }

    restart();
    script.store = {{"func1_AI_hi_hi_lim", 100}, {"func1_AI_lo_lo_lim", 0}, {"func1_AI_alarm_hys", 150}};
    run(item_id::method_check_func1_AI_alarm_hys);
    // The put comes before the message, because its outcome decides which of two texts is shown.
    // The locals already hold hyst_new=5 and fDiff=100 when the user sees it.
    EXPECT_EQ(statements(),
              (Lines{"getFloatValue(func1_AI_hi_hi_lim)", "getFloatValue(func1_AI_lo_lo_lim)",
                     "getFloatValue(func1_AI_alarm_hys)", "putFloatValue(func1_AI_alarm_hys,5)",
                     "getItemId(func1_AI_alarm_hys)", "getItemId(func1_AI_out_unit)",
                     "locals(hi_hi_lim=100,lo_lo_lim=0,hyst=150,hyst_new=5,fDiff=100,var_id=&228)",
                     "acknowledge(The error signal hysteresis is invalid and will be set to 5 percent of the alarm "
                     "limit value.)"}));
    EXPECT_EQ(script.prompts[0],
              "The error signal hysteresis is invalid and will be set to 5 percent of the alarm limit value.  "
              "|de|Alarm-Hysterese ist ungültig und wird auf 5 Prozent der Alarmgrenzwerte eingestellt!  |fr|L'hystérésis "
              "du signal d'alarme n'est pas valide et sera réglée à 5 % de la valeur limite d'alarme.  |it|L'isteresi per "
              "l'elaborazione dell'allarme non è valida e viene, pertanto impostata al 5 % dei valori limite.  |es|La "
              "histéresis de la alarma no es válida, por lo que se ajustará al 5% de los límites de la alarma.");
    // The second ID follows the first in var_id.
    EXPECT_EQ(count("getItemId(func1_AI_out_unit)"), 1);

    // A refused hysteresis: without leave to go on the run ends before the
    // message; with it, the message says the hysteresis was not set.
    for (const bool goOn : {false, true}) {
        restart();
        script.store = {{"func1_AI_hi_hi_lim", 100}, {"func1_AI_lo_lo_lim", 0}, {"func1_AI_alarm_hys", 150}};
        // Names the put by its whole log line, including the value 5 computed from the limits 100
        // and 0. A changed limit in the store needs a changed line here.
        script.refusing = {{"putFloatValue(func1_AI_alarm_hys,5)", 0}};
        run(item_id::method_check_func1_AI_alarm_hys, goOn);
        // The refused put leaves the user's 150 in place.
        EXPECT_EQ(stored("func1_AI_alarm_hys"), 150);
        if (!goOn) {
            EXPECT_EQ(script.prompts.size(), 0u);
            continue;
        }
        ASSERT_EQ(script.prompts.size(), 1u);
        EXPECT_EQ(script.prompts[0],
                  "The error signal hysteresis is invalid and could not be set to 5 percent of the alarm limit "
                  "value.  |de|Alarm-Hysterese ist ungültig und konnte nicht auf 5 Prozent der Alarmgrenzwerte "
                  "eingestellt werden!  |fr|L'hystérésis du signal d'alarme n'est pas valide et n'a pas pu être "
                  "réglée à 5 % de la valeur limite d'alarme.  |it|L'isteresi per l'elaborazione dell'allarme "
                  "non è valida e non è stato possibile impostarla al 5 % dei valori limite.  |es|La histéresis de la "
                  "alarma no es válida y no se ha podido ajustar al 5% de los límites de la alarma.");
        // Going on after the refusal, the run ends normally once the other message has been shown.
        EXPECT_EQ(count("reportAbort(-2)"), 0);
    }

    // fDiff is handed as a float: a span beyond the float range shows as
    // infinite, while the new hysteresis is still 5 percent of the span.
    restart();
    // The limits are about 6.8e38 apart, above the largest float of roughly 3.4e38, while 5
    // percent of that is about 3.4e37 and fits again.
    script.store = {{"func1_AI_hi_hi_lim", 3.4e38}, {"func1_AI_lo_lo_lim", -3.4e38}, {"func1_AI_alarm_hys", -1}};
    run(item_id::method_check_func1_AI_alarm_hys);
    ASSERT_EQ(script.locals.size(), 1u);
    // Index 4 is fDiff and index 3 is hyst_new, in the order the locals are handed over.
    EXPECT_EQ(script.locals[0][4], (std::pair<std::string, std::string>{"fDiff", "inf"}));
    EXPECT_EQ(script.locals[0][3].second, number(static_cast<float>(static_cast<double>(3.4e38f) * 2 * 0.05)));
}

// A result that no float holds is neither put nor sent: the user is told and
// the run aborts.
TEST_F(MethodBodies, ResultsBeyondTheFloatRangeAbortTheRun)
{
    const double inf = std::numeric_limits<double>::infinity();
    const std::string tooLarge =
        "acknowledge(The calculated value lies outside the range the device can hold. Nothing has been changed or "
        "sent to the device.)";
    struct Case {
        DDLong method;
        double current;
        std::map<std::string, double> store;
    };
    // Each case leaves the float range in its own way. The span is 3e38 - (-3e38) = 6e38, the
    // upper end 3e38 + 3e38 = 6e38, and a bias change of 6e38 takes the lower end from 0 to -6e38.
    // The value 1e39 is beyond a float before anything is added, and an infinite limit makes the 5
    // percent infinite.
    const Case cases[] = {
        {item_id::method_check_func1_AI_alarm_hys, 0,
         {{"func1_AI_hi_hi_lim", inf}, {"func1_AI_lo_lo_lim", 0}, {"func1_AI_alarm_hys", -1}}},
        {item_id::meth_calc_span, 3e38, {{"trans1_scale_in_lower_value", -3e38}}},
        {item_id::meth_calc_new_trans1_meas_end, 3e38, {{"span", 3e38}}},
        {item_id::meth_calc_new_trans1_meas_end, 1e39, {{"span", 0}}},
        {item_id::meth_save_values_offline, 3e38,
         {{"trans1_bias_press_last", -3e38}, {"trans1_scale_in_lower_value", 0}, {"trans1_scale_in_upper_value", 10}}},
        {item_id::meth_save_values_offline, 1e39,
         {{"trans1_bias_press_last", 3e38}, {"trans1_scale_in_lower_value", 0}, {"trans1_scale_in_upper_value", 10}}},
        {item_id::meth_calc_new_trans1_meas_begin_trans1_meas_end, 3e38,
         {{"trans1_bias_press_last", -3e38}, {"trans1_scale_in_lower_value", 0}, {"trans1_scale_in_upper_value", 10}}},
    };
    for (const Case& c : cases) {
        restart();
        const std::string name = g_itemRegistry[c.method].name;
        script.currentValue = c.current;
        script.store = c.store;
        run(c.method);
        // The check has to cover all results before the first put. If the bias note or one range
        // end were put earlier, the host would be left with half a shift.
        EXPECT_EQ(only({"putFloatValue", "writeCommand"}), Lines{}) << name;
        EXPECT_EQ(count(tooLarge), 1) << name;
        ASSERT_EQ(script.prompts.size(), 1u) << name;
        EXPECT_EQ(script.prompts[0],
                  "The calculated value lies outside the range the device can hold. Nothing has been changed or sent "
                  "to the device.  |de|Der berechnete Wert liegt außerhalb des Bereichs, den das Gerät speichern "
                  "kann. Es wurde nichts geändert oder zum Gerät gesendet.  |fr|La valeur calculée se situe hors de "
                  "la plage que l'appareil peut enregistrer. Rien n'a été modifié ni envoyé à l'appareil.  |it|Il "
                  "valore calcolato è al di fuori del campo che il dispositivo può memorizzare. Nulla è stato "
                  "modificato né inviato al dispositivo.  |es|El valor calculado está fuera del rango que el aparato "
                  "puede guardar. No se ha modificado ni enviado nada al aparato.")
            << name;
        EXPECT_EQ(count("abortMethod"), 1) << name;
        EXPECT_GE(count("reportAbort(-2)"), 1) << name;
        // Each variable of the case must read as it did before the run.
        for (const auto& [variable, value] : c.store) EXPECT_EQ(stored(variable), value) << name << " " << variable;
    }

    // A shift whose steps leave the float range but whose results come back
    // into it is carried out.
    restart();
    // The bias changes from -3e38 to 3e38, an offset of about 6e38 that no float holds. Subtracted
    // from 3e38 and 3.4e38 it gives about -3e38 and -2.6e38, which do fit. The steps therefore
    // have to be calculated as doubles and the range checked on the results alone.
    script.currentValue = 3e38;
    script.store = {{"trans1_bias_press_last", -3e38},
                    {"trans1_scale_in_lower_value", 3e38},
                    {"trans1_scale_in_upper_value", 3.4e38}};
    run(item_id::meth_save_values_offline);
    // Built from the float values the host holds, not from the decimal literals; the two differ by
    // rounding and the comparison below is exact.
    const double offset = static_cast<double>(3e38f) - static_cast<double>(-3e38f);
    EXPECT_EQ(stored("trans1_scale_in_lower_value"), static_cast<float>(static_cast<double>(3e38f) - offset));
    EXPECT_EQ(stored("trans1_scale_in_upper_value"), static_cast<float>(static_cast<double>(3.4e38f) - offset));
    EXPECT_EQ(stored("trans1_bias_press_last"), static_cast<double>(3e38f));
    EXPECT_EQ(only({"writeCommand"}).size(), 3u);
    EXPECT_EQ(script.prompts.size(), 0u);
}

TEST_F(MethodBodies, StatusLimitGoesBackToOkForGoodQualities)
{
    struct Case {
        int simulateQuality, mode, outQuality;
        double simulateLimit, outLimit;
    };
    // Limits start at 3 and become 0 for the qualities 32 and 48, while 0, 16 and 64 keep them. In
    // the first row the output quality 48 would qualify, but mode 8 keeps its limit at 3; in the
    // second, mode 16 lets it go to 0.
    const Case cases[] = {
        {32, 8, 48, 0, 3},    // simulation whatever the mode; output only in manual
        {0, 16, 48, 3, 0},
        {48, 16, 32, 0, 0},
        {16, 16, 64, 3, 3},
    };
    for (const Case& c : cases) {
        restart();
        script.store = {{"func1_AI_simulate_status_quality", c.simulateQuality},
                        {"func1_AI_target_mode", c.mode},
                        {"func1_AI_out_status_quality", c.outQuality},
                        {"func1_AI_simulate_status_limit", 3},
                        {"func1_AI_out_status_limit", 3}};
        run(item_id::method_set_status_limit_1);
        EXPECT_EQ(stored("func1_AI_simulate_status_limit"), c.simulateLimit) << c.simulateQuality;
        EXPECT_EQ(stored("func1_AI_out_status_limit"), c.outLimit) << c.outQuality;
        // Mode and output quality are each read once in all four cases, also where the mode alone
        // would already settle the answer.
        EXPECT_EQ(count("getIntValue(func1_AI_target_mode)"), 1);
        EXPECT_EQ(count("getIntValue(func1_AI_out_status_quality)"), 1);
    }
}

// HI_HI and LO_LO are handled one after the other: read the user's limit, put the preset, send it,
// put the limit back. The device ends with the preset while the host keeps 50 and -50, so the put
// after each write is as necessary as the one before it.
TEST_F(MethodBodies, PresetAlarmSendsTheWidestLimitsAndKeepsTheHostValues)
{
    script.store = {{"func1_AI_hi_hi_lim", 50}, {"func1_AI_lo_lo_lim", -50}};
    run(item_id::method_preset_alarm);
    EXPECT_EQ(statements(), (Lines{"getFloatValue(func1_AI_hi_hi_lim)", "putFloatValue(func1_AI_hi_hi_lim,3.4e+38)",
                                   "writeCommand(write_func1_AI_hi_hi_lim)", "putFloatValue(func1_AI_hi_hi_lim,50)",
                                   "getFloatValue(func1_AI_lo_lo_lim)", "putFloatValue(func1_AI_lo_lo_lim,-3.4e+38)",
                                   "writeCommand(write_func1_AI_lo_lo_lim)", "putFloatValue(func1_AI_lo_lo_lim,-50)",
                                   "checkpoint"}));

    // A failed write puts the user's limit back before the run ends: the host
    // never keeps the preset, which the next download would send.
    const std::string hiHiWrite = "writeCommand(write_func1_AI_hi_hi_lim)";
    const std::string loLoWrite = "writeCommand(write_func1_AI_lo_lo_lim)";
    for (const std::string& failing : {hiHiWrite, loLoWrite}) {
        // The leave to go on changes whether the run continues, not whether the limit is restored.
        for (const bool goOn : {false, true}) {
            restart();
            script.store = {{"func1_AI_hi_hi_lim", 50}, {"func1_AI_lo_lo_lim", -50}};
            script.failing = {failing};
            run(item_id::method_preset_alarm, goOn);
            EXPECT_EQ(stored("func1_AI_hi_hi_lim"), 50) << failing;
            EXPECT_EQ(stored("func1_AI_lo_lo_lim"), -50) << failing;
            // One abort without leave to go on, none with it.
            EXPECT_EQ(count("reportAbort(-2)"), goOn ? 0 : 1) << failing;
            // Without leave to go on, a failed HI_HI write leaves LO_LO alone.
            EXPECT_EQ(count(loLoWrite), failing == hiHiWrite && !goOn ? 0 : 1) << failing;
        }
    }

    // A restoring put the host refuses leaves the preset in the host: the
    // user is told which value to enter again, and whether the preset was
    // sent, and the run ends there, whatever the host asked.
    struct Refused {
        // The restoring put the host refuses, as a whole log line.
        std::string put;
        Lines before;  // the steps before it
        // What the prompt must start with. Where the translations are left out, the English part
        // alone is compared.
        std::string text;
        std::string failing = {};  // a write that fails
    };
    // Two entries where the preset was sent and two where the write failed, each pair for HI_HI
    // and for LO_LO. The LO_LO limit is -0.125 so that sign and fraction have to appear unrounded
    // in the text. Both LO_LO entries list the complete HI_HI part first, since that one
    // succeeded.
    const Refused refused[] = {
        {"putFloatValue(func1_AI_hi_hi_lim,50)",
         {"putFloatValue(func1_AI_hi_hi_lim,3.4e+38)", hiHiWrite},
         "HI_HI_LIM could not be set back to 50 after the preset was sent. Please enter 50 again.  |de|HI_HI_LIM "
         "konnte nach dem Senden der Vorgabe nicht auf 50 zurückgesetzt werden. Bitte geben Sie 50 erneut ein.  "
         "|fr|HI_HI_LIM n'a pas pu être remis à 50 après l'envoi de la présélection. Veuillez saisir 50 à nouveau.  "
         "|it|Non è stato possibile reimpostare HI_HI_LIM a 50 dopo l'invio della preimpostazione. Immettere di "
         "nuovo 50.  |es|No se ha podido restablecer HI_HI_LIM a 50 tras enviar el preajuste. Introduzca de nuevo "
         "50."},
        {"putFloatValue(func1_AI_lo_lo_lim,-0.125)",
         {"putFloatValue(func1_AI_hi_hi_lim,3.4e+38)", hiHiWrite, "putFloatValue(func1_AI_hi_hi_lim,50)",
          "putFloatValue(func1_AI_lo_lo_lim,-3.4e+38)", loLoWrite},
         "LO_LO_LIM could not be set back to -0.125 after the preset was sent. Please enter -0.125 again."},
        {"putFloatValue(func1_AI_hi_hi_lim,50)",
         {"putFloatValue(func1_AI_hi_hi_lim,3.4e+38)", hiHiWrite},
         "The new value of HI_HI_LIM could not be sent, and HI_HI_LIM could not be set back to 50. Please enter 50 "
         "again.  |de|Der neue Wert von HI_HI_LIM konnte nicht gesendet werden, und HI_HI_LIM konnte nicht auf 50 "
         "zurückgesetzt werden. Bitte geben Sie 50 erneut ein.  |fr|La nouvelle valeur de HI_HI_LIM n'a pas pu être "
         "envoyée, et HI_HI_LIM n'a pas pu être remis à 50. Veuillez saisir 50 à nouveau.  |it|Non è stato possibile "
         "inviare il nuovo valore di HI_HI_LIM né reimpostare HI_HI_LIM a 50. Immettere di nuovo 50.  |es|No se ha "
         "podido enviar el nuevo valor de HI_HI_LIM ni restablecer HI_HI_LIM a 50. Introduzca de nuevo 50.",
         hiHiWrite},
        {"putFloatValue(func1_AI_lo_lo_lim,-0.125)",
         {"putFloatValue(func1_AI_hi_hi_lim,3.4e+38)", hiHiWrite, "putFloatValue(func1_AI_hi_hi_lim,50)",
          "putFloatValue(func1_AI_lo_lo_lim,-3.4e+38)", loLoWrite},
         "The new value of LO_LO_LIM could not be sent, and LO_LO_LIM could not be set back to -0.125. Please enter "
         "-0.125 again.",
         loLoWrite},
    };
    for (const Refused& c : refused) {
        for (const bool goOn : {false, true}) {
            restart();
            script.store = {{"func1_AI_hi_hi_lim", 50}, {"func1_AI_lo_lo_lim", -0.125}};
            // The put is refused on each attempt, so the preset remains the host's value and the
            // message is the user's way back to the old limit.
            script.refusing = {{c.put, 0}};
            script.failing = {c.failing};
            run(item_id::method_preset_alarm, goOn);
            Lines expected = c.before;
            // After the refused put come the message and then the abort, so the user sees the
            // value to enter before the run ends. The log shows the text up to the first language
            // mark, hence the cut at two spaces and a bar; a text without a mark is taken whole.
            expected.insert(expected.end(),
                            {c.put, "acknowledge(" + c.text.substr(0, c.text.find("  |")) + ")", "abortOnError(0)"});
            // With HI_HI refused, the list also proves that LO_LO is not touched afterwards.
            EXPECT_EQ(only({"putFloatValue", "writeCommand", "acknowledge", "abortOnError"}), expected)
                << c.put << goOn;
            EXPECT_EQ(count("reportAbort(-2)"), 1) << c.put << goOn;
            ASSERT_EQ(script.prompts.size(), 1u) << c.put << goOn;
            // Compares as many characters as the expected text has, so further languages may
            // follow.
            EXPECT_EQ(script.prompts[0].substr(0, c.text.size()), c.text) << goOn;
        }
    }
    // A limit that already was the widest is what the host keeps: nothing is lost.
    restart();
    script.store = {{"func1_AI_hi_hi_lim", 3.4e38}, {"func1_AI_lo_lo_lim", -0.125}};
    // With the limit at 3.4e38 the preset put and the restoring put are the same log line, so the
    // 2 has to single out the second one. The first goes through and the preset is sent as usual.
    script.refusing = {{"putFloatValue(func1_AI_hi_hi_lim,3.4e+38)", 2}};
    run(item_id::method_preset_alarm);
    EXPECT_TRUE(script.prompts.empty());
    EXPECT_EQ(count("reportAbort(-2)"), 0);
    // The run went on to LO_LO as if nothing had been refused.
    EXPECT_EQ(count(loLoWrite), 1);
}

// ---------------------------------------------------------------- span and bias

TEST_F(MethodBodies, SpanAndUpperEndFollowTheCurrentValue)
{
    script.currentValue = 10;
    script.store = {{"trans1_scale_in_lower_value", 2}};
    run(item_id::meth_calc_span);
    EXPECT_EQ(statements(), (Lines{"getCurrentValue", "getFloatValue(trans1_scale_in_lower_value)",
                                   "putFloatValue(span,8)", "checkpoint",
                                   "writeCommand(write_trans1_scale_in_lower_value)"}));

    restart();
    // The store is not refilled: the span of 8 put by the run above is what this one reads.
    script.currentValue = 5;
    run(item_id::meth_calc_new_trans1_meas_end);
    // The new end is put before the checkpoint and sent after it.
    EXPECT_EQ(statements(), (Lines{"getCurrentValue", "getFloatValue(span)",
                                   "putFloatValue(trans1_scale_in_upper_value,13)", "checkpoint",
                                   "writeCommand(write_trans1_scale_in_upper_value)"}));
}

// The shift is the current bias pressure minus the noted one, and both range ends are lowered by
// it. With 1 noted and 1.5 current the range 0 to 10 becomes -0.5 to 9.5, and 1.5 is the new note.
TEST_F(MethodBodies, RangeShiftsByTheChangeOfTheBiasPressure)
{
    // The bias pressure goes out first, then the lower and the upper end. The failure cases below
    // depend on this order.
    const Lines writes = {"writeCommand(write_trans1_bias_press)", "writeCommand(write_trans1_scale_in_lower_value)",
                          "writeCommand(write_trans1_scale_in_upper_value)"};
    struct Case {
        double last, current, lower, upper;
    };
    // In the second case the note already equals the current value. The range stays at 0 to 10,
    // but all three writes are still sent.
    for (const Case& c : {Case{1, 1.5, -0.5, 9.5}, Case{1.5, 1.5, 0, 10}}) {
        restart();
        script.currentValue = c.current;
        script.store = {{"trans1_bias_press_last", c.last},
                        {"trans1_scale_in_lower_value", 0},
                        {"trans1_scale_in_upper_value", 10}};
        run(item_id::meth_save_values_offline);
        EXPECT_EQ(stored("trans1_scale_in_lower_value"), c.lower);
        EXPECT_EQ(stored("trans1_scale_in_upper_value"), c.upper);
        EXPECT_EQ(stored("trans1_bias_press_last"), c.current);
        EXPECT_EQ(only({"writeCommand"}), writes);
    }

    // Noting the bias pressure first leaves the range where it was.
    restart();
    script.currentValue = 2;
    script.store = {{"trans1_bias_press", 2}, {"trans1_scale_in_lower_value", 0}, {"trans1_scale_in_upper_value", 10}};
    // Copies the bias pressure of 2 into the note and sends nothing. The next run starts from the
    // same store, finds a change of 2 - 2 = 0 and leaves the range alone.
    run(item_id::meth_set_trans1_bias_press_last);
    EXPECT_EQ(only({"writeCommand"}), Lines{});
    run(item_id::meth_save_values_offline);
    EXPECT_EQ(stored("trans1_scale_in_lower_value"), 0);
    EXPECT_EQ(stored("trans1_scale_in_upper_value"), 10);

    // A failed write before a range end reached the device ends 539 with the
    // old range and note back in the host; once one end did, the host keeps
    // the new range and note, from which a retry sends the other end.
    struct Failed {
        const char* write;
        double lower, upper, last;  // what the host holds afterwards
    };
    // The rows follow the order of the writes. If the bias pressure or the lower end fails,
    // neither range end has reached the device and 0, 10 and the note 1 come back. If the upper
    // end fails, the lower one was already sent, so -0.5, 9.5 and 1.5 stay.
    const Failed failures[] = {
        {"writeCommand(write_trans1_bias_press)", 0, 10, 1},
        {"writeCommand(write_trans1_scale_in_lower_value)", 0, 10, 1},
        {"writeCommand(write_trans1_scale_in_upper_value)", -0.5, 9.5, 1.5},
    };
    for (const Failed& f : failures) {
        // Both procedures have to keep range and note in step, since the next shift is calculated
        // from that note.
        for (const DDLong id : {item_id::meth_save_values_offline, item_id::meth_calc_new_trans1_meas_begin_trans1_meas_end}) {
            restart();
            script.currentValue = 1.5;
            script.store = {{"trans1_bias_press_last", 1},
                            {"trans1_scale_in_lower_value", 0},
                            {"trans1_scale_in_upper_value", 10}};
            script.failing = {f.write};
            run(id);
            EXPECT_EQ(stored("trans1_scale_in_lower_value"), f.lower) << f.write << " " << id;
            EXPECT_EQ(stored("trans1_scale_in_upper_value"), f.upper) << f.write << " " << id;
            // The note matters as much as the range: an old range with the new note would lose the
            // shift on a retry, and a new range with the old note would apply it twice.
            EXPECT_EQ(stored("trans1_bias_press_last"), f.last) << f.write << " " << id;
            EXPECT_GE(count("reportAbort(-2)"), 1);
        }
    }

    // 540 does the same for the data set and the device.
    restart();
    script.currentValue = 1.5;
    script.store = {{"trans1_bias_press_last", 1}, {"trans1_scale_in_lower_value", 0}, {"trans1_scale_in_upper_value", 10}};
    run(item_id::meth_calc_new_trans1_meas_begin_trans1_meas_end);
    EXPECT_EQ(stored("trans1_scale_in_lower_value"), -0.5);
    EXPECT_EQ(stored("trans1_scale_in_upper_value"), 9.5);
    // The same three writes in the same order as for the offline procedure.
    EXPECT_EQ(only({"writeCommand"}), writes);
}

// ---------------------------------------------------------------- pointer resets

TEST_F(MethodBodies, PointerResetSendsTheChosenPointersAfterConfirmation)
{
    const std::string max = "writeCommand(write_trans1_max_sensor_value)";
    const std::string min = "writeCommand(write_trans1_min_sensor_value)";
    struct Case {
        // The answers to the two lists: 0, 1 and 2 choose maximum, minimum or both, and then 1
        // means yes and 0 means no.
        DDLong mode, confirmation;
        // What comes between the confirmation and the closing checkpoint.
        Lines tail;
    };
    // A "no" shows the abort text without writing anything. An answer outside the lists, 5 for the
    // choice or 7 for the confirmation, leads neither to a write nor to a message.
    const Case cases[] = {
        {0, 1, {max, "locals(status=0,choice_mode=0,choise_reset=1)", "acknowledge(Pointer max (R) is reset)"}},
        {1, 1, {min, "locals(status=0,choice_mode=1,choise_reset=1)", "acknowledge(Pointer min (R) is reset)"}},
        {2, 1,
         {max, min, "locals(status=0,choice_mode=2,choise_reset=1)",
          "acknowledge(Pointers max (R) & min (R) are reset)"}},
        {2, 0,
         {"locals(status=0,choice_mode=2,choise_reset=0)",
          "acknowledge(Process was aborted,\nsettings are possibly not completed.)"}},
        {5, 1, {}},
        {0, 7, {}},
    };
    for (const Case& c : cases) {
        restart();
        script.answers = {c.mode, c.confirmation};
        run(item_id::reset_pressure_pointer);
        const std::string mode = std::to_string(c.mode);
        // The locals are handed over anew before each list, so the second set already shows the
        // choice while choise_reset is still 0. Both questions are asked even for the unknown
        // choice 5.
        Lines expected = {"locals(status=0,choice_mode=0,choise_reset=0)",
                          "selectFromList(Select to reset,Max (R);Min (R);Max (R) & Min (R))",
                          "locals(status=0,choice_mode=" + mode + ",choise_reset=0)", "selectFromList(Reset ?,No;Yes)"};
        expected.insert(expected.end(), c.tail.begin(), c.tail.end());
        expected.push_back("checkpoint");
        EXPECT_EQ(statements(), expected) << c.mode << "," << c.confirmation;
        // Declining is an ordinary end of the procedure, not an abort.
        EXPECT_EQ(count("reportAbort(-2)"), 0);
    }

    restart();
    script.answers = {2, 1};
    // The same dialogue for the temperature pointers, with other commands and again the maximum
    // first.
    run(item_id::reset_temperatur_pointer);
    EXPECT_EQ(only({"writeCommand"}),
              (Lines{"writeCommand(write_trans1_max_temperature)", "writeCommand(write_trans1_min_temperature)"}));
    EXPECT_EQ(script.prompts.back(),
              "Pointers max (R) & min (R) are reset   |de|Schleppzeiger max (R) & min (R) sind rückgesetzt   "
              "|fr|L'aiguille entrainée max (R) et min (R) sont mises à zéro   |it|L'indicatore massimo (R) e minimo "
              "(R) sono stati portati sullo zero  |es|Indicador max (R) y mín (R) reseteados");

    // A failed maximum write ends the run before the minimum is sent.
    restart();
    script.answers = {2, 1};
    // This run has no leave to go on, so a single failed write is enough to stop it.
    script.failing = {max};
    run(item_id::reset_pressure_pointer);
    EXPECT_EQ(only({"writeCommand"}), Lines{max});

    // Going on past a failed write, no message tells of a reset that did not
    // come; the closing words say the procedure is not complete.
    for (const Case& c : {cases[0], cases[2]}) {
        for (const std::string& failing : {max, min}) {
            // A run that resets the maximum alone never sends the minimum, so that combination has
            // nothing to fail.
            if (failing == min && c.mode == 0) continue;
            restart();
            script.answers = {c.mode, c.confirmation};
            script.failing = {failing};
            run(item_id::reset_pressure_pointer, true);
            // A failed maximum does not keep the minimum from being tried once the run may go on.
            EXPECT_EQ(only({"writeCommand"}), c.mode == 0 ? Lines{max} : (Lines{max, min})) << failing;
            // The last statement but one, because a checkpoint closes the run after the message.
            EXPECT_EQ(statements().end()[-2], "acknowledge(Not every step could be carried out,\nsettings are possibly "
                                              "not completed.)")
                << failing;
        }
    }
    EXPECT_EQ(script.prompts.back(),
              "Not every step could be carried out,\nsettings are possibly not completed.  |de|Nicht alle Schritte "
              "konnten ausgeführt werden,\nEinstellungen sind möglicherweise nicht vollständig.  |fr|Toutes les "
              "étapes n'ont pas pu être exécutées,\nles réglages sont probablement incomplets.  |it|Non è stato "
              "possibile eseguire tutti i passi,\nle impostazioni sono probabilmente incomplete.  |es|No se han "
              "podido ejecutar todos los pasos.\nEs posible que los ajustes no estén completos.");
    EXPECT_EQ(count("reportAbort(-2)"), 0);
}

// ---------------------------------------------------------------- calibration dialogs

TEST_F(MethodBodies, CalibrationDialogWritesTheEnteredValueAndReadsTheOthersBack)
{
    run(item_id::meth_trans1_meas_begin);
    // 341 is the ID returned for trans1_sensor_unit. It is passed along with the text, where it
    // stands for the placeholder in quotes.
    EXPECT_EQ(statements(),
              (Lines{"addAbortMethod(meth_abort)", "getItemId(trans1_sensor_unit)", "locals(ret=0,var_id=&341)",
                     "editVariableValue(trans1_scale_in_lower_value,Insert Lower Range Value in '%{0}' (V0H1)!,ids=341)",
                     "writeCommand(write_trans1_scale_in_lower_value)", "readCommand(read_trans1_scale_in_upper_value)",
                     "readCommand(read_trans1_bias_press)", "checkpoint"}));

    // Each entry writes its own value and reads back the others, never the one just written. The
    // sensor unit has no dialog and reads back all three.
    const std::pair<DDLong, Lines> commands[] = {
        {item_id::meth_trans1_meas_end,
         {"editVariableValue(trans1_scale_in_upper_value,Insert Upper Range Value in '%{0}' (V0H2)!,ids=341)",
          "writeCommand(write_trans1_scale_in_upper_value)", "readCommand(read_trans1_scale_in_lower_value)",
          "readCommand(read_trans1_bias_press)"}},
        {item_id::meth_trans1_bias_press,
         {"editVariableValue(trans1_bias_press,Insert Bias Pressure in '%{0}' (V0H5)!,ids=341)",
          "writeCommand(write_trans1_bias_press)", "readCommand(read_trans1_scale_in_lower_value)",
          "readCommand(read_trans1_scale_in_upper_value)"}},
        {item_id::meth_trans1_sensor_unit,
         {"writeCommand(write_trans1_sensor_unit)", "readCommand(read_trans1_scale_in_lower_value)",
          "readCommand(read_trans1_scale_in_upper_value)", "readCommand(read_trans1_bias_press)"}},
    };
    for (const auto& [id, expected] : commands) {
        restart();
        run(id);
        EXPECT_EQ(only({"editVariableValue", "writeCommand", "readCommand"}), expected) << id;
    }
    // Looks at the last entry of the loop, since restart cleared the locals before it.
    EXPECT_TRUE(script.locals.empty());  // the sensor unit transfer asks nothing

    // Any answer but 0 aborts before the write.
    restart();
    // The entry dialog is the first to ask, so it receives this 2. Neither the write nor the reads
    // behind it may appear.
    script.answers = {2};
    run(item_id::meth_trans1_meas_end);
    EXPECT_EQ(only({"writeCommand", "readCommand", "abortMethod", "reportAbort"}),
              (Lines{"abortMethod", "reportAbort(-2)"}));
}

// ---------------------------------------------------------------- reference calibration

TEST_F(MethodBodies, ReferenceCalibrationRunsTheWholeDialogue)
{
    const std::string emptyMessage =
        "acknowledge(Adjust status 'level empty'!\n\n  Apply the pressure (V0H3) at status 'level empty'!)";
    const std::string fullMessage =
        "acknowledge(Adjust status 'level full'!\n\n  Apply the pressure (V0H4) at status 'level full'!)";
    const std::string locals = "locals(ret=0,var_id=&341)";
    // With no answers scripted the reset question counts as "No", and with an empty store the
    // operation mode reads as 0, so levels are entered in the sensor unit.
    run(item_id::meth_calibrate_reference);
    // The order matters to the device: the operation mode is written first because it decides the
    // unit, the pressure is taken over at each level before the level itself is entered, and the
    // unit after linearization comes last. var_id is 0 until the mode has been read and 341 from
    // then on.
    EXPECT_EQ(statements(),
              (Lines{"addAbortMethod(meth_abort)",
                     "locals(ret=0,var_id=&0)",
                     "selectFromList(Reset Device - 2380(V2H9)?,No;Yes)",
                     "locals(ret=0,var_id=&0)",
                     "editVariableValue(trans1_lin_type,Choice Operation Mode (V3H0)!)",
                     "writeCommand(write_trans1_lin_type)",
                     "getIntValue(trans1_lin_type)",
                     "getItemId(trans1_sensor_unit)",
                     locals,
                     emptyMessage,
                     "writeCommand(write_trans1_auto_meas_begin)",
                     locals,
                     "editVariableValue(trans1_displ_lin_beg,Insert actual level at status 'level empty' in '%{0}' "
                     "(V3H1)!,ids=341)",
                     "writeCommand(write_trans1_displ_lin_beg)",
                     locals,
                     fullMessage,
                     "writeCommand(write_trans1_auto_meas_end)",
                     locals,
                     "editVariableValue(trans1_displ_lin_end,Insert actual level at status 'level full' in '%{0}' "
                     "(V3H2)!,ids=341)",
                     "writeCommand(write_trans1_displ_lin_end)",
                     locals,
                     "editVariableValue(trans1_primary_value_unit,Choice Unit after Linearization (V3H3)!)",
                     "writeCommand(write_trans1_primary_value_unit)",
                     locals,
                     "acknowledge(Reference pressure calibration was successfully processed!)",
                     "checkpoint"}));
    // The German text carries a mounting instruction that the English one lacks, so it is compared
    // in full.
    EXPECT_EQ(script.prompts[0],
              "Reset Device - 2380(V2H9)?  |de|Zum Durchführen des Abgleichs mit Referenzdruck\n  muß das Gerät an "
              "einem füllbaren Behälter montiert sein.\n\n  Rücksetzen des Geräts - 2380 (V2H9)?");

    // Yes resets first; a linearised mode takes the levels in the unit after linearisation.
    restart();
    // The single answer goes to the first question, the reset; the later dialogs get no scripted
    // reply and continue.
    script.answers = {1};
    script.store = {{"trans1_lin_type", 1}};
    run(item_id::meth_calibrate_reference);
    const Lines head = {"putLongValue(phys_factory_reset,2380)", "writeCommand(write_phys_factory_reset)",
                        "writeCommand(write_trans1_lin_type)"};
    // Reduced to puts and writes, since the order of the dialogs was checked in the run above.
    const Lines changes = only({"put", "writeCommand"});
    // Stops the test here if the run was too short, because the slice below needs three lines.
    ASSERT_GE(changes.size(), head.size());
    EXPECT_EQ(Lines(changes.begin(), changes.begin() + 3), head);
    EXPECT_EQ(count("getItemId(trans1_primary_value_unit)"), 1);
    // Six dialogs follow the choice of the unit: two level messages, two level entries, the unit
    // entry and the closing message. Each gets the new ID 339.
    EXPECT_EQ(count("locals(ret=0,var_id=&339)"), 6);

    // A non-zero answer to the level-full message aborts before its write.
    restart();
    // The fifth dialog is the level-full message, after the reset question, the operation mode,
    // the level-empty message and its value. What was written before stays written; there is no
    // way back for those steps.
    script.answers = {0, 0, 0, 0, 1};
    run(item_id::meth_calibrate_reference);
    EXPECT_EQ(only({"writeCommand", "abortMethod"}),
              (Lines{"writeCommand(write_trans1_lin_type)", "writeCommand(write_trans1_auto_meas_begin)",
                     "writeCommand(write_trans1_displ_lin_beg)", "abortMethod"}));

    // The success message's answer is not tested.
    restart();
    // The eighth dialog is the closing message, so all writes are done by the time the 5 is given.
    script.answers = {0, 0, 0, 0, 0, 0, 0, 5};
    run(item_id::meth_calibrate_reference);
    EXPECT_EQ(count("reportAbort(-2)"), 0);
    EXPECT_EQ(statements().back(), "checkpoint");

    // Going on past a refused reset code, a failed write or a failed entry,
    // the closing words say the calibration is not complete.
    const std::string notCompleted =
        "acknowledge(Not every step could be carried out,\nsettings are possibly not completed.)";
    // One line for each kind of step: a put, a write and an entry.
    for (const std::string& failing :
         {std::string("putLongValue(phys_factory_reset,2380)"), std::string("writeCommand(write_trans1_displ_lin_end)"),
          std::string("editVariableValue(trans1_primary_value_unit,Choice Unit after Linearization (V3H3)!)")}) {
        restart();
        // The reset has to be accepted, otherwise the put of 2380 would not be reached.
        script.answers = {1};
        // Puts are turned down through refusing, while commands and dialogs fail through failing,
        // so the kind of line decides which list takes it.
        if (failing.rfind("put", 0) == 0) {
            script.refusing = {{failing, 0}};
        } else {
            script.failing = {failing};
        }
        run(item_id::meth_calibrate_reference, true);
        // A single incomplete step anywhere must suppress the success message, even if all later
        // steps went through.
        EXPECT_EQ(count("acknowledge(Reference pressure calibration was successfully processed!)"), 0) << failing;
        // Exactly one closing message, with the run itself ending normally.
        EXPECT_EQ(count(notCompleted), 1) << failing;
        EXPECT_EQ(count("reportAbort(-2)"), 0) << failing;
    }
}

TEST_F(MethodBodies, LevelPointsAskForTheLevelOnlyInALinearisedMode)
{
    // The store is empty, so the mode reads as 0 and the procedure ends after the pressure was
    // taken over. The mode is read after the write, as it decides solely about the level entry.
    run(item_id::meth_set_auto_meas_begin);
    EXPECT_EQ(statements(),
              (Lines{"addAbortMethod(meth_abort)", "locals(ret=0,var_id=&0)",
                     "acknowledge(Adjust status 'level empty'!\n\n  Apply the pressure (V0H3) at status 'level empty'!)",
                     "writeCommand(write_trans1_auto_meas_begin)", "getIntValue(trans1_lin_type)", "checkpoint"}));

    restart();
    // A mode other than 0 adds the second half: look up the unit after linearization, ask for the
    // level in it, and write that level.
    script.store = {{"trans1_lin_type", 240}};
    run(item_id::meth_set_auto_meas_end);
    EXPECT_EQ(only({"getItemId", "editVariableValue", "writeCommand"}),
              (Lines{"writeCommand(write_trans1_auto_meas_end)", "getItemId(trans1_primary_value_unit)",
                     "editVariableValue(trans1_displ_lin_end,Insert actual level at status 'level full' in '%{0}' "
                     "(V3H2)!,ids=339)",
                     "writeCommand(write_trans1_displ_lin_end)"}));
}

TEST_F(MethodBodies, TakeOversAndTheAbortMethod)
{
    // The message must be answered before the command goes out, because the device takes over
    // whatever pressure is applied at that moment.
    run(item_id::meth_set_auto_bias_press);
    EXPECT_EQ(statements(), (Lines{"addAbortMethod(meth_abort)", "locals(ret=0,var_id=&0)",
                                   "acknowledge(Apply the bias pressure!)",
                                   "writeCommand(write_trans1_auto_bias_press)", "checkpoint"}));

    restart();
    run(item_id::meth_set_unit_to_bus);
    EXPECT_EQ(statements(), (Lines{"addAbortMethod(meth_abort)", "locals(ret=0)", "acknowledge(Apply the unit!)",
                                   "writeCommand(write_phys_pa_set_unit_to_bus)", "checkpoint"}));

    // The flag is set even when the message fails.
    restart();
    // The message is the step that fails here. As the flag was put before it, the log still starts
    // with local_abort set to 1.
    script.failing = {"acknowledge(Process was aborted,\nsettings are possibly not completed.)"};
    run(item_id::meth_abort);
    // The procedure ends as aborted itself, after the flag and the message.
    EXPECT_EQ(statements(), (Lines{"putIntValue(local_abort,1)", "locals()",
                                   "acknowledge(Process was aborted,\nsettings are possibly not completed.)",
                                   "abortOnError(0)", "reportAbort(-2)"}));
    EXPECT_EQ(script.prompts[0],
              "Process was aborted,\nsettings are possibly not completed.   |de|Vorgang wurde abgebrochen,\n"
              "Einstellungen sind möglicherweise nicht   vollständig.   |fr|Le procédé a été arrêté,\nles réglages "
              "sont probablement incomplets.   |it|Interruzione dell'operazione\nprobabilmente dovuta ad impostazioni   "
              "incomplete.  |es|Procedimiento interrumpido.\nEs posible que los ajustes no estén   completos.");
}

// ---------------------------------------------------------------- transfer actions

TEST_F(MethodBodies, DownloadPreparationClearsTheAbortFlagAndRefreshesTheConditions)
{
    // The flag must be cleared before the reads, or a download would start with the mark of an
    // earlier abort. Registering the abort method next makes a failure of either read set the flag
    // again.
    run(item_id::pre_read_download_variables);
    EXPECT_EQ(statements(), (Lines{"putIntValue(local_abort,0)", "addAbortMethod(meth_abort)",
                                   "readCommand(read_trans1_tab_actual_number)", "readCommand(read_trans1_lin_type)",
                                   "checkpoint"}));
    // An action: the abort method's registration and both reads are checked.
    EXPECT_EQ(count("hasFailed"), 3);
}

TEST_F(MethodBodies, UploadUnlocksTheDeviceAndRestoresItsLocking)
{
    // Still initialising: no change, whatever the host asked.
    script.store = {{"phys_matrix_error_code", 103}, {"phys_write_locking", 0}};
    // The procedure returns whatever the host answers to getResult.
    script.results = {6};
    EXPECT_EQ(run(item_id::pre_write_upload_variables, true), 6);
    // The raw log is compared here, so the host calls around the statements are fixed too: the
    // result is fetched after the abort is reported and before the method context is deleted.
    EXPECT_EQ(script.log, (Lines{"create(7)", "begin(pre_write_upload_variables,0)",
                                 "getIntValue(phys_matrix_error_code)", "hasFailed", "abortOnError(0)",
                                 "reportAbort(-2)", "getResult", "delete"}));

    restart();
    // The locking read from the device and the host's own value are separate variables; the first
    // one is saved, the second one is overwritten.
    script.store = {{"phys_matrix_error_code", 0}, {"phys_write_locking_DIAGNOSTIC", 0}, {"phys_write_locking", 0}};
    run(item_id::pre_write_upload_variables);
    EXPECT_EQ(stored("phys_write_locking_BACKUP"), 0);
    EXPECT_EQ(stored("phys_write_locking"), 2457);
    EXPECT_EQ(count("writeCommand(write_phys_write_locking)"), 1);

    // Saving comes before unlocking. Once 2457 is in phys_write_locking and sent, the device's
    // former state exists in the backup alone.
    EXPECT_EQ(statements(),
              (Lines{"getIntValue(phys_matrix_error_code)", "readCommand(read_phys_write_locking_DIAGNOSTIC)",
                     "getIntValue(phys_write_locking_DIAGNOSTIC)", "putIntValue(phys_write_locking_BACKUP,0)",
                     "getIntValue(phys_write_locking)", "putIntValue(phys_write_locking,2457)",
                     "writeCommand(write_phys_write_locking)", "checkpoint"}));

    restart();
    // Runs on the store left by the unlocking above: the backup is 0 and the locking 2457. The two
    // differ, so 0 is put back and sent.
    run(item_id::post_write_upload_variables);
    EXPECT_EQ(statements(), (Lines{"getIntValue(phys_write_locking_BACKUP)", "getIntValue(phys_write_locking)",
                                   "putIntValue(phys_write_locking,0)", "writeCommand(write_phys_write_locking)",
                                   "checkpoint"}));
    EXPECT_EQ(stored("phys_write_locking"), 0);

    // Without the device's locking read and saved, the device is not
    // unlocked and the run ends aborted, whatever the host asked: its locking
    // could not be given back.
    for (const bool goOn : {false, true}) {
        restart();
        // The backup starts at 7, a value unlike the device's 0, and no put may touch it if the
        // read fails.
        script.store = {{"phys_write_locking_DIAGNOSTIC", 0}, {"phys_write_locking_BACKUP", 7}};
        script.failing = {"readCommand(read_phys_write_locking_DIAGNOSTIC)"};
        run(item_id::pre_write_upload_variables, goOn);
        EXPECT_EQ(only({"put", "writeCommand", "abortOnError"}), Lines{"abortOnError(0)"}) << goOn;
        EXPECT_EQ(count("reportAbort(-2)"), 1) << goOn;

        restart();
        script.store = {{"phys_write_locking_DIAGNOSTIC", 0}, {"phys_write_locking_BACKUP", 7}};
        script.refusing = {{"putIntValue(phys_write_locking_BACKUP,0)", 0}};
        run(item_id::pre_write_upload_variables, goOn);
        // The refused save is the last attempt to change anything; neither the unlocking put nor
        // the write follows.
        EXPECT_EQ(only({"put", "writeCommand", "abortOnError"}),
                  (Lines{"putIntValue(phys_write_locking_BACKUP,0)", "abortOnError(0)"}))
            << goOn;
        EXPECT_EQ(count("reportAbort(-2)"), 1) << goOn;
    }
}

// ---------------------------------------------------------------- refused values

// A value the host refuses is a failed step: without leave to go on the run
// ends right there; with it, what relied on the value is left out and the
// rest goes on, but for a transfer action, which goes on past no failure.
// The host is not asked hasFailed for a put.
TEST_F(MethodBodies, ARefusedValueIsNeverSent)
{
    struct Case {
        DDLong method;
        std::map<std::string, double> store;
        // Replies for the dialogs on the way to the put, such as the "Yes" that leads to the
        // calibration's reset code.
        std::deque<DDLong> answers;
        // The refused put as a log line, with the value the procedure calculates from store and
        // current value.
        std::string refused;
        Lines dependent;  // left out whether or not the run goes on
        // Checked just for runs with leave to go on, each line exactly once.
        Lines goOn;       // what still comes when it goes on
        Lines undone = {};  // what an aborted run puts back
        bool action = false;  // a transfer action: ends as without leave to go on
    };
    const std::string reset = "writeCommand(write_phys_factory_reset)";
    const std::string locking = "writeCommand(write_phys_write_locking)";
    // The values in the lines follow from the current value of 5 and from 0 for what the store
    // lacks: a span of 5 - 2 = 3, an upper end of 5 + 8 = 13, and a shift of 5 that takes the
    // range from 0 and 100 to -5 and 95. Because the note is put after both ends, its refusal
    // requires 0 and 100 to be put back, while a refused lower end leaves nothing to undo.
    const Case cases[] = {
        {item_id::method_phys_factory_reset_params, {}, {}, "putIntValue(phys_factory_reset,1)", {reset}, {}},
        {item_id::method_phys_factory_reset_warm, {}, {}, "putIntValue(phys_factory_reset,2506)", {reset}, {}},
        {item_id::method_phys_factory_reset_address, {}, {}, "putIntValue(phys_factory_reset,2712)", {reset}, {}},
        {item_id::meth_calibrate_reference, {}, {1}, "putLongValue(phys_factory_reset,2380)", {reset},
         {"writeCommand(write_trans1_lin_type)", "writeCommand(write_trans1_primary_value_unit)"}},
        {item_id::post_write_upload_variables, {{"phys_write_locking_BACKUP", 0}}, {},
         "putIntValue(phys_write_locking,0)", {locking}, {}, {}, true},
        {item_id::pre_write_upload_variables, {{"phys_write_locking_DIAGNOSTIC", 0}}, {},
         "putIntValue(phys_write_locking,2457)", {locking}, {}, {}, true},
        {item_id::pre_read_download_variables, {}, {}, "putIntValue(local_abort,0)",
         {"readCommand(read_trans1_tab_actual_number)", "readCommand(read_trans1_lin_type)"}, {}, {}, true},
        {item_id::meth_abort, {}, {}, "putIntValue(local_abort,1)", {}, {"checkpoint"}},
        {item_id::meth_calc_span, {{"trans1_scale_in_lower_value", 2}}, {}, "putFloatValue(span,3)", {},
         {"writeCommand(write_trans1_scale_in_lower_value)"}},
        {item_id::meth_calc_new_trans1_meas_end, {{"span", 8}}, {}, "putFloatValue(trans1_scale_in_upper_value,13)",
         {"writeCommand(write_trans1_scale_in_upper_value)"}, {}},
        // Range and note move together: a refused part leaves the range unsent
        // and the others put back.
        {item_id::meth_save_values_offline, {{"trans1_scale_in_upper_value", 100}}, {},
         "putFloatValue(trans1_scale_in_lower_value,-5)",
         {"writeCommand(write_trans1_scale_in_lower_value)", "writeCommand(write_trans1_scale_in_upper_value)"},
         {"writeCommand(write_trans1_bias_press)"}},
        {item_id::meth_save_values_offline, {{"trans1_scale_in_upper_value", 100}}, {},
         "putFloatValue(trans1_bias_press_last,5)",
         {"writeCommand(write_trans1_scale_in_lower_value)", "writeCommand(write_trans1_scale_in_upper_value)"},
         {"writeCommand(write_trans1_bias_press)", "putFloatValue(trans1_scale_in_lower_value,0)",
          "putFloatValue(trans1_scale_in_upper_value,100)"},
         {"putFloatValue(trans1_scale_in_lower_value,0)", "putFloatValue(trans1_scale_in_upper_value,100)"}},
        // The note the next shift starts from.
        {item_id::meth_set_trans1_bias_press_last, {{"trans1_bias_press", 2}}, {},
         "putFloatValue(trans1_bias_press_last,2)", {}, {"checkpoint"}},
        {item_id::method_preset_alarm, {{"func1_AI_hi_hi_lim", 50}}, {}, "putFloatValue(func1_AI_hi_hi_lim,3.4e+38)",
         {"writeCommand(write_func1_AI_hi_hi_lim)", "putFloatValue(func1_AI_hi_hi_lim,50)"},
         {"writeCommand(write_func1_AI_lo_lo_lim)"}},
        {item_id::method_check_func1_AI_alarm_hys, {{"func1_AI_hi_hi_lim", 100}, {"func1_AI_alarm_hys", -1}}, {},
         "putFloatValue(func1_AI_alarm_hys,5)", {}, {"getItemId(func1_AI_alarm_hys)"}},
    };
    for (const Case& c : cases) {
        for (const bool goOn : {false, true}) {
            const std::string what = std::string(g_itemRegistry[c.method].name) + " " + c.refused;
            restart();
            script.store = c.store;
            script.answers = c.answers;
            // Shared by all cases; another value here changes the numbers in the refused lines of
            // the table.
            script.currentValue = 5;
            script.refusing = {{c.refused, 0}};
            run(c.method, goOn);
            // Holds for both runs: a command must not send a variable whose put was refused, since
            // the host still holds the old value.
            for (const std::string& line : c.dependent) EXPECT_EQ(count(line), 0) << what << " " << line;
            // A transfer action falls through to the abort checks even when the host allows going
            // on.
            if (goOn && !c.action) {
                EXPECT_EQ(count("reportAbort(-2)"), 0) << what;
                for (const std::string& line : c.goOn) EXPECT_EQ(count(line), 1) << what << " " << line;
                continue;
            }
            const Lines all = statements();
            const auto at = std::find(all.begin(), all.end(), c.refused);
            // Without the refused line in the log the case has not tested anything, and the
            // comparison below would start at the end.
            ASSERT_NE(at, all.end()) << what;
            // meth_abort tells the user before it fails.
            Lines tail = c.method == item_id::meth_abort
                             ? Lines{c.refused, "locals()",
                                     "acknowledge(Process was aborted,\nsettings are possibly not completed.)",
                                     "abortOnError(0)"}
                             : Lines{c.refused, "abortOnError(0)"};
            // Restoring belongs between the failure and the reported abort, so the host holds its
            // old values by the time the run ends.
            tail.insert(tail.end(), c.undone.begin(), c.undone.end());
            tail.push_back("reportAbort(-2)");
            // Compares everything from the refused put to the end, which proves that no other
            // statement slips in after it.
            EXPECT_EQ(Lines(at, all.end()), tail) << what;
        }
    }
}

}  // namespace
}  // namespace procedure_tests
