// The texts the device description gives whole, in every language they
// have: the module must use them byte for byte, also on the twins of a page
// and on the items that show the same text.
#include <array>
#include <string>

#include "items/item_fixture.h"

namespace item_tests {
namespace {

// Compares the module's labels, helps, enumerator texts and member descriptions with quoted texts,
// one language at a time. Each table row pairs a place with its expected parts; the place is
// resolved by calculating the item and reading one text from it, which is then cut into languages
// and compared. The enumeration here selects which getter is used. A place that cannot be found
// yields a marker in angle brackets instead of a text, so it shows up as an ordinary mismatch.
// Comparison is by bytes, so the accented literals must compile to the same encoding as the
// module's texts.
enum class Attribute { Label, Help, EnumDescription, EnumHelp, Member };

// Address of one text. Which fields count depends on the attribute: value is read only for the two
// enumerator kinds and name only for a member, and the defaults fill the rest.
struct Where {
    Attribute attribute;
    DDLong item;
    DDLong value = 0;           // the enumerator
    const char* name = nullptr;  // the collection member
};

// Serves variables and menus alike, since textAt looks up the item's kind itself.
Where label(DDLong item) { return {Attribute::Label, item}; }
Where help(DDLong item) { return {Attribute::Help, item}; }
// The second argument is the enumerator's value, not its place in the set: 10 for trans1_lin_type
// means the enumerator whose value is 10.
Where enumDescription(DDLong item, DDLong value) { return {Attribute::EnumDescription, item, value}; }
Where enumHelp(DDLong item, DDLong value) { return {Attribute::EnumHelp, item, value}; }
// The 0 only fills the unused value so that the name lands in the fourth field. The pointer is
// stored as it is, so the characters must outlive the table; string literals do.
Where member(DDLong collection, const char* name) { return {Attribute::Member, collection, 0, name}; }

// The order is tied to the parts of each table row, which are matched by index. Moving or
// inserting a language means changing all rows. English comes first and is the one language
// without a tag in the texts.
constexpr std::array<const char*, 5> kLanguages{"en", "de", "fr", "it", "es"};

// One text per language: "" where the text has no such part, nullptr where
// the language is not checked.
struct QuotedText {
    // The place to read from; one row covers all languages of that one text.
    Where where;
    std::array<const char*, 5> parts;
};

// Pages that exist in several variants repeat the same parts on purpose, because each item is
// calculated on its own and could differ. Runs of blanks inside a part, as in "superiore  avviso",
// belong to the text and must not be tidied. To check a further text, add a row; for a new kind of
// place, textAt needs a new case as well.
const QuotedText kQuotedTexts[] = {
    {member(item_id::func1_blank, "hi_hi_alm_value"),
     {"Output Value Upper Alarm", "Ausgangswert Alarm Oben", "Valeur de sortie d'alarme supérieure",
      "Valore di uscita superiore allarme", "Valor de salida superior de la alarma"}},
    {member(item_id::func1_blank, "hi_alm_value"),
     {"Output Value Upper Warning", "Ausgangswert Warnung Oben", "Valeur de sortie d'avertissement supérieure",
      "Valore di uscita superiore  avviso", "Valor de salida superior de advertencia"}},
    {member(item_id::func1_blank, "lo_alm_value"),
     {"Output Value Lower Warning", "Ausgangswert Warnung Unten", "Valeur de sortie d'avertissement inférieure",
      "Valore di uscita inferiore avviso", "Valor de salida inferior de advertencia"}},
    {member(item_id::func1_blank, "lo_lo_alm_value"),
     {"Output Value Lower Alarm", "Ausgangswert Alarm Unten", "Valeur de sortie d'alarme inférieure",
      "Valore di uscita inferiore allarme", "Valor de salida inferior de la alarma"}},
    {member(item_id::func1_short, "alarm_sum"),
     {"Alarm Summary", "Summenalarm", "Alarme groupée", "Allarme cumulativo", "Alarma agrupada"}},
    {label(item_id::Page_alarm_sum_func1),
     {"Alarm Summary", "Summenalarm", "Alarme groupée", "Allarme cumulativo", "Alarma agrupada"}},
    {label(item_id::Page_alarm_sum_func1_online),
     {"Alarm Summary", "Summenalarm", "Alarme groupée", "Allarme cumulativo", "Alarma agrupada"}},
    {label(item_id::trans1_lin_type),
     {"Characterization Type", "Kennlinientyp", "Type de caractéristique", "Tipo curve caratteristiche",
      "Tipo de característica"}},
    {enumDescription(item_id::trans1_lin_type, 10),
     {"Square root", "Radiziert", "Extraction de racine carrée", "Estratto di radice", "Extraída la raíz"}},
    {enumHelp(item_id::trans1_lin_type, 10),
     {"Square root", "Radiziert", "Extraction de racine carrée", "Estratto di radice", nullptr}},
    {enumDescription(item_id::trans1_lin_type, 1),
     {"Level (user defined)", "Füllstand (benutzerdef. Kennlinie)", "", "", ""}},
    {label(item_id::trans1_tab_entry),
     {"Coordinate No.", "Stützstellen-Nr.", "No de noeud d'interpolation", "Punto d'intersezione.",
      "Índice coordinado"}},
    {help(item_id::trans1_tab_entry),
     {"Defines the index to specify one point of the curve (user-defined   characteristic).",
      "Definiert den Index eines Punktes auf der Kurve (Anwenderlinearisierung).",
      "Définit l'index d'un point sur une courbe (linéarisation utilisateur)",
      "Definisce il punto di riferimento sulla curva (linearizzazione utente).",
      "Define el índice de un punto de la curva (linealización definida   por el usuario)"}},
    {label(item_id::Tab_s_func1_FSafe),
     {"Fail Safe Mode", "Ausfallverhalten", "Comportement en cas de panne", "Comportamento in caso di guasto",
      "Comportamiento en caso de fallo"}},
    {label(item_id::Tab_m_func1_FSafe),
     {"Fail Safe Mode", "Ausfallverhalten", "Comportement en cas de panne", "Comportamento in caso di guasto",
      "Comportamiento en caso de fallo"}},
    {label(item_id::Tab_s_func1_FSafe_offline),
     {"Fail Safe Mode", "Ausfallverhalten", "Comportement en cas de panne", "Comportamento in caso di guasto",
      "Comportamiento en caso de fallo"}},
    {label(item_id::Tab_s_func1_FSafe_online),
     {"Fail Safe Mode", "Ausfallverhalten", "Comportement en cas de panne", "Comportamento in caso di guasto",
      "Comportamiento en caso de fallo"}},
    {label(item_id::func1_AI_FSafeType),
     {"Fail Safe Mode", "Ausfallverhalten", "Comportement en cas de panne", "Comportamento in caso di guasto",
      "Comportamiento en caso de fallo"}},
    {label(item_id::trans1_secondary_value_1_value),
     {"Wert (Secondary Value 1)", "Wert (Sekundärvariable 1)", "Valeur (variable secondaire 1)",
      "Valore (variabile secondaria 1)", ""}},
    {label(item_id::trans1_secondary_value_2_value),
     {"Wert (Secondary Value 2)", "Wert (Sekundärvariable 2)", "Valeur (variable secondaire 2)",
      "Valore (variabile secondaria 2)", ""}},
    {label(item_id::Group_display_secondary),
     {"Wert (Secondary Value 1)", "Wert (Sekundärvariable 1)", "Valeur (variable secondaire 1)",
      "Valore (variabile secondaria 1)", ""}},
    {label(item_id::Group_display_secondary_2),
     {"Wert (Secondary Value 2)", "Wert (Sekundärvariable 2)", "Valeur (variable secondaire 2)",
      "Valore (variabile secondaria 2)", ""}},
    {label(item_id::Page_alarm_overview_func1), {"Overview", "Übersicht", "Synopsis", "Panoramica", "Sinopsis"}},
    {help(item_id::Page_alarm_overview_func1),
     {"Column 1: limit, column 2: state, column 3: alarm value",
      "Spalte 1: Grenzwert, Spalte 2: Zustand, Spalte 3: Alarmwert",
      "Colonne 1 : Valeur limite, Colonne 2 : Etat, Colonne 3 : Valeur de l'alarme",
      "Colonna 1: Valore limite, colonna 2: stato, colonna 3: valore di allarme",
      "Columna 1: límite, Columna 2: estado, Columna 3: valor alarma"}},
    {label(item_id::Page_alarm_overview_func1_online), {"Overview", "Übersicht", "Synopsis", "Panoramica", "Sinopsis"}},
    {help(item_id::Page_alarm_overview_func1_online),
     {"Column 1: limit, column 2: state, column 3: alarm value",
      "Spalte 1: Grenzwert, Spalte 2: Zustand, Spalte 3: Alarmwert",
      "Colonne 1 : Valeur limite, Colonne 2 : Etat, Colonne 3 : Valeur de l'alarme",
      "Colonna 1: Valore limite, colonna 2: stato, colonna 3: valore di allarme",
      "Columna 1: límite, Columna 2: estado, Columna 3: valor alarma"}},
    {label(item_id::Page_alarm_hi_hi_alm_func1),
     {"Upper Limit Alarm", "Alarmgrenze Oben", "Limite d'alarme supérieure", "Limite allarme superiore",
      "Límite superior de alarma"}},
    {label(item_id::Page_alarm_hi_hi_alm_func1_online),
     {"Upper Limit Alarm", "Alarmgrenze Oben", "Limite d'alarme supérieure", "Limite allarme superiore",
      "Límite superior de alarma"}},
    {label(item_id::Page_alarm_hi_alm_func1),
     {"Upper Limit Warning", "Warngrenze Oben", "Limite d'avertissement supérieure", "Limite di avviso superiore",
      "Límite superior de advertencia"}},
    {label(item_id::Page_alarm_hi_alm_func1_online),
     {"Upper Limit Warning", "Warngrenze Oben", "Limite d'avertissement supérieure", "Limite di avviso superiore",
      "Límite superior de advertencia"}},
    {label(item_id::Page_alarm_lo_alm_func1),
     {"Lower Limit Warning", "Warngrenze Unten", "Limite d'avertissement inférieure", "Limite di avviso inferiore",
      "Límite inferior de advertencia"}},
    {label(item_id::Page_alarm_lo_alm_func1_online),
     {"Lower Limit Warning", "Warngrenze Unten", "Limite d'avertissement inférieure", "Limite di avviso inferiore",
      "Límite inferior de advertencia"}},
    {label(item_id::Page_alarm_lo_lo_alm_func1),
     {"Lower Limit Alarm", "Alarmgrenze Unten", "Limite d'alarme inférieure", "Limite allarme inferiore",
      "Límite inferior de alarma"}},
    {label(item_id::Page_alarm_lo_lo_alm_func1_online),
     {"Lower Limit Alarm", "Alarmgrenze Unten", "Limite d'alarme inférieure", "Limite allarme inferiore",
      "Límite inferior de alarma"}},
    {label(item_id::Page_simulation_input_func1),
     {"Simulation (Measured Value)", "Simulation (Meßwert)", "Simulation (Valeur de mesure)",
      "Simulazione (valore di misura)", "Simulación (valor medido)"}},
    {label(item_id::Page_simulation_input_func1_online),
     {"Simulation (Measured Value)", "Simulation (Meßwert)", "Simulation (Valeur de mesure)",
      "Simulazione (valore di misura)", "Simulación (valor medido)"}},
    {label(item_id::Page_simulation_output_func1),
     {"Simulation (Output)", "Simulation (Ausgang)", "Simulation (Sortie)", "Simulazione (uscita)",
      "Simulación (salida)"}},
    {label(item_id::Page_simulation_output_func1_online),
     {"Simulation (Output)", "Simulation (Ausgang)", "Simulation (Sortie)", "Simulazione (uscita)",
      "Simulación (salida)"}},
    {label(item_id::Tab_s_func1_batch),
     {"Batch Information", "Batch-Information", "Information Batch", "Informazione batch", "Información batch"}},
    {label(item_id::Tab_s_func1_batch_offline),
     {"Batch Information", "Batch-Information", "Information Batch", "Informazione batch", "Información batch"}},
    {label(item_id::Tab_s_func1_batch_online),
     {"Batch Information", "Batch-Information", "Information Batch", "Informazione batch", "Información batch"}},
    {label(item_id::Tab_s_func1_pv_range),
     {"Process Value Scale", "Meßwertskalierung", "Fenêtre de mesure", "Scala di valori di misura",
      "Escala v. medidos"}},
    {label(item_id::Tab_m_func1_pv_range),
     {"Process Value Scale", "Meßwertskalierung", "Fenêtre de mesure", "Scala di valori di misura",
      "Escala v. medidos"}},
    {label(item_id::Tab_s_func1_pv_range_offline),
     {"Process Value Scale", "Meßwertskalierung", "Fenêtre de mesure", "Scala di valori di misura",
      "Escala v. medidos"}},
    {label(item_id::Tab_s_func1_pv_range_online),
     {"Process Value Scale", "Meßwertskalierung", "Fenêtre de mesure", "Scala di valori di misura",
      "Escala v. medidos"}},
    {label(item_id::Tab_s_func1_outscale),
     {"Output scale", "Ausgangsskalierung", "Echelle des valeurs de sortie", "Scala di valori di uscita",
      "Escala de salida"}},
    {label(item_id::Tab_m_func1_outscale),
     {"Output scale", "Ausgangsskalierung", "Echelle des valeurs de sortie", "Scala di valori di uscita",
      "Escala de salida"}},
    {label(item_id::Tab_s_func1_outscale_offline),
     {"Output scale", "Ausgangsskalierung", "Echelle des valeurs de sortie", "Scala di valori di uscita",
      "Escala de salida"}},
    {label(item_id::Tab_s_func1_outscale_online),
     {"Output scale", "Ausgangsskalierung", "Echelle des valeurs de sortie", "Scala di valori di uscita",
      "Escala de salida"}},
    {label(item_id::Tab_s_func1_limits),
     {"Output Limits", "Ausgangsgrenzwerte", "Valeurs de sortie limites", "Limiti di uscita", "Límites de salida"}},
    {label(item_id::Tab_m_func1_limits),
     {"Output Limits", "Ausgangsgrenzwerte", "Valeurs de sortie limites", "Limiti di uscita", "Límites de salida"}},
    {label(item_id::Tab_s_func1_limits_offline),
     {"Output Limits", "Ausgangsgrenzwerte", "Valeurs de sortie limites", "Limiti di uscita", "Límites de salida"}},
    {label(item_id::Tab_s_func1_limits_online),
     {"Output Limits", "Ausgangsgrenzwerte", "Valeurs de sortie limites", "Limiti di uscita", "Límites de salida"}},
    {label(item_id::Tab_s_func1_interface),
     {"Human Interface", "Anzeige- und Bedienoberfläche", "Interface de contrôle-commande",
      "Superficie di controllo e di comando", "Interface de manejo y visualización"}},
    {label(item_id::Tab_s_interface),
     {"Human Interface", "Anzeige- und Bedienoberfläche", "Interface de contrôle-commande",
      "Superficie di controllo e di comando", "Interface de manejo y visualización"}},
    {label(item_id::Tab_s_func1_interface_offline),
     {"Human Interface", "Anzeige- und Bedienoberfläche", "Interface de contrôle-commande",
      "Superficie di controllo e di comando", "Interface de manejo y visualización"}},
    {label(item_id::Tab_s_func1_interface_online),
     {"Human Interface", "Anzeige- und Bedienoberfläche", "Interface de contrôle-commande",
      "Superficie di controllo e di comando", "Interface de manejo y visualización"}},
};

// The part of a multilingual text in one language ("" when it has none); a
// part ends where two blanks and the next tag begin.
std::string partOf(const std::string& text, const std::string& language)
{
    // English is the untagged beginning of the text, so it starts at 0 and no tag is searched for
    // it.
    std::size_t begin = 0;
    if (language != "en") {
        const std::size_t tag = text.find("  |" + language + "|");
        // A missing language and an empty part give the same result, so a row that expects ""
        // accepts both.
        if (tag == std::string::npos) return "";
        // Skips two blanks and a bar, the language letters and the closing bar. In "Alarm Summary
        // |de|Summenalarm  |fr|" the German tag is at 13, so the part begins at 13 + 3 + 2 + 1 =
        // 19.
        begin = tag + 3 + language.size() + 1;
    }
    // Without a following tag the part runs to the end of the text.
    std::size_t end = text.size();
    // The nearest tag after begin wins, so the languages may stand in any order. The search starts
    // behind the part's own tag and cannot find that one again. "sp" is listed as a further tag
    // that ends a part, although no part is requested under that name.
    for (const char* other : {"de", "fr", "it", "es", "sp"}) {
        const std::size_t next = text.find(std::string("  |") + other + "|", begin);
        if (next != std::string::npos && next < end) end = next;
    }
    // In the example above the next tag is at 30, which leaves 11 characters, "Summenalarm". The
    // two blanks before a tag belong to the tag and drop out; other blanks stay in the part.
    return text.substr(begin, end - begin);
}

// Adds to the fixture the way from a Where to its text. Each lookup calculates a fresh object, so
// no row depends on what an earlier one left in an object.
class QuotedTexts : public ItemTest {
protected:
    // The caller names the object type, which must fit the item's kind. The returned pointer keeps
    // the filled object alive for as long as its texts are read.
    template <class Object>
    std::unique_ptr<Object> run(DDLong id)
    {
        auto object = objectFor<Object>(id);
        calculate(id, object.get());
        return object;
    }

