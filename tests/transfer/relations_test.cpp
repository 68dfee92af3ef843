// The unit and refresh relations: the unit variable each names or chooses,
// their variable sets in order, and the operating-matrix members they resolve
// through the host at every request.
#include "transfer/refresh_relations.h"
#include "transfer_fixture.h"

namespace transfer_tests {
namespace {

using Lines = std::vector<std::string>;

// A member is taken only as one of the checked constants, never as a string.
template <class Name>
concept NamesAMember = requires(Name name) { items::relationMember(name); };
// Guards the check below it. A concept that had become false for every type, for instance after
// relationMember was renamed, would still satisfy the negative one.
static_assert(NamesAMember<items::ProfilParMember>);
// Breaks the build, not a test run, if relationMember ever starts to accept a plain string.
static_assert(!NamesAMember<const char*>);

// Adds two helpers to the transfer fixture: one swaps the host's matrix for a reduced one, the
// other records the calls that a single relation makes while it is calculated.
class Relations : public TransferTest {
protected:
    // The host's matrix with its two range ends at other variables.
    void moveRangeEnds()
    {
        // The new set holds the two range ends and nothing else. Any other member, such as
        // std_V9H7, can no longer be found in the matrix, and a test further down relies on that.
        auto members = std::make_unique<CDDMemberSet>();
        for (auto [name, id] : {std::pair{"std_V0H1", item_id::trans1_sensor_low_limit},
                                std::pair{"std_V0H2", item_id::trans1_sensor_high_limit}}) {
            CDDMember member{CStrPP(name)};
            member.putDefinition(*definition(id));
            members->Add(member, -1, -1);
        }
        auto collection = std::make_unique<CDDCollection>(*definition(item_id::profil_par));
        // release() ends the unique_ptr's hold on the set, so members is null from here on and
        // must not be used again.
        collection->setMemberSet(members.release());
        // Takes the place of the matrix stored under the same id, so it affects just those
        // relations that are calculated afterwards.
        host.collections[item_id::profil_par] = std::move(collection);
    }

