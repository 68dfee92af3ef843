// The Physical Block's identification, diagnosis, write-protection and
// user-text parameters (relative indices 10 and 12 to 25).
#include "items/common/item_data.h"
#include "items/physical_block/texts.h"
#include "items/common/pa_identification.h"
#include "engine/information/module_resources.h"

using namespace items;

// ID 89, DEVICE_MAN_ID (10); the default is this device's maker.
constexpr VariableData item_data::phys_device_man_id {
    .label = "Manufacturer  |de|Hersteller  |fr|Constructeur  |it|Costruttore  |es|Fabricante",
    .help = "References a specific manufacturer, which is usually a company name,   that is responsible for the "
            "manufacture of this Field Device.  "
            "|de|Verweist auf den Hersteller, meist ein Firmenname, der für die Herstellung dieses Feldgeräts "
            "verantwortlich ist.  "
            "|fr|Désigne le constructeur, en général un nom de société, responsable de la fabrication de cet "
            "appareil de terrain.  "
            "|it|Indica il costruttore, di solito il nome di una società, responsabile della fabbricazione di "
            "questo apparecchio da campo.  "
            "|es|Indica el fabricante, normalmente el nombre de una empresa, responsable de la fabricación de este "
            "aparato de campo.",
    .classBits = kClassParameter,
    .type = DDTypeEnumerated,
    .size = 2,
    .defaultValue = intValue(module_resources::kManufacturerId),
    .maxIndex = pa::kCodeSpecial.value,
    .enumerators = pa::kManufacturerIdCodes,
    .handling = Handling::Read,
};

// ID 90, DEVICE_SER_NUM (12).
constexpr VariableData item_data::phys_device_ser_num {
    .label = "Device Serial Num  |de|Geräte-Seriennummer  |fr|Numéro de série de l'appareil  "
             "|it|Numero di serie dell'apparecchio  |es|Número de serie del aparato",
    .help = "Uniquely identifies the Field Device. Therefore, this variable cannot   be modified by the Host.  "
            "|de|Kennzeichnet das Feldgerät eindeutig. Deshalb kann diese Variable vom Host nicht geändert "
            "werden.  "
            "|fr|Identifie l'appareil de terrain de façon univoque. C'est pourquoi cette variable ne peut pas être "
            "modifiée par le système hôte.  "
            "|it|Identifica in modo univoco l'apparecchio da campo. Pertanto questa variabile non può essere "
            "modificata dal sistema host.  "
            "|es|Identifica de forma unívoca el aparato de campo. Por ello, el sistema host no puede modificar "
            "esta variable.",
    .classBits = kClassParameter,
    .type = DDTypeString,
    .size = 16,
    .handling = Handling::Read,
};

// ID 91, DIAGNOSIS (13): "Status OK" for 0 and the DIAGNOSIS bits.
constexpr VariableData item_data::phys_diagnosis {
    .label = "Diagnosis  |de|Diagnose  |fr|Diagnostic de l'appareil   |it|Stato del dispositivo  "
             "|es|Estado del aparato",
    .help = "Detailed status information about the field device's operating condition.   Health of device (not "
            "process).  "
            "|de|Ausführliche Zustandsinformation über den Betriebszustand des Feldgeräts. Zustand des Geräts "
            "(nicht des Prozesses).  "
            "|fr|Informations d'état détaillées sur les conditions de fonctionnement de l'appareil de terrain. "
            "État de l'appareil (et non du process).  "
            "|it|Informazioni dettagliate sullo stato di funzionamento dell'apparecchio da campo. Stato "
            "dell'apparecchio (non del processo).  "
            "|es|Información detallada sobre el estado de funcionamiento del aparato de campo. Estado del aparato "
            "(no del proceso).",
    .classBits = kClassDynamic | kClassParameter,
    .type = DDTypeBitEnumerated,
    .size = 4,
    .defaultValue = intValue(0),
    .maxIndex = 0,
    .enumerators = pa::kDiagnosis,
    .handling = Handling::Read,
};

