// The first items on the shared sequences: converter identity, GSD
// configuration, software-revision split, the Physical Block menus and the
// operating-matrix collection profil_par.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/information/device_information.h"
#include "item_fixture.h"

namespace {

using item_tests::CallLog;
using item_tests::text;
using Names = std::vector<std::string>;

// Runs the calculation functions of the identity, GSD, command, menu and collection items and
// compares what they fill in with literal expectations. The path is the same in most tests: a
// fresh object of the item's kind goes through callbackTable, comes back filled, and its getters
// are read, with the menu helpers reducing a menu to plain name lists. Tests about the order of
// calls attach a CallLog instead and compare its lines. The recording host is shared state within
// a test: SetUp has already calculated profil_par against it, so its counters do not start at the
// test body. The accented literals have to compile to Windows-1252 bytes, since the texts are
// compared byte for byte.
class PhysicalBlockItems : public item_tests::ItemTest {
protected:
    // Runs the item's function on a fresh object of its kind.
    template <class Object>
    std::unique_ptr<Object> calculated(DDLong id, int context = 5)
    {
        // The function fills the object in place and hands the same pointer back, so ownership
        // stays with the unique_ptr. The check is not fatal: after a mismatch the caller still
        // gets the object and its own expectations run too.
        auto object = objectFor<Object>(id);
        EXPECT_EQ(calculate(id, object.get(), context), object.get());
        return object;
    }

    static Names entryNames(const CDDMenu& menu)
    {
        Names names;
        // The list is dereferenced at once, so the menu has to be calculated before it is passed
        // in.
        const CDDMenuItemList& list = *menu.getMenuItems();
        for (std::size_t i = 0; i < list.getCount(); ++i) {
            const auto& definition = list.getAt(i).getDefinition();
            names.push_back(definition ? definition->name().bytes() : "<none>");
        }
        return names;
    }