    // A template because menus and variables both have getLabel and getHelp, and the same code can
    // read either. The text is returned as a string of its own, so the object may go at the end of
    // the call. An attribute that was never put comes back as "<unset>".
    template <class Object>
    std::string labelOrHelp(DDLong id, Attribute attribute)
    {
        const auto object = run<Object>(id);
        return text(attribute == Attribute::Label ? object->getLabel() : object->getHelp());
    }

    // Gives the whole multilingual text. Failures are not reported here but returned as marker
    // strings, which then differ from the quoted English part and appear in the test's message.
    std::string textAt(const Where& where)
    {
        const ItemRecord* item = findItem(where.item);
        switch (where.attribute) {
        case Attribute::Label:
        case Attribute::Help:
            // Any other kind than a menu is handled as a variable, so label and help rows may name
            // only menus and variables.
            if (item->kind == DDKindMenu) return labelOrHelp<CDDMenu>(where.item, where.attribute);
            return labelOrHelp<CDDVariable>(where.item, where.attribute);
        case Attribute::EnumDescription:
        case Attribute::EnumHelp: {
            // Held in a local because the enumerator set below is a reference into the variable's
            // type; using a temporary would leave it dangling.
            const auto variable = run<CDDVariable>(where.item);
            const CDDEnumeratorSet& set = variable->getTypeInfo()->enumerators();
            for (std::size_t i = 0; i < set.getCount(); ++i) {
                // Searches by value because values need not match positions: a set may hold 1 and
                // 10 next to each other. The first match decides.
                if (set.getAt(i).getValue() != where.value) continue;
                return text(where.attribute == Attribute::EnumDescription ? set.getAt(i).getDescription()
                                                                          : set.getAt(i).getHelp());
            }
            // Names the value that was looked for, so a wrong row can be told from a wrong text in
            // the failure message.
            return "<no enumerator " + std::to_string(where.value) + ">";
        }
        case Attribute::Member: {
            const auto collection = run<CDDCollection>(where.item);
            // Looked up by name, so the member's position in the collection does not matter; an
            // unknown name gives null and leads to the marker below.
            const CDDMember* found = collection->getMemberSet()->getItem(where.name);
            return found != nullptr ? found->getDescription().bytes() : std::string("<no member>");
        }
        }
        // Reached only if the attribute is none of the listed enumerators. It also gives the
        // function a return value on every path.
        return "<unknown>";
    }
};

TEST_F(QuotedTexts, EveryLanguageIsTheQuotedOne)
{
    for (const QuotedText& quoted : kQuotedTexts) {
        // Calculated once per row and then cut five times, so all parts of a row come from the
        // same text.
        const std::string whole = textAt(quoted.where);
        for (std::size_t i = 0; i < kLanguages.size(); ++i) {
            // The skip is also needed for the comparison itself, because a std::string must not be
            // compared with a null character pointer.
            if (quoted.parts[i] == nullptr) continue;
            // Not fatal, so one run lists every deviating language of every row. The message
            // carries the uncut text, which shows whether a part is wrong or a tag is missing.
            EXPECT_EQ(partOf(whole, kLanguages[i]), quoted.parts[i])
                << findItem(quoted.where.item)->name << " " << kLanguages[i] << " in " << whole;
        }
    }
}

// The diagnostic codes' long help names one reset code for E110 in both of
// its languages.
TEST_F(QuotedTexts, DiagnosticHelpGivesOneResetCodePerLanguage)
{
    // Read directly through labelOrHelp instead of a table row, because only one detail of this
    // long text is checked and not the whole of it.
    const std::string whole = labelOrHelp<CDDVariable>(item_id::phys_matrix_error_code, Attribute::Help);
    for (const char* language : {"en", "de"}) {
        // Cutting the language out first keeps the search inside it; in the uncut text, an English
        // entry without a code could match the German one.
        const std::string part = partOf(whole, language);
        const std::size_t e110 = part.find("E110:");
        // Fatal, because the position is the start of the next search.
        ASSERT_NE(e110, std::string::npos) << language;
        // Takes the first "(Code " after the E110 entry, so codes of earlier entries are passed
        // over. The length 11 is that of "(Code 5410)" with both brackets, so a code with more
        // digits fails as well.
        EXPECT_EQ(part.substr(part.find("(Code ", e110), 11), "(Code 5410)") << language;
    }
}

}  // namespace
}  // namespace item_tests
