// The attributes of the device procedures: access, class bit, label, help
// and validity, as the host asks for them.
#include <algorithm>
#include <set>

#include "ddlib/call_trace.h"
#include "procedures/method_script.h"

namespace procedure_tests {
namespace {

// Runs the attribute calculation of each listed method on a copy of its definition and compares
// the result with tables of expected values. The fixture's calculate finds definition and callback
// under the same ID and hands the filled copy to the test. The IDs below drive the loops, while
// kOnline and kClassBit2 name the exceptions: an ID missing from them is expected to be offline
// and to carry bit 14. The last test swaps in a subclass with its own host to see how the validity
// is asked for and what is put last.
constexpr DDLong kMethods[] = {
    42,  43,  44,  45,  59,  171, 173, 227, 337, 343, 344, 345, 347, 402, 410, 412, 452,
    453, 533, 536, 537, 538, 539, 540, 542, 550, 552, 789, 790, 791, 794, 795, 796, 847,
    848, 849, 850, 851, 865, 866, 867, 868, 869, 870, 893, 894, 900, 902, 903,
};
// Access and class bit are independent of each other: 42 stands in this set alone, 227 in
// kClassBit2 alone, and 900, 902 and 903 in both. A new ID in kMethods has to be decided for each
// set.
const std::set<DDLong> kOnline = {42, 43, 44, 45, 173, 900, 902, 903};
const std::set<DDLong> kClassBit2 = {227, 337, 345, 347, 402, 533, 536, 537, 538,
                                     539, 540, 542, 550, 552, 894, 900, 902, 903};

// These ten are put for each method, whatever its own bit is, yet the mask must end with the own
// bit alone. Ten of these and the own one make the 11 putClassInfo calls the trace test counts.
constexpr int kResetBits[] = {2, 15, 14, 9, 10, 11, 16, 13, 18, 12};

class MethodAttributes : public ProcedureTest {
protected:
    // The tables of the object passed in must be built before this is called. The copy keeps the
    // definition as it was, so a second call for the same ID starts afresh. The callback must
    // return the very pointer it was given, which stays owned by the unique_ptr here.
    std::unique_ptr<CDDMethod> calculate(DDLong id, CAttributeCalculation& on)
    {
        auto method = std::make_unique<CDDMethod>(*on.definitionTable[id]);
        const CAttributeCalculation::CalcFunction function = on.callbackTable[id];
        CDDObject* returned = (on.*function)(3, method.get());
        EXPECT_EQ(returned, method.get()) << id;
        return method;
    }
    std::unique_ptr<CDDMethod> calculate(DDLong id) { return calculate(id, calculation); }
};

TEST_F(MethodAttributes, EveryMethodGetsAccessClassLabelAndValidity)
{
    for (DDLong id : kMethods) {
        SCOPED_TRACE(g_itemRegistry[id].name);
        const auto method = calculate(id);
        EXPECT_TRUE(method->getAttributesAvailable());
        EXPECT_EQ(method->getAccess(), kOnline.count(id) ? DDAccessOnline : DDAccessOffline);
        const CDDMethodClass& classInfo = method->getClassInfo();
        for (int bit : kResetBits) EXPECT_TRUE(classInfo.wasPut(static_cast<enumDDMethodClass>(bit))) << bit;
        // The own bit is one of two. For 227 the mask is the single bit DDMethodClassBit2, for 42
        // the single bit DDMethodClassBit14; a leftover reset bit would make the comparison fail.
        const int own = kClassBit2.count(id) ? DDMethodClassBit2 : DDMethodClassBit14;
        EXPECT_EQ(classInfo.getMask(), 1u << own);
        EXPECT_TRUE(method->getLabel().has_value());
        // The expected validity is asked from the same object with the same context 3, so the test
        // follows the rule of calculateMethodValidity instead of fixing an answer per ID.
        EXPECT_EQ(method->getValidity(), std::optional<bool>(calculation.calculateMethodValidity(3, method.get())));
        // Having a help is not the same as having words in it: 452 counts here, although its help
        // is the empty text checked in the next test.
        EXPECT_EQ(method->getHelp().has_value(), id == 452 || id == 453 || id == 893);
    }
    // Guards the loop above against an ID dropped from the list, which would otherwise pass
    // unnoticed.
    EXPECT_EQ(std::size(kMethods), 49u);
}

TEST_F(MethodAttributes, LabelsAndHelpsAreStoredAsWritten)
{
    // The texts are compared byte for byte, so double spaces before a language mark, ampersands,
    // tabs and uneven spacing are part of the expectation and must not be tidied.
    const std::pair<DDLong, const char*> labels[] = {
        {42, "Factory Reset  |de|Rücksetzen in Auslieferzustand  |fr|Remise à l'état de livraison  |it|Reset allo "
             "stato d fornitura  |es|Reposición al estado original de suministro"},
        {43, "Warm start  |de|Warmstart  |fr|Démarrage à chaud  |it|Avvio a caldo  |es|Arranque en caliente"},
        {44, "Reset Address to '126'  |de|Rücksetzen der Adresse auf '126'  |fr|Remise de l'adresse à '126'  "
             "|it|Riportare l'indirizzo su '126'  |es|Reponer dirección a '126'"},
        {45, "Reset (device specific)  |de|Rücksetzen (Gerätespezifisch)  |fr|Remise à zéro (spécifique à "
             "l'appareil)  |it|Reset (specifico per il tipo di dispositivo)  |es|Reset (específ. aparato)"},
        {59, "GetNumericSoftwareRevision"},
        {171, "V6H1   Set Unit to Bus  |de|V6H1   Setze Einheit"},
        {173, "V6H1   Set Unit to Bus  |de|V6H1   Setze Einheit"},
        {870, "V6H1   Set Unit to Bus  |de|V6H1   Setze Einheit"},
        {452, "Reset  |de|Rücksetzen  |fr|Remise à zéro  |it|Reset  |es|Reset"},
        {453, "Reset  |de|Rücksetzen  |fr|Remise à zéro  |it|Reset  |es|Reset"},
        {789, "Set Address...  |de|Adresse vergeben...  |fr|Attribuer adresse...  |it|Assegna indirizzo ...  "
              "|es|&Asignar dirección..."},
        {790, "Load to &Device  |de|Laden in &Gerät  |fr|Charger dans l'&appareil  |it|&Carica nel dispositivo  "
              "|es|Cargar en &aparato"},
        {791, "Load to &PG/PC  |de|Laden in &PG/PC  |fr|Charger dans &PG/PC  |it|Carica &nel PG/PC  |es|Cargar en "
              "&PG/PC"},
        {794, "&Toolbar  |de|&Funktionsleiste  |fr|Barre d'o&utils  |it|&Barra degli strumenti  |es|Barra de "
              "&herramientas"},
        {795, "&Status Bar  |de|&Statuszeile  |fr|Ba&rre d'état  |it|Barra di st&ato  |es|Barra de &estado"},
        {796, "&Update\tF5  |de|A&ktualisieren\tF5  |fr|A&ctualiser\tF5  |it|&Aggiorna\tF5  |es|A&ctualizar\tF5"},
        {848, "Change  |de|Ändern"},
        {849, "Change  |de|Ändern"},
        {850, "Change  |de|Ändern"},
        {851, "Transfer  |de|Übertragen  |fr|Transférer  |it|Trasferisci  |es|Transferir"},
        {893, "Transfer  |de|Übertragen  |fr|Transférer  |it|Trasferisci  |es|Transferir"},
        {865, "Reference Pressure Calibration  |de|Abgleich mit Referenzdruck"},
        {867, "V0H3   Set Lower Value  |de|V0H3   Setze Meßanfang"},
        {868, "V0H4   Set Upper Value  |de|V0H4   Setze Meßende"},
        {869, "V0H6   Bias Pressure Autom.  |de|V0H6   Bias Druck Autom."},
    };
    // Collects the 25 IDs of the table, so that the other 24 of kMethods can be required to have a
    // label that is present but empty.
    std::set<DDLong> labelled;
    for (const auto& [id, label] : labels) {
        EXPECT_EQ(calculate(id)->getLabel()->bytes(), label) << id;
        labelled.insert(id);
    }
    for (DDLong id : kMethods)
        if (!labelled.count(id)) {
            EXPECT_EQ(calculate(id)->getLabel()->bytes(), "") << id;
        }

    EXPECT_EQ(calculate(452)->getHelp()->bytes(), "");
    EXPECT_EQ(calculate(453)->getHelp()->bytes(),
              "Resets the sensor temperature min/max pointer   |de|Rücksetzen des Schleppzeigers für die "
              "Sensortemperatur.   |fr|Initialiser l'aiguille entrainée pour la température du capteur.   "
              "|it|Effettua il reset dell'indicatore della temperatura del sensore  |es|Resetear el indicador de "
              "mín/max del sensor de temperatura.");
    EXPECT_EQ(calculate(893)->getHelp()->bytes(),
              "Transfer: Transfers the inputs to the field device  |de|Übertragen: Überträgt Eingaben zum "
              "Feldgerät.  |fr|Transférer : transfère les entrées à l'appareil de terrain.  |it|Trasferisci: "
              "Trasferisce dati all'apparecchio di campo.  |es|Transferir: transfiere entradas al aparato de campo.");
}

// The validity comes from the object's own interface, with the request's
// context and object, and a false answer changes nothing else.
class ValidityProbe : public CAttributeCalculation {
public:
    bool calculateMethodValidity(int context, CDDObject* method) override
    {
        // Noted before answering, so the test can check how often it was asked and with which
        // context and object.
        asked.emplace_back(context, method);
        return false;
    }
    std::vector<std::pair<int, CDDObject*>> asked;
};

TEST_F(MethodAttributes, ValidityIsAskedThroughTheInterfaceAndAvailabilityComesLast)
{
    testing_host::RecordingHost probeHost;
    ValidityProbe probe;
    probe.initialize(&probeHost);
    probe.buildDefinitions();

    std::vector<std::string> calls;
    // Set after buildDefinitions, so events from building are not in the list. The sink holds a
    // reference to the local vector and is therefore replaced before the checks, while the vector
    // still exists.
    ddlib::setTraceSink([&](const ddlib::TraceEvent& event) { calls.push_back(event.operation); });
    const auto method = calculate(item_id::pre_read_download_variables, probe);
    ddlib::setTraceSink({});

    ASSERT_EQ(probe.asked.size(), 1u);
    EXPECT_EQ(probe.asked[0], std::make_pair(3, static_cast<CDDObject*>(method.get())));
    EXPECT_EQ(method->getValidity(), std::optional<bool>(false));
    EXPECT_TRUE(method->getAttributesAvailable());
    EXPECT_EQ(method->getAccess(), DDAccessOnline);
    EXPECT_EQ(method->getClassInfo().getMask(), 1u << DDMethodClassBit2);
    EXPECT_FALSE(method->getHelp().has_value());

    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), "CDDObject::putAttributesAvailable");
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "CDDMethodClass::putClassInfo"), 11);
    const auto validity = std::find(calls.begin(), calls.end(), "CDDMethod::putValidity");
    // A distance of 2 means the first putValidity is the last call but one, directly before
    // putAttributesAvailable. It also rules out a second putValidity.
    EXPECT_EQ(std::distance(validity, calls.end()), 2);
}

}  // namespace
}  // namespace procedure_tests