    // Gives the subset of entries marked read-only, in menu order, so the result can be compared
    // with a literal list. It looks at the qualification of the entry in this menu, not at the
    // handling of the variable behind it.
    static Names readOnlyNames(const CDDMenu& menu)
    {
        Names names;
        const CDDMenuItemList& list = *menu.getMenuItems();
        for (std::size_t i = 0; i < list.getCount(); ++i) {
            const std::optional<bool> readOnly = list.getAt(i).getQualification(DDQualificationReadOnly);
            if (readOnly.value_or(false)) names.push_back(list.getAt(i).getDefinition()->name().bytes());
        }
        return names;
    }
};

// Every item of this set, by kind.
const DDLong kItemIds[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,  17,
                           18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33,  34,
                           35, 36, 37, 38, 39, 40, 41, 46, 47, 48, 49, 50, 51, 52, 53, 54,  55,
                           56, 57, 58, 60, 61, 154, 892};

// The walk over every item lives in the engine tests; none of the variables
// of this set has a help.
TEST_F(PhysicalBlockItems, NoVariableCarriesAHelp)
{
    for (DDLong id : kItemIds) {
        // The filter has to come before objectFor, because the calculation function expects an
        // object of the item's own kind and a CDDVariable fits only variables.
        if (findItem(id)->kind != DDKindVariable) continue;
        SCOPED_TRACE(id);
        auto variable = objectFor<CDDVariable>(id);
        calculate(id, variable.get());
        EXPECT_FALSE(variable->getHelp().has_value());
    }
}

// ---------------------------------------------------------------- commands

struct ReadCommandCase {
    // One expected read command. The replies are a sequence, not a set: repeated names count, and
    // a change in order is a failure.
    DDLong id;
    DDLong index;
    Names replies;
};

TEST_F(PhysicalBlockItems, ReadCommandsCarryTheirReplyItemsInFieldOrder)
{
    // Index 8 appears twice: one command takes the reply as a single item, the other splits it
    // into seven. In the profile revision case the wanted item is the eighth of twelve, and the
    // dummies around it hold its place, so dropping one would shift it.
    const ReadCommandCase cases[] = {
        {item_id::read__TVQ__phys_device_man_id, 10, {"__TVQ__phys_device_man_id"}},
        {item_id::read__TVQ__phys_device_id, 11, {"__TVQ__phys_device_id"}},
        {item_id::read__TVQ__software_rev, 8, {"__TVQ__phys_software_rev"}},
        {item_id::read__TVQ__profile_rev,
         0,
         {"__TVQ__dummy__8bit", "__TVQ__dummy__8bit", "__TVQ__dummy__8bit", "__TVQ__dummy__8bit",
          "__TVQ__dummy__32bit", "__TVQ__dummy__16bit", "__TVQ__dummy__16bit", "__TVQ__phys_profile_rev",
          "__TVQ__dummy__8bit", "__TVQ__dummy__16bit", "__TVQ__dummy__16bit", "__TVQ__dummy__8bit"}},
        {item_id::read_phys_software_rev_numeric,
         8,
         {"phys_software_rev_000", "phys_software_rev_001", "phys_software_rev_002", "phys_software_rev_003",
          "phys_software_rev_004", "phys_software_rev_005", "phys_software_rev_rest"}},
    };
    for (const ReadCommandCase& c : cases) {
        SCOPED_TRACE(c.id);
        auto command = calculated<CDDCommand>(c.id);
        EXPECT_EQ(command->getBlock()->getcDefinition()->name().bytes(), "physical_block");
        EXPECT_EQ(command->getIndex()->getIndex(), c.index);
        EXPECT_EQ(*command->getOperation(), DDOperationRead);
        // Fatal, because getAt(0) below needs the transaction to exist.
        ASSERT_EQ(command->getTransactionSet()->getCount(), 1u);
        const CDDTransaction& transaction = command->getTransactionSet()->getAt(0);
        EXPECT_EQ(transaction.getNumber(), 0);
        // A read command sends no data items, yet the request list itself must exist to be
        // dereferenced here.
        EXPECT_EQ(transaction.getRequest()->getCount(), 0u);

        Names replies;
        const CDDDataItemList& reply = *transaction.getReply();
        for (std::size_t i = 0; i < reply.getCount(); ++i) {
            const CDDDataItem& item = reply.getAt(i);
            EXPECT_EQ(*item.getKind(), DDDataItemReference);
            // The mask must be set and zero. A missing mask is a different state, which the
            // fixture's itemsOf shows as -1.
            EXPECT_EQ(*item.getMask(), 0);
            replies.push_back(item.reference().getDefinition()->name().bytes());
        }
        // Comparing whole lists after the loop catches a missing, extra or swapped item in one
        // step and prints both lists.
        EXPECT_EQ(replies, c.replies);
    }
}

// ---------------------------------------------------------------- variables

TEST_F(PhysicalBlockItems, ExpectedIdentityIsConstantAndMatchesTheInformationObject)
{
    // The expected identity is a constant in the module: a default value and no read handling at
    // all. The device side further down is the reverse, readable and without a default.
    auto manufacturer = calculated<CDDVariable>(item_id::__TVQ__device_man_id);
    EXPECT_EQ(manufacturer->getTypeInfo()->getDefaultValue()->getInt(), 17);
    EXPECT_FALSE(manufacturer->getHandling(DDHandlingRead).has_value());
    // text() turns a missing label into "<unset>", so this comparison also demands that a label
    // was put.
    EXPECT_EQ(text(manufacturer->getLabel()), "");

    auto revisions = calculated<CDDVariable>(item_id::__TVQ__software_rev);
    const CDDType& type = *revisions->getTypeInfo();
    // The maximum is the highest enumerator value, not a count. Here values 0 to 2 give 2, while
    // the ident number below has a single enumerator of value 5377 and a maximum of 5377.
    EXPECT_EQ(*type.getMaxEnumIndex(), 2);
    ASSERT_EQ(type.enumerators().getCount(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(type.enumerators().getAt(i).getValue(), static_cast<DDLong>(i));
        EXPECT_EQ(type.enumerators().getAt(i).getDescription()->Length(), 16);
    }

    auto identNumber = calculated<CDDVariable>(item_id::__TVQ__ident_number);
    // Stops the test before getAt(0) when the set is empty.
    ASSERT_EQ(identNumber->getTypeInfo()->enumerators().getCount(), 1u);
    const CDDEnumerator& ident = identNumber->getTypeInfo()->enumerators().getAt(0);
    EXPECT_EQ(ident.getValue(), 5377);
    EXPECT_EQ(text(ident.getDescription()), kDeviceName);
    EXPECT_EQ(*identNumber->getTypeInfo()->getMaxEnumIndex(), 5377);

    auto deviceSide = calculated<CDDVariable>(item_id::__TVQ__phys_device_man_id);
    EXPECT_TRUE(*deviceSide->getHandling(DDHandlingRead));
    EXPECT_FALSE(deviceSide->getTypeInfo()->getDefaultValue().has_value());
    // The counter is not reset in this test, so it covers SetUp as well as the four calculations:
    // none of them may ask the host for a value.
    EXPECT_EQ(host.totalValueReads, 0);
}

// Checks that write handling follows the slot's own protection variable and no neighbour's, while
// read handling stays true throughout.
TEST_F(PhysicalBlockItems, SlotMayBeWrittenOnlyWhileItsProtectionIsZero)
{
    const DDLong slots[] = {item_id::_TVQGSD_ChannelSetup01, item_id::_TVQGSD_ChannelSetup02,
                            item_id::_TVQGSD_ChannelSetup03, item_id::_TVQGSD_ChannelSetup04};
    const DDLong protections[] = {item_id::_TVQGSD_ChannelProtectionSlot01, item_id::_TVQGSD_ChannelProtectionSlot02,
                                  item_id::_TVQGSD_ChannelProtectionSlot03, item_id::_TVQGSD_ChannelProtectionSlot04};
    // The value -1 matches no slot and gives the unprotected case; 0 to 3 protect exactly one
    // slot. With 2 the protections are 0, 0, 1, 0, so _TVQGSD_ChannelSetup03 must refuse writing
    // and the other three must allow it.
    for (int protected_ : {-1, 0, 1, 2, 3}) {
        // All four protections are set before any slot is calculated. A slot that read the wrong
        // variable would then get a wrong answer in at least one round.
        for (int slot = 0; slot < 4; ++slot) setValue(protections[slot], CDDCommonVariant(slot == protected_ ? 1 : 0));
        for (int slot = 0; slot < 4; ++slot) {
            SCOPED_TRACE(std::to_string(protected_) + "/" + std::to_string(slot));
            // Read counts add up over calculations, so they are cleared for each slot. Otherwise
            // the expected single read below would hold only in the first round.
            host.valueReads.clear();
            auto variable = calculated<CDDVariable>(slots[slot]);
            EXPECT_EQ(*variable->getHandling(DDHandlingWrite), slot != protected_);
            EXPECT_TRUE(*variable->getHandling(DDHandlingRead));
            EXPECT_EQ(host.valueReads[protections[slot]], 1);
        }
    }
}

TEST_F(PhysicalBlockItems, SlotOffersItsModuleAndFreePlaceThenItsDefault)
{
    // Created before the log is attached, so that the log holds only what the calculation does.
    auto variable = objectFor<CDDVariable>(item_id::_TVQGSD_ChannelSetup01);
    std::vector<std::string> lines;
    {
        // The log lives only for this block. Its destructor removes the trace sink and detaches
        // the host, so the getters used afterwards cannot add lines, and the lines have to be
        // copied out before the block ends.
        CallLog log(host);
        calculate(item_id::_TVQGSD_ChannelSetup01, variable.get());
        lines = log.lines;
    }
    // Index of the first line that matches exactly. A line that never occurred gets lines.size(),
    // so it fails as the left side of EXPECT_LT.
    const auto position = [&](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) - lines.begin();
    };
    // The enumerators must be complete before the default value is put, and the default before the
    // first handling. The two comparisons share the middle line and so fix one chain.
    EXPECT_LT(position("CDDEnumeratorSet::Add(5, -1, -1)"), position("CDDType::putDefaultValue(1)"));
    EXPECT_LT(position("CDDType::putDefaultValue(1)"), position("CDDVariable::putHandling(0, false)"));

    const CDDType& type = *variable->getTypeInfo();
    EXPECT_EQ(*type.getMaxEnumIndex(), 5);
    // Fatal, because both enumerators are read by index below.
    ASSERT_EQ(type.enumerators().getCount(), 2u);
    // The slot's own module is offered under the same text as the slot's label, so the two must
    // change together.
    EXPECT_EQ(text(type.enumerators().getAt(0).getDescription()), text(variable->getLabel()));
    EXPECT_EQ(text(type.enumerators().getAt(0).getHelp()), "42840805");
    EXPECT_EQ(type.enumerators().getAt(1).getValue(), 5);
    EXPECT_EQ(text(type.enumerators().getAt(1).getDescription()), "Free Place");
    EXPECT_EQ(text(type.enumerators().getAt(1).getHelp()), "00");
}

// Expected size and default of one integer variable. The other expectations in the loop are the
// same for all cases and are therefore not fields here.
struct NumberCase {
    DDLong id;
    int size;
    int defaultValue;
};

TEST_F(PhysicalBlockItems, GsdNumbersAndTextsCarryTheirSizesAndDefaults)
{
    // Each element names its type because a range-based for over a braced list must deduce one
    // element type, which bare inner braces do not give. The list lives as long as the loop, so
    // the reference is valid.
    for (const NumberCase& c : {NumberCase{item_id::_TVQGSD_userPrm, 3, 0},
                                NumberCase{item_id::_TVQGSD_WatchDogZeit, 2, 29697},
                                NumberCase{item_id::_TVQGSD_identNumber, 2, 5377}}) {
        SCOPED_TRACE(c.id);
        auto variable = calculated<CDDVariable>(c.id);
        const CDDType& type = *variable->getTypeInfo();
        EXPECT_EQ(type.getType(), DDTypeInteger);
        EXPECT_EQ(*type.getSize(), c.size);
        EXPECT_EQ(type.getDefaultValue()->getInt(), c.defaultValue);
        EXPECT_EQ(text(type.getDisplayFormat()), "%d");
        // The value must be set to -1. Leaving it unset is not the same, since the result is
        // dereferenced.
        EXPECT_EQ(*type.getMaxRangeNo(), -1);
        EXPECT_FALSE(variable->getHandling(DDHandlingRead).has_value());
    }

    // A text variable: the default is a string and no display format is put, where the integers
    // above carry "%d". The kind is checked separately because getString alone would not show
    // which kind was stored.
    auto userData = calculated<CDDVariable>(item_id::_TVQGSD_SlaveUserData);
    EXPECT_EQ(*userData->getTypeInfo()->getSize(), 1);
    EXPECT_EQ(userData->getTypeInfo()->getDefaultValue()->getKind(), CDDCommonVariant::String);
    EXPECT_EQ(userData->getTypeInfo()->getDefaultValue()->getString().bytes(), "");
    EXPECT_FALSE(userData->getTypeInfo()->getDisplayFormat().has_value());

    auto reserved = calculated<CDDVariable>(item_id::_TVQGSD_OctetReserved);
    // The parentheses matter: they build 24 characters '0', while braces would build a string of
    // two characters, the first with code 24.
    EXPECT_EQ(reserved->getTypeInfo()->getDefaultValue()->getString().bytes(), std::string(24, '0'));
}

TEST_F(PhysicalBlockItems, RevisionSplitSharesOneLabel)
{
    // The literal is split only for line length; the compiler joins the pieces, so the blank at
    // the end of the first one is part of the text.
    const std::string label =
        "Software Revision  |de|Software-Revision  |fr|Révision logiciel  |it|Versione software  |es|Revisión de "
        "software";
    // Counts through the IDs and so relies on the split's items being numbered without a gap, both
    // ends included. An unrelated item numbered in between would be held to the same label and
    // handling.
    for (DDLong id = item_id::phys_software_rev_numeric; id <= item_id::phys_software_rev_rest; ++id) {
        SCOPED_TRACE(id);
        auto variable = calculated<CDDVariable>(id);
        EXPECT_EQ(text(variable->getLabel()), label);
        EXPECT_TRUE(*variable->getHandling(DDHandlingRead));
        // Write handling has to be put explicitly as false; an unset handling would not satisfy
        // the dereference.
        EXPECT_FALSE(*variable->getHandling(DDHandlingWrite));
    }
    auto numeric = calculated<CDDVariable>(item_id::phys_software_rev_numeric);
    EXPECT_EQ(numeric->getTypeInfo()->getDefaultValue()->getInt(), 0);
    auto rest = calculated<CDDVariable>(item_id::phys_software_rev_rest);
    EXPECT_EQ(*rest->getTypeInfo()->getSize(), 10);
    EXPECT_FALSE(rest->getTypeInfo()->getScalingFactor().has_value());
}

// ---------------------------------------------------------------- menus

TEST_F(PhysicalBlockItems, ObserveShowsThreeMatrixMembersAndTheOutputValue)
{
    // Zeroed so that the totals at the end count this menu alone, whatever SetUp asked the host
    // for.
    host.collectionRequests = 0;
    host.memberResolutions = 0;
    // Taken before the inner block, which destroys the menu at its end. The host's collection is
    // alive at both measurements and cancels out, so a difference would come from something the
    // calculation left behind.
    const long before = CDDPersistent::liveObjects();
    {
        auto menu = calculated<CDDMenu>(item_id::__menu_Observe);
        EXPECT_EQ(*menu->getAccess(), DDAccessOnline);
        EXPECT_EQ(text(menu->getLabel()), "Observe  |de| Beobachten");
        EXPECT_EQ(entryNames(*menu), (Names{"trans1_primary_value", "trans1_sensor_value", "trans1_temperature_value",
                                            "func1_AI_out_value"}));
        const CDDMenuItemList& list = *menu->getMenuItems();
        const char* descriptions[] = {"V0H0   Measured Value  |de|V0H0   Meßwert",
                                      "V7H8   Sensor Pressure  |de|V7H8   Sensordruck (P)",
                                      "V2H6   Sensor Temperature  |de|V2H6   Sensortemperatur"};
        // Only the three matrix members carry a description and help of their own in the menu. The
        // fourth entry, an ordinary variable, must have no description, which is checked after the
        // loop.
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(text(list.getAt(i).getDescription()), descriptions[i]);
            EXPECT_EQ(text(list.getAt(i).getHelp()), "");
        }
        EXPECT_FALSE(list.getAt(3).getDescription().has_value());
        EXPECT_TRUE(readOnlyNames(*menu).empty());
    }
    // Three resolved members go with six collection requests, so the collection is asked for more
    // often than once per member. Fetching it once and reusing it would change this number.
    EXPECT_EQ(host.collectionRequests, 6);
    EXPECT_EQ(host.memberResolutions, 3);
    EXPECT_EQ(CDDPersistent::liveObjects(), before);
}

