// Every item of the transfer lists, the matrix positions, the relations and
// the write-locking views: what each carries, byte for byte where it counts.
#include <algorithm>
#include <optional>

#include "transfer_fixture.h"
#include "support/item_lookup.h"

namespace transfer_tests {
namespace {

using Lines = std::vector<std::string>;

// Adjacent literals join into one string, so the split in the middle adds no character. Both
// write-locking views, BACKUP and DIAGNOSTIC, are compared with this text; their doubled spaces
// before each language mark count in the comparison.
constexpr char kWriteLockingLabel[] =
    "Write Locking  |de|Schreibverriegelung  |fr|Verrouillage de sécurité  |it|Chiusura di sicurezza  "
    "|es|Cierre de seguridad";
// The pieces break inside words, as in "ac" followed by "cessible", so a space added at a break
// would change the expected text. The trailing space after the Spanish sentence counts as well.
// Position V9H9, sensor_abgleich_code and the two write-locking views share this help, so an edit
// here moves the expectation of four items.
constexpr char kWriteLockingHelp[] =
    "Storage location for a password used by the host software to check   if the device parameters are ac"
    "cessible.  |de|Speicherstelle für ein Paßwort zur Verwendung für den Host, dient   zur Überprüfung d"
    "er Zugriffsrechte.  |fr|Emplacement de mémoire pour le mot de passe utilisé par le logiciel   hôte p"
    "our vérifier les droits d'accès.  |it|Luogo di memoria per una parola d'ordine per l'uso in un host,"
    " serve   per il controllo dei diritti di accesso.  |es|Posición de memoria para una contraseña desti"
    "nada al host; sirve   para verificar los derechos de acceso. ";

using TransferItems = TransferTest;

// ---------------------------------------------------------------- matrix positions

struct PositionCase {
    DDLong id;
    const char* label;
    const char* value;
    // Without a value, getHelp must return an empty optional, which is a different result from
    // returning a text of any length. Rows without this field expect no help to have been put.
    std::optional<std::string> help = std::nullopt;
    int size = 1;
    // Held as an int and wrapped in a CDDCommonVariant when compared. V9H9 departs from 0 with
    // 9242, and it is also the row that expects size 2.
    int defaultValue = 0;
    // Aggregate rows fill their fields by position, so V6H1, the one writable position, has to
    // spell out help, size and default before it can reach this flag.
    bool writable = false;
};

TEST_F(TransferItems, MatrixPositionsAreLocalOneValueEnumerationsNamingTheirMenu)
{
    // The value column is the description of the single enumerator, and it names the menu where
    // the function is found. Several positions share one menu text: V0H3 and V0H4 both point to
    // Set Lower/Upper Value, and V3H6 to V3H9 all point to Linearization.
    const PositionCase cases[] = {
        {item_id::std_V0H0, "V0H0   Measured Value  |de|V0H0   Meßwert",
         "see Menu View: Display  |de|s. Menü Ansicht: Meßwertanzeige"},
        {item_id::std_V0H3, "V0H3   Set Lower Value  |de|V0H3   Setze Meßanfang",
         "see Menu Device: Set Lower/Upper Value  |de|s. Menü Gerät: Setze Meßanfang/Meßende"},
        {item_id::std_V0H4, "V0H4   Set Upper Value  |de|V0H4   Setze Meßende",
         "see Menu Device: Set Lower/Upper Value  |de|s. Menü Gerät: Setze Meßanfang/Meßende"},
        {item_id::std_V0H6, "V0H6   Bias Pressure Autom.  |de|V0H6   Bias Druck Autom.",
         "see Menu Device: Set Bias Pressure  |de|s. Menü Gerät: Setze Bias Druck"},
        {item_id::std_V2H3, "V2H3   Min. Pressure  |de|V2H3   Min. Druck",
         "see Menu View: Min/Max Pointer  |de|s. Menü Ansicht: Schleppzeiger"},
        {item_id::std_V2H4, "V2H4   Max. Pressure  |de|V2H4   Max. Druck",
         "see Menu View: Min/Max Pointer  |de|s. Menü Ansicht: Schleppzeiger"},
        {item_id::std_V2H7, "V2H7   Min. Temperature  |de|V2H7   Min. Temperatur",
         "see Menu View: Min/Max Pointer  |de|s. Menü Ansicht: Schleppzeiger"},
        {item_id::std_V2H8, "V2H8   Max. Temperature  |de|V2H8   Max. Temperatur",
         "see Menu View: Min/Max Pointer  |de|s. Menü Ansicht: Schleppzeiger"},
        {item_id::std_V2H6, "V2H6   Sensor Temperature  |de|V2H6   Sensortemperatur",
         "see Menu View: Display  |de|s. Menü Ansicht: Meßwertanzeige"},
        {item_id::std_V2H9, "V2H9   Default Values  |de|V2H9   Werkswerte",
         "see Menu Device: Reset  |de|s. Menü Gerät: Rücksetzen"},
        {item_id::std_V3H6, "V3H6   Manual Level  |de|V3H6   Manuell Füllstand",
         "see Menu Device: Linearization  |de|s. Menü Gerät: Linearisierung"},
        {item_id::std_V3H7, "V3H7   Line No.  |de|V3H7   Zeilen-Nr.",
         "see Menu Device: Linearization  |de|s. Menü Gerät: Linearisierung"},
        {item_id::std_V3H8, "V3H8   Input Level  |de|V3H8   Eingabe Füllstand",
         "see Menu Device: Linearization  |de|s. Menü Gerät: Linearisierung"},
        {item_id::std_V3H9, "V3H9   Set Volume  |de|V3H9   Eingabe Volumen",
         "see Menu Device: Linearization  |de|s. Menü Gerät: Linearisierung"},
        {item_id::std_V5H0, "V5H0   Counter  |de|V5H0   Interner Zähler",
         "see Menu View: Display  |de|s. Menü Ansicht: Meßwertanzeige"},
        {item_id::std_V6H1, "V6H1   Set Unit to Bus  |de|V6H1   Setze Einheit",
         "see Menu Device: Set Unit to Bus  |de|s. Menü Gerät: Setze Einheit", std::nullopt, 1, 0, true},
        {item_id::std_V6H2, "V6H2   Output Value  |de|V6H2   Out Value",
         "see Menu View: Display  |de|s. Menü Ansicht: Meßwertanzeige"},
        {item_id::std_V6H3, "V6H3   Output Status  |de|V6H3   Out Status",
         "see Menu View: Display  |de|s. Menü Ansicht: Meßwertanzeige"},
        {item_id::std_V6H6, "V6H6   Display Value  |de|V6H6   Eingelesener Wert",
         "see Menu View: Display  |de|s. Menü Ansicht: Meßwertanzeige"},
        {item_id::std_V7H4, "V7H4   Low Sensor Calibration  |de|V7H4   Low Sensor Calibration",
         "see Menu Device: Sensor Calibration  |de|s. Menü Gerät: Sensorabgleich",
         "The minimum adjustment of the sensor.  |de|Die minimale Verstellung des Sensors.  |fr|Réglage minimu"
         "m du capteur.  |it|Lo scostamento minimo del trasduttore  |es|El ajuste mínimo del sensor."},
        {item_id::std_V7H5, "V7H5   High Sensor Calibration  |de|V7H5   High Sensor Calibration",
         "see Menu Device: Sensor Calibration  |de|s. Menü Gerät: Sensorabgleich",
         "The maximum adjustment of the sensor.  |de|Die maximale Verstellung des Sensors.  |fr|Réglage maximu"
         "m du capteur.  |it|Lo scostamento massimo del trasduttore  |es|Dl ajuste máximo del sensor."},
        {item_id::std_V7H8, "V7H8   Sensor Pressure  |de|V7H8   Sensordruck (P)",
         "see Menu View: Display  |de|s. Menü Ansicht: Meßwertanzeige"},
        {item_id::std_V9H5, "V9H5   Zero Correction  |de|V9H5   Korrektur Nullpunkt",
         "see Menu Device: Zero Correction  |de|s. Menü Gerät: Korrektur Nullpunkt", ""},
        {item_id::std_V9H9, "V9H9   Security Locking  |de|V9H9   Verriegelung",
         "see Menu Device: Write Locking  |de|s. Menü Gerät: Schreibverriegelung", kWriteLockingHelp, 2, 9242},
    };
    // A row lost from the table would otherwise go unnoticed, since the loop checks just what is
    // listed. Adding a position means raising this number too.
    ASSERT_EQ(std::size(cases), 24u);
    for (const PositionCase& c : cases) {
        // Failures below carry the item's name from the lookup, because the label alone would not
        // tell which id was calculated.
        SCOPED_TRACE(findItem(c.id)->name);
        auto variable = calculated<CDDVariable>(c.id);
        EXPECT_EQ(text(variable->getLabel()), c.label);
        // Both sides are optionals, so a help that was put where none is expected fails, and so
        // does a missing one. The texts are compared as CStrPP, the type the variable holds.
        EXPECT_EQ(variable->getHelp(), c.help ? std::optional<CStrPP>(c.help->c_str()) : std::nullopt);
        // The whole mask is compared, not one bit of it: a variable that is local and also carries
        // a second class bit fails here.
        EXPECT_EQ(variable->getClassInfo().getMask(), 1u << DDVariableClassLocal);
        EXPECT_EQ(variable->getHandling(DDHandlingRead), true);
        // A right that was never put compares unequal to false as well as to true. Positions that
        // can't be written must therefore have had their write right cleared explicitly, not
        // merely left alone.
        EXPECT_EQ(variable->getHandling(DDHandlingWrite), c.writable);

        const CDDType& type = *variable->getTypeInfo();
        EXPECT_EQ(type.getSize(), c.size);
        // The index is that of the last enumerator, counted from 0, so one enumerator gives 0. The
        // device variants further down have three and give 2.
        EXPECT_EQ(type.getMaxEnumIndex(), 0);
        ASSERT_TRUE(type.getDefaultValue().has_value());
        // The default need not be the value of an enumerator. V9H9 expects 9242 here, while its
        // one enumerator has the value 0 a few checks later.
        EXPECT_EQ(*type.getDefaultValue(), CDDCommonVariant(c.defaultValue));
        // An enumeration leaves the range count without a value. That differs from the numeric
        // variables in the next table, which report -1.
        EXPECT_FALSE(type.getMaxRangeNo().has_value());
        // Stops the test before getAt(0) is reached on a set of another size.
        ASSERT_EQ(type.enumerators().getCount(), 1u);
        EXPECT_EQ(type.enumerators().getAt(0).getValue(), 0);
        EXPECT_EQ(text(type.enumerators().getAt(0).getDescription()), c.value);
        EXPECT_EQ(text(type.enumerators().getAt(0).getHelp()), "");
    }
    // The texts are the module's single-byte ones.
    auto measured = calculated<CDDVariable>(item_id::std_V0H0);
    // The first 34 characters are "V0H0" (4), three spaces (7), "Measured Value" (21), two spaces
    // (23), "|de|" (27), and "V0H0" with three spaces (34). The ß must be the one byte DF. As the
    // same label also equals the table's literal, this source has to give its umlauts as single
    // bytes; as UTF-8 the ß would take two and the label comparison would fail.
    EXPECT_EQ(text(measured->getLabel()).substr(34), "Me\xDFwert");
}

// Walks the matrix's own members instead of a fixed list, and pairs each with a variable through
// its name. The two texts come from separate calculations, one of the collection and one of the
// variable, so a change to one alone shows up here.
TEST_F(TransferItems, APositionVariableAndTheMatrixMemberOfItsNameShowOneText)
{
    auto matrix = calculated<CDDCollection>(item_id::profil_par);
    const CDDMemberSet& members = *matrix->getMemberSet();
    int shared = 0;
    for (std::size_t i = 0; i < members.getCount(); ++i) {
        const CDDMember& member = members.getAt(i);
        const ItemRecord* variable = findItem(member.getName().bytes().c_str());
        // Members whose name belongs to no item, or to an item of another kind, have no variable
        // label to compare with and are passed over.
        if (variable == nullptr || variable->kind != DDKindVariable) continue;
        SCOPED_TRACE(variable->name);
        // The member stands for the device parameter, never for the variable of its name.
        EXPECT_NE(member.definition()->getID(), variable->id);
        EXPECT_EQ(text(calculated<CDDVariable>(variable->id)->getLabel()), member.getDescription().bytes());
        ++shared;
    }
    // Keeps the loop from passing with nothing compared. If lookups by name stopped finding
    // variables, all members would be skipped and the count would stay below 22.
    EXPECT_EQ(shared, 22);
}

// ---------------------------------------------------------------- other variables

struct VariableCase {
    DDLong id;
    std::string label;
    std::optional<std::string> help;
    int size;
    std::optional<std::string> format;  // with scaling 1 and no ranges; none: neither is set
    // Holds integers for five of the rows and a string for phys_device_id, so the table can check
    // the kind of the default as well as its value.
    CDDCommonVariant defaultValue;
    std::optional<bool> read;  // unset: no right was put or cleared
    std::optional<bool> write;
};

TEST_F(TransferItems, SelectionFlagWriteLockingViewsAndIdentityCarryTheirTypesDefaultsAndRights)
{
    // The two write-locking views expect 2457 as default, while sensor_abgleich_code has the same
    // help and size but expects 9242. Rows without a format are loc_device_id and phys_device_id.
    const VariableCase cases[] = {
        {item_id::loc_device_id, "loc_device_id", std::nullopt, 1, std::nullopt, 1, std::nullopt, std::nullopt},
        {item_id::sensor_abgleich_code, "V9H9   Security Locking  |de|V9H9   Verriegelung", kWriteLockingHelp, 2,
         "%u", 9242, true, true},
        {item_id::local_abort, "ABORT", std::nullopt, 1, "%d", 0, std::nullopt, std::nullopt},
        {item_id::phys_write_locking_BACKUP, kWriteLockingLabel, kWriteLockingHelp, 2, "%u", 2457, true, true},
        {item_id::phys_write_locking_DIAGNOSTIC, kWriteLockingLabel, kWriteLockingHelp, 2, "%u", 2457, true, true},
        {item_id::phys_device_id,
         "Product designation  |de|Produktname  |fr|Nom de l'appareil  |it|Nome prodotto  |es|Nombre del aparato",
         "References the type of Field Device, usually an advertised model   number, that is unique to a singl"
         "e manufacturer.  |de|Typ des Feldgerätes, üblicherweise eine bekannte Typenbezeichnung,   die von ei"
         "nem Hersteller allein verwendet wird.  |fr|Type de l'appareil de terrain, généralement une désignati"
         "on de type   connue, utilisée par un seul fabricant.  |it|Indica il tipo di apparecchio di campo, si"
         " tratta di solito di una   denominazione tipologica conosciuta, che viene utilizzata solamente   da "
         "un costruttore.  |es|Tipo del aparato de campo, generalmente un identificador de tipo   conocido que"
         " se utiliza por un sólo fabricante.",
         16, std::nullopt, "KALMORA S", true, false},
    };
    for (const VariableCase& c : cases) {
        SCOPED_TRACE(findItem(c.id)->name);
        auto variable = calculated<CDDVariable>(c.id);
        EXPECT_EQ(text(variable->getLabel()), c.label);
        EXPECT_EQ(variable->getHelp(), c.help ? std::optional<CStrPP>(c.help->c_str()) : std::nullopt);
        // Three results are told apart: allowed, refused and never put. For loc_device_id and
        // local_abort the optional has to be empty, so putting even a false right would fail.
        EXPECT_EQ(variable->getHandling(DDHandlingRead), c.read);
        EXPECT_EQ(variable->getHandling(DDHandlingWrite), c.write);
        const CDDType& type = *variable->getTypeInfo();
        EXPECT_EQ(type.getSize(), c.size);
        ASSERT_TRUE(type.getDefaultValue().has_value());
        // Checked apart from the value, so that a mismatch in how the default is stored is
        // reported as such and not just as two unequal variants.
        EXPECT_EQ(type.getDefaultValue()->getKind(), c.defaultValue.getKind());
        EXPECT_EQ(*type.getDefaultValue(), c.defaultValue);
        if (c.format) {
            EXPECT_EQ(type.getScalingFactor(), 1.0);
            EXPECT_EQ(text(type.getDisplayFormat()), *c.format);
            EXPECT_EQ(text(type.getEditFormat()), *c.format);
            // With no ranges the highest range number is -1, following the same count from 0 as
            // the enumerators: one entry would give 0.
            EXPECT_EQ(type.getMaxRangeNo(), -1);
        } else {
            // Scaling, formats and range number stay without a value together. A scaling of 1
            // would have the same numeric effect but still fails, because it would mean that the
            // numeric setup had run.
            EXPECT_FALSE(type.getScalingFactor().has_value());
            EXPECT_FALSE(type.getDisplayFormat().has_value());
            EXPECT_FALSE(type.getMaxRangeNo().has_value());
        }
    }
}

TEST_F(TransferItems, DeviceVariantsPutTheirDefaultAfterTheValuesAndTheAbortFlagItsClassFirst)
{
    auto variants = objectFor<CDDVariable>(item_id::loc_device_id);
    // Copied out of the log so that the calls can still be examined after the log's scope has
    // ended, and before a second log is opened on the same host below.
    Lines variantCalls;
    {
        item_tests::CallLog log(host);
        // The object was made beforehand, so the log covers the calculation and not the making of
        // the variable.
        calculation.calculateAttributes02(5, variants.get());
        variantCalls = log.lines;
    }
    const CDDType& type = *variants->getTypeInfo();
    EXPECT_EQ(type.getMaxEnumIndex(), 2);
    ASSERT_EQ(type.enumerators().getCount(), 3u);
    const char* names[] = {"DRAVONIK S", "KALMORA S", "KALMORA M"};
    for (std::size_t i = 0; i < 3; ++i) {
        // The values run 0, 1, 2 in the order of the names. The default of 1 checked below
        // therefore selects "KALMORA S", the same name that phys_device_id has as its default.
        EXPECT_EQ(type.enumerators().getAt(i).getValue(), static_cast<DDLong>(i));
        EXPECT_EQ(text(type.enumerators().getAt(i).getDescription()), names[i]);
        EXPECT_EQ(text(type.enumerators().getAt(i).getHelp()), "");
    }
    // The indexes below subtract 3 and 2 from an unsigned size, which would wrap round to a huge
    // number on a shorter log.
    ASSERT_GE(variantCalls.size(), 3u);
    // Third and second from the end: the last enumerator goes in, then the default is put at once.
    // One more call follows and is not checked here.
    EXPECT_EQ(variantCalls[variantCalls.size() - 3], "CDDEnumeratorSet::Add(2, -1, -1)");
    EXPECT_EQ(variantCalls[variantCalls.size() - 2], "CDDType::putDefaultValue(1)");

    auto flag = objectFor<CDDVariable>(item_id::local_abort);
    item_tests::CallLog log(host);
    calculation.calculateAttributes02(5, flag.get());
    // The iterators found here point into log.lines, so the log has to stay alive until the order
    // has been compared.
    const auto label = std::ranges::find(log.lines, "CDDVariable::putLabel(\"\")");
    const auto classBit = std::ranges::find(log.lines, "CDDVariableClass::putClassInfo(12, true)");
    // Clearing class bit 2 must come before all other logged calls, including the setting of bit
    // 12.
    EXPECT_EQ(log.lines.front(), "CDDVariableClass::putClassInfo(2, false)");
    // Requires direct succession, not just order: a call placed between setting bit 12 and this
    // label call would fail.
    EXPECT_EQ(classBit + 1, label);
    // Explains the unset rights of local_abort in the table above: no handling call is made at
    // all, neither to grant nor to refuse.
    EXPECT_EQ(std::ranges::count_if(log.lines, [](const std::string& line) { return line.starts_with("CDDVariable::putHandling"); }),
              0);
}

TEST_F(TransferItems, DiagnosticWriteLockingIsReadFromIndex18OfThePhysicalBlock)
{
    auto command = calculated<CDDCommand>(item_id::read_phys_write_locking_DIAGNOSTIC);
    EXPECT_TRUE(command->getAttributesAvailable());
    ASSERT_NE(command->getBlock(), nullptr);
    EXPECT_EQ(command->getBlock()->getDefinition()->name().bytes(), "physical_block");
    // The block is fetched from the host a single time, although the command has both an index and
    // a transaction to fill.
    EXPECT_EQ(host.blockRequests, 1);
    EXPECT_EQ(command->getIndex()->getIndex(), 18);
    EXPECT_EQ(command->getOperation(), DDOperationRead);
    ASSERT_EQ(command->getTransactionSet()->getCount(), 1u);
    const CDDTransaction& transaction = command->getTransactionSet()->getAt(0);
    EXPECT_EQ(transaction.getNumber(), 0);
    // A read sends nothing: the request is present but has no items, and the value travels in the
    // reply alone.
    EXPECT_EQ(transaction.getRequest()->getCount(), 0u);
    ASSERT_EQ(transaction.getReply()->getCount(), 1u);
    const CDDDataItem& reply = transaction.getReply()->getAt(0);
    // The kind is established before reference() is used, since the checks that follow treat the
    // item as a reference to a variable.
    EXPECT_EQ(reply.getKind(), DDDataItemReference);
    EXPECT_EQ(reply.reference().getDefinition()->name().bytes(), "phys_write_locking_DIAGNOSTIC");
    EXPECT_EQ(reply.getMask(), 0);
}

}  // namespace
}  // namespace transfer_tests