// ID 92, DIAGNOSIS_MASK (15): the supported bits, no default.
constexpr VariableData item_data::phys_diagnosis_mask {
    .label = "Diagnosis Mask   |de|Diagnosemaske  |fr|Masque de diagnostic  |it|Maschera di diagnostica  "
             "|es|Máscara de diagnóstico",
    .help = "Diagnosis Mask: Definition of supported Diagnosis information bits.   0 = not supported, 1 = "
            "supported.  "
            "|de|Diagnosemaske: Festlegung der unterstützten Bits der Diagnoseinformation. 0 = nicht unterstützt, "
            "1 = unterstützt.  "
            "|fr|Masque de diagnostic : définition des bits d'information de diagnostic pris en charge. 0 = non "
            "pris en charge, 1 = pris en charge.  "
            "|it|Maschera di diagnostica: definizione dei bit di informazione diagnostica supportati. 0 = non "
            "supportato, 1 = supportato.  "
            "|es|Máscara de diagnóstico: definición de los bits de información de diagnóstico soportados. 0 = no "
            "soportado, 1 = soportado.",
    .classBits = kClassParameter,
    .type = DDTypeBitEnumerated,
    .size = 4,
    .maxIndex = pa::kHighestDiagnosisBit,
    .enumerators = pa::kDiagnosisBits,
    .handling = Handling::Read,
};

// ID 93, DIAGNOSIS_EXTENSION (14); its maker-specific bits are not broken down.
constexpr VariableData item_data::phys_diagnosis_extension {
    .label = "Diagnosis Extension  |de|Erweiterter Diagnose  |fr|Diagnostic étendu  "
             "|it|Ulteriori comunicazioni di errore  |es|Estado detallado del aparato",
    .help = "additional manufacturer-specific information of the device, coded   bit-by-bit. More than one message "
            "possible at once.  "
            "|de|Zusätzliche herstellerspezifische Information des Geräts, bitweise codiert. Mehrere Meldungen "
            "gleichzeitig möglich.  "
            "|fr|Informations supplémentaires de l'appareil, spécifiques au constructeur, codées bit par bit. "
            "Plusieurs messages simultanés possibles.  "
            "|it|Informazioni aggiuntive dell'apparecchio, specifiche del costruttore, codificate bit per bit. "
            "Sono possibili più messaggi contemporaneamente.  "
            "|es|Información adicional del aparato, específica del fabricante, codificada bit a bit. Son posibles "
            "varios mensajes a la vez.",
    .classBits = kClassDynamic | kClassParameter,
    .type = DDTypeString,
    .size = 6,
    .handling = Handling::Read,
};

// ID 94, DIAGNOSIS_MASK_EXTENSION (16).
constexpr VariableData item_data::phys_diagnosis_extension_mask {
    .label = "Extended Diagnosis Mask  |de|Erweiterte Diagnosemaske  |fr|Masque de diagnostic étendu  "
             "|it|Maschera dettagliata di diagnostica   |es|Máscara detallada de diagnóstico",
    .help = "Definition of supported Diagnosis extension bits.  "
            "|de|Festlegung der unterstützten Bits der erweiterten Diagnose.  "
            "|fr|Définition des bits de diagnostic étendu pris en charge.  "
            "|it|Definizione dei bit di diagnostica dettagliata supportati.  "
            "|es|Definición de los bits de diagnóstico detallado soportados.",
    .classBits = kClassParameter,
    .type = DDTypeString,
    .size = 6,
    .handling = Handling::Read,
};

// ID 95, DEVICE_CERTIFICATION (17).
constexpr VariableData item_data::phys_device_certification {
    .label = "Device Certification  |de|Zertifikation Gerät  |fr|Certification appareil  "
             "|it|Certificato apparecchio  |es|Certificación del aparato",
    .help = "Certification of the device.  |de|Zertifikation des Gerätes.  |fr|Certification de l'appareil.  "
            "|it|Certificato dell'apparecchio  |es|Certificación del aparato.",
    .classBits = kClassParameter,
    .type = DDTypeString,
    .size = 32,
    .defaultValue = textValue("CE,NE21, Exmarking see plate"),
    .handling = Handling::Read,
};

// ID 96, WRITE_LOCKING (18); not locked by default.
constexpr VariableData item_data::phys_write_locking {
    .label = physical_block_text::kWriteLockingLabel,
    .help = physical_block_text::kWriteLockingHelp,
    .classBits = kClassParameter,
    .type = DDTypeUnsigned,
    .size = 2,
    .defaultValue = intValue(physical_block_text::kWriteLockingNotLocked),
    .handling = Handling::ReadWrite,
};

// ID 97, FACTORY_RESET (19): whatever reset code is written into it.
constexpr VariableData item_data::phys_factory_reset {
    .label = "Factory Reset  |de|Rücksetzen in Auslieferzustand  |fr|Remise à l'état de livraison  "
             "|it|Reset allo stato d fornitura  |es|Reposición al estado original de suministro",
    .help = "Command for setting device for default value.  "
            "|de|Befehl zum Zurücksetzen des Geräts auf die Werkseinstellung.  "
            "|fr|Commande pour remettre l'appareil aux valeurs par défaut.  "
            "|it|Comando per riportare l'apparecchio ai valori di default.  "
            "|es|Comando para reponer el aparato a los valores por defecto.",
    .classBits = kClassParameter,
    .type = DDTypeUnsigned,
    .size = 2,
    .defaultValue = intValue(0),
    .handling = Handling::ReadWrite,
};