// Expected content of one menu. The readOnly names must follow the order of entries, because
// readOnlyNames walks the menu from front to back.
struct MenuCase {
    DDLong id;
    enumDDAccessType access;
    Names entries;
    Names readOnly;
};

// Each pair of Tab_s_ and Tab_m_ menus shares its entries as far as possible, so the table shows
// where they differ: in the read-only marks, and in the two sensor entries of Tab_s_ident_device.
TEST_F(PhysicalBlockItems, MenusListTheirEntriesAndMarkOnlyTheMaintenanceEntriesReadOnly)
{
    const Names deviceEntries = {"phys_device_man_id",  "phys_device_id",  "phys_device_ser_num",
                                 "phys_software_rev",   "phys_hardware_rev", "phys_blk_profile_rev",
                                 "phys_st_rev",         "phys_ident_number", "phys_install_date"};
    Names specialistDevice = deviceEntries;
    // Appended at the end because order is compared: the specialist page has the nine common
    // entries followed by two more, eleven in all.
    specialistDevice.insert(specialistDevice.end(), {"trans1_sensor_type", "trans1_sensor_ser_num"});

    const MenuCase cases[] = {
        {item_id::_TVQGSD_channel_module_setup,
         DDAccessOffline,
         {"_TVQGSD_ChannelSetup01", "_TVQGSD_ChannelSetup02", "_TVQGSD_ChannelSetup03", "_TVQGSD_ChannelSetup04"},
         {}},
        {item_id::Page_reset,
         DDAccessOffline,
         {"phys_diagnosis", "method_phys_factory_reset_params", "method_phys_factory_reset_warm",
          "method_phys_factory_reset_address", "method_phys_factory_reset_device_specific"},
         {}},
        {item_id::Tab_s_ident, DDAccessOffline, {"Tab_s_ident_opunit", "Tab_s_ident_device"}, {}},
        {item_id::Tab_m_ident, DDAccessOffline, {"Tab_m_ident_opunit", "Tab_m_ident_device"}, {}},
        {item_id::Tab_s_ident_opunit, DDAccessOffline, {"phys_tag_desc", "phys_descriptor", "phys_message"}, {}},
        {item_id::Tab_m_ident_opunit,
         DDAccessOffline,
         {"phys_tag_desc", "phys_descriptor", "phys_message"},
         {"phys_tag_desc"}},
        {item_id::Tab_s_ident_device, DDAccessOffline, specialistDevice, {}},
        {item_id::Tab_m_ident_device, DDAccessOffline, deviceEntries, {"phys_ident_number", "phys_install_date"}},
        {item_id::Tab_spec_parameter,
         DDAccessOffline,
         {"phys_matrix_error_code", "phys_matrix_last_error_code", "phys_matrix_device_software_nr", "std_V6H1",
          "phys_pa_select_second_cyc_val", "phys_pa_select_v0h0", "std_V6H6", "phys_pa_profile_rev",
          "phys_bus_address"},
         {}},
    };
    for (const MenuCase& c : cases) {
        SCOPED_TRACE(c.id);
        auto menu = calculated<CDDMenu>(c.id);
        EXPECT_EQ(*menu->getAccess(), c.access);
        EXPECT_EQ(entryNames(*menu), c.entries);
        EXPECT_EQ(readOnlyNames(*menu), c.readOnly);
        // Page_reset is the one menu of the table with a help, so the expected value is derived
        // from the ID and needs no field of its own.
        EXPECT_EQ(menu->getHelp().has_value(), c.id == item_id::Page_reset);
    }
    // Unlike the Observe menu, these refer to their items directly. The counter is not reset here,
    // so SetUp may not ask for a collection either.
    EXPECT_EQ(host.collectionRequests, 0);
}

