// What the DTM's own menu trees share: the texts that stand on more than one
// of their menus, the page shapes they use, and small constant-time tools to
// build one entry run from another (a twin page's run from its original);
// and the texts shared by more than one menu of the device, procedure and
// profile trees.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <span>
#include <string_view>

#include "items/common/item_data.h"
#include "items/common/menu_texts.h"
#include "items/function_block/function_block.h"
#include "transfer/profil_par.h"

namespace dtm_menus {

using items::AccessPlace;
using items::MenuData;
using items::MenuEntry;

// The operating-matrix positions, members of profil_par.
namespace position = profil_par_member;

// ---------------------------------------------------------------- texts

namespace text {

// The operating-matrix views: the standard view and one label per row page.
inline constexpr char kStandardView[] =
    "Standard View (manufacturer specific table)  |de|Standard Ansicht (herstellerspezifische Tabelle)";
inline constexpr char kRowV0[] = "V0 Calibration  |de|V0 Grundabgleich";
inline constexpr char kRowV2[] = "V2 Transmitter Info  |de|V2 Transmitter Info";
inline constexpr char kRowV3[] = "V3 Linearization  |de|V3 Linearisierung";
inline constexpr char kRowV5[] = "V5 Counter  |de|V5 Zähler";
inline constexpr char kRowV6[] = "V6 Profibus Parameter  |de|V6 Profibusparameter";
inline constexpr char kRowV7[] = "V7 Additional Function  |de|V7 Zusatzfunktionen";
inline constexpr char kRowV9[] = "V9  Service  |de|V9 Service";
inline constexpr char kRowVA[] = "VA User Information  |de|VA Benutzer-Informationen";
inline constexpr char kView[] = "View  |de|Ansicht  |fr|Affichage  |it|Visualizza  |es|Ver";

// The tab pages of the PA profile, each label on an offline page and its
// online twin.
inline constexpr char kPressureMeter[] =
    "Pressure Meter  |de|Druckmeßeinrichtung  |fr|Dispositif de mesure de la pression  "
    "|it|Misuratore di pressione  |es|Transductor de presión";
using menu_text::kDevice;
using menu_text::kIdentification;
using menu_text::kOperationUnit;
inline constexpr char kInput[] = "Input  |de|Eingang  |fr|Entrée  |it|Ingresso  |es|Entrada";
// No German and no Spanish part.
inline constexpr char kTransducerBlock1[] = "Transducer Block 1  |fr|Bloc transmetteur 1  |it|Blocco trasduttore 1";
inline constexpr char kMeasuringLimits[] =
    "Measuring Limits  |de|Meßgrenzen  |fr|Etendue de mesure  |it|Limiti di misura  |es|Límites de medida";
inline constexpr char kMeasuringRange[] =
    "Measuring Range  |de|Meßbereich  |fr|Etendue de mesure  |it|Campo di misura  |es|Zona de medida";
inline constexpr char kWorkingRange[] =
    "Working Range  |de|Arbeitsbereich  |fr|Etendue de travail  |it|Campo di lavoro  |es|Rango de trabajo";
inline constexpr char kCharacterization[] =
    "Characterization  |de|Kennlinie  |fr|Caractéristique  |it|Curva caratteristica  |es|Característica";
// Three blanks after the Italian part.
inline constexpr char kSensorTemperature[] =
    "Sensor Temperature  |de|Sensortemperatur  |fr|Température du capteur  |it|Temperatura trasduttore   "
    "|es|Temperatura del sensor";
// Also the output display page of the observe menu.
inline constexpr char kOutput[] = "Output  |de|Ausgang  |fr|Sortie  |it|Uscita  |es|Salida";
// The function block's pages, also in the block's own menus.
using items::analog_input::text::kBatchInformation;
using items::analog_input::text::kFailSafeMode;
using items::analog_input::text::kHumanInterface;
using items::analog_input::text::kOutputLimits;
using items::analog_input::text::kOutputScale;
using items::analog_input::text::kProcessValueScale;
inline constexpr char kSensorCalibration[] =
    "Sensor Calibration  |de|Sensorabgleich  |fr|Calibrage capteur  |it|Taratura sensore  "
    "|es|Calibración del sensor";
inline constexpr char kCertificates[] =
    "Certificates and Approvals  |de|Zertifikate und Zulassungen  |fr|Certificats et homologations  "
    "|it|Certificati e omologazioni  |es|Certificados y homologaciones";

// Texts of the device, procedure and profile trees.

inline constexpr char kMainMenu[] =
    "&Main Menu  |de|&Hauptmenü  |fr|Menu &principal  |it|Menu P&rincipale  |es|&Menú principal";
inline constexpr char kDeviceMenu[] = "&Device  |de|&Gerät  |fr|&Appareil  |it|&Dispositivo  |es|&Aparato";
inline constexpr char kMechanicalConstruction[] =
    "Mechanical Construction  |de|Konstruktiver Aufbau  |fr|Construction  |it|Esecuzione  |es|Construcción";

// The sensor calibration dialog and the pointer pages, each on the
// transducer's own page and on its operating-matrix twin.
inline constexpr char kSensorCalibrationDialog[] =
    "Sensor Calibration  |de|Sensorabgleich  |fr|Calibrage capteur  |it|Compensazione trasduttore  "
    "|es|Calibración del sensor";
inline constexpr char kLowerSensorCalibration[] =
    "Lower Sensor Calibration  |de|Unterer Abgleich  |fr|Calibrage inférieur  |it|Compensazione inferiore  "
    "|es|Calibración inferior";
inline constexpr char kUpperSensorCalibration[] =
    "Upper Sensor Calibration  |de|Oberer Abgleich  |fr|Calibrage supérieur  |it|Compensazione superiore  "
    "|es|Calibración superior";
// Three blanks after the French part.
inline constexpr char kPressureTrimmedValue[] =
    "Pressure Trimmed Value  |de|Druck bereinigter Wert  |fr|Veleur compensée de pression   "
    "|it|Pressione valore corretto  |es|Valor calibrado de la presión";
inline constexpr char kPressurePointer[] =
    "Pressure Pointer  |de|Schleppzeiger Druck  |fr|Indicateur de pression  |it|Indicatore di pressione";
inline constexpr char kSensorTemperaturePointer[] =
    "Sensor Temperature Pointer  |de|Schleppzeiger Sensortemperatur  |fr|Indicateur de la pression du capteur  "
    "|it|Indicatore temperatura trasduttore";

}  // namespace text

// ---------------------------------------------------------------- page shapes

// A page that sets its access after its last entry, the place most menus of
// the DTM's trees use.
constexpr MenuData pageAccessLast(enumDDAccessType access, const char* label, std::span<const MenuEntry> entries,
                                  const char* help = nullptr)
{
    return {.access = access, .accessPlace = AccessPlace::Last, .label = label, .help = help, .entries = entries};
}

// A page that sets its access before its label.
constexpr MenuData pageAccessFirst(enumDDAccessType access, const char* label, std::span<const MenuEntry> entries,
                                   const char* help = nullptr)
{
    return {.access = access, .accessPlace = AccessPlace::First, .label = label, .help = help, .entries = entries};
}

// An offline page that sets its access before its label, the shape of the
// device menus, the dialogs and most transducer and table pages.
constexpr MenuData page(const char* label, std::span<const MenuEntry> entries, const char* help = nullptr)
{
    return pageAccessFirst(DDAccessOffline, label, entries, help);
}

// ---------------------------------------------------------------- entry runs

template <std::size_t N>
using Run = std::array<MenuEntry, N>;

// One run after the other.
template <std::size_t N, std::size_t M>
constexpr Run<N + M> join(const Run<N>& first, const Run<M>& second)
{
    Run<N + M> joined{};
    for (std::size_t i = 0; i < N; ++i) joined[i] = first[i];
    for (std::size_t i = 0; i < M; ++i) joined[N + i] = second[i];
    return joined;
}

// The same run with every read-only mark taken off.
template <std::size_t N>
constexpr Run<N> withoutReadOnly(Run<N> entries)
{
    for (MenuEntry& current : entries) current.readOnly = false;
    return entries;
}

// The same run with the entry at `index` replaced.
template <std::size_t N>
constexpr Run<N> replacing(Run<N> entries, std::size_t index, MenuEntry replacement)
{
    entries[index] = replacement;
    return entries;
}

// An entry of a run by what it shows: a plain item, or a member of
// profil_par.
struct EntryName {
    constexpr EntryName(DDLong item) : kind(MenuEntry::Kind::Item), item(item) {}
    constexpr EntryName(items::ProfilParMember name)
        : kind(MenuEntry::Kind::Member), item(item_id::profil_par), member(name.name)
    {
    }

