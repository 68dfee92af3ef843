// How the transmitter is built: its measuring application, the materials of
// diaphragm, O-ring and process connection, the fill fluid and the process
// connection type. Two-byte enumerations the operator may read and write;
// nothing here depends on the host's values.
#include "items/common/item_data.h"
#include "items/common/pa_identification.h"
#include "items/transducer_block/parameters_tables.h"

using namespace items;
using namespace items::transducer;

namespace {

// Turns a label, a help text, a default code and a list of codes into the constant description of
// one enumeration. The code lists and default codes stand first, and the item definitions after
// them pair one with the other, so a default has to be a code that its list contains. Six of the
// seven items are built by construction. trans1_primary_value_type spells out its fields instead,
// because it has no default and a maximum index of 3, while construction requires a default and
// sets that index to 0. The objects are constexpr, so their values are fixed before the program
// runs.
constexpr VariableData construction(const char* label, const char* help, Value defaultValue,
                                    std::span<const Enumerator> enumerators)
{
    // Designated initialisers must follow the order in which VariableData declares its members, so
    // a new field has to go in at its declared place or the code does not compile. Members not
    // named here, such as unit, writable and actions, keep the defaults of the type. The
    // enumerators parameter is a span, which refers to the caller's array and does not copy it;
    // the arrays passed in therefore have to outlive the call, as arrays at namespace scope do.
    return {
        .label = label,
        .help = help,
        .classBits = kClassParameter,
        .type = DDTypeEnumerated,
        .size = 2,
        .defaultValue = defaultValue,
        .maxIndex = 0,
        .enumerators = enumerators,
        .handling = Handling::ReadWrite,
    };
}

// The codes run from 0 to 3, and trans1_primary_value_type sets its maxIndex to 3, the highest of
// them. That number is written by hand and not derived from this array, so the two have to be kept
// in step. In each text the untagged first part is English, and every further language follows its
// tag, such as |de|, after two spaces.
constexpr Enumerator kMeasuringApplications[] = {
    {0, "Pressure  |de|Druck  |fr|Pression  |it|Pressione  |es|Presión"},
    {1, "Flow  |de|Durchfluß  |fr|Débit  |it|Portata  |es|Caudal"},
    {2, "Level  |de|Füllstand  |fr|Niveau  |it|Livello  |es|Nivel"},
    {3, "Volume  |de|Volumen  |fr|Volume  |it|Volume  |es|Volumen"},
};

// The code is named because it is needed twice: as the first entry of kFillFluids and as the
// default of trans1_sens_fill_fluid. Changing it here moves both together, so the default stays in
// the list.
constexpr int kSiliconeOil = 245;
// The fluids take the codes 245 to 249 without a gap, followed by the shared "Special" entry.
// "Glycerin" and "Inert oil" carry one untagged text for all languages. Adjacent literals are
// joined with nothing between them, so the two spaces that end the first half of entry 249 are
// what separates the French part from the |it| tag.
constexpr Enumerator kFillFluids[] = {
    {kSiliconeOil, "Silicone oil  |de|Silikonöl  |fr|Huile silicone  |it|Olio al silicone  |es|Aceite de silicona"},
    {246, "Vegetable oil  |de|Pflanzenöl  |fr|Huile végétale  |it|Olio vegetale  |es|Aceite vegetal"},
    {247, "Glycerin"},
    {248, "Inert oil"},
    {249, "High-temperature oil  |de|Hochtemperaturöl  |fr|Huile haute température  "
          "|it|Olio per alte temperature  |es|Aceite para altas temperaturas"},
    pa::kCodeSpecial,
};

// Codes 0 to 8 are the connections proper; the four entries after them come from the common pa
// definitions. pa::kCodeNone has to stay in the list, because trans1_proc_conn_type takes its
// default from that entry's value. Not every text has all five languages: entries 3 and 4 have no
// German part, and entries 6 to 8 have only English and German.
constexpr Enumerator kConnectionTypes[] = {
    {0, "Shank G1/2 A DIN 16288  |de|Zapfen G1/2 A DIN 16288  |fr|Raccord mâle G1/2 A DIN 16288  "
        "|it|Attacco G1/2 A DIN 16288  |es|Racor G1/2 A DIN 16288"},
    {1, "1/2-14 NPTF female  |de|1/2-14 NPTF innen  |fr|1/2-14 NPTF femelle  |it|1/2-14 NPTF femmina  "
        "|es|1/2-14 NPTF hembra"},
    {2, "Shank 1/4-18NPT, M12  |de|Zapfen 1/4-18NPT, M12  |fr|Raccord mâle 1/4-18NPT, M12  "
        "|it|Attacco 1/4-18NPT, M12  |es|Racor 1/4-18NPT, M12"},
    {3, "1/4-18 NPT, 7/16-20 UNF  |fr|1/4-18 NPT, 7/16-20 UNF  |it|1/4-18 NPT, 7/16-20 UNF  "
        "|es|1/4-18 NPT, 7/16-20 UNF"},
    {4, "1/4-18 NPT, M10  |fr|1/4-18 NPT, M10  |it|1/4-18 NPT, M10  |es|1/4-18 NPT, M10"},
    {5, "Oval flange  |de|Ovalflansch  |fr|Bride ovale  |it|Flangia ovale  |es|Brida oval"},
    {6, "Oval flange, UNF  |de|Ovalflansch, UNF"},
    {7, "Oval flange, M10  |de|Ovalflansch, M10"},
    {8, "Oval flange, M12  |de|Ovalflansch, M12"},
    pa::kCodeNotUsed,
    pa::kCodeNone,
    pa::kCodeUnknown,
    pa::kCodeSpecial,
};

// This is the default of trans1_diaphragm_mat and must be the code of tantalum in
// kDiaphragmMaterials. It is a plain number, and construction does not compare it with the list,
// so a renumbering there has to be followed here. The O-ring default differs in this: it reads its
// code from pa::kCodeSpecial.value.
constexpr int kTantalum = 5;

}  // namespace

