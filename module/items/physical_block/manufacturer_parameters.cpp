// The maker's own parameters of the Physical Block (relative indices 38, 39,
// 43 to 45, 47, 48 and 54), labelled by their place in the device's operating
// matrix; two Transducer Block parameters whose IDs fall among them; and the
// two local variables through which the user starts the unit transfer.
#include "items/common/item_data.h"
#include "items/common/matrix.h"
#include "items/common/matrix_labels.h"
#include "items/common/pa_identification.h"

using namespace items;
using matrix::matrixLabel;

// ID 141, the sensor type (Transducer Block, relative index 16).
constexpr Enumerator kSensorTypes[] = {
    {0, "Diff (DP) PN 160  |de|Diff-Druck PN 160  |fr|Pression Diff PN 160  |sp|Presión dif. PN 160  "
        "|it|Pressione differenziale PN 160"},
    {1, "Gage (GP)  |de|Überdruck (GP)  |fr|Pression (GP)  |it|Pressione (GP)  |es|Sobrepresión (GP)"},
    {2, "Absolute (AP)  |de|Absolutdruck (AP)  |fr|Pression absolue (AP)  |it|Pressione assoluta (AP)  "
        "|es|Presión absoluta (AP)"},
    {3, "Diff (HP) PN 420  |de|Diff-Druck PN 420  |fr|Pression Diff PN 420  |sp|Presión dif. PN 420  "
        "|it|Pressione differenziale PN 420"},
    {4, "Liquid level (LT)  |de|Füllstand (LT/LLT)  |fr|Niveau (LT/LLT)  |it|Livello di riempimento (LT/LLT)  "
        "|es|Nivel (LT/LLT)"},
    {5, "Draft range (DR) PN 32  |de|Kleiner Diff-Druck PN 32  |fr|Faible pression Diff PN 32  "
        "|sp|Presión dif. pequeña PN 32  |it|Piccola pressione differenziale PN 32"},
    {6, "Diff (DP) PN 320  |de|Diff-Druck PN 320"},
    {237, "Absolute  |de|Absolutdruck"},
    {238, "Diff (DP) PN 240  |de|Diff-Druck PN 240"},
    {239, "Diff (DP) PN 315  |de|Diff-Druck PN 315  |fr|Pression Diff PN 315  |sp|Presión dif. Pn 315  "
          "|it|Pressione differenziale PN 315"},
    pa::kCodeSpecial,
};
// The codes are sparse: 0 to 6, then 237 to 239, then the shared entry pa::kCodeSpecial. A code is
// therefore not a position in the table; 237 stands at position 7, right after 6, so a text has to
// be looked up by matching the code and not by indexing. The value takes two bytes although the
// codes written out here would fit in one, and the size has to stay at the width the device sends.
// With Handling::Read the user sees the type but cannot change it.
constexpr VariableData item_data::trans1_sensor_type {
    .label = "Sensor Type  |de|Sensor Typ  |fr|Type de transmetteur  |it|Tipo di traduttore  |es|Tipo de sensor",
    .help = "Sensor Type: Type of measurement application this Field Device is   intended to be used with (Diff, "
            "Gage, Absolute, Liquidlevel).  "
            "|de|Sensortyp: Art der Meßanwendung, für die dieses Feldgerät bestimmt ist (Differenzdruck, "
            "Überdruck, Absolutdruck, Füllstand).  "
            "|fr|Type de capteur : type d'application de mesure à laquelle cet appareil de terrain est destiné "
            "(pression différentielle, pression relative, pression absolue, niveau).  "
            "|it|Tipo di sensore: tipo di applicazione di misura per cui è previsto questo apparecchio da campo "
            "(pressione differenziale, relativa, assoluta, livello).  "
            "|es|Tipo de sensor: tipo de aplicación de medida a la que está destinado este aparato de campo "
            "(presión diferencial, relativa, absoluta, nivel).",
    .classBits = kClassParameter,
    .type = DDTypeEnumerated,
    .size = 2,
    .maxIndex = 253,
    .enumerators = kSensorTypes,
    .handling = Handling::Read,
};