// ID 98, DESCRIPTOR (20).
constexpr VariableData item_data::phys_descriptor {
    .label = "Descriptor  |de|Beschreibung  |fr|Description  |it|Descrizione  |es|Descripción",
    .help = "Text that is associated with the Field Device. This text can be used   by the user in any way. There "
            "is no specific recommended use.  "
            "|de|Text, der dem Feldgerät zugeordnet ist. Der Anwender kann diesen Text beliebig verwenden. Es gibt "
            "keine besondere empfohlene Verwendung.  "
            "|fr|Texte associé à l'appareil de terrain. L'utilisateur peut employer ce texte à sa guise. Il n'y a "
            "pas d'utilisation particulière recommandée.  "
            "|it|Testo associato all'apparecchio da campo. L'utente può utilizzare questo testo a piacere. Non "
            "esiste un uso specifico raccomandato.  "
            "|es|Texto asociado al aparato de campo. El usuario puede utilizar este texto como desee. No existe un "
            "uso específico recomendado.",
    .classBits = kClassParameter,
    .type = DDTypeString,
    .size = 32,
    .defaultValue = textValue(""),
    .handling = Handling::ReadWrite,
};

// ID 99, DEVICE_MESSAGE (21).
constexpr VariableData item_data::phys_message {
    .label = "Message  |de|Nachricht  |fr|Message  |it|Messaggio  |es|Mensaje",
    .help = "Text that is associated with the Field Device. This text can be used   by the user in any way. There "
            "is no recommended use.  "
            "|de|Text, der dem Feldgerät zugeordnet ist. Der Anwender kann diesen Text beliebig verwenden. Es gibt "
            "keine empfohlene Verwendung.  "
            "|fr|Texte associé à l'appareil de terrain. L'utilisateur peut employer ce texte à sa guise. Il n'y a "
            "pas d'utilisation recommandée.  "
            "|it|Testo associato all'apparecchio da campo. L'utente può utilizzare questo testo a piacere. Non "
            "esiste un uso raccomandato.  "
            "|es|Texto asociado al aparato de campo. El usuario puede utilizar este texto como desee. No existe un "
            "uso recomendado.",
    .classBits = kClassParameter,
    .type = DDTypeString,
    .size = 32,
    .defaultValue = textValue(""),
    .handling = Handling::ReadWrite,
};

// ID 100, DEVICE_INSTALL_DATE (22).
constexpr VariableData item_data::phys_install_date {
    .label = "Installation Date  |de|Einbaudatum  |fr|Date d'installation  |it|Data di installazione  "
             "|es|Fecha de montaje",
    .help = "Date, on which the device was installed.  |de|Datum, an dem das Gerät eingebaut wurde.  "
            "|fr|Date d'installation de l'appareil  |it|Data in cui l'apparecchio è stato installato.  "
            "|es|Fecha en que fue montado el aparato.",
    .classBits = kClassParameter,
    .type = DDTypeString,
    .size = 16,
    .defaultValue = textValue("01.10.1998"),
    .handling = Handling::ReadWrite,
};

// ID 101, LOCAL_OP_ENA (23).
constexpr VariableData item_data::phys_local_operation_enable {
    .label = "Local Operation  |de|Lokale Bedienung  |fr|Commande locale  |it|Comando locale  |es|Manejo local",
    .help = "If communication fails for a time greater 30 sec, local operation   will be enabled automatically.  "
            "|de|Fällt die Kommunikation länger als 30 s aus, wird die lokale Bedienung automatisch freigegeben.  "
            "|fr|Si la communication est interrompue pendant plus de 30 s, la commande locale est validée "
            "automatiquement.  "
            "|it|Se la comunicazione si interrompe per più di 30 s, il comando locale viene abilitato "
            "automaticamente.  "
            "|es|Si la comunicación falla durante más de 30 s, el manejo local se habilita automáticamente.",
    .classBits = kClassParameter,
    .type = DDTypeEnumerated,
    .size = 1,
    .defaultValue = intValue(1),
    .maxIndex = 0,
    .enumerators = pa::kDisabledEnabled,
    .handling = Handling::ReadWrite,
};

