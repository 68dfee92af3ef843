// The read and write lists of the whole parameter set: their actions, their
// items in order, the items that follow the characterisation type, and the
// abort flag that empties the read list.
#include <algorithm>
#include <optional>

#include "transfer_fixture.h"

namespace transfer_tests {
namespace {

// Every item of each list in order, as if every condition held.
const Names kReadList = {
    "phys_tag_desc", "phys_device_id", "phys_descriptor", "phys_message", "phys_device_man_id",
    "phys_device_ser_num", "phys_software_rev", "phys_hardware_rev", "phys_blk_profile_rev", "phys_st_rev",
    "phys_ident_number", "phys_install_date", "phys_write_locking", "phys_device_certification",
    "phys_matrix_error_code", "phys_matrix_last_error_code", "phys_bus_address", "phys_matrix_device_software_nr",
    "phys_pa_input_value", "phys_pa_input_value_ui1", "phys_pa_select_v0h0", "phys_pa_profile_rev",
    "phys_pa_select_second_cyc_val", "trans1_sensor_type", "trans1_sensor_ser_num", "trans1_st_rev",
    "trans1_primary_value_type", "trans1_sensor_unit", "trans1_sensor_low_limit", "trans1_sensor_high_limit",
    "trans1_min_sensor_value", "trans1_max_sensor_value", "trans1_trimmed_value", "trans1_secondary_value_1_unit",
    "trans1_scale_in_lower_value", "trans1_scale_in_upper_value", "trans1_temperature_value",
    "trans1_min_temperature", "trans1_max_temperature", "trans1_primary_value_unit", "trans1_scale_out_upper_value",
    "trans1_scale_out_lower_value", "trans1_low_flow_cut_off", "trans1_flow_lin_sqrt_point", "trans1_tab_max_number",
    "trans1_tab_min_number", "trans1_temperature_unit", "trans1_sens_fill_fluid", "trans1_diaphragm_mat",
    "trans1_sensor_o_ring_mat", "trans1_proc_conn_type", "trans1_proc_conn_mat", "trans1_cal_point_lo",
    "trans1_cal_point_hi", "trans1_cal_min_span", "trans1_bias_press", "trans1_damping", "trans1_max_press_event",
    "trans1_displ_lin_beg", "trans1_displ_lin_end", "trans1_density", "trans1_totalizer_display_select",
    "trans1_totalizer_op_mode", "trans1_totalizer_conv_factor", "trans1_totalizer_unit", "trans1_totalizer_value",
    "trans1_sensor_trim_off", "trans1_sensor_trim_off_value", "trans1_biased_pressure", "trans1_process_con_m",
    "func1_AI_st_rev", "func1_AI_out_unit_text", "func1_AI_channel", "func1_AI_out_unit", "func1_AI_out_value",
    "func1_AI_out_status_quality", "func1_AI_pv_ftime", "func1_AI_batch_id", "func1_AI_batch_unit",
    "func1_AI_batch_operation", "func1_AI_batch_phase", "func1_AI_pv_lower_range_value",
    "func1_AI_pv_upper_range_value", "func1_AI_out_lower_range_value", "func1_AI_out_upper_range_value",
    "func1_AI_lo_lo_lim", "func1_AI_lo_lim", "func1_AI_hi_lim", "func1_AI_hi_hi_lim", "func1_AI_alarm_hys",
    "func1_AI_FSafeType", "func1_AI_FSafeValue", "func1_AI_out_decimal_point",
};
// The order differs from the read list, so neither list can be derived from the other: here
// trans1_scale_out_lower_value comes before the upper value, there after it. trans1_lin_type is an
// item of this list only, and it stands before the items whose presence depends on it.
const Names kWriteList = {
    "phys_tag_desc", "phys_descriptor", "phys_message", "phys_ident_number", "phys_install_date",
    "phys_matrix_last_error_code", "phys_pa_input_value", "phys_pa_input_value_ui1", "phys_pa_select_v0h0",
    "phys_pa_select_second_cyc_val", "trans1_lin_type", "trans1_primary_value_unit", "trans1_scale_out_lower_value",
    "trans1_scale_out_upper_value", "trans1_primary_value_type", "trans1_sensor_unit",
    "trans1_secondary_value_1_unit", "trans1_temperature_unit", "trans1_totalizer_unit", "trans1_bias_press",
    "trans1_scale_in_lower_value", "trans1_scale_in_upper_value", "trans1_proc_conn_type", "trans1_proc_conn_mat",
    "trans1_sensor_o_ring_mat", "trans1_low_flow_cut_off", "trans1_flow_lin_sqrt_point", "trans1_sens_fill_fluid",
    "trans1_diaphragm_mat", "trans1_damping", "trans1_displ_lin_beg", "trans1_displ_lin_end", "trans1_density",
    "trans1_totalizer_display_select", "trans1_totalizer_op_mode", "trans1_totalizer_conv_factor",
    "trans1_process_con_m", "func1_AI_out_unit", "func1_AI_out_unit_text", "func1_AI_pv_upper_range_value",
    "func1_AI_pv_lower_range_value", "func1_AI_out_upper_range_value", "func1_AI_out_lower_range_value",
    "func1_AI_pv_ftime", "func1_AI_alarm_hys", "func1_AI_hi_lim", "func1_AI_lo_lim", "func1_AI_hi_hi_lim",
    "func1_AI_lo_lo_lim", "func1_AI_FSafeType", "func1_AI_FSafeValue", "func1_AI_out_decimal_point",
    "func1_AI_batch_id", "func1_AI_batch_unit", "func1_AI_batch_operation", "func1_AI_batch_phase",
};

// The items that need a characterisation type other than pressure, and the
// one that needs a level type.
const Names kCharacterisedOnly = {"trans1_primary_value_unit", "trans1_scale_out_upper_value",
                                  "trans1_scale_out_lower_value", "trans1_displ_lin_beg", "trans1_displ_lin_end"};
// Kept apart from the five names above because some types drop only this one: with type 10 the
// characterised items stay and trans1_density goes.
const Names kLevelOnly = {"trans1_density"};

// Takes the list by value, so the shared constants stay whole for the next case. The remaining
// names keep their order, and the order within removed has no effect. A name in removed that the
// list lacks is ignored.
Names without(Names list, const Names& removed)
{
    std::erase_if(list, [&](const std::string& name) { return std::ranges::find(removed, name) != removed.end(); });
    return list;
}

// Joins two sets of missing names for the types that lose both: five characterised items and the
// level item, six names in all.
Names concat(Names first, const Names& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// Both lists are calculated from values the test host holds, so each test sets those values first
// and then asks for a list.
class TransferLists : public TransferTest {
protected:
    void SetUp() override
    {
        TransferTest::SetUp();
        // Zero means no abort, so a test that doesn't touch the flag gets the read list with its
        // items. It has to follow the base SetUp.
        setValue(item_id::local_abort, 0);
    }

    // An empty optional removes the value from the host instead of storing a stand-by number,
    // because a missing type is a case of its own: it must behave like type 0.
    void setLinType(std::optional<int> type)
    {
        if (type)
            setValue(item_id::trans1_lin_type, *type);
        else
            host.values.erase(item_id::trans1_lin_type);
    }
};

TEST_F(TransferLists, ItemsFollowTheCharacterisationTypeWithOneReadPerTest)
{
    struct Case {
        std::optional<int> linType;  // nullopt: the host holds no value
        // Names to take out of both full lists; an empty set means the type shows every item.
        Names missing;
        int readListTypeReads;  // one per run of characterised items, one to three for the level item
        int writeListTypeReads;
    };
    // The read counts follow from conditions that stop at the first match. The characterised items
    // form two runs, the value unit with its scale limits and the two linearisation points, which
    // makes two reads. The level condition adds one read for 240, two for 20 and three for 1,
    // giving 3, 4 and 5. A type that is no level fails all three comparisons and also ends at 5,
    // as 0, 10, 5 and the unset type do.
    const Case cases[] = {
        {0, concat(kCharacterisedOnly, kLevelOnly), 5, 5},
        {10, kLevelOnly, 5, 5},
        {5, kLevelOnly, 5, 5},  // outside the enumeration: characterised, not a level
        {240, {}, 3, 3},
        {20, {}, 4, 4},
        {1, {}, 5, 5},
        {std::nullopt, concat(kCharacterisedOnly, kLevelOnly), 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("trans1_lin_type " + (c.linType ? std::to_string(*c.linType) : std::string("unset")));
        setLinType(c.linType);

        // The host's counters add up across calculations, so they are cleared before each list;
        // otherwise the reads of one list would show up in the totals of the other.
        resetCounts();
        auto readList = calculated<CDDMenu>(item_id::download_variables);
        EXPECT_EQ(entryNames(*readList), without(kReadList, c.missing));
        EXPECT_EQ(readsOf(item_id::local_abort), 1);
        EXPECT_EQ(readsOf(item_id::trans1_lin_type), c.readListTypeReads);
        // The one extra read is the abort flag. With type 240 that makes 3 + 1 = 4, which leaves
        // no room for a read of another value.
        EXPECT_EQ(host.totalValueReads, c.readListTypeReads + 1);

        resetCounts();
        auto writeList = calculated<CDDMenu>(item_id::upload_variables);
        EXPECT_EQ(entryNames(*writeList), without(kWriteList, c.missing));
        EXPECT_EQ(readsOf(item_id::trans1_lin_type), c.writeListTypeReads);
        // No extra read here: the write list never asks for local_abort.
        EXPECT_EQ(host.totalValueReads, c.writeListTypeReads);
    }
}

TEST_F(TransferLists, AnyAbortFlagButZeroEmptiesTheReadListAfterOneReadAndLeavesTheWriteListAlone)
{
    // Type 240 shows every item, so whatever is missing below is missing because of the flag
    // alone.
    setLinType(240);
    // The value -1 would expose a condition that tests for greater than zero, and 2 one that tests
    // for exactly 1.
    for (int flag : {1, -1, 2}) {
        SCOPED_TRACE("local_abort " + std::to_string(flag));
        setValue(item_id::local_abort, flag);

        resetCounts();
        auto readList = calculated<CDDMenu>(item_id::download_variables);
        // An aborted list still counts as calculated: access, label and actions are filled in as
        // usual, and only the items are left out.
        EXPECT_TRUE(readList->getAttributesAvailable());
        EXPECT_EQ(readList->getAccess(), DDAccessOnline);
        EXPECT_EQ(text(readList->getLabel()),
                  "&Upload Menu  |de|&Uploadmenü  |fr|Menu &Upload  |it|Menu Cari&ca  |es|&Menú Cargar");
        EXPECT_EQ(namesOf(readList->getPreReadActions()), Names{"pre_read_download_variables"});
        EXPECT_EQ(namesOf(readList->getPostReadActions()), Names{"read_linearization_table_offline"});
        // The item list must exist and be empty; a null pointer here would also crash the next
        // line.
        ASSERT_NE(readList->getMenuItems(), nullptr);
        EXPECT_EQ(readList->getMenuItems()->getCount(), 0u);
        // The flag is tested before the items, so the characterisation type isn't read at all.
        // Without an abort, type 240 would cost four reads.
        EXPECT_EQ(host.totalValueReads, 1);
        EXPECT_EQ(readsOf(item_id::local_abort), 1);

        // The flag is still set at this point, and the write list keeps all its items.
        auto writeList = calculated<CDDMenu>(item_id::upload_variables);
        EXPECT_EQ(entryNames(*writeList), kWriteList);
    }

    // A host without a value for the flag has run no abort: the list is whole.
    host.values.erase(item_id::local_abort);
    // The type is still 240 from the start of the test, so the full list is expected without any
    // name taken out.
    EXPECT_EQ(entryNames(*calculated<CDDMenu>(item_id::download_variables)), kReadList);
}

TEST_F(TransferLists, ListsCarryTheirActionsBeforeTheirItemsAndReadTheTypeWhereTheConditionStands)
{
    // With type 10 the characterised items are present, so the log shows the type being read just
    // ahead of the first of them.
    setLinType(10);
    // Gives the index of the first matching line, or the number of lines when there is none. Only
    // the first read of the type is therefore compared, although later conditions read it again.
    const auto position = [](const Names& lines, const std::string& line) {
        return std::ranges::find(lines, line) - lines.begin();
    };

    auto readList = objectFor<CDDMenu>(item_id::download_variables);
    Names readLines;
    {
        // The log covers this one calculation. Its lines are copied out because they are needed
        // after the log has gone out of scope.
        item_tests::CallLog log(host);
        calculation.calculateAttributes12(5, readList.get());
        readLines = log.lines;
    }
    // The empty item list is attached to the menu before the flag is read, and items are added to
    // it afterwards. That order is what leaves an aborted menu with an empty list and not a null
    // one.
    const Names readHead = {
        "CDDMenu::putAccess(0)",
        "CDDMenu::putLabel(\"\")",
        "CDDMenu::putLabel(\"&Upload Menu  |de|&Uploadmenü  |fr|Menu &Upload  |it|Menu Cari&ca  |es|&Menú Cargar\")",
        "CDDDefinitionList::CDDDefinitionList()",
        "CDDDefinitionList::Add(pre_read_download_variables, -1, -1)",
        "CDDMenu::setPreReadActions([pre_read_download_variables])",
        "CDDDefinitionList::CDDDefinitionList()",
        "CDDDefinitionList::Add(read_linearization_table_offline, -1, -1)",
        "CDDMenu::setPostReadActions([read_linearization_table_offline])",
        "CDDMenuItemList::CDDMenuItemList()",
        "CDDMenu::setMenuItems([])",
        "host.getVariableValue(local_abort)",
        "CDDMenuItem::CDDMenuItem(phys_tag_desc)",
    };
    // Without enough lines the range built below would run past the end of the log, so the test
    // has to stop here.
    ASSERT_GE(readLines.size(), readHead.size());
    EXPECT_EQ(Names(readLines.begin(), readLines.begin() + readHead.size()), readHead);
    // trans1_max_temperature is the last item before the first characterised run, so the type is
    // read right after it and not at the start of the calculation.
    EXPECT_EQ(position(readLines, "host.getVariableValue(trans1_lin_type)"),
              position(readLines, "CDDMenuItemList::Add(trans1_max_temperature, -1, -1)") + 1);
    EXPECT_EQ(readLines.back(), "CDDObject::putAttributesAvailable(true)");
    // The read list has actions around reading only; the write list further down is the mirror
    // image.
    EXPECT_EQ(readList->getPreWriteActions(), nullptr);
    EXPECT_EQ(readList->getPostWriteActions(), nullptr);

    auto writeList = objectFor<CDDMenu>(item_id::upload_variables);
    Names writeLines;
    {
        item_tests::CallLog log(host);
        calculation.calculateAttributes12(5, writeList.get());
        writeLines = log.lines;
    }
    // The first item follows the empty list directly, with no read of local_abort between them as
    // in the read list.
    const Names writeHead = {
        "CDDMenu::putAccess(0)",
        "CDDMenu::putLabel(\"\")",
        "CDDMenu::putLabel(\"&Download Menu  |de|&Downloadmenü  |fr|Menu &Download  |it|Menu Scar&ica  "
        "|es|&Menú Descargar\")",
        "CDDDefinitionList::CDDDefinitionList()",
        "CDDDefinitionList::Add(pre_write_upload_variables, -1, -1)",
        "CDDMenu::setPreWriteActions([pre_write_upload_variables])",
        "CDDDefinitionList::CDDDefinitionList()",
        "CDDDefinitionList::Add(post_write_upload_variables, -1, -1)",
        "CDDMenu::setPostWriteActions([post_write_upload_variables])",
        "CDDMenuItemList::CDDMenuItemList()",
        "CDDMenu::setMenuItems([])",
        "CDDMenuItem::CDDMenuItem(phys_tag_desc)",
    };
    ASSERT_GE(writeLines.size(), writeHead.size());
    EXPECT_EQ(Names(writeLines.begin(), writeLines.begin() + writeHead.size()), writeHead);
    // The type is itself the last item before the first characterised run, and its value is asked
    // for only once that item has been added.
    EXPECT_EQ(position(writeLines, "host.getVariableValue(trans1_lin_type)"),
              position(writeLines, "CDDMenuItemList::Add(trans1_lin_type, -1, -1)") + 1);
    EXPECT_EQ(writeList->getPreReadActions(), nullptr);
    EXPECT_EQ(writeList->getPostReadActions(), nullptr);
    EXPECT_FALSE(writeList->getHelp().has_value());

    // No item of either list is qualified.
    for (const CDDMenu* list : {readList.get(), writeList.get()}) {
        for (std::size_t i = 0; i < list->getMenuItems()->getCount(); ++i)
            EXPECT_FALSE(list->getMenuItems()->getAt(i).getQualification(DDQualificationReadOnly).has_value());
    }
}

TEST_F(TransferLists, EachRequestRebuildsTheListFromTheCurrentValues)
{
    // One object serves all three requests, so items left over from an earlier request would show
    // up in the next comparison.
    auto readList = objectFor<CDDMenu>(item_id::download_variables);
    const auto request = [&] {
        EXPECT_EQ(calculation.calculateAttributes03(5, readList.get()), readList.get());
        return entryNames(*readList);
    };
    setLinType(240);
    EXPECT_EQ(request(), kReadList);
    setValue(item_id::local_abort, 1);
    // The object held the full list a moment ago; an abort has to clear those items, not just stop
    // new ones from being added.
    EXPECT_EQ(request(), Names{});
    setValue(item_id::local_abort, 0);
    setLinType(0);
    // Both values have changed since the last request. Neither the empty list nor the first full
    // one may survive: type 0 gives the full list less six names.
    EXPECT_EQ(request(), without(kReadList, concat(kCharacterisedOnly, kLevelOnly)));
}

}  // namespace
}  // namespace transfer_tests