// ID 142, the sensor serial number (Transducer Block, relative index 17).
constexpr VariableData item_data::trans1_sensor_ser_num {
    .label = "Sensor Serial Number  |de|Sensor-Seriennummer  |fr|Numéro de série du capteur  "
             "|it|Numero di serie del trasduttore  |es|Número de serie del sensor",
    .help = "Number that uniquely identifies the sensor.  "
            "|de|Nummer, die den Sensor eindeutig kennzeichnet.  "
            "|fr|Numéro qui identifie le capteur de façon univoque.  "
            "|it|Numero che identifica in modo univoco il sensore.  "
            "|es|Número que identifica el sensor de forma unívoca.",
    .classBits = kClassParameter,
    .type = DDTypeUnsigned,
    .size = 4,
    .displayFormat = "8u",
    .handling = Handling::Read,
};

// ID 143, the current diagnostic code (38), as the device reports it.
constexpr VariableData item_data::phys_matrix_error_code {
    .label = matrixLabel<"V2H0", "Diagnostic Code", "Diagnose Code">,
    .help = matrix::kMatrixErrorCodeHelp,
    .classBits = kClassDynamic | kClassDiagnostic,
    .type = DDTypeEnumerated,
    .size = 2,
    .defaultValue = intValue(0),
    .maxIndex = 0,
    .enumerators = matrix::kMatrixErrorCodes,
    .handling = Handling::Read,
};

// ID 144, the last diagnostic code (39), which the user may clear.
constexpr VariableData item_data::phys_matrix_last_error_code {
    .label = matrixLabel<"V2H1", "Last Diagnostic Code", "Letzter Diagnose Code">,
    .help = matrix::kMatrixErrorCodeHelp,
    .classBits = kClassParameter,
    .type = DDTypeEnumerated,
    .size = 2,
    .defaultValue = intValue(0),
    .maxIndex = 0,
    .enumerators = matrix::kMatrixErrorCodes,
    .handling = Handling::ReadWrite,
};

// ID 145, the bus address (43).
constexpr VariableData item_data::phys_bus_address {
    .label = matrixLabel<"V9H4", "Instrument Address", "Geräteadresse">,
    .help = "",
    .classBits = kClassParameter,
    .type = DDTypeUnsigned,
    .size = 1,
    .defaultValue = intValue(0),
    .handling = Handling::Read,
};

// ID 146, the software number (44).
constexpr VariableData item_data::phys_matrix_device_software_nr {
    .label = matrixLabel<"V2H2", "Software No.", "Software Nummer">,
    .help = "",
    .classBits = kClassParameter,
    .type = DDTypeUnsigned,
    .size = 2,
    .defaultValue = intValue(8220),
    .handling = Handling::Read,
};

// ID 151, the value shown at V0H0 (47); 1 selects the input value.
constexpr Enumerator kV0H0Selections[] = {
    {0, "Measured Value  |de|Hauptmeßwert"},
    {1, "Display Value  |de|Eingelesener Wert"},
};
// The selection is a plain one-byte code that the user may change, and it starts at 0, the
// measured value. Setting it to 1 puts the value of phys_pa_input_value (relative index 46) at
// V0H0 instead. Code that reads V0H0 has to look at this selection first, because the same
// position carries one quantity or the other.
constexpr VariableData item_data::phys_pa_select_v0h0 {
    .label = matrixLabel<"V6H5", "Select V0H0", "Zuordnung Anzeige">,
    .help = "",
    .classBits = kClassParameter,
    .type = DDTypeEnumerated,
    .size = 1,
    .defaultValue = intValue(0),
    .maxIndex = 0,
    .enumerators = kV0H0Selections,
    .handling = Handling::ReadWrite,
};

// ID 152, the profile version text (48).
constexpr VariableData item_data::phys_pa_profile_rev {
    .label = matrixLabel<"V6H7", "Profile Version", "Profil Revision">,
    .help = "",
    .classBits = kClassParameter,
    .type = DDTypeString,
    .size = 16,
    .defaultValue = textValue("3.0"),
    .handling = Handling::Read,
};

