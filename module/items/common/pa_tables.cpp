// The texts and lists of the PA profile tables (pa_tables.h).
#include "items/common/pa_tables.h"

#include "items/common/pa_identification.h"

namespace items {

// ---------------------------------------------------------------- standard parameter texts

namespace pa_text {

// Holds the constant texts and value lists of the PA block parameters: labels and helps first,
// then the Enumerator arrays that give a parameter's values their texts. Nothing is computed from
// input; a text is one string, as a rule with English first and the other languages behind tags
// such as |de|, and the lists point to such strings. Mode and alarm texts are shared between
// lists, so one edit can show in several places. Namespace-scope const arrays have internal
// linkage unless declared extern earlier, so the include of pa_tables.h has to stay ahead of these
// definitions.
const char kPhysicalBlockName[] =
    "Physical Block  |de|Physical Block  |fr|Bloc physique  |it|Blocco fisico  |es|Bloque físico";
const char kReserveLabel[] =
    "Reserved Profile Parameter  |de|Reservierter Profilparameter  |fr|Paramètre de profil réservé  "
    "|it|Parametro di profilo riservato  |es|Parámetro de perfil reservado";
// Close to kExecutionTimeHelp, which speaks of future use in all five languages; the two are
// separate texts and an edit to one does not reach the other.
const char kReserveHelp[] =
    "Parameter is reserved and contains no relevant data.  "
    "|de|Der Parameter ist reserviert und enthält keine relevanten Daten.  "
    "|fr|Paramètre réservé, il ne contient aucune donnée significative.  "
    "|it|Parametro riservato, non contiene dati rilevanti.  "
    "|es|Parámetro reservado, no contiene datos relevantes.";

// The values that go with this label are split over three one-entry lists below: 1 for physical, 2
// for function and 3 for transducer blocks.
const char kBlockObjectLabel[] =
    "Block Object  |de|Blockobjekt  |fr|Objet bloc  |it|Oggetto blocco  |es|Objeto bloque";
const char kBlockObjectHelp[] =
    "Type of related block.  "
    "|de|Typ des zugehörigen Blocks.  "
    "|fr|Type du bloc associé.  "
    "|it|Tipo del blocco associato.  "
    "|es|Tipo del bloque asociado.";

// The meaning of a parent class value depends on the kind of block, which is why the kParentClass
// lists below are separate although each of them holds the value 1.
const char kParentClassLabel[] =
    "Parent Class  |de|Hauptklasse  |fr|Catégorie principale  |it|Classe principale  |es|Clase principal";
// Labels the finer division below the parent class. Its values are in the kBlockClass lists, again
// one list for each kind of block.
const char kClassLabel[] = "Class  |de|Klasse  |fr|Catégorie  |it|Classe  |es|Clase";

const char kDdReferenceLabel[] =
    "DD Reference  |de|DD-Referenz  |fr|Référence DD  |it|Referenza DD  |es|Referencia DD";
// The three blanks at the end of the first English piece are characters of the string, not source
// layout, so wrapping the literal differently must keep them if the text is to stay the same. Of
// the four parts named here, only the DD Revision has a label and help of its own among these
// texts.
const char kDdReferenceHelp[] =
    "The DD Reference consists of the Manufacturer Code, the Device Type,   "
    "the Device Revision and the Revision of the Device Description.  "
    "|de|Die DD-Referenz besteht aus dem Herstellercode, dem Gerätetyp, der Geräterevision und der "
    "Revision der Gerätebeschreibung.  "
    "|fr|La référence DD se compose du code fabricant, du type d'appareil, de la révision de l'appareil "
    "et de la révision de la description d'appareil.  "
    "|it|La referenza DD è composta dal codice del costruttore, dal tipo di apparecchio, dalla revisione "
    "dell'apparecchio e dalla revisione della descrizione dell'apparecchio.  "
    "|es|La referencia DD consta del código del fabricante, el tipo de aparato, la revisión del aparato "
    "y la revisión de la descripción del aparato.";

// The trailing blank belongs to the label.
const char kDdRevisionLabel[] =
    "DD Revision  |de|DD-Revision  |fr|Révision DD  |it|Revisione DD  |es|Revisión DD ";
// Sets the DD Revision apart from the Device Revision: a changed menu structure, the example in
// the text, is a change of the description and not of the device. The warning stands in all five
// language parts, so a new wording has to be carried through each of them.
const char kDdRevisionHelp[] =
    "Revision of the Device Description (e.g. modified menu structure,   "
    "this is not the Device Revision). There is only one DD Revision per   "
    "Device Type and per Device Revision in a Host.  "
    "|de|Revision der Gerätebeschreibung (z. B. geänderte Menüstruktur; nicht die Geräterevision). "
    "In einem Host gibt es je Gerätetyp und Geräterevision nur eine DD-Revision.  "
    "|fr|Révision de la description d'appareil (p. ex. structure de menu modifiée ; il ne s'agit pas de "
    "la révision de l'appareil). Un hôte ne connaît qu'une révision DD par type d'appareil et par "
    "révision d'appareil.  "
    "|it|Revisione della descrizione dell'apparecchio (ad es. struttura dei menu modificata; non è la "
    "revisione dell'apparecchio). In un host esiste una sola revisione DD per tipo di apparecchio e per "
    "revisione dell'apparecchio.  "
    "|es|Revisión de la descripción del aparato (p. ej. estructura de menús modificada; no es la "
    "revisión del aparato). En un host existe una sola revisión DD por tipo de aparato y por revisión "
    "del aparato.";

// German and French share the same word but still have a part each.
const char kProfileLabel[] = "Profile  |de|Profil  |fr|Profil  |it|Profilo  |es|Perfil";
// The class and term this help speaks of appear in kProfileCode, where one value such as 16385
// (0x4001) stands for both the profile and its class.
const char kProfileHelp[] =
    "Class and term of the profile associated with the block.  "
    "|de|Klasse und Bezeichnung des dem Block zugeordneten Profils.  "
    "|fr|Catégorie et désignation du profil associé au bloc.  "
    "|it|Classe e denominazione del profilo associato al blocco.  "
    "|es|Clase y denominación del perfil asociado al bloque.";

// The revision is shown through kProfileRevision, which maps the two-byte number to a text: 0x025D
// has 2 in the high byte and 0x5D, decimal 93, in the low byte, hence "2.93".
const char kProfileRevisionLabel[] =
    "Profile Revision  |de|Profil-Revision  |fr|Révision de profil  |it|Versione profilo  |es|Versión del perfil";
const char kProfileRevisionHelp[] =
    "Revision number of the profile relating to the block.  "
    "|de|Revisionsnummer des zum Block gehörenden Profils.  "
    "|fr|Numéro de révision du profil associé au bloc.  "
    "|it|Numero di versione del profilo relativo al blocco.  "
    "|es|Número de versión del perfil correspondiente al bloque.";

const char kExecutionTimeLabel[] =
    "Execution Time  |de|Ausführungszeit  |fr|Temps d'exécution  |it|Tempo di esecuzione  |es|Periodo de ejecución";
// Differs from kReserveHelp by the words on future use, so the label names a meaning while the
// help says that the value has none yet.
const char kExecutionTimeHelp[] =
    "Parameter is reserved for future use and contains no relevant data.  "
    "|de|Der Parameter ist für zukünftige Verwendung reserviert und enthält keine relevanten Daten.  "
    "|fr|Paramètre réservé à un usage futur, il ne contient aucune donnée significative.  "
    "|it|Parametro riservato per uso futuro, non contiene dati rilevanti.  "
    "|es|Parámetro reservado para uso futuro, no contiene datos relevantes.";

// The label runs over two literals. The first ends with the two blanks that separate the Italian
// part from the Spanish tag, and they must stay there when the text is wrapped anew.
const char kNumParametersLabel[] =
    "No. of Parameters  |de|Anzahl Parameter  |fr|Nombre de paramètres  |it|Numero parametri  "
    "|es|Cantidad de parámetros";
// The count takes in optional parameters that the device does not implement, so it can be larger
// than the number of parameters that can really be read. A reader of the value must not take it
// for the latter.
const char kNumParametersHelp[] =
    "Number of used indices (parameters) of a block including the non-implemented   "
    "optional parameters.  "
    "|de|Anzahl der belegten Indizes (Parameter) eines Blocks einschließlich der nicht implementierten "
    "optionalen Parameter.  "
    "|fr|Nombre d'index utilisés (paramètres) d'un bloc, y compris les paramètres optionnels non "
    "implémentés.  "
    "|it|Numero di indici utilizzati (parametri) di un blocco, compresi i parametri opzionali non "
    "implementati.  "
    "|es|Cantidad de índices utilizados (parámetros) de un bloque, incluidos los parámetros opcionales "
    "no implementados.";

// The German part keeps the English wording, while French, Italian and Spanish translate it; the
// suffix _1 is the number of the view in all five.
const char kIndexView1Label[] =
    "Index of View_1  |de|Index of View_1  |fr|Index de visualisation_1  |it|Indice di visualizzazione_1  "
    "|es|Índice de View_1";
// Unlike the English part, the German and Spanish parts open by naming View_1 before they explain
// it.
const char kIndexView1Help[] =
    "The index of the View 1.  |de|Index View_1: Index der Anzeigeliste 1.  "
    "|fr|Index de la liste d'affichage 1.  |it|Indice della lista di visualizzazione 1  "
    "|es|Indice de View_1: El índice del listado 1.";

// Counts the lists themselves, whereas kIndexView1Label names the position of the first one; the
// two are easily confused because both speak of views.
const char kNumViewListsLabel[] =
    "Number of View Lists  |de|Anzahl Anzeigelisten  |fr|Nombre de listes d'affichage  "
    "|it|Numero liste di visualizzazione  |es|Número de listados de visualización";
const char kNumViewListsHelp[] =
    "Number of view lists defined in a block.  "
    "|de|Anzahl der in einem Block definierten Anzeigelisten.  "
    "|fr|Nombre de listes d'affichage définies dans un bloc.  "
    "|it|Numero di liste di visualizzazione definite in un blocco.  "
    "|es|Número de listados de visualización definidos en un bloque.";

// The number stands for a state of the data and not for a version of the device or of its
// description, which have revisions of their own.
const char kStRevLabel[] =
    "Static Revision No.  |de|Statische Rev.-Nr.  |fr|N° de révision statique  |it|N° di revisione statica  "
    "|es|Revisión estática n°";
// Because the device changes the number on writes to static parameters, a host that remembers it
// can tell from a different number that its stored static data are out of date. The number is the
// device's to change, which is why the text describes no input by the user.
const char kStRevHelp[] =
    "The revision level of the static data associated with the block.   "
    "The Static Revision No. is changed by the device each time data are   "
    "written to the static parameter.  "
    "|de|Revisionsstand der statischen Daten des Blocks. Das Gerät ändert die statische Rev.-Nr. bei "
    "jedem Schreiben eines statischen Parameters.  "
    "|fr|Niveau de révision des données statiques du bloc. L'appareil modifie le n° de révision statique "
    "à chaque écriture d'un paramètre statique.  "
    "|it|Livello di revisione dei dati statici del blocco. L'apparecchio modifica il n° di revisione "
    "statica a ogni scrittura di un parametro statico.  "
    "|es|Nivel de revisión de los datos estáticos del bloque. El aparato modifica el n° de revisión "
    "estática cada vez que se escribe un parámetro estático.";

// No German part.
const char kTagDescLabel[] = "TAG  |fr|Repère de l'appareil  |it|TAG  |es|TAG";
// Has a German part although the label above it has none, so the two texts do not cover the same
// languages.
const char kTagDescHelp[] =
    "Text; can be used in any way. A recommended use is as a unique label   "
    "for a field device in the plant.  "
    "|de|Text zur freien Verwendung. Empfohlen ist die Verwendung als eindeutige Bezeichnung des "
    "Feldgeräts in der Anlage.  "
    "|fr|Texte à utiliser librement. Il est recommandé de l'utiliser comme repère unique de l'appareil "
    "de terrain dans l'installation.  "
    "|it|Testo a uso libero. Si consiglia di utilizzarlo come identificazione univoca dell'apparecchio "
    "da campo nell'impianto.  "
    "|es|Texto de uso libre. Se recomienda utilizarlo como identificación única del aparato de campo "
    "en la planta.";

const char kStrategyLabel[] = "Strategy  |de|Strategie  |fr|Stratégie  |it|Strategia  |es|Estrategia";
// The block neither checks nor processes the value, so no list of permitted values goes with it
// here and its meaning is a matter for the plant alone.
const char kStrategyHelp[] =
    "The strategy field can be used to help group blocks. These data are   "
    "not checked or processed by the block.  "
    "|de|Das Feld Strategie dient zum Gruppieren von Blöcken. Der Block prüft und verarbeitet diese "
    "Daten nicht.  "
    "|fr|Le champ stratégie permet de regrouper des blocs. Ces données ne sont ni vérifiées ni traitées "
    "par le bloc.  "
    "|it|Il campo strategia serve a raggruppare i blocchi. Questi dati non vengono né verificati né "
    "elaborati dal blocco.  "
    "|es|El campo estrategia sirve para agrupar bloques. El bloque no comprueba ni procesa estos datos.";

const char kAlertKeyLabel[] =
    "Alert Key  |de|Alarmschlüssel  |fr|Clé d'alarme  |it|Chiave di allarme  |es|Clave de alarma";
// The range 0 - 255, which is what one unsigned byte can hold, is written out in all five language
// parts. It is plain text and is not tied to any limit in code, so a changed range has to be
// edited five times.
const char kAlertKeyHelp[] =
    "The alert parameter (0 - 255) has a user-assigned value which may   "
    "be used in sorting alarms or events generated by a block.  "
    "|de|Der Alarmparameter (0 - 255) enthält einen vom Anwender vergebenen Wert, nach dem sich die von "
    "einem Block erzeugten Alarme oder Ereignisse sortieren lassen.  "
    "|fr|Le paramètre d'alarme (0 - 255) contient une valeur attribuée par l'utilisateur, qui permet de "
    "trier les alarmes ou les événements générés par un bloc.  "
    "|it|Il parametro di allarme (0 - 255) contiene un valore assegnato dall'utente, utilizzabile per "
    "ordinare gli allarmi o gli eventi generati da un blocco.  "
    "|es|El parámetro de alarma (0 - 255) contiene un valor asignado por el usuario que permite "
    "clasificar las alarmas o los eventos generados por un bloque.";

// First of the four mode texts: target, actual, permitted and normal. The mode values themselves
// get their texts from kBlockModeAll or kBlockModeFunction.
const char kTargetModeLabel[] =
    "Target Mode  |de|Zielmodus  |fr|Mode cible  |it|Modo di destinazione  |es|Modo de destino";
// The target is the mode that is asked for. Whether the block has reached it can be seen only from
// the actual mode, as kActualModeHelp explains.
const char kTargetModeHelp[] =
    "Defines the target mode of the block.  |de|Einstellbarer Modus für den Block.  "
    "|fr|Mode pouvant être défini pour un bloc.  |it|Modo operativo per il blocco.  "
    "|es|Modos de destino: Modo ajustable para el bloque.";

// The counterpart of the target mode, set by the block itself, so it is there for comparison and
// not for input.
const char kActualModeLabel[] =
    "Actual Mode  |de|Aktueller Modus  |fr|Mode actuel  |it|Modo attuale  |es|Modo actual";
// Describes a comparison that a reader can make with the mode lists: a target of 128 (out of
// service) with an actual mode of 16 (manual) means that the target has not been reached.
const char kActualModeHelp[] =
    "The actual mode attribute reflects the mode of operation it is able   "
    "to achieve. Comparison of the actual with the target indicates whether   "
    "the target was achieved. The actual mode is set by the block.  "
    "|de|Der aktuelle Modus zeigt die Betriebsart, die der Block erreichen kann. Der Vergleich mit dem "
    "Zielmodus zeigt, ob der Zielmodus erreicht wurde. Der Block setzt den aktuellen Modus selbst.  "
    "|fr|Le mode actuel indique le mode de fonctionnement que le bloc est en mesure d'atteindre. La "
    "comparaison avec le mode cible indique si celui-ci a été atteint. Le mode actuel est défini par "
    "le bloc.  "
    "|it|Il modo attuale indica il modo operativo che il blocco è in grado di raggiungere. Il confronto "
    "con il modo di destinazione indica se questo è stato raggiunto. Il modo attuale è impostato dal "
    "blocco.  "
    "|es|El modo actual indica el modo de funcionamiento que el bloque puede alcanzar. La comparación "
    "con el modo de destino indica si este se ha alcanzado. El modo actual lo fija el bloque.";

// Can stand for several modes at once, unlike a target, which names the one that is wanted.
const char kPermittedModeLabel[] =
    "Permitted Mode  |de|Erlaubter Modus  |fr|Mode autorisé  |it|Modo permesso  |es|Modo permitido";
// Says which modes may be chosen, not which one is in force. With the values of the mode lists,
// manual and out of service together give 16 + 128 = 144.
const char kPermittedModeHelp[] =
    "The permitted mode attribute is the part of the mode parameter that   "
    "indicates what mode of operation is allowed for the block.  "
    "|de|Der erlaubte Modus ist der Teil des Modusparameters, der angibt, welche Betriebsarten für den "
    "Block zulässig sind.  "
    "|fr|Le mode autorisé est la partie du paramètre de mode qui indique les modes de fonctionnement "
    "admis pour le bloc.  "
    "|it|Il modo permesso è la parte del parametro di modo che indica quali modi operativi sono ammessi "
    "per il blocco.  "
    "|es|El modo permitido es la parte del parámetro de modo que indica qué modos de funcionamiento se "
    "admiten para el bloque.";

const char kNormalModeLabel[] =
    "Normal Mode  |de|Normalmodus  |fr|Mode normal  |it|Modo normale  |es|Modo normal";
// The normal mode is advice for the operator and for a user interface. According to the text it
// neither limits the choice, which is the role of the permitted mode, nor reports the state, which
// is that of the actual mode.
const char kNormalModeHelp[] =
    "To help an operator select the normal mode of operation from those   "
    "available, a normal mode attribute is provided in the mode parameter.   "
    "This attribute may be used by a human interface application to help   "
    "guide the operator in setting the operation mode of a block. The   "
    "normal mode is the desired operating mode of the block.  "
    "|de|Damit der Bediener unter den verfügbaren Betriebsarten die normale wählen kann, enthält der "
    "Modusparameter einen Normalmodus. Eine Bedienoberfläche kann ihn nutzen, um den Bediener beim "
    "Einstellen der Betriebsart eines Blocks zu führen. Der Normalmodus ist die gewünschte Betriebsart "
    "des Blocks.  "
    "|fr|Pour aider l'opérateur à choisir le mode de fonctionnement normal parmi ceux disponibles, le "
    "paramètre de mode comporte un mode normal. Une interface utilisateur peut s'en servir pour guider "
    "l'opérateur lors du réglage du mode de fonctionnement d'un bloc. Le mode normal est le mode de "
    "fonctionnement souhaité du bloc.  "
    "|it|Per aiutare l'operatore a scegliere il modo operativo normale tra quelli disponibili, il "
    "parametro di modo contiene un modo normale. Un'interfaccia operatore può utilizzarlo per guidare "
    "l'operatore nell'impostazione del modo operativo di un blocco. Il modo normale è il modo operativo "
    "desiderato del blocco.  "
    "|es|Para ayudar al operador a elegir el modo de funcionamiento normal entre los disponibles, el "
    "parámetro de modo incluye un modo normal. Una interfaz de usuario puede utilizarlo para guiar al "
    "operador al ajustar el modo de funcionamiento de un bloque. El modo normal es el modo de "
    "funcionamiento deseado del bloque.";

// First of four pairs of label and help for the alarm sums: current, unacknowledged, unreported
// and disabled. The pairs are built alike and differ in the state they name, so a change of
// wording in one usually belongs in the other three.
const char kCurrentAlarmSumLabel[] =
    "Current State Alarm Sum  |de|Aktueller Summenalarm  |fr|Etat actuel de l'alarme groupée  "
    "|it|Allarme cumulativo attuale  |es|Alarma agrupada actual";
// Apart from the English part, which writes the state in lower case, the languages put it in
// capitals. The three helps that follow do the same.
const char kCurrentAlarmSumHelp[] =
    "The alarm sum of the current alarm state.  |de|Summenalarm für Alarmstatus AKTUELL.  "
    "|fr|Alarme groupée pour l'état d'alarme ACTUEL  |it|Allarme cumulativo per lo stato di allarme ATTUALE  "
    "|es|La alarma agrupada para el status de alarma ACTUAL.";

// Concerns alarms that nobody has confirmed yet, which is independent of whether the cause is
// still there; the current sum shows the latter.
const char kUnacknowledgedAlarmSumLabel[] =
    "Unacknowledged State Alarm Sum  |de|Unquittierter Summenalarm  |fr|Alarme groupée non acquittée  "
    "|it|Allarme cumulativo non confermato  |es|Alarma agrupada sin confirmar";
// The Spanish part names the state with the same word stem that kStatusQuality uses for its
// unacknowledged alarms and warnings, while the label above words it differently.
const char kUnacknowledgedAlarmSumHelp[] =
    "The alarm sum of the unacknowledged alarm state.  |de|Summenalarm für Alarmstatus UNQUITTIERT.  "
    "|fr|Alarme groupée pour l'état d'alarme NON ACQUITTE.  "
    "|it|Allarme cumulativo per stato di allarme NON CONFERMATO.  |es|Alarma agrupada para el status IGNORADO.";

// Unreported is a different state from unacknowledged: the first is about passing the alarm on,
// the second about its confirmation, so the two sums can differ at the same moment.
const char kUnreportedAlarmSumLabel[] =
    "Unreported State Alarm Sum  |de|Ungemeldeter Summenalarm  |fr|Alarme groupée non signalée  "
    "|it|Allarme cumulativo non segnalato  |es|Alarma agrupada no declarada";
const char kUnreportedAlarmSumHelp[] =
    "The alarm sum of the unreported alarm state.  |de|Summenalarm für Alarmstatus UNGEMELDET.  "
    "|fr|Alarme groupée pour l'état d'alarme NON SIGNALE.  |it|Allarme cumulativo per stato di allarme NON SEGNALATO  "
    "|es|Alarma agrupada para el status de alarma NO DECLARADA.";

// Last of the four states. It tells which alarms are switched off, so a bit set here does not mean
// that an alarm is present.
const char kDisabledAlarmSumLabel[] =
    "Disabled State Alarm Sum  |de|Deaktivierter Summenalarm  |fr|Alarme groupée désactivée  "
    "|it|Allarme cumulativo disattivato  |es|Alarma agrupada desactivada";
const char kDisabledAlarmSumHelp[] =
    "The alarm sum of the disabled alarm state.  |de|Summenalarm für Alarmstatus DEAKTIVIERT.  "
    "|fr|Somme d'alarme pour l'état d'alarme DESACTIVE  |it|Allarme cumulativo per stato di allarme DISATTIVATO.  "
    "|es|Alarma agrupada para el status de alarma DESACTIVADA.";

// ---------------------------------------------------------------- characterisation

const char kCharacterizationTypeLabel[] =
    "Characterization Type  |de|Kennlinientyp  |fr|Type de caractéristique  |it|Tipo curve caratteristiche  "
    "|es|Tipo de característica";
// Quotes the choice LINEAR in capitals in each language, and the quoted word is the one that
// kLinearCharacteristic shows in that language. If one of the two is reworded, the other has to
// follow, or the help names a choice that the user cannot find.
const char kCharacterizationTypeHelp[] =
    "Selects the type of linearization. The selection LINEAR means no   linearization.  "
    "|de|Wählt den Typ der Linearisierung. Die Auswahl LINEAR bedeutet keine Linearisierung.  "
    "|fr|Sélectionne le type de linéarisation. La sélection LINEAIRE signifie aucune linéarisation.  "
    "|it|Seleziona il tipo di linearizzazione. La selezione LINEARE significa nessuna linearizzazione.  "
    "|es|Selecciona el tipo de linealización. La selección LINEAL significa sin linealización.";
// The choice that switches linearization off, as kCharacterizationTypeHelp says; it is a text for
// a value and not a label of a parameter.
const char kLinearCharacteristic[] = "Linear  |de|Linear  |fr|Linéaire  |it|Lineare  |es|Lineal";

// ---------------------------------------------------------------- status texts

const char kQualityLabel[] = "Quality  |de|Qualität  |fr|Qualité  |it|Qualità  |es|Calidad";
// Names the lower two bits of the status byte, although the text shown is "Status". For the byte
// 142 they are 142 & 0x03 = 2, which kStatusLimit shows as "Limit overflow".
const char kLimitLabel[] = "Status  |de|Status  |fr|Etat  |it|Stato  |es|Status";
// The three states are groups of codes in kStatusQuality: 0 to 7 are Bad, 16 to 23 Uncertain, and
// the listed codes from 32 to 41 Good. Code 39 has no entry.
const char kStatusHelp[] =
    "Contains the following states of quality: Good, Uncertain, Bad.  "
    "|de|Enthält folgende Qualitätszustände: Gut, Unsicher, Schlecht.  "
    "|fr|Contient les états de qualité suivants : Bon, Douteux, Mauvais.  "
    "|it|Contiene i seguenti stati di qualità: Buono, Incerto, Scarto.  "
    "|es|Contiene los siguientes estados de calidad: Bueno, Inseguro, Malo.";

}  // namespace pa_text

// ---------------------------------------------------------------- standard parameter lists

namespace {

// The trailing blank belongs to the text.
constexpr char kModeRcas[] =
    "Remote Cascade (RCAS)  |de|Fernkaskade  |fr|Cascade déportée  |it|Cascata remota  |es|Cascada remota ";
// Has no language tags, so there is one text for all languages. It is paired with kPAModeAuto in
// both mode lists.
constexpr char kModeAuto[] = "AUTO";
// Untagged like kModeAuto, and paired with the value 16 in both mode lists.
constexpr char kModeMan[] = "MAN";
// Used in kBlockModeAll only, as kModeRcas is. The Italian part is longer than the others because
// it also explains that the local command has priority over the automatic one.
constexpr char kModeLo[] =
    "Local Override (LO)  |de|Lokale Überlagerung  |fr|Commande de hevauchement locale prioritaire  "
    "|it|Comando locale (il comando locale ha priorità sul comando automatico)  |es|Superposición local";
// Shared by both mode lists under the value 128. The array has static storage, so the pointers
// that the lists keep to it stay valid for the whole run of the program.
constexpr char kModeOos[] =
    "Out of Service (O/S)  |de|Außer Betrieb  |fr|Hors service  |it|Fuori servizio  |es|Fuera de servicio";

// Belongs to the bit 0x8000 in both alarm lists, and is kept once so that the two cannot drift
// apart.
constexpr char kParameterModification[] =
    "Parameter modification  |de|Parametersatz-Änderung  |fr|Modification du jeu de paramètres  "
    "|it|Modifica set di parametri  |es|Modificación de los parámetros";

}  // namespace

namespace pa_detail {

// Takes its text from kPhysicalBlockName, so a new wording of the block name shows here as well.
// The size in brackets must match the entries: too many do not compile, while too few leave
// default entries at the end of the array.
const Enumerator kBlockObjectPhysical[1] = {
    {1, pa_text::kPhysicalBlockName},
};
// The value 2 is listed here alone of the three block object lists, so this list has no text for a
// physical or transducer block.
const Enumerator kBlockObjectFunction[1] = {
    {2, "Function Block  |de|Function Block  |fr|Bloc fonctionnel  |it|Blocco funzionale  |es|Bloque de función"},
};
// German keeps the English term, as it does for the physical and the function block.
const Enumerator kBlockObjectTransducer[1] = {
    {3, "Transducer Block  |de|Transducer Block  |fr|Bloc transducteur  |it|Blocco trasduttore  "
        "|es|Bloque transductor"},
};

// The value 1 means a transmitter only for a physical block. The same number is an input in
// kParentClassFunction and a pressure in kParentClassTransducer, so a value must be looked up in
// the list for its own kind of block.
const Enumerator kParentClassPhysical[1] = {
    {1, "Transmitter  |de|Meßumformer  |fr|Transmetteur  |it|Trasduttore di misura  |es|Transductor de medida"},
};
// The broad group above kBlockClassFunction, whose single entry, the analog input, is the finer
// class within it.
const Enumerator kParentClassFunction[1] = {
    {1, "Input  |de|Eingang  |fr|Entrée  |it|Ingresso  |es|Entrada"},
};
// The measured quantity; kBlockClassTransducer then tells the kinds of pressure apart.
const Enumerator kParentClassTransducer[1] = {
    {1, "Pressure  |de|Druck  |fr|Pression  |it|Pressione  |es|Presión"},
};

// The codes 250 to 253 are the common special codes.
const Enumerator kBlockClassPhysical[1] = {
    pa::kCodeNotUsed,
};
// The value 1 is an analog input here but differential pressure in kBlockClassTransducer, so the
// two lists cannot be merged.
const Enumerator kBlockClassFunction[1] = {
    {1, "Analog Input  |de|Analogeingang  |fr|Entrée analogique  |it|Ingresso analogico  |es|Entrada analógica"},
};
// Four codes of its own, 1 to 4, are followed by the four shared special codes 250 to 253, which
// makes the size 8. The special entries are copies of the constants in pa_identification.h, so
// their texts are changed there and not here. A code from 5 to 249 has no text in this list.
const Enumerator kBlockClassTransducer[8] = {
    {1, "Differential  |de|Differenzdruck  |fr|Pression différentielle  |it|Pressione differenziale  "
        "|es|Presión diferencial"},
    {2, "Absolute  |de|Absolutdruck  |fr|Pression absolue  |it|Pressione assoluta  |es|Presión absoluta"},
    {3, "Gage  |de|Überdruck  |fr|Pression  |it|Pressione  |es|Sobrepresión"},
    {4, "Pressure Level Flow  |de|Druck Füllstand Durchfluß  |fr|Pression Niveau Débit  "
        "|it|Pressione livello portata  |es|Presión Nivel Flujo"},
    pa::kCodeNotUsed,
    pa::kCodeNone,
    pa::kCodeUnknown,
    pa::kCodeSpecial,
};

// The two-byte profile codes 0x4001, 0x4002, 0x4081, 0x4082; no German part.
const Enumerator kProfileCode[4] = {
    {16385, "PROFIBUS PA, Compact Class A  |fr|PROFIBUS PA, Compact Classe A  |it|PROFIBUS PA, Compact Class A  "
            "|es|PROFIBUS PA, Compact Class A"},
    {16386, "PROFIBUS PA, Compact Class B  |fr|PROFIBUS PA, Compact Classe B  |it|PROFIBUS PA, Compact Class B  "
            "|es|PROFIBUS PA, Compact Class B"},
    {16513, "PROFIBUS PA, Simple Class A  |fr|PROFIBUS PA, Simple Classe A  |it|PROFIBUS PA, Simple ClassA  "
            "|es|PROFIBUS PA, Simple Class A"},
    {16514, "PROFIBUS PA, Simple Class B  |fr|PROFIBUS PA, Simple Classe B  |it|PROFIBUS PA, Simple Class B  "
            "|es|PROFIBUS PA, Simple Class B"},
};

// Major revision in the high byte, minor revision in decimal in the low byte.
const Enumerator kProfileRevision[11] = {
    {0x025A, "2.90"}, {0x025B, "2.91"}, {0x025C, "2.92"}, {0x025D, "2.93"},
    {0x025E, "2.94"}, {0x025F, "2.95"}, {0x0260, "2.96"}, {0x0261, "2.97"},
    {0x0262, "2.98"}, {0x0263, "2.99"}, {kPAProfileRevision30, "3.0"},
};

// The values written as numbers are single bits (2, 16, 32 and 128), so a value can carry several
// modes at once: 2 + 16 = 18 stands for remote cascade and manual. The automatic mode uses a named
// constant, so its number is not repeated here.
const Enumerator kBlockModeAll[5] = {
    {2, kModeRcas}, {kPAModeAuto, kModeAuto}, {16, kModeMan}, {32, kModeLo}, {128, kModeOos},
};
// The modes of kBlockModeAll without remote cascade (2) and local override (32), which therefore
// have no text where this list is used. The texts are the same arrays, so the modes in both lists
// read alike.
const Enumerator kBlockModeFunction[3] = {
    {kPAModeAuto, kModeAuto}, {16, kModeMan}, {128, kModeOos},
};

// The entry 0 is the state with no bit set and not a bit of its own. It applies only when the
// whole value is 0, whereas 0x8000 can be tested as a mask.
const Enumerator kAlarmSummaryBasic[2] = {
    {0, "No Alarm  |de|Kein Alarm  |fr|Pas d'alarme  |it|Nessun allarme  |es|No alarma"},
    {0x8000, kParameterModification},
};
// Four limit bits, 0x0200 to 0x1000, and the bit for a parameter modification, each with one bit
// set so that several can be present together: 0x8200 means the upper limit alarm and a parameter
// modification. All five give 0x9E00. Unlike kAlarmSummaryBasic, the list has no entry for 0, so a
// value without any bit has no text here.
const Enumerator kAlarmSummaryFunction[5] = {
    {0x0200, "Upper Limit Alarm  |de|Oberer Alarmgrenzwert  |fr|Limite d'alarme supérieure  "
             "|it|Valore limite superiore allarme   |es|Valor límite superior de la alarma"},
    {0x0400, "Upper Limit Warning  |de|Oberer Warngrenzwert  |fr|Limite d'avertissement supérieure  "
             "|it|Valore limite superiore avviso   |es|Valor límite superior de advertencia"},
    {0x0800, "Lower Limit Alarm  |de|Unterer Alarmgrenzwert  |fr|Limite d'alarme inférieure  "
             "|it|Valore limite inferiore allarme   |es|Valor límite inferior de la alarma"},
    {0x1000, "Lower Limit Warning  |de|Unterer Warngrenzwert  |fr|Limite d'avertissement inférieure  "
             "|it|Valore limite inferiore avviso   |es|Valor límite inferior de advertencia"},
    {0x8000, kParameterModification},
};

// ---------------------------------------------------------------- status lists

// Value = status byte >> 2; the trailing blank of "Good" belongs to the text.
const Enumerator kStatusQuality[25] = {
    {32, "Good  |de|Gut  |fr|Bon  |it|Buono  |es|Bueno "},
    {33, "Good: Update event  |de|Gut: Parametrierung geändert  |fr|Bon : Update event  |it|Buono: Update event  "
         "|es|Bueno: Update event"},
    {34, "Good: warning Limit  |de|Gut: Warngrenze  |fr|Bon : limite d'avertissement  |it|Buono: limite avviso  "
         "|es|Bueno: Límite de advertencia"},
    {35, "Good: alarm Limit  |de|Gut: Alarmgrenze  |fr|Bon : limite d'alarme  |it|Buono: limite allarme  "
         "|es|Bueno: Límite de alarma"},
    {36, "Good: unacknowledged block alarm  |de|Gut: unquittierter Blockalarm  |fr|Bon : bloc d'alarme non validé  "
         "|it|Buono: allarme di blocco non confermato  |es|Bueno: Alarma en bloque ignorada"},
    {37, "Good: unacknowledged Warning  |de|Gut: unquittierte Warnung  |fr|Bon : avertissement non validé  "
         "|it|Buono: avviso non confermato  |es|Bueno: Advertencia ignorada"},
    {38, "Good: unacknowledged Alarm  |de|Gut: unquittierter Alarm  |fr|Bon : alarme non validée  "
         "|it|Buono: allarme non confermato  |es|Bueno: Alarma ignorada"},
    {40, "Good: Initiate fail-safe  |de|Gut: Gehe in Fail-Safe  |fr|Bon : initialiser le disposiif de sécurité  "
         "|it|Buono: vai in posizione di sicurezza  |es|Bueno: Pasa a autoprotección"},
    {41, "Good: Maintenance required.  |de|Gut: Wartung erforderlich.  |fr|Bon: Maintenance nécessaire  "
         "|it|Buono: manutenzione necessaria.  |es|Bueno: Requiere mantenimiento."},
    {16, "Uncertain  |de|Unsicher  |fr|Douteux  |it|Incerto  |es|Inseguro"},
    {17, "Uncertain: last usable value  |de|Unsicher: letzter brauchbarer Wert  "
         "|fr|Douteux : dernière valeur utilisable  |it|Incerto: ultimo valore utilizzabile  "
         "|es|Inseguro: Último valor utilizable"},
    {18, "Uncertain: substitute value  |de|Unsicher: Ersatzwert  |fr|Douteux : valeur de remplacement  "
         "|it|Incerto: valore sostitutivo  |es|Inseguro: Valor substitutivo"},
    {19, "Uncertain: initial value  |de|Unsicher: Initialwert  |fr|Douteux : valeur initiale  "
         "|it|Incerto: valore iniziale  |es|Inseguro: Valor inicial"},
    {20, "Uncertain: Value uncertain  |de|Unsicher: Wert ungenau  |fr|Douteux : valeur imprécise  "
         "|it|Incerto: valore impreciso  |es|Inseguro: valor inexacto"},
    {21, "Uncertain: Range violation  |de|Unsicher: außerhalb Wertebereich  |fr|Douteux : hors plage de valeurs  "
         "|it|Incerto: oltre il campo valori  |es|Inseguro: por fuera del margen"},
    {22, "Uncertain: Sub-normal  |de|Unsicher: unnormal  |fr|Douteux : anormal  |it|Incerto: anomalo  "
         "|es|Inseguro: anormal"},
    {23, "Uncertain: configuration error  |de|Unsicher: Konfigurationsfehler  |fr|Douteux : erreur de configuration  "
         "|it|Incerto: errore di configurazione  |es|Inseguro: Error de configuración"},
    {0, "Bad  |de|Schlecht  |fr|Mauvais  |it|Scarto  |es|Malo"},
    {1, "Bad: configuration error  |de|Schlecht: Konfigurationsfehler  |fr|Mauvais : erreur de configuration  "
        "|it|Scarto: errore di configurazione  |es|Malo: Error de configuración"},
    {2, "Bad: not connected  |de|Schlecht: keine Verbindung  |fr|Mauvais : pas de liaison  "
        "|it|Scarto: nessun collegamento  |es|Malo: sin conexión"},
    {3, "Bad: device failure  |de|Schlecht: Gerätefehler  |fr|Mauvais : erreur de l'appareil  "
        "|it|Scarto: errore apparrecchio  |es|Malo: Aparato averiado"},
    {4, "Bad: sensor failure  |de|Schlecht: Sensorfehler  |fr|Mauvais : erreur de détecteur  "
        "|it|Scarto: errore trasduttore  |es|Malo: Sensor averiado"},
    {5, "Bad: last usable value (no comm.)  |de|Schlecht: letzter brauchbarer Wert (keine Komm.)  "
        "|fr|Mauvais : dernière valeur utilisable (pas de comm.)  "
        "|it|Scarto: ultimo valore utilizzabile (nessuna com.)  |es|Malo: último valor utilizable (sin com.)"},
    {6, "Bad: no usable value (no comm.)  |de|Schlecht: kein brauchbarer Wert (keine Komm.)  "
        "|fr|Mauvais : pas de valeur utilisable (pas de comm.)  "
        "|it|Scarto: nessun valore utilizzabile (nessuna com.)  |es|Malo: ningún valor utilizable (sin com.)"},
    {7, "Bad: out of service  |de|Schlecht: außer Betrieb  |fr|Mauvais : Hors service  "
        "|it|Scarto: fuori servizio  |es|Malo: Fuera de servicio"},
};

// Value = status byte & 0x03; "OK" has no German part.
const Enumerator kStatusLimit[4] = {
    {0, "OK  |fr|OK  |it|OK  |es|OK"},
    {1, "Limit underflow  |de|Grenzwert unterschritten  |fr|Valeur inférieure non atteinte  "
        "|it|Valore limite superato verso il basso  |es|Por debajo del límite inferior"},
    {2, "Limit overflow  |de|Grenzwert überschritten  |fr|Valeur inférieure dépassée  "
        "|it|Valore limite superato verso l'alto  |es|Por encima del límite superior"},
    {3, "Value constant  |de|Wert konstant  |fr|Valeur constante  |it|Valore costante  |es|Valor constante"},
};

}  // namespace pa_detail

}  // namespace items
