// The Analog Input block's scaling, fail-safe, alarm-record, simulation and
// placeholder variables and the output-scale unit relation, as the host
// receives them.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "items/common/pa_tables.h"
#include "share_fixture.h"

namespace fb_records {
namespace {

using item_tests::CallLog;
using item_tests::text;
using Lines = std::vector<std::string>;

// These masks use the same bit numbers that the placeholder test writes as putClassInfo(14, true),
// so kDynamic | kParameter is 512 + 16384 = 16896. Masks are compared whole, which makes one extra
// bit fail as surely as a missing one.
constexpr std::uint32_t kParameter = 1u << 14;
constexpr std::uint32_t kDynamic = 1u << 9;
constexpr std::uint32_t kBit11 = 1u << 11;

// ---------------------------------------------------------------- every item

TEST_F(ShareTest, EveryItemFillsItsOwnObjectWithItsRegisteredClassAndType)
{
    const Ids ids = ownItems();
    // The count is fixed so that an item dropped from or added to the list shows up here, and not
    // as a loop that quietly runs over fewer items. It has to be adapted whenever the set of own
    // items changes.
    ASSERT_EQ(ids.size(), 82u);
    // The simulated quality decides the limit's list; with it at 16 the
    // limit asks twice.
    setValue(item_id::func1_AI_simulate_status_quality, CDDCommonVariant(16));
    for (DDLong id : ids) {
        const ItemRecord& record = *findItem(id);
        SCOPED_TRACE(record.name);
        // Both counters start again for each item, because the expectations below are about one
        // calculation and not about the running total.
        host.totalValueReads = 0;
        host.blockRequests = 0;
        // Taken before the object is made and compared after the inner block has destroyed it. The
        // inner braces are therefore part of the test: without them the object itself would still
        // count as alive.
        const long before = CDDPersistent::liveObjects();
        {
            std::unique_ptr<CDDObject> object;
            switch (record.kind) {
            case DDKindVariable: object = objectFor<CDDVariable>(id); break;
            case DDKindCommand: object = objectFor<CDDCommand>(id); break;
            case DDKindUnit: object = objectFor<CDDUnit>(id); break;
            // FAIL returns from the test function, so a kind without a case ends the whole test
            // and no null object reaches the calculation.
            default: FAIL() << "unexpected kind";
            }
            // The calculation answers with the pointer it was given, so ownership stays with the
            // unique_ptr and the answer must not be deleted.
            ASSERT_EQ(calculation.calculateAttributes07(9, object.get()), object.get());
            EXPECT_TRUE(object->getAttributesAvailable());
            EXPECT_EQ(host.blockRequests, record.kind == DDKindCommand ? 1 : 0);
            // Only the simulated limit depends on a host value. With the quality at 16 its first
            // request does not settle the list, so a second follows; a quality of 32 would give
            // one read.
            EXPECT_EQ(host.totalValueReads, id == item_id::func1_AI_simulate_status_limit ? 2 : 0);

            // The cast gives null for commands and units, which limits the type, label and class
            // checks to variables.
            if (auto* variable = dynamic_cast<CDDVariable*>(object.get())) {
                EXPECT_EQ(variable->getClassInfo().getMask(), registeredVariable(id).classBits);
                // Asserted and not just expected, since the following lines dereference the type.
                ASSERT_NE(variable->getTypeInfo(), nullptr);
                EXPECT_EQ(variable->getTypeInfo()->getType(), registeredVariable(id).type);

                // A second run on the same object starts afresh.
                const std::size_t enumerators = variable->getTypeInfo()->enumerators().getCount();
                // The count and the label are copied out before the second run, as that run writes
                // to the same object. If enumerators were appended and not replaced, a list of 8
                // would come back as 16.
                const std::string label = text(variable->getLabel());
                calculate(id, variable);
                EXPECT_EQ(variable->getTypeInfo()->enumerators().getCount(), enumerators);
                EXPECT_EQ(text(variable->getLabel()), label);
                EXPECT_EQ(variable->getClassInfo().getMask(), registeredVariable(id).classBits);
            }
        }
        EXPECT_EQ(CDDPersistent::liveObjects(), before) << "library objects left behind";
    }
}

// ---------------------------------------------------------------- type attributes

enum class Default { None, Int, Double };

// One expected row per variable. An empty optional is itself an expectation: the attribute has to
// be unset, not merely left unchecked.
struct VariableCase {
    DDLong id;
    std::uint32_t classBits;
    std::optional<int> size;
    std::optional<std::string> format;  // display and edit
    // Tells an integer default from a floating one, since defaultValue holds both as double. The
    // distinction matters for the fail-safe value, which is shown with %G and yet has an Int
    // default of 0.
    Default defaultKind;
    double defaultValue;
    // This is not the number of enumerators: the decimal point row expects 0 here although it
    // lists eight values.
    std::optional<DDLong> maxEnumIndex;
    // Compared as a sequence, so the order of the values counts as well as their presence.
    std::vector<DDLong> enumerators;
    bool writable;
};

TEST_F(ShareTest, VariablesCarryTheirTypeAttributesDefaultsAndRights)
{
    const std::vector<DDLong> none;
    // In the optional columns {} stands for unset. The decimal point row, for example, reads:
    // parameter class, size 1, no format, Int default 2, highest index 0, values 0 to 7 in that
    // order, writable.
    const VariableCase cases[] = {
        // Scales, characterisation and fail-safe: the user's values.
        {item_id::func1_AI_pv_upper_range_value, kParameter, {}, "%G", Default::Double, 1.0, {}, none, true},
        {item_id::func1_AI_pv_lower_range_value, kParameter, {}, "%G", Default::Double, 0.0, {}, none, true},
        {item_id::func1_AI_out_upper_range_value, kParameter, {}, "%G", Default::Double, 1.0, {}, none, true},
        {item_id::func1_AI_out_lower_range_value, kParameter, {}, "%G", Default::Double, 0.0, {}, none, true},
        {item_id::func1_AI_out_decimal_point, kParameter, 1, {}, Default::Int, 2, 0, {0, 1, 2, 3, 4, 5, 6, 7}, true},
        {item_id::func1_AI_lin_type, kParameter, 1, {}, Default::Int, 0, 0, {0}, true},
        {item_id::func1_AI_FSafeType, kParameter, 1, {}, Default::Int, 1, 0, {0, 1, 2}, true},
        {item_id::func1_AI_FSafeValue, kParameter, {}, "%G", Default::Int, 0, {}, none, true},
        // An alarm record: read only, and only the state has a default.
        {item_id::func1_AI_hi_hi_alm_unacknowledged, kDynamic | kParameter, 1, "%u", Default::None, 0, {}, none,
         false},
        {item_id::func1_AI_hi_hi_alm_state, kDynamic | kParameter, 1, {}, Default::Int, 0, 0, {0, 1}, false},
        {item_id::func1_AI_hi_hi_alm_time_stamp, kDynamic | kParameter, {}, {}, Default::None, 0, {}, none, false},
        {item_id::func1_AI_hi_hi_alm_subcode, kDynamic | kParameter, 2, "%u", Default::None, 0, {}, none, false},
        {item_id::func1_AI_hi_hi_alm_value, kDynamic | kParameter, {}, "%G", Default::None, 0, {}, none, false},
        {item_id::func1_AI_lo_alm_state, kDynamic | kParameter, 1, {}, Default::Int, 0, 0, {0, 1}, false},
        {item_id::func1_AI_lo_lo_alm_subcode, kDynamic | kParameter, 2, "%u", Default::None, 0, {}, none, false},
        // Simulation and the output unit text.
        {item_id::func1_AI_simulate_value, kBit11 | kParameter, {}, "%G", Default::Double, 0.0, {}, none, true},
        {item_id::func1_AI_simulation_enabled, kParameter, 1, {}, Default::Int, 0, 0, {0, 1}, true},
        {item_id::func1_AI_out_unit_text, kParameter, 16, {}, Default::None, 0, {}, none, true},
    };
    for (const VariableCase& c : cases) {
        SCOPED_TRACE(nameOf(c.id));
        auto var = variable(c.id);
        EXPECT_EQ(var->getClassInfo().getMask(), c.classBits);
        // This refers to the type info reached through var, so var has to stay in scope for as
        // long as type is used.
        const CDDType& type = *var->getTypeInfo();
        EXPECT_EQ(type.getSize(), c.size);
        // A missing format is turned into an empty optional, so a single comparison covers both
        // whether the format is there and what its bytes are.
        EXPECT_EQ(type.getDisplayFormat() ? type.getDisplayFormat()->bytes() : std::optional<std::string>(), c.format);
        EXPECT_EQ(type.getEditFormat() ? type.getEditFormat()->bytes() : std::optional<std::string>(), c.format);
        // Format, scaling factor and range number come together: a row with a format also expects
        // 1.0 and -1, and a row without one expects both to be unset.
        if (c.format) {
            EXPECT_EQ(type.getScalingFactor(), 1.0);
            EXPECT_EQ(type.getMaxRangeNo(), -1);
        } else {
            EXPECT_FALSE(type.getScalingFactor().has_value());
            EXPECT_FALSE(type.getMaxRangeNo().has_value());
        }
        const std::optional<CDDCommonVariant>& defaultValue = type.getDefaultValue();
        // The kind is checked before the value, so an Int 0 cannot pass where a Double 0.0 is
        // expected.
        switch (c.defaultKind) {
        case Default::None:
            EXPECT_FALSE(defaultValue.has_value());
            break;
        case Default::Int:
            ASSERT_TRUE(defaultValue.has_value());
            EXPECT_EQ(defaultValue->getKind(), CDDCommonVariant::Int);
            // The table keeps integers as double; small whole numbers such as 2 convert back
            // exactly.
            EXPECT_EQ(defaultValue->getInt(), static_cast<int>(c.defaultValue));
            break;
        case Default::Double:
            ASSERT_TRUE(defaultValue.has_value());
            EXPECT_EQ(defaultValue->getKind(), CDDCommonVariant::Double);
            EXPECT_EQ(defaultValue->getDouble(), c.defaultValue);
            break;
        }
        EXPECT_EQ(type.getMaxEnumIndex(), c.maxEnumIndex);
        EXPECT_EQ(valuesOf(type), c.enumerators);
        EXPECT_EQ(var->getHandling(DDHandlingRead), std::optional<bool>(true));
        // Reading has to be granted explicitly, whereas an unset write right counts as not
        // writable. The read-only alarm rows therefore pass with the right either unset or set to
        // false.
        EXPECT_EQ(var->getHandling(DDHandlingWrite).value_or(false), c.writable);
        EXPECT_EQ(namesOf(var->getPostEditActions()), Names{});
    }
}

// ---------------------------------------------------------------- texts

struct TextCase {
    DDLong id;
    // Labels are compared in full with all their languages; of the help only the beginning is
    // compared.
    std::string label;
    std::string englishHelp;  // up to the German part
};

TEST_F(ShareTest, LabelsAndHelpsStandAsTheDeviceDescriptionWritesThem)
{
    // The input and output scales share these label texts, while their helps differ. A changed
    // label has to change in both pairs of rows.
    const std::string upper = "Upper Value  |de|Endwert  |fr|Valeur finale  |it|Valore finale  |es|Valor final";
    const std::string lower =
        "Lower Value  |de|Anfangswert  |fr|Valeur initiale  |it|Valore iniziale  |es|Valor inicial";
    const std::string alarmValue = "Alarm Output Value  |de|Alarm-Ausgangswert  |fr|Valeur de sortie d'alarme  "
                                   "|it|Valore di uscita allarme  |es|Valor de salida de la alarma";
    // The quality and the limit carry the same English help, although the limit's label is Status.
    const std::string quality = "Contains the following states of quality: Good, Uncertain, Bad.  ";
    const TextCase cases[] = {
        {item_id::func1_AI_pv_upper_range_value, upper,
         "Defines the operational upper range value of the input value (100%)   in engineering units.  "},
        {item_id::func1_AI_out_upper_range_value, upper,
         "Upper Value (Output Signal Range): Upper range value of the process   variable (100%) in engineering "
         "units.  "},
        {item_id::func1_AI_pv_lower_range_value, lower,
         "Defines the operational lower range value of the input value (0%)   in engineering units.  "},
        {item_id::func1_AI_out_lower_range_value, lower,
         "Lower Value (Output Signal Range): Lower range value of the process   variable (0%) in engineering "
         "units.  "},
        {item_id::func1_AI_lin_type,
         "Characterization Type  |de|Kennlinientyp  |fr|Type de caractéristique  |it|Tipo curve caratteristiche  "
         "|es|Tipo de característica",
         "Selects the type of linearization. The selection LINEAR means no   linearization.  "},
        {item_id::func1_AI_FSafeType,
         "Fail Safe Mode  |de|Ausfallverhalten  |fr|Comportement en cas de panne  |it|Comportamento in caso di "
         "guasto  |es|Comportamiento en caso de fallo",
         "Fail safe mode: Defines reaction of device if failure of the actual   used setpoint is still detected "
         "after 'Fail safe time' or if the   status of the actual used setpoint is 'Initiate fail safe'.  "},
        {item_id::func1_AI_FSafeValue,
         "Fail Safe Default Value  |de|Sicherheits-Vorgabewert  |fr|Valeur de sécurité par défaut  "
         "|it|Valore di sicurezza prefissato  |es|Valor predeterminado de autoprotección",
         "Default value for the OUT parameter, if sensor or sensor electronic   fault is detected. The unit of "
         "this parameter is the same as the OUT one.  "},
        {item_id::func1_AI_hi_hi_alm_state,
         "Status Upper Limit Alarm  |de|Status Oberer Alarmgrenzwert  |fr|Etat Limite d'alarme supérieure  "
         "|it|Stato Valore limite superiore allarme  |es|Status Valor límite superior de la alarma",
         "Status: The status for the upper alarm.  "},
        {item_id::func1_AI_lo_alm_time_stamp, "Time Stamp  |de|Zeitpunkt  |fr|Moment  |it|Data e ora  |es|Fecha y hora",
         "The time of day when a change in limit state was detected that was   unreported.  "},
        {item_id::func1_AI_hi_alm_subcode, "Cause  |de|Ursache  |fr|Cause  |it|Causa  |es|Causa",
         "Cause: The cause of the upper warning.  "},
        {item_id::func1_AI_hi_hi_alm_value, alarmValue,
         "Alarm Output Value: The output value at the time of the upper alarm  "},
        {item_id::func1_AI_lo_lo_alm_value, alarmValue,
         "Alarm Output Value: The output value at the time of the lower alarm  "},
        {item_id::func1_AI_simulate_status_quality, "Quality  |de|Qualität  |fr|Qualité  |it|Qualità  |es|Calidad",
         quality},
        {item_id::func1_AI_simulate_status_limit, "Status  |de|Status  |fr|Etat  |it|Stato  |es|Status", quality},
        {item_id::func1_AI_out_unit_text,
         "Out unit text  |de|Benutzerspezifische Einheit  |fr|Unité spécifique à l'utilisateur  |it|Unità "
         "specificata dall'utente  |es|Unidad personalizada",
         "If a specific unit of OUT parameter is not in the code list (see   General Requirement) the user has the "
         "possibility to write the specific   text in this parameter. The unit code is then equal to the "
         "'textual   unit definition'.  "},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(nameOf(c.id));
        auto var = variable(c.id);
        EXPECT_EQ(text(var->getLabel()), c.label);
        // The 4 is the length of "|de|". The English part of the upper warning's cause has 40
        // characters, so 44 are cut out and compared. Including the tag proves that the English
        // text ends there and does not run on.
        EXPECT_EQ(text(var->getHelp()).substr(0, c.englishHelp.size() + 4), c.englishHelp + "|de|");
    }

    // The unacknowledged fields' help is one blank.
    EXPECT_EQ(text(variable(item_id::func1_AI_lo_alm_unacknowledged)->getHelp()), " ");
    // Upper and lower warning share their unacknowledged label.
    EXPECT_EQ(text(variable(item_id::func1_AI_hi_alm_unacknowledged)->getLabel()),
              text(variable(item_id::func1_AI_lo_alm_unacknowledged)->getLabel()));
}

TEST_F(ShareTest, EveryHelpCarriesItsLanguagesInTagOrder)
{
    for (DDLong id : ownOfKind(DDKindVariable)) {
        auto var = variable(id);
        const std::string help = text(var->getHelp());
        // An unset help reads as "<unset>" and the unacknowledged fields' help is one blank;
        // neither has languages to look for.
        if (help == "<unset>" || help == " ") continue;  // placeholders, unacknowledged fields
        SCOPED_TRACE(nameOf(id));
        // The fail-safe value's help ends with its Italian part.
        const bool spanish = id != item_id::func1_AI_FSafeValue;
        // Marks where the text of the language now being examined begins: at 0 for English, later
        // just behind the tag found last.
        std::size_t at = 0;
        for (const char* tag : {"  |de|", "  |fr|", "  |it|", "  |es|"}) {
            // The search starts at the current text and not at the beginning, so a tag standing
            // too early is not found and the order is tested along with the presence.
            const std::size_t next = help.find(tag, at);
            // Without a Spanish part the tag has to be absent altogether. Leaving the loop here
            // keeps at behind the Italian tag, so the check after the loop then covers the Italian
            // text.
            if (!spanish && std::string(tag) == "  |es|") {
                EXPECT_EQ(next, std::string::npos);
                break;
            }
            ASSERT_NE(next, std::string::npos) << tag;
            // Equality would mean that two tags touch, or that the help starts with the German tag
            // and has no English text.
            EXPECT_GT(next, at) << tag << " follows an empty text";
            // Each tag is six characters long: two blanks, two bars and the two letters.
            at = next + 6;
        }
        // The loop tests the text before each tag, which leaves the last language open; here it
        // has to have at least one character.
        EXPECT_LT(at, help.size());
        EXPECT_EQ(help.find("|sp|"), std::string::npos);
    }
}

TEST_F(ShareTest, EnumeratorTextsStandByteForByte)
{
    // Kept in a variable because the help texts of its enumerators are read again at the end of
    // the test.
    auto failSafe = variable(item_id::func1_AI_FSafeType);
    EXPECT_EQ(description(*failSafe->getTypeInfo(), 1),
              "Storing last valid Output Value.  |de|Speichern des letzten gültigen Ausgangswerts.  "
              "|fr|Enregistrement de la dernière valeur de sortie  |it|Salvataggio dell'ultimo valore di uscita.  "
              "|es|Guardando el último valor de salida.");
    // The temporary variable lives until the end of the statement, which is long enough for its
    // type to be read. Storing only the type for later use would not keep the variable alive.
    EXPECT_EQ(description(*variable(item_id::func1_AI_lin_type)->getTypeInfo(), 0),
              "Linear  |de|Linear  |fr|Linéaire  |it|Lineare  |es|Lineal");
    EXPECT_EQ(description(*variable(item_id::func1_AI_out_decimal_point)->getTypeInfo(), 7), "7");
    // Three blanks before the Spanish part of an active state.
    EXPECT_EQ(description(*variable(item_id::func1_AI_lo_lo_alm_state)->getTypeInfo(), 1),
              "Lower Limit Alarm  |de|Unterer Alarmgrenzwert  |fr|Limite d'alarme inférieure  "
              "|it|Valore limite inferiore allarme   |es|Valor límite inferior de la alarma");
    EXPECT_EQ(description(*variable(item_id::func1_AI_hi_alm_state)->getTypeInfo(), 0),
              "No Warning  |de|Keine Warnung  |fr|Pas de message  |it|Nessun avviso  |es|No advertencia");
    EXPECT_EQ(description(*variable(item_id::func1_AI_simulation_enabled)->getTypeInfo(), 1),
              "Enabled  |de|Freigegeben  |fr|Validé  |it|Abilitato  |es|Habilitado");
    // Every enumerator's help is the empty text.
    const CDDEnumeratorSet& set = failSafe->getTypeInfo()->enumerators();
    // An unset help would read as "<unset>", so this requires a help that was set to the empty
    // text.
    for (std::size_t i = 0; i < set.getCount(); ++i) EXPECT_EQ(text(set.getAt(i).getHelp()), "");
}

// ---------------------------------------------------------------- simulated status

TEST_F(ShareTest, SimulatedQualityOffersEveryQualityButTheTwoCommunicationOnes)
{
    auto quality = variable(item_id::func1_AI_simulate_status_quality);
    const CDDType& type = *quality->getTypeInfo();
    // The order is part of the expectation: the values from 32 come first, then 16 to 23, then 0
    // to 7. The values 39, 2 and 5 are left out, so the list cannot be built by simply counting
    // up.
    EXPECT_EQ(valuesOf(type), (std::vector<DDLong>{32, 33, 34, 35, 36, 37, 38, 40, 41, 16, 17, 18, 19, 20, 21, 22,
                                                   23, 0, 1, 3, 4, 6, 7}));
    // The last text ends in a blank, and the comparison keeps it.
    EXPECT_EQ(description(type, 32), "Good  |de|Gut  |fr|Bon  |it|Buono  |es|Bueno ");
    EXPECT_EQ(type.getMaxEnumIndex(), 0);
    ASSERT_TRUE(type.getDefaultValue().has_value());
    EXPECT_EQ(type.getDefaultValue()->getInt(), 0);
    // The quality and the limit name the same post-edit action, so editing either of the two leads
    // to the same method.
    EXPECT_EQ(namesOf(quality->getPostEditActions()), Names{"method_set_status_limit_1"});
    // The quality's list is fixed. Unlike the limit's, it is built without a single value request.
    EXPECT_EQ(host.totalValueReads, 0);
}

// One simulated quality, the limits that have to be offered for it in this order, and how often
// the host is asked for the quality on the way.
struct LimitCase {
    std::optional<int> quality;  // none: the host has no value
    std::vector<DDLong> limits;
    int reads;
};

TEST_F(ShareTest, SimulatedLimitFollowsTheSimulatedQuality)
{
    // The reads show how the choice is made. Quality 32 is settled by the first request; 48 fails
    // that comparison and is recognised by the second. For 16, 0 and a missing value both
    // comparisons fail, and the full list remains.
    const LimitCase cases[] = {
        {32, {0, 3}, 1},       // OK or constant, after one request
        {48, {0, 3}, 2},       // the same, after a second request
        {16, {0, 1, 2, 3}, 2}, // any other quality: all four
        {0, {0, 1, 2, 3}, 2},
        {std::nullopt, {0, 1, 2, 3}, 2},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.quality ? std::to_string(*c.quality) : "no value");
        // The host serves all rows, so values and counts have to go before each one. Otherwise the
        // row without a value would still find the 0 of the row before it, and the second row
        // would count 1 + 2 = 3 reads.
        host.values.clear();
        host.valueReads.clear();
        if (c.quality) setValue(item_id::func1_AI_simulate_status_quality, CDDCommonVariant(*c.quality));
        auto limit = variable(item_id::func1_AI_simulate_status_limit);
        const CDDType& type = *limit->getTypeInfo();
        EXPECT_EQ(valuesOf(type), c.limits);
        EXPECT_EQ(host.valueReads[item_id::func1_AI_simulate_status_quality], c.reads);
        // The size counts the variables asked for, not the requests: two reads of the quality
        // still make one entry. Any second variable would raise it to 2.
        EXPECT_EQ(host.valueReads.size(), 1u) << "only the quality is asked for";
        // This text has no German part, so the language order checked for the helps does not hold
        // for enumerator texts.
        EXPECT_EQ(description(type, 0), "OK  |fr|OK  |it|OK  |es|OK");
        EXPECT_EQ(description(type, 3),
                  "Value constant  |de|Wert konstant  |fr|Valeur constante  |it|Valore costante  |es|Valor constante");
        EXPECT_FALSE(type.getDefaultValue().has_value());
        // The highest index stays 3 even when only 0 and 3 are offered, and no default is set in
        // either case.
        EXPECT_EQ(type.getMaxEnumIndex(), 3);
        EXPECT_EQ(namesOf(limit->getPostEditActions()), Names{"method_set_status_limit_1"});
        EXPECT_EQ(limit->getHandling(DDHandlingWrite), std::optional<bool>(true));
    }
}

TEST_F(ShareTest, SimulatedLimitAsksAfterItsTypeAndSetsItsActionBeforeItsRights)
{
    // With 32 the first request decides, so the log holds a single request line and its position
    // is unambiguous.
    setValue(item_id::func1_AI_simulate_status_quality, CDDCommonVariant(32));
    // Made before the log starts, so that the calls of its construction do not mix with those of
    // the calculation.
    auto limit = objectFor<CDDVariable>(item_id::func1_AI_simulate_status_limit);
    // Declared outside the block because the log ends with it, while the recorded lines are needed
    // afterwards.
    Lines lines;
    {
        CallLog log(host);
        calculate(item_id::func1_AI_simulate_status_limit, limit.get());
        lines = log.lines;
    }
    // Gives the position of the first matching line; for the enumerators, which are constructed
    // several times, that is the first one. A missing line is reported and gives the position
    // behind the end.
    const auto at = [&](const std::string& line) {
        const auto it = std::find(lines.begin(), lines.end(), line);
        EXPECT_NE(it, lines.end()) << line;
        return it - lines.begin();
    };
    const auto maxIndex = at("CDDType::putMaxEnumIndex(3)");
    const auto ask = at("host.getVariableValue(func1_AI_simulate_status_quality)");
    const auto firstEnumerator = at("CDDEnumerator::CDDEnumerator()");
    const auto actions = at("CDDVariable::setPostEditActions([method_set_status_limit_1])");
    const auto rights = at("CDDVariable::putHandling(0, false)");
    // The four comparisons form a chain: highest index, request for the quality, first enumerator,
    // post-edit action, rights. The request has to precede the enumerators because its answer
    // selects them.
    EXPECT_LT(maxIndex, ask);
    EXPECT_LT(ask, firstEnumerator);
    EXPECT_LT(firstEnumerator, actions);
    EXPECT_LT(actions, rights);
    // Marking the attributes as available comes last, when everything else has been written to the
    // object.
    EXPECT_EQ(lines.back(), "CDDObject::putAttributesAvailable(true)");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "CDDType::putDefaultValue(0)"), 0);
}