TEST_F(PhysicalBlockItems, ChannelModuleSetupSetsItsAccessAfterItsLabel)
{
    auto menu = objectFor<CDDMenu>(item_id::_TVQGSD_channel_module_setup);
    CallLog log(host);
    calculate(item_id::_TVQGSD_channel_module_setup, menu.get());
    // Fatal, so that the three lines below can be read by index.
    ASSERT_GE(log.lines.size(), 3u);
    // The label is put twice, first empty and then with its text. As the lines are compared by
    // position from the start, any other library call or host request before the access would fail
    // here too.
    EXPECT_EQ(log.lines[0], "CDDMenu::putLabel(\"\")");
    EXPECT_EQ(log.lines[1], "CDDMenu::putLabel(\"Channel Module Setup\")");
    // The log prints the access as a number; the menu table above expects DDAccessOffline for this
    // same item.
    EXPECT_EQ(log.lines[2], "CDDMenu::putAccess(1)");
}

TEST_F(PhysicalBlockItems, ResetPageTextsArriveAsWindows1252Bytes)
{
    auto menu = calculated<CDDMenu>(item_id::Page_reset);
    // The literal is broken after \xFC because a hex escape takes every hex digit that follows,
    // and the c of "cksetzen" is one. \xE0 and \xE9 need no break, since a blank and an r end
    // them.
    EXPECT_EQ(text(menu->getLabel()), "Master Reset  |de|R\xFC" "cksetzen  |fr|Remise \xE0 z\xE9ro  |it|Reset  |es|Reset maestro");
    EXPECT_EQ(text(menu->getHelp()),
              "Commands the field device electronics to reset.  |de|Bewirkt ein Rücksetzen der Feldgeräte-Elektronik.  "
              "|fr|Commande la remise à zéro du système électronique de l'appareil de terrain.  |it|Genera un reset "
              "della parte elettronica degli apparecchi di campo.  |es|Efectúa un reset de la electrónica del aparato "
              "de campo.");
}

