// The constant attributes where the parameters differ from one another:
// write rights, defaults and the kind of variant that carries them, maximum
// indices and lists, formats, ranges, constant units, action lists and the
// places where an item departs from the usual order.
#include <optional>
#include <set>

#include "parameters_fixture.h"

namespace parameter_tests {
namespace {

using ParameterValues = ParametersTest;

// Walks through all that ownVariables returns, so a variable in neither set is expected to be
// readable and not writable. A new writable parameter has to be entered in the first set. Those
// with a conditional right, such as the density or the display range, are left out of it on
// purpose of the empty host: their conditions fail here.
TEST_F(ParameterValues, WriteRightsWithNoValuesInTheHost)
{
    // The conditional rights fail on the empty values the host answers.
    const std::set<DDLong> writable{
        item_id::trans1_tag_desc, item_id::trans1_strategy, item_id::trans1_alert_key, item_id::trans1_target_mode,
        item_id::trans1_cal_point_hi, item_id::trans1_cal_point_lo, item_id::trans1_temperature_unit,
        item_id::trans1_sensor_unit, item_id::trans1_secondary_value_1_unit, item_id::trans1_secondary_value_2_unit,
        item_id::trans1_totalizer_unit, item_id::trans1_primary_value_type, item_id::trans1_diaphragm_mat,
        item_id::trans1_sens_fill_fluid, item_id::trans1_sensor_o_ring_mat, item_id::trans1_proc_conn_type,
        item_id::trans1_proc_conn_mat, item_id::trans1_process_con_m, item_id::trans1_lin_type,
        item_id::trans1_scale_out_lower_value, item_id::trans1_scale_out_upper_value,
        item_id::trans1_scale_in_lower_value, item_id::trans1_scale_in_upper_value,
        item_id::trans1_flow_lin_sqrt_point, item_id::trans1_tab_entry, item_id::trans1_tab_op_code,
        item_id::trans1_tab_x_value, item_id::trans1_tab_y_value, item_id::trans1_max_sensor_value,
        item_id::trans1_min_sensor_value, item_id::trans1_max_temperature, item_id::trans1_min_temperature,
        item_id::trans1_meas_begin, item_id::trans1_meas_end, item_id::trans1_auto_meas_begin,
        item_id::trans1_auto_meas_end, item_id::trans1_bias_press, item_id::trans1_auto_bias_press,
        item_id::trans1_damping, item_id::trans1_max_press_event, item_id::trans1_lin_tab_edit_mode,
        item_id::trans1_totalizer_display_select, item_id::trans1_totalizer_op_mode,
        item_id::trans1_totalizer_conv_factor, item_id::trans1_sensor_trim_off, item_id::trans1_sensor_tab_index,
    };
    // For these two no right is set at all, which getHandling reports as no value. That differs
    // from a right set to false, hence the separate branch.
    const std::set<DDLong> withoutHandling{item_id::span, item_id::trans1_bias_press_last};
    for (DDLong id : ownVariables()) {
        SCOPED_TRACE(nameOf(id));
        auto var = variable(id);
        if (withoutHandling.count(id) != 0) {
            EXPECT_FALSE(var->getHandling(DDHandlingRead).has_value());
            EXPECT_FALSE(var->getHandling(DDHandlingWrite).has_value());
            // The checks below expect a read right, which these two do not have.
            continue;
        }
        EXPECT_TRUE(granted(*var, DDHandlingRead));
        EXPECT_EQ(granted(*var, DDHandlingWrite), writable.count(id) == 1);
    }
}

// The kind of the variant is checked as well as the number, because equal numbers are carried
// differently: the upper output scale has 100 as an integer, while the end of the display range
// has 100.0 as a double.
TEST_F(ParameterValues, DefaultsAndTheKindOfTheirVariant)
{
    using Kind = CDDCommonVariant::Kind;
    const struct {
        DDLong id;
        // An empty optional means that the parameter has no default, which is not the same as a
        // default of 0: trans1_st_rev has an integer 0, trans1_alert_key has nothing.
        std::optional<std::pair<Kind, double>> defaultValue;
    } cases[] = {
        {item_id::trans1_scale_out_upper_value, {{Kind::Int, 100}}},
        {item_id::trans1_scale_out_lower_value, {{Kind::Double, 0.0}}},
        {item_id::trans1_scale_in_upper_value, {{Kind::Double, 1.0}}},
        {item_id::trans1_displ_lin_end, {{Kind::Double, 100.0}}},
        {item_id::trans1_meas_end, {{Kind::Double, 1.0}}},
        {item_id::trans1_density, {{Kind::Double, 1.0}}},
        {item_id::trans1_sensor_value, {{Kind::Double, 0.0}}},
        {item_id::span, {{Kind::Double, 0.0}}},
        {item_id::trans1_tab_actual_number, {{Kind::Int, 2}}},
        {item_id::trans1_tab_max_number, {{Kind::Int, 30}}},
        {item_id::trans1_st_rev, {{Kind::Int, 0}}},
        {item_id::trans1_sensor_tab_value, {{Kind::Int, 0}}},
        {item_id::trans1_actual_mode, {{Kind::Int, 8}}},
        {item_id::trans1_blk_parent_class, {{Kind::Int, 1}}},
        {item_id::trans1_blk_class, {{Kind::Int, 4}}},
        {item_id::trans1_blk_profile, {{Kind::Int, 16385}}},
        {item_id::trans1_blk_profile_rev, {{Kind::Int, 768}}},
        {item_id::trans1_current_state_alarm_sum, {{Kind::Int, 0}}},
        {item_id::trans1_trimmed_status_quality, {{Kind::Int, 0}}},
        {item_id::trans1_diaphragm_mat, {{Kind::Int, 5}}},
        {item_id::trans1_sens_fill_fluid, {{Kind::Int, 245}}},
        {item_id::trans1_proc_conn_type, {{Kind::Int, 251}}},
        {item_id::trans1_sensor_o_ring_mat, {{Kind::Int, 253}}},
        {item_id::trans1_process_con_m, {{Kind::Int, 253}}},
        {item_id::trans1_auto_bias_press, {{Kind::Int, 1}}},
        // None at all.
        {item_id::trans1_target_mode, std::nullopt},
        {item_id::trans1_normal_mode, std::nullopt},
        {item_id::trans1_permitted_mode, std::nullopt},
        {item_id::trans1_blk_object, std::nullopt},
        {item_id::trans1_tag_desc, std::nullopt},
        {item_id::trans1_strategy, std::nullopt},
        {item_id::trans1_alert_key, std::nullopt},
        {item_id::trans1_cal_min_span, std::nullopt},
        {item_id::trans1_primary_value, std::nullopt},
        {item_id::trans1_trimmed_status_limit, std::nullopt},
        {item_id::trans1_primary_value_type, std::nullopt},
        {item_id::trans1_tab_entry, std::nullopt},
        {item_id::trans1_tab_status, std::nullopt},
        {item_id::trans1_tab_x_value, std::nullopt},
        {item_id::trans1_max_sensor_value, std::nullopt},
        {item_id::trans1_totalizer_value, std::nullopt},
        {item_id::trans1_totalizer_value_status_limit, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(nameOf(c.id));
        auto var = variable(c.id);
        const std::optional<CDDCommonVariant>& value = var->getTypeInfo()->getDefaultValue();
        // Both sides must agree on whether there is a default. Stopping here on a mismatch keeps
        // the lines below from dereferencing an empty optional.
        ASSERT_EQ(value.has_value(), c.defaultValue.has_value());
        if (!value) continue;
        EXPECT_EQ(value->getKind(), c.defaultValue->first);
        // Integers are read as doubles too, so one column serves both kinds. Exact comparison
        // works because the expected numbers are whole and small enough for a double to hold
        // exactly.
        EXPECT_EQ(value->getDouble(), c.defaultValue->second);
    }
}

TEST_F(ParameterValues, MaximumIndicesAndLists)
{
    // The maximum index is no count of the entries. In these rows it is either 0 or the largest
    // value listed: trans1_blk_object has one entry and index 3, and trans1_target_mode has five
    // entries and index 128. Two parameters with the same list can differ in it, as
    // trans1_target_mode with 128 and trans1_actual_mode with 0 do.
    const struct {
        DDLong id;
        DDLong maxIndex;
        std::vector<DDLong> values;
    } cases[] = {
        {item_id::trans1_blk_object, 3, {3}},
        {item_id::trans1_blk_parent_class, 0, {1}},
        {item_id::trans1_blk_class, 0, {1, 2, 3, 4, 250, 251, 252, 253}},
        {item_id::trans1_blk_profile, 0, {16385, 16386, 16513, 16514}},
        {item_id::trans1_blk_profile_rev, 0, {602, 603, 604, 605, 606, 607, 608, 609, 610, 611, 768}},
        {item_id::trans1_target_mode, 128, {2, 8, 16, 32, 128}},
        {item_id::trans1_actual_mode, 0, {2, 8, 16, 32, 128}},
        {item_id::trans1_normal_mode, 128, {2, 8, 16, 32, 128}},
        {item_id::trans1_primary_value_type, 3, {0, 1, 2, 3}},
        {item_id::trans1_diaphragm_mat, 0, {1, 2, 3, 4, 5, 6, 10, 18, 19, 23, 253}},
        {item_id::trans1_sens_fill_fluid, 0, {245, 246, 247, 248, 249, 253}},
        {item_id::trans1_sensor_o_ring_mat, 0, {11, 12, 13, 14, 21, 22, 241, 242, 243, 253}},
        {item_id::trans1_proc_conn_type, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 250, 251, 252, 253}},
        {item_id::trans1_proc_conn_mat, 0, {0, 1, 2, 3, 4, 5, 6, 10, 19, 20, 23, 240, 253}},
        {item_id::trans1_process_con_m, 0, {0, 1, 2, 3, 4, 5, 6, 10, 19, 20, 23, 240, 253}},
        {item_id::trans1_lin_type, 0, {0, 10, 240, 20, 1}},
        {item_id::trans1_tab_status, 6, {0, 1, 2, 3, 4, 5, 6}},
        {item_id::trans1_auto_meas_begin, 0, {1}},
        {item_id::trans1_lin_tab_edit_mode, 0, {0, 1, 2, 3}},
        {item_id::trans1_totalizer_display_select, 0, {0, 1}},
        {item_id::trans1_totalizer_op_mode, 0, {0, 1, 2, 3}},
        {item_id::trans1_secondary_value_2_status_quality,
         0,
         {32, 33, 34, 35, 36, 37, 38, 40, 41, 16, 17, 18, 19, 20, 21, 22, 23, 0, 1, 2, 3, 4, 5, 6, 7}},
        {item_id::trans1_totalizer_value_status_limit, 3, {0, 1, 2, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(nameOf(c.id));
        auto var = variable(c.id);
        const CDDType& type = *var->getTypeInfo();
        EXPECT_EQ(type.getMaxEnumIndex(), c.maxIndex);
        // Compares the order too, and the lists are not all sorted: the characterisation types run
        // 0, 10, 240, 20, 1, and the quality codes begin at 32, go on at 16 and end with 0 to 7.
        EXPECT_EQ(valuesOf(type.enumerators()), c.values);
    }

    // The bit enumerations, each bit with a definition that names no method.
    const struct {
        DDLong id;
        // Size in bytes. The largest mode bit, 128, fits in one byte, while 0x8000 is bit 15 and
        // needs two.
        int size;
        DDLong maxIndex;
        std::vector<DDLong> bits;
    } bitCases[] = {
        {item_id::trans1_permitted_mode, 1, 128, {2, 8, 16, 32, 128}},
        {item_id::trans1_unreported_state_alarm_sum, 2, 0, {0, 0x8000}},
    };
    for (const auto& c : bitCases) {
        SCOPED_TRACE(nameOf(c.id));
        auto var = variable(c.id);
        const CDDType& type = *var->getTypeInfo();
        EXPECT_EQ(type.getSize(), c.size);
        EXPECT_EQ(type.getMaxBitEnumIndex(), c.maxIndex);
        // A bit enumeration fills the bit index alone; the plain enumeration index stays unset and
        // is not 0.
        EXPECT_FALSE(type.getMaxEnumIndex().has_value());
        // Has to hold before the loop, which uses the positions of the expected bits to index the
        // actual enumerators.
        ASSERT_EQ(valuesOf(type.bitEnumerators()), c.bits);
        for (std::size_t i = 0; i < c.bits.size(); ++i) {
            // The method definition is present but empty, so code that only asks whether there is
            // one gets yes.
            ASSERT_TRUE(type.bitEnumerators().getAt(i).getMethod().has_value());
            EXPECT_TRUE(type.bitEnumerators().getAt(i).getMethod()->isEmpty());
            EXPECT_EQ(text(type.bitEnumerators().getAt(i).getHelp()), "");
        }
    }
}

TEST_F(ParameterValues, StatusVariablesShareTheirAttributesWithTheProfileTables)
{
    // Every quality variable makes the calls of every other, and so does every limit.
    const Ids qualities{item_id::trans1_trimmed_status_quality, item_id::trans1_primary_value_status_quality,
                        item_id::trans1_temperature_status_quality, item_id::trans1_secondary_value_1_status_quality,
                        item_id::trans1_secondary_value_2_status_quality,
                        item_id::trans1_totalizer_value_status_quality, item_id::phys_pa_input_value_ui1};
    const Ids limits{item_id::trans1_trimmed_status_limit, item_id::trans1_primary_value_status_limit,
                     item_id::trans1_temperature_status_limit, item_id::trans1_secondary_value_1_status_limit,
                     item_id::trans1_secondary_value_2_status_limit, item_id::trans1_totalizer_value_status_limit,
                     item_id::phys_pa_input_value_ui1_limit};
    // The first of each group serves as the reference, and the whole call log is compared,
    // arguments and order included. Each group ends with a variable from outside the transducer's
    // own names, which ties both to the same attributes.
    for (const Ids* group : {&qualities, &limits}) {
        const Lines first = callsOf(group->front());
        for (DDLong id : *group) EXPECT_EQ(callsOf(id), first) << nameOf(id);
    }

    // The six values with status differ in label and help only.
    auto withoutTexts = [this](DDLong id) {
        Lines lines;
        for (const std::string& line : callsOf(id))
            if (line.rfind("CDDVariable::putLabel", 0) != 0 && line.rfind("CDDVariable::putHelp", 0) != 0)
                lines.push_back(line);
        return lines;
    };
    // The trimmed value is the reference for the other five, so a call added to one of the six has
    // to be added to all.
    const Lines value = withoutTexts(item_id::trans1_trimmed_value);
    for (DDLong id : {item_id::trans1_primary_value, item_id::trans1_temperature_value,
                      item_id::trans1_secondary_value_1_value, item_id::trans1_secondary_value_2_value,
                      item_id::trans1_totalizer_value})
        EXPECT_EQ(withoutTexts(id), value) << nameOf(id);
}

TEST_F(ParameterValues, FormatsRangesAndConstantUnits)
{
    // The display format varies from row to row, while the edit format is %G throughout:
    // trans1_meas_begin is shown with two decimals but edited without that limit on its form.
    const struct {
        DDLong id;
        const char* display;
        const char* unit;
    } cases[] = {
        {item_id::trans1_meas_begin, ".2f", nullptr},   {item_id::trans1_meas_end, ".2f", nullptr},
        {item_id::trans1_bias_press, ".1f", nullptr},   {item_id::trans1_damping, "%G", "s"},
        {item_id::trans1_low_flow_cut_off, "%G", "%"},  {item_id::trans1_flow_lin_sqrt_point, "%G", "%"},
        {item_id::trans1_lin_table_x, "%G", "%"},       {item_id::trans1_lin_table_y, "%G", "%"},
        {item_id::trans1_cal_point_hi, "%G", nullptr},  {item_id::trans1_max_temperature, "%G", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(nameOf(c.id));
        auto var = variable(c.id);
        const CDDType& type = *var->getTypeInfo();
        EXPECT_EQ(text(type.getDisplayFormat()), c.display);
        EXPECT_EQ(text(type.getEditFormat()), "%G");
        EXPECT_EQ(type.getScalingFactor(), 1.0);
        // The number of the highest range, counted from 0, so -1 goes with no ranges at all and
        // the table entry below, with its one range, has 0.
        EXPECT_EQ(type.getMaxRangeNo(), -1);
        EXPECT_TRUE(type.getMinValues().empty());
        EXPECT_TRUE(type.getMaxValues().empty());
        // A null unit in the table stands for a constant unit that was never set, which the text
        // helper gives as <unset>.
        EXPECT_EQ(text(var->getConstantUnit()), c.unit != nullptr ? c.unit : "<unset>");
    }

    // The table entry has one range, 1 to 21, as integers.
    auto entryVariable = variable(item_id::trans1_tab_entry);
    // A reference reached through entryVariable, which is therefore held in a name of its own for
    // as long as the checks run.
    const CDDType& entry = *entryVariable->getTypeInfo();
    EXPECT_EQ(text(entry.getDisplayFormat()), "%u");
    EXPECT_EQ(entry.getSize(), 1);
    EXPECT_EQ(entry.getMaxRangeNo(), 0);
    // The limits are kept in maps by range number. Checking for key 0 first ends the test with a
    // plain failure, where at() would throw on a missing key.
    ASSERT_EQ(entry.getMinValues().count(0), 1u);
    ASSERT_EQ(entry.getMaxValues().count(0), 1u);
    EXPECT_EQ(entry.getMinValues().at(0).getKind(), CDDCommonVariant::Int);
    EXPECT_EQ(entry.getMinValues().at(0).getInt(), 1);
    EXPECT_EQ(entry.getMaxValues().at(0).getInt(), 21);

    // The tag is a string of 32 bytes and nothing else.
    auto tagVariable = variable(item_id::trans1_tag_desc);
    const CDDType& tag = *tagVariable->getTypeInfo();
    EXPECT_EQ(tag.getSize(), 32);
    // No format and no scaling factor are set for the string, unlike the numeric parameters above,
    // where both have values.
    EXPECT_FALSE(tag.getDisplayFormat().has_value());
    EXPECT_FALSE(tag.getScalingFactor().has_value());
}

TEST_F(ParameterValues, ActionListsNameTheirMethodsInTheirPlace)
{
    using Names = std::vector<std::string>;
    // The same method stands in the list before editing and in the one after it, so it is named
    // once for each. The minimum number follows the same pattern with its own method.
    auto var = variable(item_id::trans1_tab_max_number);
    EXPECT_EQ(namesOf(var->getPreEditActions()), Names{"method_calc_tab_max"});
    EXPECT_EQ(namesOf(var->getPostEditActions()), Names{"method_calc_tab_max"});
    var = variable(item_id::trans1_tab_min_number);
    EXPECT_EQ(namesOf(var->getPreEditActions()), Names{"method_calc_tab_min"});
    EXPECT_EQ(namesOf(var->getPostEditActions()), Names{"method_calc_tab_min"});
    var = variable(item_id::trans1_tab_actual_number);
    EXPECT_EQ(namesOf(var->getPostReadActions()), Names{"method_get_actual_number"});
    // A parameter without actions of a kind has no list, shown by a null pointer and not by an
    // empty list, so callers have to test the pointer before they walk through it.
    EXPECT_EQ(var->getPostEditActions(), nullptr);
    EXPECT_EQ(namesOf(variable(item_id::trans1_displ_lin_beg)->getPostEditActions()),
              Names{"meth_assign_trans1_displ_lin_beg_to_trans1_scale_out_lower_value"});
    EXPECT_EQ(namesOf(variable(item_id::trans1_displ_lin_end)->getPostEditActions()),
              Names{"meth_assign_trans1_displ_lin_end_to_trans1_scale_out_upper_value"});
    EXPECT_EQ(namesOf(variable(item_id::trans1_lin_type)->getPostEditActions()), Names{"meth_post_trans1_lin_type"});

    // The characterisation type's list stands ahead of the handling; the others follow it.
    Lines calls = callsOf(item_id::trans1_lin_type);
    // Needed ahead of the order check: indexOf gives -1 for a call that is not in the log, and -1
    // would pass as being earlier than any position.
    EXPECT_NE(indexOf(calls, "CDDVariable::setPostEditActions"), -1);
    // Compared with the call that clears index 0, so the list is set before that right is touched.
    EXPECT_LT(indexOf(calls, "CDDVariable::setPostEditActions"), indexOf(calls, "CDDVariable::putHandling(0, false)"));
    calls = callsOf(item_id::trans1_tab_max_number);
    // Together with the next check this fixes the order as read right, list before editing, list
    // after editing.
    EXPECT_LT(indexOf(calls, "CDDVariable::putHandling(1, true)"), indexOf(calls, "CDDVariable::setPreEditActions"));
    EXPECT_LT(indexOf(calls, "CDDVariable::setPreEditActions"), indexOf(calls, "CDDVariable::setPostEditActions"));
    calls = callsOf(item_id::trans1_displ_lin_end);
    EXPECT_LT(indexOf(calls, "CDDVariable::putHandling(1, true)"), indexOf(calls, "CDDVariable::setPostEditActions"));
}

TEST_F(ParameterValues, LocalWorkingVariablesSetTheirClassFirstAndNoHelp)
{
    for (DDLong id : {item_id::span, item_id::trans1_bias_press_last}) {
        SCOPED_TRACE(nameOf(id));
        const Lines calls = callsOf(id);
        // Guards the fixed positions below, the highest of which is 11.
        ASSERT_GE(calls.size(), 12u);
        // Positions are checked outright because the order is what counts here: class information
        // opens the log at 0 and is still being set at 10, and the label comes only after it at
        // 11.
        EXPECT_EQ(calls[0], "CDDVariableClass::putClassInfo(2, false)");
        EXPECT_EQ(calls[10], "CDDVariableClass::putClassInfo(12, true)");
        EXPECT_EQ(calls[11], "CDDVariable::putLabel(\"\")");
        // The log shows that the help call is not made at all, and the missing value further down
        // shows the result on the object. The handling call is absent too, which is why these two
        // variables have no rights to query.
        EXPECT_EQ(indexOf(calls, "CDDVariable::putHelp"), -1);
        EXPECT_EQ(indexOf(calls, "CDDVariable::putHandling"), -1);
        auto var = variable(id);
        EXPECT_FALSE(var->getHelp().has_value());
        // A double 0.0, set although the variables have neither help nor handling.
        EXPECT_EQ(var->getTypeInfo()->getDefaultValue(), CDDCommonVariant(0.0));
    }
    // Outside the loop because the label is where the two variables are expected to differ.
    EXPECT_EQ(text(variable(item_id::span)->getLabel()), "SPAN");
    EXPECT_EQ(text(variable(item_id::trans1_bias_press_last)->getLabel()), "Last Bias");
}

}  // namespace
}  // namespace parameter_tests