// ID 102, IDENT_NUMBER_SELECTOR (24).
constexpr Enumerator kIdentNumberSelections[] = {
    {0, "Profile specific  |de|Profil-spezifisch  |fr|Spécifique au profil  |it|Specifico del profilo  "
        "|es|Específico del perfil"},
    {1, "Manufacturer specific  |de|Hersteller-spezifisch  |fr|Spécifique au constructeur  "
        "|it|Specifico del costruttore  |es|Específico del fabricante"},
};
// Holds which kind of ident number is chosen, 0 or 1, not the number itself; that is why one byte
// is enough here, while the items that carry kIdentNumber take two. The default 1 selects the
// manufacturer-specific entry, and maxIndex 1 is the highest value in the list. Handling is plain
// ReadWrite with no writable condition, unlike the slot choices of the GSD configuration. The help
// is one string joined from adjacent literals, so each piece must keep its trailing blank, or the
// words on either side of the join run together.
constexpr VariableData item_data::phys_ident_number {
    .label = "PROFIBUS Ident Number  |fr|Numéro d'indentification PROFIBUS  |it|Numero di identificazione PROFIBUS  "
             "|es|Nº de identificación PROFIBUS",
    .help = "Each PROFIBUS-DP /EN50170/ device shall have an Ident_Number provided   by the PNO. There are profile "
            "specific Ident_Numbers. A device may   have a profile specific one and the manufacturer specific one. "
            "The   user is able to chose one of both using this parameters.  "
            "|de|Jedes PROFIBUS-DP-Gerät /EN50170/ muß eine von der PNO vergebene Identnummer haben. Es gibt "
            "profilspezifische Identnummern. Ein Gerät kann eine profilspezifische und die herstellerspezifische "
            "Identnummer haben. Mit diesem Parameter wählt der Anwender eine der beiden aus.  "
            "|fr|Chaque appareil PROFIBUS-DP /EN50170/ doit avoir un numéro d'identification attribué par la PNO. "
            "Il existe des numéros d'identification spécifiques au profil. Un appareil peut avoir un numéro "
            "spécifique au profil et le numéro spécifique au constructeur. Ce paramètre permet à l'utilisateur "
            "de choisir l'un des deux.  "
            "|it|Ogni apparecchio PROFIBUS-DP /EN50170/ deve avere un numero di identificazione assegnato dalla "
            "PNO. Esistono numeri di identificazione specifici del profilo. Un apparecchio può avere un numero "
            "specifico del profilo e quello specifico del costruttore. Con questo parametro l'utente sceglie uno "
            "dei due.  "
            "|es|Todo aparato PROFIBUS-DP /EN50170/ debe tener un número de identificación asignado por la PNO. "
            "Existen números de identificación específicos del perfil. Un aparato puede tener uno específico del "
            "perfil y el específico del fabricante. Con este parámetro el usuario elige uno de los dos.",
    .classBits = kClassParameter,
    .type = DDTypeEnumerated,
    .size = 1,
    .defaultValue = intValue(1),
    .maxIndex = 1,
    .enumerators = kIdentNumberSelections,
    .handling = Handling::ReadWrite,
};

// ID 103, HW_WRITE_PROTECTION (25): "On" comes first.
constexpr Enumerator kHardwareWriteProtection[] = {
    {1, "On  |de|Ein  |fr|Activé  |it|Attivato"},
    {0, "Off  |de|Aus  |fr|Désactiver  |it|Disattivato  |es|Off"},
};
// Read-only because the value reports a jumper position, which a write from the host could not
// move. The default 0 means Off although Off is the second entry: an entry is identified by its
// value, so the order of the list can differ from the numbering, and swapping the numbers to match
// the order would reverse the meaning of what the device reports. This is separate from
// phys_write_locking, which is ReadWrite and two bytes wide; neither definition refers to the
// other, so a change to one leaves the other as it is.
constexpr VariableData item_data::phys_hw_write_protection {
    .label = "HW Write Protection  |de|Hardware-Schreibschutz  |fr|Protection en écriture matérielle  "
             "|it|Protezione scrittura hardware  |es|Protección contra escritura del hardware",
    .help = "Indicates the position of a hardware jumper which protects all writeable   parameters of the device.  "
            "|de|Zeigt die Stellung einer Hardware-Brücke an, die alle beschreibbaren Parameter des Geräts "
            "schützt.  "
            "|fr|Indique la position d'un cavalier matériel qui protège tous les paramètres modifiables de "
            "l'appareil.  "
            "|it|Indica la posizione di un ponticello hardware che protegge tutti i parametri scrivibili "
            "dell'apparecchio.  "
            "|es|Indica la posición de un puente de hardware que protege todos los parámetros modificables del "
            "aparato.",
    .classBits = kClassParameter,
    .type = DDTypeEnumerated,
    .size = 1,
    .defaultValue = intValue(0),
    .maxIndex = 0,
    .enumerators = kHardwareWriteProtection,
    .handling = Handling::Read,
};