    template <class Relation>
    Lines callsOf(DDLong id)
    {
        // Made before the log is opened, so the returned lines begin with the first call of the
        // calculation itself.
        auto relation = objectFor<Relation>(id);
        item_tests::CallLog log(host);
        calculation.calculateAttributes15(5, relation.get());
        return log.lines;
    }
};

// ---------------------------------------------------------------- unit relations

TEST_F(Relations, ChannelUnitComparesOneChannelReadAndReadsTheTypeOnlyForThePrimaryValue)
{
    struct Case {
        int channel;
        int linType;
        const char* unit;
        // Expected number of reads of the linearization type: 1 for channel 274 and 0 for the
        // other channels listed.
        int linTypeReads;
    };
    // Channel 274 is the one whose unit depends on the linearization type: 0 gives the sensor
    // unit, 10 and 240 give the primary value unit. Channel 0 stands for a value that none of the
    // other rows use; it ends at the primary value unit as well, but without reading the type.
    const Case cases[] = {
        {273, 0, "trans1_primary_value_unit", 0},
        {274, 0, "trans1_sensor_unit", 1},
        {274, 10, "trans1_primary_value_unit", 1},
        {274, 240, "trans1_primary_value_unit", 1},
        {283, 0, "trans1_temperature_unit", 0},
        {285, 0, "trans1_secondary_value_1_unit", 0},
        {0, 0, "trans1_primary_value_unit", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.channel) + "/" + std::to_string(c.linType));
        setValue(item_id::func1_AI_channel, c.channel);
        setValue(item_id::trans1_lin_type, c.linType);
        // Comes after the values are set and before the calculation, so the counts below belong to
        // this one relation and not to the setup or the previous case.
        resetCounts();
        auto relation = calculated<CDDUnit>(item_id::AI_UNIT_BY_CHANNEL);
        EXPECT_TRUE(relation->getAttributesAvailable());
        ASSERT_TRUE(relation->getUnit().has_value());
        EXPECT_EQ(relation->getUnit()->name().bytes(), c.unit);
        EXPECT_EQ(namesOf(relation->getReread()),
                  (Names{"func1_AI_pv_upper_range_value", "func1_AI_pv_lower_range_value", "func1_AI_simulate_value"}));
        // The channel is compared with several numbers but fetched once, so all comparisons see
        // the same value.
        EXPECT_EQ(readsOf(item_id::func1_AI_channel), 1);
        EXPECT_EQ(readsOf(item_id::trans1_lin_type), c.linTypeReads);
        // The total also catches reads of variables not named above. For 274 it is 1 + 1 = 2, for
        // 273 it is 1.
        EXPECT_EQ(host.totalValueReads, 1 + c.linTypeReads);
    }
}

TEST_F(Relations, ScaleUnitIsThePressureUnitOnlyForPressure)
{
    // 0 is the one type expected to give the sensor unit. The values around it, 1 included, make
    // sure that the choice tests for 0 and not for a range.
    for (int type : {0, 1, 10, 20, 240}) {
        SCOPED_TRACE(type);
        setValue(item_id::trans1_lin_type, type);
        resetCounts();
        auto relation = calculated<CDDUnit>(item_id::AI_PV_SCALE_UNIT);
        EXPECT_EQ(relation->getUnit()->name().bytes(), type == 0 ? "trans1_sensor_unit" : "trans1_primary_value_unit");
        EXPECT_EQ(namesOf(relation->getReread()), Names{"trans1_primary_value"});
        EXPECT_EQ(host.totalValueReads, 1);
    }
}

TEST_F(Relations, FixedUnitsReadNoValueAndResolveEachMemberThroughTheHostWhereItStands)
{
    // Plain variables need no host, so no collection or member call appears. The set is handed
    // over empty and filled afterwards, which is why setReread is logged with [].
    EXPECT_EQ(callsOf<CDDUnit>(item_id::TB_PRIMARY_UNIT),
              (Lines{"CDDUnit::putUnit(trans1_primary_value_unit)", "CDDUnit::setReread([])",
                     "CDDVariableDefinitionSet::Insert(trans1_scale_out_lower_value)",
                     "CDDVariableDefinitionSet::Insert(trans1_scale_out_upper_value)",
                     "CDDVariableDefinitionSet::Insert(trans1_displ_lin_beg)",
                     "CDDVariableDefinitionSet::Insert(trans1_displ_lin_end)",
                     "CDDObject::putAttributesAvailable(true)"}));
    // Three entries are matrix members, and each costs its own getCollection and resolveMember
    // immediately before its insert. The collection is not kept from one member to the next, and
    // the lookups are not gathered at the start. The inserted name is what the host resolved:
    // std_V9H7 becomes trans1_trimmed_value.
    EXPECT_EQ(callsOf<CDDUnit>(item_id::TB_SENSOR_UNIT_OV),
              (Lines{"CDDUnit::putUnit(trans1_sensor_unit)",
                     "CDDUnit::setReread([])",
                     "host.getCollection(profil_par)",
                     "host.resolveMember(std_V0H1)",
                     "CDDVariableDefinitionSet::Insert(trans1_scale_in_lower_value)",
                     "host.getCollection(profil_par)",
                     "host.resolveMember(std_V0H2)",
                     "CDDVariableDefinitionSet::Insert(trans1_scale_in_upper_value)",
                     "CDDVariableDefinitionSet::Insert(trans1_bias_press)",
                     "CDDVariableDefinitionSet::Insert(trans1_sensor_trim_off)",
                     "CDDVariableDefinitionSet::Insert(trans1_sensor_trim_off_value)",
                     "host.getCollection(profil_par)",
                     "host.resolveMember(std_V9H7)",
                     "CDDVariableDefinitionSet::Insert(trans1_trimmed_value)",
                     "CDDVariableDefinitionSet::Insert(trans1_biased_pressure)",
                     "CDDObject::putAttributesAvailable(true)"}));
    // Counts are not reset in this test, so the zero covers both relations together.
    EXPECT_EQ(host.totalValueReads, 0);
}

// ---------------------------------------------------------------- refresh relations

TEST_F(Relations, RefreshRelationsCarryTheirSetsInOrderAtEveryRequest)
{
    // Names are listed in the order of insertion and compared as whole vectors, so a swapped pair
    // fails as much as a missing one. The matrix members appear here under the variables they
    // resolve to, such as trans1_scale_in_lower_value for std_V0H1.
    const struct {
        DDLong id;
        Names reread;
        Names changed;
    } cases[] = {
        {item_id::trans1_tab_entry_trans1_lin_table,
         {"trans1_lin_table_x", "trans1_lin_table_y"},
         {"trans1_tab_entry"}},
        {item_id::trans1_lin_tab_edit_mode_trans1,
         {"trans1_tab_entry", "trans1_lin_table_x", "trans1_lin_table_y"},
         {"trans1_lin_tab_edit_mode"}},
        {item_id::phys_pa_set_unit_to_bus_func1,
         {"func1_AI_pv_lower_range_value", "func1_AI_pv_upper_range_value", "func1_AI_out_lower_range_value",
          "func1_AI_out_upper_range_value", "func1_AI_out_unit"},
         {"phys_pa_set_unit_to_bus"}},
        {item_id::calibration_refresh,
         {"trans1_scale_in_lower_value", "trans1_scale_in_upper_value", "trans1_bias_press"},
         {"trans1_auto_meas_begin", "trans1_auto_meas_end", "trans1_auto_bias_press"}},
        {item_id::trans1_meas_end_refresh, {"trans1_scale_in_lower_value"}, {"trans1_scale_in_upper_value"}},
        {item_id::trans1_meas_begin_refresh, {"trans1_scale_in_upper_value"}, {"trans1_scale_in_lower_value"}},
        {item_id::trans1_bias_press_refresh,
         {"trans1_scale_in_lower_value", "trans1_scale_in_upper_value"},
         {"trans1_bias_press"}},
        {item_id::trans1_lin_type_refresh,
         {"trans1_tab_entry", "trans1_tab_x_value", "trans1_tab_y_value", "trans1_primary_value_unit"},
         {"trans1_lin_type"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(findItem(c.id)->name);
        auto relation = objectFor<CDDRefresh>(c.id);
        // The second pass uses the same object. Sets that were extended instead of replaced would
        // hold their names twice and fail on it.
        for (int request = 0; request < 2; ++request) {
            resetCounts();
            // resetCounts leaves servicesFetched alone, so its growth is measured from a saved
            // start value.
            const int services = host.servicesFetched;
            ASSERT_EQ(calculation.calculateAttributes15(5, relation.get()), relation.get());
            EXPECT_TRUE(relation->getAttributesAvailable());
            EXPECT_EQ(namesOf(relation->getReread()), c.reread);
            EXPECT_EQ(namesOf(relation->getChanged()), c.changed);
            // The host is asked only for members: the collection and the member, each time.
            const int members = host.memberResolutions;
            EXPECT_EQ(host.collectionRequests, members);
            // Two services for each member, one for the collection and one for the member.
            // calibration_refresh has two members and so fetches 4; trans1_lin_type_refresh has
            // none and fetches 0.
            EXPECT_EQ(host.servicesFetched - services, 2 * members);
            EXPECT_EQ(host.totalValueReads, 0);
        }
    }
}

TEST_F(Relations, RangeEndsResolveTheReadSetBeforeTheChangedSet)
{
    // The read set is completed, host calls included, before the changed set is even put. The
    // relation is marked available last, once both are filled.
    const Lines readThenChanged = {
        "CDDRefresh::setReread([])",
        "host.getCollection(profil_par)",
        "host.resolveMember(std_V0H1)",
        "CDDVariableDefinitionSet::Insert(trans1_scale_in_lower_value)",
        "CDDRefresh::setChanged([])",
        "host.getCollection(profil_par)",
        "host.resolveMember(std_V0H2)",
        "CDDVariableDefinitionSet::Insert(trans1_scale_in_upper_value)",
        "CDDObject::putAttributesAvailable(true)",
    };
    EXPECT_EQ(callsOf<CDDRefresh>(item_id::trans1_meas_end_refresh), readThenChanged);
    const Lines begin = callsOf<CDDRefresh>(item_id::trans1_meas_begin_refresh);
    EXPECT_EQ(begin[2], "host.resolveMember(std_V0H2)");
    EXPECT_EQ(begin[6], "host.resolveMember(std_V0H1)");

    const Lines calibration = callsOf<CDDRefresh>(item_id::calibration_refresh);
    // Both members belong to the read set here, so the host is finished with before setChanged.
    // The three changed variables are inserted without it.
    const Lines expected = {
        "CDDRefresh::setReread([])",
        "host.getCollection(profil_par)",
        "host.resolveMember(std_V0H1)",
        "CDDVariableDefinitionSet::Insert(trans1_scale_in_lower_value)",
        "host.getCollection(profil_par)",
        "host.resolveMember(std_V0H2)",
        "CDDVariableDefinitionSet::Insert(trans1_scale_in_upper_value)",
        "CDDVariableDefinitionSet::Insert(trans1_bias_press)",
        "CDDRefresh::setChanged([])",
        "CDDVariableDefinitionSet::Insert(trans1_auto_meas_begin)",
        "CDDVariableDefinitionSet::Insert(trans1_auto_meas_end)",
        "CDDVariableDefinitionSet::Insert(trans1_auto_bias_press)",
        "CDDObject::putAttributesAvailable(true)",
    };
    EXPECT_EQ(calibration, expected);
}

TEST_F(Relations, MembersStandForWhatTheHostResolvesAndAreLeftOutWhereItResolvesNothing)
{
    // Has to come before the calculations, which ask the host for the matrix when they run. The
    // names std_V0H1 and std_V0H2 stay the same while the variables behind them change.
    moveRangeEnds();
    auto bias = calculated<CDDRefresh>(item_id::trans1_bias_press_refresh);
    // trans1_bias_press_refresh normally yields the two scale_in variables. Getting the sensor
    // limits instead shows that the result comes from the host and is not fixed in the relation.
    EXPECT_EQ(namesOf(bias->getReread()), (Names{"trans1_sensor_low_limit", "trans1_sensor_high_limit"}));
    auto sensorUnit = calculated<CDDUnit>(item_id::TB_SENSOR_UNIT_OV);
    // std_V9H7 is not in this matrix.
    EXPECT_EQ(namesOf(sensorUnit->getReread()),
              (Names{"trans1_sensor_low_limit", "trans1_sensor_high_limit", "trans1_bias_press",
                     "trans1_sensor_trim_off", "trans1_sensor_trim_off_value", "trans1_biased_pressure"}));

    // From here on member lookups give nothing, even for the two range ends that the reduced
    // matrix does hold.
    host.nullMembers = true;
    // Taken while bias and sensorUnit are alive. Both outlive the block below, so they weigh
    // equally in the two counts.
    const long before = CDDPersistent::liveObjects();
    {
        auto calibration = calculated<CDDRefresh>(item_id::calibration_refresh);
        EXPECT_TRUE(calibration->getAttributesAvailable());
        // Both range ends drop out and the plain variable after them is still inserted: a member
        // that can't be resolved skips its own entry and does not end the sequence.
        EXPECT_EQ(namesOf(calibration->getReread()), Names{"trans1_bias_press"});
        EXPECT_EQ(namesOf(calibration->getChanged()).size(), 3u);
        auto rangeEnd = calculated<CDDRefresh>(item_id::trans1_meas_end_refresh);
        // An empty list is not the same as a missing set, for which namesOf would return "<no
        // set>". Both sets must have been put, even with nothing to go into them.
        EXPECT_EQ(namesOf(rangeEnd->getReread()), Names{});
        EXPECT_EQ(namesOf(rangeEnd->getChanged()), Names{});
        auto unitRelation = calculated<CDDUnit>(item_id::TB_SENSOR_UNIT_OV);
        EXPECT_TRUE(unitRelation->getAttributesAvailable());
        EXPECT_EQ(unitRelation->getUnit()->name().bytes(), "trans1_sensor_unit");
        // Of seven entries the three matrix members are left out and four remain. With the reduced
        // matrix above it was six, as std_V9H7 alone was missing.
        EXPECT_EQ(namesOf(unitRelation->getReread()),
                  (Names{"trans1_bias_press", "trans1_sensor_trim_off", "trans1_sensor_trim_off_value",
                         "trans1_biased_pressure"}));
    }
    // The objects of the block are gone by now, so a higher count would mean that something made
    // along the way, for instance for a skipped member, was never released.
    EXPECT_EQ(CDDPersistent::liveObjects(), before);
}

TEST_F(Relations, TheRefreshSequenceLeavesAnotherKindOfObjectUntouched)
{
    // One entry is used for both sets, so the sequence has real work to do. With empty lists an
    // untouched object would prove little.
    constexpr items::RelationEntry kOne[] = {items::relationVariable(item_id::trans1_lin_type)};
    auto notARefresh = objectFor<CDDUnit>(item_id::TB_PRIMARY_UNIT);
    item_tests::CallLog log(host);
    // A unit relation is passed where a refresh relation belongs. The object still comes back as
    // the result, just as it does after a successful run, so the return value does not tell the
    // two apart.
    EXPECT_EQ(items::runRefreshRelation(calculation, 5, notARefresh.get(), {.reread = kOne, .changed = kOne}),
              notARefresh.get());
    EXPECT_FALSE(notARefresh->getAttributesAvailable());
    // Nothing at all is logged, so the kind is checked before any set is put and before the host
    // is asked for anything.
    EXPECT_EQ(log.lines, Lines{});
}

}  // namespace
}  // namespace transfer_tests