// ---------------------------------------------------------------- profil_par

TEST_F(PhysicalBlockItems, ProfilParHoldsItsFortyFourMembersInInsertionOrder)
{
    // Member names with the ID of the item each stands for.
    const std::pair<const char*, DDLong> expected[] = {
        {"std_V0H0", 383},   {"std_V0H1", 404}, {"std_V0H2", 405}, {"std_V0H9", 341}, {"std_V2H3", 418},
        {"std_V2H4", 417},   {"std_V2H6", 392}, {"std_V2H7", 420}, {"std_V2H8", 419}, {"std_V3H0", 403},
        {"std_V3H3", 339},   {"std_V3H5", 338}, {"std_V3H7", 408}, {"std_V6H0", 102}, {"std_V7H4", 378},
        {"std_V7H5", 377},   {"std_V7H6", 376}, {"std_V7H7", 375}, {"std_V7H8", 374}, {"std_V7H9", 340},
        {"std_V9H7", 380},   {"std_V9H9", 96},  {"std_VAH0", 76},  {"std_VAH1", 99},  {"std_VAH2", 90},
        {"std_VAH3", 142},   {"std_VAH4", 391}, {"std_VAH5", 570}, {"std_VAH6", 389}, {"std_VAH7", 387},
        {"std_VAH8", 388},   {"std_V9H5", 565}, {"std_V6H1", 168}, {"std_V6H2", 251}, {"std_V6H3_1", 252},
        {"std_V6H3_2", 253}, {"std_V6H6", 147}, {"std_V5H0", 558}, {"std_V3H6", 555}, {"std_V3H8", 556},
        {"std_V3H9", 557},   {"std_V2H9", 97},  {"std_V0H3", 544}, {"std_V0H4", 545},
    };
    auto collection = calculated<CDDCollection>(item_id::profil_par);
    EXPECT_EQ(text(collection->getLabel()), "");
    EXPECT_FALSE(collection->getHelp().has_value());
    const CDDMemberSet& members = *collection->getMemberSet();
    // Fatal, because the loop runs over the members and indexes the expected table with the same
    // number; an extra member would read past its end.
    ASSERT_EQ(members.getCount(), std::size(expected));
    for (std::size_t i = 0; i < members.getCount(); ++i) {
        const CDDMember& member = members.getAt(i);
        const std::string name = expected[i].first;
        SCOPED_TRACE(name);
        EXPECT_EQ(member.getName().bytes(), name);
        // Ties the member name to the item it stands for, so two members with swapped definitions
        // fail even when names and texts are right.
        EXPECT_EQ(member.definition()->getID(), expected[i].second);
        EXPECT_EQ(text(member.help()), "");
        // Each description starts with the position, three blanks, and so
        // does its German part.
        const std::string position = name.substr(4, 4) + "   ";
        const std::string description = text(member.description());
        // rfind with start 0 can match only at the very beginning, which makes it a prefix test.
        // For std_V6H3_1 the prefix is "V6H3" and three blanks, the same as for std_V6H3_2,
        // because only the four characters after "std_" are used.
        EXPECT_EQ(description.rfind(position, 0), 0u);
        const std::size_t german = description.find("  |de|");
        // std_V6H0 has no German part. For it find gives npos, and npos + 6 wraps round to 5, so
        // the comparison would look into the English text. Elsewhere 6 skips the tag with its two
        // blanks, and 7 is the length of the position with its three blanks.
        if (name != "std_V6H0") {
            EXPECT_EQ(description.substr(german + 6, 7), position);
        }
    }
}