// ID 386, relative index 20: no default.
constexpr VariableData item_data::trans1_primary_value_type {
    .label = "Transmitter Type  |de|Meßumformertyp  |fr|Type de transmetteur  |it|Tipo di trasmettitore  "
             "|es|Tipo de transmisor",
    .help = "Type of measurement application this Field Device is intended to   be used with (Diff, Gage, "
            "Absolute, Liquid level).  "
            "|de|Art der Meßanwendung, für die dieses Feldgerät vorgesehen ist (Differenzdruck, Überdruck, "
            "Absolutdruck, Füllstand).  "
            "|fr|Type d'application de mesure à laquelle cet appareil de terrain est destiné (différentielle, "
            "relative, absolue, niveau de liquide).  "
            "|it|Tipo di applicazione di misura per cui è previsto questo apparecchio da campo (differenziale, "
            "relativa, assoluta, livello di liquido).  "
            "|es|Tipo de aplicación de medida para la que está previsto este aparato de campo (diferencial, "
            "relativa, absoluta, nivel de líquido).",
    .classBits = kClassParameter,
    .type = DDTypeEnumerated,
    .size = 2,
    .maxIndex = 3,
    .enumerators = kMeasuringApplications,
    .handling = Handling::ReadWrite,
};

// ID 387, relative index 21: tantalum by default.
constexpr VariableData item_data::trans1_diaphragm_mat = construction(
    "Isolator Material  |de|Werkstoff Trennmembran  |fr|Matériau de la membrane de séparation  "
    "|it|Materiale membrana di separazione  |es|Material de la membrana separadora",
    "Wetted material part of measuring cell.  |de|Medienberührter Werkstoff der Meßzelle.  "
    "|fr|Matériau de la cellule de mesure en contact avec le produit.  "
    "|it|Materiale della cella di misura a contatto con il fluido.  "
    "|es|Material de la célula de medida en contacto con el fluido.",
    intValue(kTantalum), kDiaphragmMaterials);

// ID 388, relative index 22: silicone oil by default.
constexpr VariableData item_data::trans1_sens_fill_fluid = construction(
    "Module Fill Fluid  |de|Füllflüssigkeit Modul  |fr|Liquide de remplissage du module  "
    "|it|Liquido di riempimento modulo  |es|Líquido de relleno del módulo",
    "Fluid with which the sensor module is filled.  |de|Flüssigkeit, mit der das Sensormodul gefüllt ist.  "
    "|fr|Liquide dont le module capteur est rempli.  |it|Liquido con cui è riempito il modulo sensore.  "
    "|es|Líquido con el que está relleno el módulo sensor.",
    intValue(kSiliconeOil), kFillFluids);

// ID 389, relative index 24: "Special" by default.
constexpr VariableData item_data::trans1_sensor_o_ring_mat = construction(
    "O Ring Material  |de|Werkstoff O-Ring  |fr|Matériau du joint torique  |it|Materiale O-ring  "
    "|es|Material de la junta tórica",
    "O-Ring Material: The material of the seal between the sensor module   and the process connection.  "
    "|de|O-Ring-Werkstoff: Der Werkstoff der Dichtung zwischen Sensormodul und Prozeßanschluß.  "
    "|fr|Matériau du joint torique : le matériau du joint entre le module capteur et le raccord process.  "
    "|it|Materiale O-ring: il materiale della guarnizione tra il modulo sensore e l'attacco al processo.  "
    "|es|Material de la junta tórica: el material de la junta entre el módulo sensor y la conexión a proceso.",
    intValue(pa::kCodeSpecial.value), kORingMaterials);

// ID 390, relative index 25: "None" by default.
constexpr VariableData item_data::trans1_proc_conn_type = construction(
    "Process Connection Type  |de|Prozeßanschluß Typ  |fr|Type de raccord process  "
    "|it|Tipo di attacco al processo  |es|Tipo de conexión a proceso",
    "Hardware, adjacent to the sensor, that physically connects the process   to the sensor.  "
    "|de|Bauteil am Sensor, das den Prozeß mechanisch mit dem Sensor verbindet.  "
    "|fr|Pièce adjacente au capteur qui relie physiquement le process au capteur.  "
    "|it|Componente adiacente al sensore che collega fisicamente il processo al sensore.  "
    "|es|Pieza contigua al sensor que une físicamente el proceso con el sensor.",
    intValue(pa::kCodeNone.value), kConnectionTypes);

// ID 391, relative index 26: "Special" by default.
constexpr VariableData item_data::trans1_proc_conn_mat = construction(
    "Process Connection Material  |de|Prozeßanschluß Material  |fr|Matériau du raccord process  "
    "|it|Materiale attacco al processo  |es|Material de la conexión a proceso",
    "The material of wetted material parts.  |de|Der Werkstoff der medienberührten Teile.  "
    "|fr|Le matériau des pièces en contact avec le produit.  "
    "|it|Il materiale delle parti a contatto con il fluido.  "
    "|es|El material de las piezas en contacto con el fluido.",
    intValue(pa::kCodeSpecial.value), kProcessConnectionMaterials);

// ID 570, relative index 81: the same material, among the maker's parameters.
constexpr VariableData item_data::trans1_process_con_m =
    construction("Process Connection Material  |de|Prozeßanschluß Material", "", intValue(pa::kCodeSpecial.value),
                 kProcessConnectionMaterials);