    constexpr bool names(const MenuEntry& entry) const
    {
        if (entry.kind != kind || entry.item != item) return false;
        return kind != MenuEntry::Kind::Member || std::string_view(entry.member) == member;
    }

    MenuEntry::Kind kind;
    DDLong item;
    std::string_view member;
};

// The index of the named entry in a run; a name not in the run does not
// compile.
template <std::size_t N>
consteval std::size_t indexOf(const Run<N>& entries, EntryName name)
{
    for (std::size_t i = 0; i < N; ++i)
        if (name.names(entries[i])) return i;
    throw "the run has no such entry";
}

// The same run with the named entries marked read-only.
template <std::size_t N>
consteval Run<N> readOnly(Run<N> entries, std::initializer_list<EntryName> names)
{
    for (const EntryName& name : names) {
        MenuEntry& marked = entries[indexOf(entries, name)];
        if (marked.readOnly) throw "the entry is read-only already";
        marked.readOnly = true;
    }
    return entries;
}

// The same run with the named entry replaced. Not an overload of replacing:
// an item ID would convert to an index.
template <std::size_t N>
consteval Run<N> replacingEntry(Run<N> entries, EntryName name, MenuEntry replacement)
{
    entries[indexOf(entries, name)] = replacement;
    return entries;
}

}  // namespace dtm_menus