TEST_F(PhysicalBlockItems, ProfilParKeepsItsTextsAsWritten)
{
    auto collection = calculated<CDDCollection>(item_id::profil_par);
    const CDDMemberSet& members = *collection->getMemberSet();
    // Spelling is compared as it stands, "Qualitiy" included; correcting a text in the module
    // makes this test fail.
    const std::pair<const char*, const char*> texts[] = {
        {"std_V6H0", "V6H0   Ident Number"},
        {"std_V6H3_1", "V6H3   Output Status Qualitiy  |de|V6H3   Out Status Qualität"},
        {"std_V6H3_2", "V6H3   Output Status Limit  |de|V6H3   Out Status Limit"},
        {"std_V3H5", "V3H5   Low Flow Cut Off  |de|V3H5   Schleichmengenunterdrückung"},
        {"std_VAH4", "VAH4   Process Connection P+  |de|VAH4   Prozeßanschluß P+"},
        {"std_VAH8", "VAH8   Fill Liquid  |de|VAH8   Füllflüssigkeit"},
        {"std_V0H9", "V0H9   Select Pressure Unit  |de|V0H9   Wähle Druckeinheit"},
    };
    for (const auto& [name, description] : texts) {
        const CDDMember* member = members.getItem(name);
        // Members are looked up by name here, so their order plays no part. The check is fatal
        // because the member is dereferenced next.
        ASSERT_NE(member, nullptr) << name;
        EXPECT_EQ(member->getDescription().bytes(), description) << name;
    }
    // Shows that the sharp s is the single byte DF. With the text the Observe menu also shows, the
    // offset is 7 for the position, 14 for "Measured Value", 6 for the tag and 7 for the second
    // position, together 34.
    EXPECT_EQ(members.getItem("std_V0H0")->getDescription().bytes().find("Me\xDFwert"), 34u);
}

}  // namespace
