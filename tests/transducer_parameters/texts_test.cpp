// The parameters' texts: a representative set byte for byte (accented letters
// as single Windows-1252 bytes), the shape of every multilingual text, and
// the rule for the labels of the maker's matrix parameters.
#include <regex>

#include "parameters_fixture.h"

namespace parameter_tests {
namespace {

// The language tags of a text in their order; a tag must follow two blanks
// and a non-empty part, and be followed by one.
std::vector<std::string> tagsOf(const std::string& text)
{
    // This order is part of the check: the loop looks for the tags one after another and moves
    // only forward through the text. A text may leave out any of them, as a German-only label
    // does.
    static const std::vector<std::string> order{"|de|", "|fr|", "|it|", "|es|"};
    std::vector<std::string> tags;
    std::size_t from = 0;
    for (const std::string& tag : order) {
        const std::size_t at = text.find(tag, from);
        // A missing tag is skipped without an error, and so is one that stands before a tag
        // already found. The count further down tells the two apart: in "A  |fr|B  |de|C" the loop
        // finds only "|de|", while the count gives 2 against 1 collected tag.
        if (at == std::string::npos) continue;
        // Three is the smallest offset that leaves room for one character and the two blanks, as
        // in "A  |de|B".
        EXPECT_GE(at, 3u) << text;
        EXPECT_EQ(text.substr(at - 2, 2), "  ") << tag << " in " << text;
        EXPECT_LT(at + tag.size(), text.size()) << tag << " ends " << text;
        EXPECT_EQ(text.find(tag, at + 1), std::string::npos) << tag << " twice in " << text;
        tags.push_back(tag);
        from = at + tag.size();
    }
    // No tag out of its order.
    std::size_t all = 0;
    // This count starts again from the beginning of the text for each tag, so it also sees tags
    // the forward search has passed over.
    for (const std::string& tag : order)
        for (std::size_t at = text.find(tag); at != std::string::npos; at = text.find(tag, at + 1)) ++all;
    EXPECT_EQ(all, tags.size()) << text;
    // The Spanish part is marked "|es|". A "|sp|" is not in the list, so neither the search nor
    // the count would notice it.
    EXPECT_EQ(text.find("|sp|"), std::string::npos) << text;
    return tags;
}

using Texts = ParametersTest;

TEST_F(Texts, RepresentativeTextsKeepTheirExactBytes)
{
    EXPECT_EQ(text(variable(item_id::trans1_damping)->getLabel()),
              "V0H7   Set Output Damping  |de|V0H7   D\xE4mpfung Ausgang");
    EXPECT_EQ(text(variable(item_id::trans1_totalizer_unit)->getLabel()),
              "V5H4   Counter Unit  |de|V5H4   Einheit Z\xE4hler");
    EXPECT_EQ(text(variable(item_id::trans1_tag_desc)->getLabel()), "TAG  |fr|Rep\xE8re de l'appareil  |it|TAG  |es|TAG");
    // The literal is split after \xDF because a hex escape takes in every hex digit that follows,
    // and the "a" of "anschlu" is one. "Z\xE4hler" needs no split, as "h" is not a hex digit.
    EXPECT_EQ(text(variable(item_id::trans1_process_con_m)->getLabel()),
              "Process Connection Material  |de|Proze\xDF" "anschlu\xDF Material");
    EXPECT_EQ(text(variable(item_id::trans1_process_con_m)->getHelp()), "");

    // Typos and inner blanks stay as the device description has them.
    const std::string lower = text(variable(item_id::trans1_scale_out_lower_value)->getHelp());
    // Only the part before the German tag is compared. If the tag were missing, find would return
    // npos and substr the whole text.
    EXPECT_EQ(lower.substr(0, lower.find("  |de|")),
              "Lower Value: Lower range value (0%) of the working range of thelinearisated   Pressure Value. "
              "The related unit is the PRIMARY_VALUE_UNIT.");
    const std::string sensorUnit = text(variable(item_id::trans1_sensor_unit)->getHelp());
    EXPECT_EQ(sensorUnit.substr(0, sensorUnit.find("  |de|")),
              "Defines the engineering unit for the pressure raw value");
    EXPECT_EQ(text(variable(item_id::trans1_totalizer_conv_factor)->getLabel()),
              "V5H3   Conversation Factor  |de|V5H3   Umrechnungsfaktor");

    // Unit symbols in single bytes.
    setValue(item_id::trans1_lin_type, 10);
    // The list of this variable is chosen by trans1_lin_type during the request, so the value has
    // to be set first. The references stay valid side by side because the fixture keeps each
    // requested variable until the test ends.
    const CDDEnumeratorSet& flow = enumeratorsOf(item_id::trans1_primary_value_unit);
    EXPECT_EQ(text(flow.getAt(2).getDescription()), "m\xB3/h");
    EXPECT_EQ(text(flow.getAt(21).getDescription()),
              "Special  |de|Sonder  |fr|Sp\xE9" "cial  |it|Speciale  |es|Especial");
    const CDDEnumeratorSet& temperature = enumeratorsOf(item_id::trans1_temperature_unit);
    EXPECT_EQ(text(temperature.getAt(1).getDescription()), "\xB0" "C");
    const std::string celsius = text(temperature.getAt(1).getHelp());
    EXPECT_EQ(celsius.substr(0, celsius.find("  |de|")), "degree Celsius; delta-T 1\xB0" "C = delta-T 1K");
    const CDDEnumeratorSet& pressure = enumeratorsOf(item_id::trans1_sensor_unit);
    EXPECT_EQ(text(pressure.getAt(13).getDescription()), "kgf/cm\xB2");
    EXPECT_EQ(text(pressure.getAt(0).getHelp()), "Millibar; 1 mbar = 1 hPa");
}

TEST_F(Texts, EnumeratorTextsWhereDescriptionAndHelpDiffer)
{
    const CDDEnumeratorSet& types = enumeratorsOf(item_id::trans1_lin_type);
    EXPECT_EQ(text(types.getAt(0).getDescription()), "Pressure  |de|Druck");
    // Eight characters cover "Linear" and the two blanks, so a translation must follow the word.
    EXPECT_EQ(text(types.getAt(0).getHelp()).substr(0, 8), "Linear  ");
    // "Square root" as description and as help, apart in Spanish only.
    const std::string description = text(types.getAt(1).getDescription());
    const std::string help = text(types.getAt(1).getHelp());
    EXPECT_NE(description, help);
    // Both texts are cut at the Spanish tag. If neither had one, the full texts would be compared
    // and this line would contradict the inequality above.
    EXPECT_EQ(description.substr(0, description.find("|es|")), help.substr(0, help.find("|es|")));
    EXPECT_EQ(description.substr(0, 13), "Square root  ");
    EXPECT_EQ(text(types.getAt(2).getHelp()), "");

    // A material's texts are the same in every list, and some helps carry
    // translations their descriptions lack.
    const CDDEnumeratorSet& diaphragm = enumeratorsOf(item_id::trans1_diaphragm_mat);
    const CDDEnumeratorSet& connection = enumeratorsOf(item_id::trans1_proc_conn_mat);
    EXPECT_EQ(text(diaphragm.getAt(6).getDescription()), "PTFE");
    EXPECT_EQ(tagsOf(text(diaphragm.getAt(6).getHelp())).size(), 4u);
    EXPECT_EQ(text(connection.getAt(7).getDescription()), "PTFE");
    // PTFE sits at position 6 in one list and 7 in the other, so the comparison goes by text and
    // not by position.
    EXPECT_EQ(text(connection.getAt(7).getHelp()), text(diaphragm.getAt(6).getHelp()));
    EXPECT_EQ(text(enumeratorsOf(item_id::trans1_sensor_o_ring_mat).getAt(0).getDescription()),
              "Viton");
    EXPECT_EQ(text(enumeratorsOf(item_id::trans1_sens_fill_fluid).getAt(2).getDescription()),
              "Glycerin");
}

TEST_F(Texts, EveryTextCarriesItsLanguagesInOrder)
{
    // The value holds for the whole loop, so a list that depends on trans1_lin_type is walked only
    // as chosen for 1.
    setValue(item_id::trans1_lin_type, 1);
    for (DDLong id : ownVariables()) {
        SCOPED_TRACE(nameOf(id));
        auto var = variable(id);
        tagsOf(text(var->getLabel()));
        if (var->getHelp()) tagsOf(text(*var->getHelp()));
        const CDDType& type = *var->getTypeInfo();
        for (std::size_t i = 0; i < type.enumerators().getCount(); ++i) {
            // A description must not be empty, but a help may be: tagsOf accepts an empty text,
            // with no tags found and none counted.
            EXPECT_FALSE(text(type.enumerators().getAt(i).getDescription()).empty());
            tagsOf(text(type.enumerators().getAt(i).getDescription()));
            tagsOf(text(type.enumerators().getAt(i).getHelp()));
        }
    }

    // Where the device description has no Spanish part, none was added.
    for (DDLong id : {item_id::trans1_secondary_value_1_value, item_id::trans1_secondary_value_2_value,
                      item_id::trans1_secondary_value_2_unit, item_id::trans1_flow_lin_sqrt_point,
                      item_id::trans1_tab_x_value, item_id::trans1_max_sensor_value, item_id::trans1_min_temperature}) {
        auto var = variable(id);
        const std::vector<std::string> three{"|de|", "|fr|", "|it|"};
        // The whole vector is compared, so an added "|es|" fails here just as a lost "|it|" does.
        EXPECT_EQ(tagsOf(text(var->getLabel())), three) << nameOf(id);
        EXPECT_EQ(tagsOf(text(var->getHelp())), three) << nameOf(id);
    }
}

TEST_F(Texts, MatrixParametersCarryTheirPositionAndGermanOnly)
{
    // The back-reference \1 demands the same position in the German part: "V0H7   Set Output
    // Damping  |de|V0H7   ..." passes, a German "V0H6" would not. As [^|]+ has to reach the end of
    // the label, no further language can follow.
    const std::regex matrixLabel("(V[0-9A]H[0-9])   [^|]+  \\|de\\|\\1   [^|]+");
    int labelled = 0;
    for (DDLong id : ownVariables()) {
        auto var = variable(id);
        const std::string label = text(var->getLabel());
        // The filter is looser than the expression on purpose of the check below: a label such as
        // "VXH7   ..." still gets through and then fails the match instead of being skipped. The
        // size test comes first because substr(4, 3) throws on a label shorter than four
        // characters.
        if (label.size() < 7 || label[0] != 'V' || label.substr(4, 3) != "   ") continue;
        SCOPED_TRACE(label);
        EXPECT_TRUE(std::regex_match(label, matrixLabel));
        EXPECT_EQ(text(var->getHelp()), "");
        // The final count keeps the loop from passing emptily when the filter lets too few labels
        // through.
        ++labelled;
    }
    // The maker's 23 matrix parameters and the counter unit.
    EXPECT_EQ(labelled, 24);
}

}  // namespace
}  // namespace parameter_tests