// ---------------------------------------------------------------- placeholders

TEST_F(ShareTest, PlaceholdersGetAnEmptyLabelTheirTypeAndNothingElse)
{
    // These ten calls clear the class before it is set. Bit 14 is among them, so putClassInfo(14,
    // true) has to follow the reset, or the parameter bit would be lost again.
    Lines classReset;
    for (int bit : {2, 15, 14, 9, 10, 11, 16, 13, 18, 12})
        classReset.push_back("CDDVariableClass::putClassInfo(" + std::to_string(bit) + ", false)");
    // Builds the complete expected log: label, class reset, parameter bit, the type's own calls,
    // and the final mark. The three placeholders differ only in the part passed in.
    const auto expected = [&](const Lines& type) {
        Lines lines{"CDDVariable::putLabel(\"\")"};
        lines.insert(lines.end(), classReset.begin(), classReset.end());
        lines.push_back("CDDVariableClass::putClassInfo(14, true)");
        lines.insert(lines.end(), type.begin(), type.end());
        lines.push_back("CDDObject::putAttributesAvailable(true)");
        return lines;
    };
    // The two integer placeholders differ only in putSize, 2 against 1. The float one has another
    // type number, uses %G and gets no size at all.
    const struct {
        DDLong id;
        Lines type;
    } cases[] = {
        {item_id::dummy_2bytes_value,
         {"CDDType::CDDType(3)", "CDDVariable::setTypeInfo(3)", "CDDType::putSize(2)", "CDDType::putScalingFactor(1)",
          "CDDType::putDisplayFormat(\"%u\")", "CDDType::putEditFormat(\"%u\")", "CDDType::putMaxRangeNo(-1)"}},
        {item_id::dummy_1byte_value,
         {"CDDType::CDDType(3)", "CDDVariable::setTypeInfo(3)", "CDDType::putSize(1)", "CDDType::putScalingFactor(1)",
          "CDDType::putDisplayFormat(\"%u\")", "CDDType::putEditFormat(\"%u\")", "CDDType::putMaxRangeNo(-1)"}},
        {item_id::dummy_float_value,
         {"CDDType::CDDType(0)", "CDDVariable::setTypeInfo(0)", "CDDType::putScalingFactor(1)",
          "CDDType::putDisplayFormat(\"%G\")", "CDDType::putEditFormat(\"%G\")", "CDDType::putMaxRangeNo(-1)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(nameOf(c.id));
        auto object = objectFor<CDDVariable>(c.id);
        // A new log for each placeholder, begun after the object exists, holds only the calls of
        // this one calculation.
        CallLog log(host);
        calculate(c.id, object.get());
        // Whole logs are compared, so one additional call fails the test just as a missing or
        // misplaced one does.
        EXPECT_EQ(log.lines, expected(c.type));
        // The label is set to the empty text, but help and read right have to be unset, which is a
        // different state.
        EXPECT_FALSE(object->getHelp().has_value());
        EXPECT_FALSE(object->getHandling(DDHandlingRead).has_value());
    }
}

// ---------------------------------------------------------------- unit relation

TEST_F(ShareTest, OutputScaleUnitNamesTheValuesInTheOutputUnit)
{
    // Thirteen names in the order the relation lists them: the output value and its scale, the
    // hysteresis and limits, the alarm values, and the fail-safe value.
    const Names reread = {"func1_AI_out_value",       "func1_AI_out_upper_range_value", "func1_AI_out_lower_range_value",
                          "func1_AI_alarm_hys",       "func1_AI_hi_hi_lim",             "func1_AI_hi_lim",
                          "func1_AI_lo_lim",          "func1_AI_lo_lo_lim",             "func1_AI_hi_hi_alm_value",
                          "func1_AI_hi_alm_value",    "func1_AI_lo_alm_value",          "func1_AI_lo_lo_alm_value",
                          "func1_AI_FSafeValue"};
    // The first calculation happens inside run, the second right after it. If the second one
    // appended, the reread set would hold 26 names and not 13.
    auto unit = run<CDDUnit>(item_id::AI_1_OUT_SCALE_UNIT);
    // A second request on the same object replaces the set.
    calculate(item_id::AI_1_OUT_SCALE_UNIT, unit.get());
    // This and the null check on the reread set are assertions because the lines after them
    // dereference the results.
    ASSERT_TRUE(unit->getUnit().has_value());
    EXPECT_EQ(unit->getUnit()->name().bytes(), "func1_AI_out_unit");
    ASSERT_NE(unit->getReread(), nullptr);
    Names names;
    for (std::size_t i = 0; i < unit->getReread()->getCount(); ++i)
        names.push_back(unit->getReread()->getAt(i).name().bytes());
    EXPECT_EQ(names, reread);
    // The relation only names variables; building it requests none of their values from the host.
    EXPECT_EQ(host.totalValueReads, 0);

    // An object of another kind comes back untouched.
    auto other = objectFor<CDDVariable>(item_id::func1_AI_FSafeValue);
    // The ID belongs to the unit relation but the object is a variable. The same pointer comes
    // back and the attributes stay unavailable, so a caller can tell that nothing was filled in.
    EXPECT_EQ(calculate(item_id::AI_1_OUT_SCALE_UNIT, other.get()), other.get());
    EXPECT_FALSE(other->getAttributesAvailable());
}

}  // namespace
}  // namespace fb_records