// ID 153, the second cyclic value (54).
constexpr Enumerator kSecondCyclicValues[] = {
    {0, "Temperature  |de|Temperatur"},
    {1, "Sensor value  |de|Sensorwert"},
    {2, "Trimmed Value  |de|Abgeglichener Wert"},
    {3, "Pressure bias correction  |de|Druck Biaskorrektur"},
};
// Only the code from 0 to 3 is stored, so the table's numbers must stay those the device uses;
// reordering the entries is harmless, renumbering them is not. With the default of 0 the second
// cyclic value is the temperature, and after the user picks 2 it is the trimmed value. Whoever
// interprets that value needs this selection to know which quantity it is.
constexpr VariableData item_data::phys_pa_select_second_cyc_val {
    .label = matrixLabel<"V6H4", "2nd Cyclic Value", "2. zyklischer Wert">,
    .help = "",
    .classBits = kClassParameter,
    .type = DDTypeEnumerated,
    .size = 1,
    .defaultValue = intValue(0),
    .maxIndex = 0,
    .enumerators = kSecondCyclicValues,
    .handling = Handling::ReadWrite,
};

// ID 168, the set-unit-to-bus trigger (45) as the device reports it; the
// write command sends a constant instead.
constexpr Enumerator kSetUnitToBusStates[] = {
    {0, "0"},
    {1, "1"},
};
// Label and help are left out, so these members keep their defaults, and the states are named by
// their bare digits. The texts meant for the user sit on the two local variables below.
// Handling::Read keeps this item from being edited directly, so a transfer is started by
// confirming one of those variables and not by setting a 1 here.
constexpr VariableData item_data::phys_pa_set_unit_to_bus {
    .classBits = kClassParameter,
    .type = DDTypeEnumerated,
    .size = 1,
    .maxIndex = 1,
    .enumerators = kSetUnitToBusStates,
    .handling = Handling::Read,
};

// IDs 172 and 174: the user confirms the unit transfer, and the post-edit
// method carries it out offline (in the host's data set) or online (through
// the device).
constexpr const char* kSetUnitToBusLabel = matrix_position_label::std_V6H1;
// The single entry makes this a confirmation and not a choice: 1 is the only value offered, and
// there is no entry for declining. A user who does not want the transfer simply leaves the
// variable alone. The offline and online variables share the table, so a change here affects both.
constexpr Enumerator kConfirmation[] = {
    {1, "confirm|de|Bestätigen"},
};

// The action names its method by item ID, and ActionKind::PostEdit ties it to the moment after the
// user has edited the variable. The array is separate from the online one because the method ID is
// what sets the two apart.
constexpr Action kSetUnitToBusOffline[] = {{ActionKind::PostEdit, item_id::set_unit_to_bus_offline_post_edit}};
// Selecting "confirm" stores 1, and that edit triggers the offline method, which does the actual
// work on the host's data set. The variable has to be ReadWrite for this: if it were read only, no
// edit could take place and the method would not be started from here. kClassLocal marks it as the
// host's own variable, in contrast to the kClassParameter items above, which mirror device
// parameters.
constexpr VariableData item_data::phys_pa_set_unit_to_bus_offline {
    .label = kSetUnitToBusLabel,
    .help = "",
    .classBits = kClassLocal,
    .type = DDTypeEnumerated,
    .size = 1,
    .maxIndex = 1,
    .enumerators = kConfirmation,
    .handling = Handling::ReadWrite,
    .actions = kSetUnitToBusOffline,
};

// This must keep pointing to the online method. With the offline ID in its place, the user's
// confirmation would change the host's data set and not go through the device, and the identical
// labels would give no hint of it.
constexpr Action kSetUnitToBusOnline[] = {{ActionKind::PostEdit, item_id::set_unit_to_bus_online_post_edit}};
// Apart from its action list, this definition matches the offline variable field for field, so an
// edit to label, size or enumerators usually belongs in both. The 1 confirmed here stays in the
// local variable and serves to start the method; the device's own trigger is the separate item
// phys_pa_set_unit_to_bus.
constexpr VariableData item_data::phys_pa_set_unit_to_bus_online {
    .label = kSetUnitToBusLabel,
    .help = "",
    .classBits = kClassLocal,
    .type = DDTypeEnumerated,
    .size = 1,
    .maxIndex = 1,
    .enumerators = kConfirmation,
    .handling = Handling::ReadWrite,
    .actions = kSetUnitToBusOnline,
};
