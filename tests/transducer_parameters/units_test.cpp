// The unit variables with their lists, and the unit relations that name a
// unit variable and the values the host reads again when it changes,
// including the shared relation sequence with operating-matrix members and
// a unit chosen by the host's values.
#include "items/common/unit_relations.h"
#include "items/units/unit_codes.h"
#include "transfer/profil_par.h"
#include "support/unit_code_lookup.h"
#include "parameters_fixture.h"

namespace parameter_tests {
namespace {

using Units = ParametersTest;

// Runs the two variables that share the pressure list through the same checks: first the finished
// object, then the order of the calls that filled it.
TEST_F(Units, PressureUnitsPassTheirLargestCodeAndPutTheDefaultAfterTheList)
{
    const struct {
        DDLong id;
        const char* copyMethod;
    } cases[] = {
        {item_id::trans1_sensor_unit, "meth_trans1_sensor_unit__has_changed"},
        {item_id::trans1_secondary_value_1_unit, "meth_trans1_secondary_value_1_unit__has_changed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(nameOf(c.id));
        auto unit = variable(c.id);
        const CDDType& type = *unit->getTypeInfo();
        // The largest code is handed over explicitly for these lists; the fixed lists in the next
        // test leave this value at 0.
        EXPECT_EQ(type.getMaxEnumIndex(), 1523);
        EXPECT_EQ(type.getDefaultValue(), CDDCommonVariant(1137));
        EXPECT_EQ(type.enumerators().getCount(), 19u);
        EXPECT_TRUE(granted(*unit, DDHandlingWrite));
        EXPECT_EQ(namesOf(unit->getPostEditActions()), (std::vector<std::string>{c.copyMethod}));

        // The finished object cannot show in which order it was filled, so a second request on a
        // new object is logged.
        const Lines calls = callsOf(c.id);
        // The first default must come after the last Add. indexOf gives -1 for a call that never
        // happened, so a missing default fails as well; a missing Add would not, but the count of
        // 19 above covers that.
        EXPECT_GT(indexOf(calls, "CDDType::putDefaultValue"), indexOf(calls, "CDDEnumeratorSet::Add", true));
        // The same pattern holds for the actions: they are set once the last handling right has
        // been put.
        EXPECT_GT(indexOf(calls, "CDDVariable::setPostEditActions"), indexOf(calls, "CDDVariable::putHandling", true));
    }
}

TEST_F(Units, FixedUnitListsAndDefaults)
{
    const struct {
        DDLong id;
        int defaultValue;
        std::vector<DDLong> codes;
    } cases[] = {
        {item_id::trans1_temperature_unit, 1001, {1000, 1001, 1002}},
        {item_id::trans1_secondary_value_2_unit, 1997, {1997}},
        {item_id::trans1_totalizer_unit,
         1342,
         {1342, 1038, 1041, 1036, 1035, 1034, 1526, 1527, 1043, 1528, 1529, 1048, 1049, 1095, 1088, 1092, 1094, 1999}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(nameOf(c.id));
        auto unit = variable(c.id);
        const CDDType& type = *unit->getTypeInfo();
        EXPECT_EQ(type.getSize(), 2);
        EXPECT_EQ(type.getMaxEnumIndex(), 0);
        // This has to be an ASSERT, since the next two lines dereference the optional.
        ASSERT_TRUE(type.getDefaultValue().has_value());
        EXPECT_EQ(type.getDefaultValue()->getKind(), CDDCommonVariant::Int);
        EXPECT_EQ(type.getDefaultValue()->getInt(), c.defaultValue);
        // The vectors are compared element by element, so the order of the list counts and not
        // just its content: the temperature codes must come as 1000, 1001, 1002 although 1001 is
        // the default.
        EXPECT_EQ(valuesOf(type.enumerators()), c.codes);
        EXPECT_TRUE(granted(*unit, DDHandlingWrite));
        // Null means that no action set was given at all, which differs from a set without
        // entries.
        EXPECT_EQ(unit->getPostEditActions(), nullptr);
    }
    auto none = variable(item_id::trans1_secondary_value_2_unit);
    EXPECT_EQ(text(none->getTypeInfo()->enumerators().getAt(0).getDescription()),
              "None  |de|Kein  |fr|Aucun  |it|Non previsto  |es|Sin");
    EXPECT_EQ(text(variable(item_id::trans1_totalizer_unit)->getHelp()), "");
}

TEST_F(Units, EveryListedCodeCarriesTheUnitTableTexts)
{
    std::vector<std::unique_ptr<CDDVariable>> units;
    // The variable is requested again for each type because its list is chosen during the request.
    // Every pass adds an object of its own, so all four lists can be checked together later.
    for (int type : {0, 10, 1, 20}) {
        setValue(item_id::trans1_lin_type, type);
        units.push_back(variable(item_id::trans1_primary_value_unit));
    }
    for (DDLong id : {item_id::trans1_temperature_unit, item_id::trans1_totalizer_unit, item_id::trans1_sensor_unit})
        units.push_back(variable(id));

    int makerCodes = 0;
    for (const auto& unit : units) {
        const CDDEnumeratorSet& set = unit->getTypeInfo()->enumerators();
        for (std::size_t i = 0; i < set.getCount(); ++i) {
            const CDDEnumerator& entry = set.getAt(i);
            SCOPED_TRACE(std::to_string(entry.getValue()));
            // The lookup goes by code alone, so a code that appears in several lists is held to
            // the same texts in each.
            const items::Enumerator* row = units::findUnitCode(entry.getValue());
            // A code without a row ends the test here, before the null pointer is read.
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(text(entry.getDescription()), row->description);
            EXPECT_EQ(text(entry.getHelp()), row->help);
            if (entry.getValue() >= 1521 && entry.getValue() <= 1529) {
                EXPECT_EQ(text(entry.getHelp()), "");
                // Counts entries, not distinct codes. The nine codes from 1521 to 1529 give 12,
                // because 1521, 1522 and 1523 are each listed twice.
                ++makerCodes;
            }
        }
    }
    // 1521 to 1523 in two pressure lists, 1524 in the flow list, 1525 in the
    // level list, 1526 to 1529 in the totalizer list.
    EXPECT_EQ(makerCodes, 3 + 3 + 1 + 1 + 4);
}

// ---------------------------------------------------------------- unit relations

TEST_F(Units, RelationsNameTheirUnitAndTheirValuesInOrder)
{
    const struct {
        DDLong id;
        const char* unit;
        std::vector<std::string> reread;
    } cases[] = {
        {item_id::TB_SENSOR_UNIT,
         "trans1_sensor_unit",
         {"trans1_sensor_value", "trans1_sensor_high_limit", "trans1_sensor_low_limit", "trans1_cal_point_hi",
          "trans1_cal_point_lo", "trans1_cal_min_span", "trans1_trimmed_value", "trans1_min_sensor_value",
          "trans1_max_sensor_value"}},
        {item_id::TB_TEMPERATURE_UNIT,
         "trans1_temperature_unit",
         {"trans1_temperature_value", "trans1_min_temperature", "trans1_max_temperature"}},
        {item_id::TB_SECONDARY_VALUE_1_UNIT,
         "trans1_secondary_value_1_unit",
         {"trans1_scale_in_lower_value", "trans1_scale_in_upper_value", "trans1_secondary_value_1_value"}},
        {item_id::TB_TOTALIZER_UNIT_OV, "trans1_totalizer_unit", {"trans1_totalizer_value"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(nameOf(c.id));
        // Taken before the object is made and compared after both requests, so neither step may
        // fetch services.
        const int services = host.servicesFetched;
        auto relation = objectFor<CDDUnit>(c.id);
        // Every request hands the relation a set of its own.
        for (int request = 0; request < 2; ++request) {
            // Both requests use the same relation object. If the second one added to the set of
            // the first, the names would appear twice in the comparison below.
            ASSERT_EQ(calculation.calculateAttributes04(5, relation.get()), relation.get());
            EXPECT_TRUE(relation->getAttributesAvailable());
            ASSERT_TRUE(relation->getUnit().has_value());
            EXPECT_EQ(relation->getUnit()->name().bytes(), c.unit);
            ASSERT_NE(relation->getReread(), nullptr);
            EXPECT_EQ(namesOf(relation->getReread()), c.reread);
        }
        EXPECT_EQ(host.servicesFetched, services);
    }
}

TEST_F(Units, RelationCallsFollowTheSharedOrder)
{
    auto relation = objectFor<CDDUnit>(item_id::TB_TOTALIZER_UNIT_OV);
    // The log starts after the relation exists, so the lines hold only what the request itself
    // does.
    item_tests::CallLog log(host);
    calculation.calculateAttributes04(5, relation.get());
    // The reread set is handed over while still empty and filled afterwards, so the insert works
    // on a set the relation already has. The available flag comes last, when unit and values are
    // in place.
    EXPECT_EQ(log.lines, (Lines{"CDDUnit::putUnit(trans1_totalizer_unit)", "CDDUnit::setReread([])",
                                "CDDVariableDefinitionSet::Insert(trans1_totalizer_value)",
                                "CDDObject::putAttributesAvailable(true)"}));
}

// The relation sequence as other relations use it: members of the operating
// matrix and a unit chosen at each request.
constexpr items::RelationEntry kMixedValues[] = {
    items::relationMember(profil_par_member::std_V0H1),
    items::relationVariable(item_id::trans1_bias_press),
    items::relationMember(profil_par_member::std_V0H2),  // not in the host's matrix
    items::relationMember(profil_par_member::std_V9H7),
};
// The unit is given as a function instead of a fixed id, so it is worked out from the host's
// values on each request.
constexpr items::UnitRelationData kChosenUnit{
    0,
    [](items::ItemCall& call) -> DDLong {
        // Type 0 chooses the sensor unit and any other value the primary value unit; type 10 in
        // the test below takes the second branch.
        return call.equals(item_id::trans1_lin_type, 0) ? item_id::trans1_sensor_unit
                                                        : item_id::trans1_primary_value_unit;
    },
    kMixedValues,
};

// Adds to the host the matrix collection that the member entries of kMixedValues are looked up in.
class SharedRelation : public ParametersTest {
protected:
    void SetUp() override
    {
        ParametersTest::SetUp();
        // A matrix with the two members the relation names.
        auto members = std::make_unique<CDDMemberSet>();
        // std_V0H2 is left out although kMixedValues names it, which gives the test a member that
        // cannot be resolved. Each name leads to a variable with a different name, so the test can
        // tell a resolved member from its own name.
        for (auto [name, id] : {std::pair{"std_V0H1", item_id::trans1_scale_in_lower_value},
                                std::pair{"std_V9H7", item_id::trans1_trimmed_value}}) {
            CDDMember member{CStrPP(name)};
            member.putDefinition(*definition(id));
            members->Add(member, -1, -1);
        }
        auto collection = std::make_unique<CDDCollection>(*definition(item_id::profil_par));
        // release() ends the unique_ptr's ownership, so the set must not be used or deleted
        // through members afterwards.
        collection->setMemberSet(members.release());
        host.collections[item_id::profil_par] = std::move(collection);
    }
};

TEST_F(SharedRelation, MembersResolveAtEachRequestAndTheUnitFollowsItsCondition)
{
    // Type 0 and type 10 take the two branches of the unit function, while the reread values must
    // be the same in both passes.
    for (int type : {0, 10}) {
        SCOPED_TRACE("trans1_lin_type " + std::to_string(type));
        setValue(item_id::trans1_lin_type, type);
        const int collections = host.collectionRequests;
        // The baseline is taken before the inner block, which destroys the relation at its end.
        // Equal counts afterwards show that the set and whatever else the request created went
        // with it.
        const long before = CDDPersistent::liveObjects();
        {
            // The item only supplies an object of the unit kind. The content comes from
            // kChosenUnit, so with type 10 the object made for TB_SENSOR_UNIT ends up with the
            // primary value unit.
            auto relation = objectFor<CDDUnit>(item_id::TB_SENSOR_UNIT);
            // Without the reset, the second pass would still include the read of the first and
            // find 2 instead of 1.
            resetReads();
            ASSERT_EQ(items::runUnitRelation(calculation, 5, relation.get(), kChosenUnit), relation.get());
            EXPECT_TRUE(relation->getAttributesAvailable());
            EXPECT_EQ(readsOf(item_id::trans1_lin_type), 1);
            // Three of the four entries are members, and each asks for the collection, even
            // std_V0H2, which is then not found. The plain variable trans1_bias_press does not
            // ask.
            EXPECT_EQ(host.collectionRequests - collections, 3);  // anew for every member
            EXPECT_EQ(relation->getUnit()->name().bytes(),
                      type == 0 ? "trans1_sensor_unit" : "trans1_primary_value_unit");
            // The member the host does not resolve is left out.
            EXPECT_EQ(namesOf(relation->getReread()),
                      (std::vector<std::string>{"trans1_scale_in_lower_value", "trans1_bias_press",
                                                "trans1_trimmed_value"}));
        }
        EXPECT_EQ(CDDPersistent::liveObjects(), before);
    }

    // Another kind of object comes back untouched.
    auto notAUnit = objectFor<CDDVariable>(item_id::trans1_sensor_unit);
    // A variable is passed where a unit relation is expected. The same pointer comes back, and the
    // flag that a filled relation sets to true stays false.
    EXPECT_EQ(items::runUnitRelation(calculation, 5, notAUnit.get(), kChosenUnit), notAUnit.get());
    EXPECT_FALSE(notAUnit->getAttributesAvailable());
}

}  // namespace
}  // namespace parameter_tests
